/*
 * Times reading a bid back from an electronic bidding file. The bid is exported once to a
 * temporary folder, and each round imports that file anew and reads both totals.
 */
#include "Benchmarks/Bench.h"
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFEBiddingService.h"

#include <QTemporaryDir>

namespace {

void importEBid(benchmark::State& state)
{
    LargeProject project(state.range());
    project.bid->bidOption().setAsString(pfnBidClassificationID, c_s18NewInterface2021);
    const QTemporaryDir folder;
    const QString path = folder.filePath("bid.xml");
    const KPFTransferConfig config =
        KPFTransferConfig::load(KPFInterfaceStandard::of(project.application, {}).transferFile);
    writeFile(path, writeEBiddingXml(KPFEBiddingGenerateExecutor(*project.bid).convert(), config, KPFBidType::Bidder));
    for (auto _ : state) {
        // Compared without a margin: the import must give the very same total.
        if (importEBiddingFile(project.application, path)->total() != project.bid->total())
            state.SkipWithError("the total differs");
    }
}

} // namespace

DORVA_BENCHMARK("EBidImport", importEBid);
