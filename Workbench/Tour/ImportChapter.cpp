// The proof of the export: its file, read back, is the same bid.

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

constexpr char kStandardWithComposition[] = "Dorva18清单计价规范-建标[2021]42号新接口";

/// One line for each norm item, with its fees and each resource's usage and price.
QStringList composition(const IKPFBidService& bid)
{
    // Lines follow the order of the jobs and of their norm items, and the comparison after the
    // import goes index by index, so that order has to survive the round trip.
    QStringList lines;
    for (const IKPFJobService* job : bid.jobs()) {
        for (const WLXRecord& norm : job->model().table(ptnFBFXNormItem).records()) {
            QStringList details;
            for (const WLXRecord& detail : norm.detailRecords(norm.table().sibling(ptnLMMDetail), pfnNormItemID)) {
                // Resources marked as pre-deleted are left out of the comparison.
                if (!detail.asBoolean(pfnIsPreDeleted))
                    details << detail.evaluate("Concat(~ResID.Code, ' ', FinalUsage, ' ', ~ResID.CostRate)").asString();
            }
            // Sorting makes the line independent of the order in which the resources are stored;
            // only their codes, usages and prices count.
            details.sort();
            lines << norm.evaluate("Concat(Code, ' ', Quantity, ' ', OverheadRate, ' ', ProfitRate, ': ')").asString() +
                         details.join(", ");
        }
    }
    return lines;
}

// Prepares the conversion dialog's work, then presses the button that opens it. In the dialog the
// row is found by the resource's code, and the target is chosen in the given column.
void convert(KPFTour& tour, const char* button, const char* code, const char* column, const char* target)
{
    tour.prompt().willRun([=](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        grid.choose(grid.row(code), column, target);
        press(dialog, "确定");
    });
    tour.press(button);
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("Convert mortar and concrete, and switch the cost standard", [&] {
        convert(tour, "砂浆换算", "8005A03B61BV", "换算砂浆", "干混砌筑砂浆 DM M7.5");
        convert(tour, "混凝土换算", "8021A01B59BV", "混凝土材料", "商品混凝土 C30");
        // Prepared for the question that the change of cost condition raises. Its message is taken
        // afterwards, or step() would fail on it.
        tour.prompt().willAnswer(kAnswerYes);
        tour.grid(KPFJobFrameURLUtils::jobCostConditionGridFrameURL()).choose(0, "内容", "工业建筑");
        tour.prompt().takeMessages();
    });
    tour.step("Export that bid, and import the file", [&] {
        IKPFBidService& bid = tour.bid();
        // The standard is set both in the project values and in the bid options, and the same name
        // then selects the transfer file that lays out the XML.
        bid.model().table(ptnProjectValues).first().setAsString(pfnInterfaceStandard, kStandardWithComposition);
        bid.bidOption().setAsString(pfnBidClassificationID, kStandardWithComposition);
        const QString path = tour.scratchPath("bid.DV21TB");
        const KPFTransferConfig config =
            KPFTransferConfig::load(KPFInterfaceStandard::of(bid.context(), kStandardWithComposition).transferFile);
        writeFile(path, writeEBiddingXml(KPFEBiddingGenerateExecutor(bid).convert(), config, KPFBidType::Bidder));

        // Total and composition are taken before the file is opened, because afterwards tour.bid()
        // stands for the imported bid.
        const double total = tour.total();
        const QStringList exported = composition(bid);
        tour.prompt().willChooseFile(path);
        tour.prompt().willAnswer(kAnswerNo);
        tour.press("打开");
        tour.prompt().takeMessages();

        const QStringList imported = composition(tour.bid());
        // The import flag proves that another bid is open; without it, a failed import would
        // compare the old bid with itself and pass. Equal sizes also keep the index in the loop
        // below within both lists.
        KPFTour::require(tour.bid().bidOption().asBoolean(pfnIsImportBidFile) && imported.size() == exported.size(),
                         "all norm items come back");
        for (int i = 0; i < exported.size(); ++i)
            KPFTour::require(imported[i] == exported[i], exported[i] + " comes back, not " + imported[i]);
        // An exact comparison of the two doubles, with no tolerance.
        KPFTour::require(tour.total() == total, "the total is the same to the cent");
    });
}

// At 120 it runs before the first-use chapter's 125.
const KPFTour::Chapter chapter(120, walk);

} // namespace
