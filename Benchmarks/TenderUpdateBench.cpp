#include "Benchmarks/Bench.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFUpdateEBidding.h"

#include <QTemporaryDir>

namespace {

/// Matches and applies the tender, each time from the same bid; `taken` tells whether the update did its work.
template<class Taken>
void updateEachTime(benchmark::State& state, KPFSandbox& project, const QString& path, const char* failure, Taken taken)
{
    auto& update = project.bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    for (auto _ : state) {
        WLXTransactionGuard bid(project.bid->model());
        WLXTransactionGuard job(project.job.model());
        update.prepare(path);
        update.apply();
        if (!taken())
            state.SkipWithError(failure);
    }
}

/// The owner's new tender of the large project: one BQ quantity in twenty changed and one item in two hundred
/// added, so that the project of 20000 norm items has 1000 changes and 100 new items. Matching and applying it,
/// each time from the same bid.
void matchAndApplyTender(benchmark::State& state)
{
    LargeProject project(state.range());
    project.job.total();
    const QTemporaryDir folder;
    const QString path = folder.filePath("tender.HF21ZB");
    const WLXTable items = project.job.model().table(ptnFBFXBQItem);
    const int changes = int(state.range() / 20);
    const int additions = int(state.range() / 200);
    {
        WLXTransactionGuard owner(project.job.model());
        for (int i = 0; i < changes; ++i)
            items[i * items.recordCount() / changes].setAsFloat(pfnQuantity, 1000 + i);
        for (int i = 0; i < additions; ++i)
            project.add.bqItem(QString("0105%1").arg(i, 8, 10, QChar('0')), 5 + i, "新增清单", "m3");
        const KPFEBiddingGenerateExecutor executor(*project.bid);
        writeFile(path, executor.generate(executor.convert(), KPFBidType::Tender).value());
    }
    updateEachTime(state, project, path, "the quantities were not taken",
                   [&] { return items.locateAll(pfnQuantity, 1000).count() == 1; });
}

/// A tender that adds all its BQ items under one title of a bid that has only that title: the update must stay linear
/// in the items that the tender adds.
void applyTenderOfNewItems(benchmark::State& state)
{
    KPFSandbox project{KPFProjectOptions(NormDB::Building2018)};
    project.add.title("土石方工程");
    project.add.bqItem("010101001001", 10, "平整场地", "m2");
    const QTemporaryDir folder;
    const QString path = folder.filePath("tender.HF21ZB");
    {
        WLXTransactionGuard owner(project.job.model());
        for (int i = 0; i < state.range(); ++i)
            project.add.bqItem(QString("0105%1").arg(i, 8, 10, QChar('0')), 5 + i % 50, "新增清单", "m3");
        const KPFEBiddingGenerateExecutor executor(*project.bid);
        writeFile(path, executor.generate(executor.convert(), KPFBidType::Tender).value());
    }
    const WLXTable items = project.job.model().table(ptnFBFXBQItem);
    updateEachTime(state, project, path, "the new items were not taken",
                   [&] { return items.recordCount() == state.range() + 1; });
}

} // namespace

DORVA_BENCHMARK("TenderUpdate", matchAndApplyTender);
DORVA_BENCHMARK("TenderUpdateNewItems", applyTenderOfNewItems);
