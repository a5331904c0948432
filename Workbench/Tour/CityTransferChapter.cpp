// 滁州市's e-bids state each unit project's building area, which its own transfer file reads and the province's
// passes over: the sample written as that city's tender makes a new bid that keeps the areas.

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidReportWindow.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

constexpr char kCity[] = "滁州市";
constexpr double kArea = 1250.5;

WLXRecordList unitNodes(const IKPFBidService& bid)
{
    return bid.model().table(ptnBidNode).locateAll(pfnNodeType, int(NodeType::UnitProject));
}

/// The sample as a tender of the city, with the building area of each unit project; the sample stays as it was.
void writeCityTender(KPFTour& tour, const QString& path)
{
    WLXTransactionGuard changes(tour.bid().model());
    tour.bid().bidOption().setAsString(pfnCityName, kCity);
    for (const WLXRecord& node : unitNodes(tour.bid()))
        node.setAsFloat(pfnBuildArea, kArea);
    const KPFEBiddingGenerateExecutor executor(tour.bid());
    const std::optional<QByteArray> document = executor.generate(executor.convert(), KPFBidType::Tender);
    KPFTour::require(bool(document), "the city's tender is written");
    KPFTour::require(document->contains("Jzmj="), "the city's file carries the building areas");
    writeFile(path, *document);
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    const QString path = tour.scratchPath("滁州招标书.CZ21ZB");
    writeCityTender(tour, path);

    tour.step(
        "A tender of 滁州市 is read by the city's own transfer file: each unit project of the new bid keeps its area",
        [&] {
            tour.prompt().willChooseFile(path);
            if (tour.bid().isModified())
                tour.prompt().willAnswer(kAnswerNo);
            tour.press("打开");
            tour.prompt().takeMessages();
            KPFTour::require(tour.bid().bidOption().asString(pfnCityName) == kCity, "the bid is the city's");
            const WLXRecordList units = unitNodes(tour.bid());
            KPFTour::require(!units.isEmpty(), "the bid has its unit projects");
            for (const WLXRecord& node : units)
                KPFTour::require(node.asFloat(pfnBuildArea) == kArea, "the unit project's building area came in");
            tour.showJob(0);
        });
    tour.step("The areas read stand in the index summary of the bid's reports", [&] {
        tour.prompt().willRun([&](QDialog& dialog) {
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("报表");
        KPFBidReportWindow& reports = *tour.window().reportWindow();
        reports.rootFrame()->show();
        reports.navigator().selectReport("单位工程指标汇总表");
        KPFTour::require(reports.preview().table()->rowCount() == unitNodes(tour.bid()).count(),
                         "every unit project is listed with its area");
    });
}

const KPFTour::Chapter chapter(145, walk);

} // namespace
