#include "Benchmarks/Bench.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Resources/KPFBidResourceService.h"

namespace {

/// One market price changed in the bid's resource summary of ten unit projects: the large project and nine that hold
/// its resources, and the bid's total read.
void priceBid(benchmark::State& state)
{
    const LargeProject project(state.range());
    IKPFBidService& bid = *project.bid;
    for (int unit = 1; unit < 10; ++unit) {
        const WLXModel copy = WLXModelPersistent::clone(project.job.model());
        copy.table(ptnFBFXBQItem).clear();
        bid.addUnitProject(bid.rootNode(), QString("单位工程%1").arg(unit), copy);
    }
    auto& summary = bid.service<IKPFBidResourceService>();
    summary.refresh();
    const WLXRecord resource =
        bid.model().table(ptnResource).locate(pfnCode, project.job.model().table(ptnResource).first().value(pfnCode));
    bid.total();
    double price = resource.asFloat(pfnMarketRate);
    for (auto _ : state) {
        price += 1;
        summary.modify(resource, pfnMarketRate, price);
        benchmark::DoNotOptimize(bid.total());
    }
    state.counters["units"] = double(bid.jobs().size());
    state.counters["sources"] = double(summary.sources(resource).size());
}

} // namespace

DORVA_BENCHMARK("BidPrice", priceBid);
