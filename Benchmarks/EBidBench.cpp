/*
 * Times three trips through the electronic bidding files: the plain export, the filing export and
 * a new bid made from a filing file. The exports convert the bid, write the file and check it in
 * every round, on a project priced beforehand. The import writes its file once and compares the
 * total of each new bid with the source.
 */
#include "Benchmarks/Bench.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Source/Import/Filing/KPFDorvaNewBidByBAXml.h"

#include <QTemporaryDir>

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

namespace {

/// A new bid made again from the filing file of a 2018 bid, with its price composition.
void importFiling(benchmark::State& state)
{
    LargeProject project(state.range());
    project.bid->bidOption().setAsString(pfnBidClassificationID, c_s18NewInterface2021);
    const QTemporaryDir folder;
    const QString path = folder.filePath("filing.xml");
    // The filing flag is on just while the transfer and the file are made. It is cleared before
    // the loop, so the source total is read with the flag off.
    KPFDorvaUtils::setIsBAEbidding(project.bid.get(), true);
    const KPFDorvaBAXML2BidBDSTransfer transfer(*project.bid);
    writeFile(path, writeEBiddingXml(KPFEBiddingGenerateExecutor(*project.bid).convert(),
                                     KPFTransferConfig::load(transfer.configName(0)), KPFBidType::Bidder));
    KPFDorvaUtils::setIsBAEbidding(project.bid.get(), false);
    for (auto _ : state) {
        const std::unique_ptr<IKPFBidService> made = createBidFromFile(project.application, "BAFile", path);
        // A missing bid is tested first, since it has no total to read; the totals may then differ
        // within 0.005, half a unit of the second decimal.
        if (!made || !sameValue(made->total(), project.bid->total(), 0.005))
            state.SkipWithError("the bid differs");
    }
}

} // namespace

DORVA_BENCHMARK("FilingImport", importFiling);
