#include "Benchmarks/Bench.h"
#include "Host/Features/EBid/KPFEBiddingService.h"

namespace {

void convertWriteAndValidate(benchmark::State& state)
{
    LargeProject project(state.range());
    project.job.total();
    const KPFEBiddingGenerateExecutor executor(*project.bid);
    for (auto _ : state) {
        if (!executor.generate(executor.convert(), KPFBidType::Bidder))
            state.SkipWithError("the file was rejected");
    }
}

} // namespace

DORVA_BENCHMARK("EBidExport", convertWriteAndValidate);

namespace {

/// The filing file of a 2018 bid: the interface data with the filing rows, the file and its check.
void convertWriteAndValidateFiling(benchmark::State& state)
{
    LargeProject project(state.range());
    project.job.total();
    KPFDorvaUtils::setIsBAEbidding(project.bid.get(), true);
    const KPFEBiddingGenerateExecutor executor(*project.bid);
    for (auto _ : state) {
        if (!executor.generate(executor.convert(), KPFBidType::Bidder))
            state.SkipWithError("the file was rejected");
    }
}

} // namespace

DORVA_BENCHMARK("FilingExport", convertWriteAndValidateFiling);
