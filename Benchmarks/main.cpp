#include "Benchmarks/Bench.h"
#include "Host/UI/KPFDesktop.h"

#include <QApplication>

int main(int argc, char** argv)
{
    KPFBuildTree::useOffscreenPlatform();
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    applyHostStyle(application);
    benchmark::RunSpecifiedBenchmarks();
}
