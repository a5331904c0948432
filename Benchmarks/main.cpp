#include "Benchmarks/Bench.h"
#include "Host/UI/KPFDesktop.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    KPFBuildTree::useOffscreenPlatform();
    const QTemporaryDir settings;
    KPFBuildTree::useSettingsFolder(settings.path());
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    applyHostStyle(application);
    benchmark::RunSpecifiedBenchmarks();
}
