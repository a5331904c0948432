/*
 * Times two waits of the user: the repaint after a quantity is typed, and the opening of the
 * project window. Typing runs against one grid, while opening builds and destroys a window in each
 * round.
 */
#include "Benchmarks/Bench.h"

namespace {

void repaintAfterEdit(benchmark::State& state)
{
    LargeProject project(state.range());
    KPFGridDriver grid = project.grid();
    int quantity = 0;
    for (auto _ : state) {
        grid.type(3, cidQuantity, QString::number(++quantity));
        // repaint() paints at once, where update() would leave the painting to the event loop.
        grid.view().viewport()->repaint();
    }
}

void openWindow(benchmark::State& state)
{
    const LargeProject project(state.range());
    for (auto _ : state) {
        state.PauseTiming();
        project.job.model().recalculate();
        state.ResumeTiming();
        const KPFJobWindow window(project.job, project.application.uiFacade());
        window.rootFrame()->resize(1060, 740);
        window.rootFrame()->show();
        settle();
    }
}

} // namespace

DORVA_BENCHMARK("Grid/Repaint", repaintAfterEdit);
DORVA_BENCHMARK("Grid/Open", openWindow);
