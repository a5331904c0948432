// The bidder's copy of the 2018 sample takes in the owner's changed tender: the match workspace, the update, its
// report and the closing tip.

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Bid/KPFEBiddingMatchFrames.h"
#include "Workbench/Kit/KPFJobBuilder.h"
#include "Workbench/Tour/KPFTour.h"

#include <QTabWidget>

namespace {

// The counts further down rest on this number. Ten changed items, one dropped and two new ones
// make the 13 in the page's caption, and the report is to hold 10 + 3 rows. The caption is written
// out as text, so a new value here needs a new caption there.
constexpr int kChangedQuantities = 10;

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    IKPFJobService& job = tour.job();
    const WLXTable items = job.model().table(ptnFBFXBQItem);
    // Of at least 12 items, those at 0 to 9 get a new quantity and the last one is removed. With
    // exactly 12 that is the one at 11, and the one at 10 lends its section to the new items, so
    // no item plays two parts.
    KPFTour::require(items.recordCount() > kChangedQuantities + 1, "the sample has enough BQ items");
    // The bidder has priced the bill and imported the owner's control prices.
    for (const WLXRecord& item : items.records())
        item.setAsFloat(pfnLimitingRate, 100);
    // The bidder's prices are copied by record id before the update touches the bill, for the last
    // step to compare. An id that is missing from the map then marks an item that came with the
    // tender.
    std::map<int, double> rates;
    for (const WLXRecord& item : items.records())
        rates[item.id()] = item.asFloat(pfnRate);

    // The owner's copy: the sample as the owner changed it, exported as a tender. The bidder's copy stays as it was.
    const QString path = tour.scratchPath("招标书.HF21ZB");
    QStringList changedCodes;
    QString deletedCode;
    {
        // Nothing in this block commits the two guards, and the bidder's copy is to be unchanged
        // after it. The tender therefore has to be generated and written before the closing brace,
        // while the owner's edits still stand.
        WLXTransactionGuard owner(job.model());
        WLXTransactionGuard ownerBid(tour.bid().model());
        for (int i = 0; i < kChangedQuantities; ++i) {
            const WLXRecord item = items[i];
            // A fixed 10 is added because it changes a quantity of 0 as well, which a factor would
            // leave alone.
            item.setAsFloat(pfnQuantity, item.asFloat(pfnQuantity) + 10);
            changedCodes << item.asString(pfnCode);
        }
        const WLXRecord deleted = items[items.recordCount() - 1];
        deletedCode = deleted.asString(pfnCode);
        items.remove(deleted);
        // The new items go into the section of the last one.
        const WLXValue section = items[items.recordCount() - 1].value(pfnBQItemTitleID);
        KPFJobBuilder builder(job);
        builder.bqItem("010501001101", 12, "基础垫层", "m3").setValue(pfnBQItemTitleID, section);
        builder.bqItem("010502001101", 8.5, "构造柱", "m3").setValue(pfnBQItemTitleID, section);
        const KPFEBiddingGenerateExecutor executor(tour.bid());
        const std::optional<QByteArray> tender = executor.generate(executor.convert(), KPFBidType::Tender);
        // An empty result has to stop the chapter here, since the next line dereferences it.
        KPFTour::require(bool(tender), "the owner's tender is written");
        writeFile(path, *tender);
    }

    // One service object runs through the chapter: it is prepared by hand for the first two
    // pictures, and its report is read after the button has run the update.
    auto& update = tour.bid().service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    IZKRUIService* bidWindow = tour.window().bidWindow();
    tour.step("The match workspace: changed and new items above, the item that the tender dropped below", [&] {
        // The next step opens a form of its own without preparing again, so it depends on this
        // call.
        update.prepare(path);
        KPFEBiddingMatchForm form(bidWindow, nullptr);
        form.pages()->setCurrentIndex(1);
        auto* workspace = qobject_cast<KPFEBiddingMatchJobWorkSpaceFrame*>(form.pages()->widget(1));
        KPFTour::require(workspace->pageCaptions().contains("分部分项清单(13)"),
                         "ten changed, one dropped and two new BQ items");
        tour.photograph(form);
    });
    tour.step("The edition's page of the materials under evaluation, with its count", [&] {
        KPFEBiddingMatchForm form(bidWindow, nullptr);
        form.pages()->setCurrentIndex(1);
        auto* workspace = qobject_cast<KPFEBiddingMatchJobWorkSpaceFrame*>(form.pages()->widget(1));
        KPFTour::require(workspace->pageCaptions().last() == "需评审材料(0)", "the page comes last");
        // The caption just checked is the last one, so the last tab is the page to photograph.
        auto* tabs = workspace->findChild<QTabWidget*>();
        tabs->setCurrentIndex(tabs->count() - 1);
        tour.photograph(form);
    });
    tour.step("The update, and its report of every change", [&] {
        // The file and both dialogs are answered in advance because the button opens them while it
        // is being pressed. They are queued in the order in which they come: the file, the match
        // workspace, the report.
        tour.prompt().willChooseFile(path);
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFTour::require(dynamic_cast<KPFEBiddingMatchForm*>(&dialog), "the match workspace opens");
            dialog.accept();
        });
        tour.prompt().willRun([&](QDialog& dialog) {
            tour.photograph(dialog);
            dialog.accept();
        });
        tour.press("更新招标文件");
        // The whole list is compared, so a second message would fail the step as surely as a
        // missing one.
        KPFTour::require(tour.prompt().takeMessages() ==
                             QStringList{"招标书已更新，为保证投标价合理，需重新导入控制价文件。"},
                         "the closing tip asks for the control prices again");
    });

    tour.step("The new quantities are taken, the bidder's prices kept and the control prices cleared", [&] {
        for (const WLXRecord& item : items.records()) {
            if (rates.count(item.id()) && !sameValue(item.asFloat(pfnRate), rates[item.id()], 0.005))
                KPFTour::require(false, item.asString(pfnCode) + " keeps its price");
            // Each item of the sample was given a control price of 100 at the start, so an empty
            // field here shows that the update cleared it.
            KPFTour::require(item.isNull(pfnLimitingRate), item.asString(pfnCode) + " has no control price");
        }
        KPFTour::require(!items.locate(pfnCode, deletedCode), "the deleted item is gone");
        // 8.5 has an exact binary form, so it can be compared without a tolerance.
        KPFTour::require(items.locate(pfnCode, "010502001101").asFloat(pfnQuantity) == 8.5, "the new item is there");
        const auto& report = update.report();
        KPFTour::require(!report.empty() && report.front().rows.recordCount() == kChangedQuantities + 3,
                         "the report names every change");
        tour.grid();
    });
}

const KPFTour::Chapter chapter(114, walk);

} // namespace
