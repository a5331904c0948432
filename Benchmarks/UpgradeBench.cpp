#include "Benchmarks/Bench.h"
#include "Host/Features/Upgrade/KPFUpdateService.h"
#include "Workbench/Kit/KPFOldLayouts.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

/// Opening a large bid that the 5.0 generation wrote, up to the upgraded file standing beside it.
void upgradeAfter50(benchmark::State& state)
{
    LargeProject project(state.range());
    const QTemporaryDir folder;
    const QString current = folder.filePath("current.kpf");
    const QString old = folder.filePath("old.kpf");
    project.bid->save(current);
    KPFOldLayoutFile(current, KPFOldLayout::After50).save(old);
    for (auto _ : state) {
        const QString upgraded =
            KPFProjectUpgrade::upgrade(project.application, *project.application.serviceFacade(), old);
        state.PauseTiming();
        if (IKPFBidService::open(project.application, upgraded)->total() != project.bid->total())
            state.SkipWithError("the total differs");
        // Each round writes its copy under the same name.
        QFile::remove(upgraded);
        state.ResumeTiming();
    }
}

} // namespace

DORVA_BENCHMARK("Upgrade", upgradeAfter50);
