/*
 * Times loading a list of market prices into a priced project and pricing it again. The list is
 * copied from the project's own resources into a separate model, so its codes match.
 */
#include "Benchmarks/Bench.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"

namespace {

void loadPrices(benchmark::State& state)
{
    const LargeProject project(state.range());
    const WLXTable prices = WLXModel::create().addTable(ptnResource, {"Code: text", "MarketRate: float"});
    for (const WLXRecord& resource : project.table(ptnResource).records())
        prices.appendNew({{pfnCode, resource.value(pfnCode)}, {pfnMarketRate, resource.value(pfnMarketRate)}});
    project.job.total();
    for (auto _ : state) {
        state.PauseTiming();
        // Raised by 1 in each round, off the clock, so that every load brings prices that differ
        // from the last ones.
        prices.model().executeSQL("update Resource set MarketRate = MarketRate + 1");
        state.ResumeTiming();
        project.job.service<IKPFJobMarketPriceService>().loadPrices(prices, "信息价");
        benchmark::DoNotOptimize(project.job.total());
    }
}

} // namespace

DORVA_BENCHMARK("LoadPrices", loadPrices);
