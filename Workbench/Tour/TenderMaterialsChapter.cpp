// The owner's tender names provisional and owner-supplied materials: a bidder's new bid lists them, and the update
// from the owner's changed tender shows, takes in and reports their changes.

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Bid/KPFEBiddingMatchFrames.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QTabWidget>

namespace {

/// The owner's materials of the tender: three provisional, two supplied by the owner.
constexpr int kProvisional = 3;
// With kProvisional it fixes the positions used below: materials 0 to 2 are provisional, 3 and 4
// are supplied by the owner, and 5 is the one added later.
constexpr int kOwnerSupplied = 2;

/// Writes the sample, as the owner marks its materials, as a tender; the sample itself stays as it was.
void writeTender(KPFTour& tour, const QString& path, const std::function<void(const WLXRecordList&)>& mark)
{
    const WLXModel job = tour.job().model();
    // Neither guard is committed in this function, so the marks on the job and the bid last just
    // until it returns. The tender must therefore be generated while both are alive.
    WLXTransactionGuard owner(job);
    WLXTransactionGuard ownerBid(tour.bid().model());
    // Limited to resources of one cost type that the project refers to, so that a marked material
    // really appears in the tender.
    const WLXRecordList materials = job.table(ptnResource).createRecordList("(CostTypeID = 2) and IsRefered");
    // Six are needed, 3 + 2 + 1, because the changed tender marks one more material than the
    // first; a shorter list would be indexed past its end.
    KPFTour::require(materials.count() >= kProvisional + kOwnerSupplied + 1, "the sample uses six materials");
    mark(materials);
    const KPFEBiddingGenerateExecutor executor(tour.bid());
    // The bid is first converted and the result then written as a tender. An empty optional means
    // that nothing was generated, so it is tested before its bytes are used.
    const std::optional<QByteArray> tender = executor.generate(executor.convert(), KPFBidType::Tender);
    KPFTour::require(bool(tender), "the owner's tender is written");
    writeFile(path, *tender);
}

/// The match workspace of the first unit project, on its page of the table.
void showMatchPage(KPFTour& tour, const QString& caption)
{
    // Builds the workspace directly, without the update's own dialogs, so it can be photographed
    // page by page. The changes must have been prepared by then.
    KPFEBiddingMatchForm form(tour.window().bidWindow(), nullptr);
    form.pages()->setCurrentIndex(1);
    auto* tabs = form.pages()->widget(1)->findChild<QTabWidget*>();
    KPFTour::require(bool(tabs), "the unit project's workspace has pages");
    // The caption includes the number of changes, as in 暂估材料(2), so a wrong count finds no tab.
    // The current tab then stays where it was and the check below fails.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == caption)
            tabs->setCurrentIndex(i);
    }
    KPFTour::require(tabs->tabText(tabs->currentIndex()) == caption, "the workspace has the page " + caption);
    tour.photograph(form);
}

// Writes both tenders from the same open sample first, because opening the first of them replaces
// that sample by the new bid. The rest works on that bid: its lists, the changes seen in advance,
// the update itself, its report and the lists again.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    const QString first = tour.scratchPath("材料招标书.HF21ZB");
    const QString changed = tour.scratchPath("材料招标书(修改).HF21ZB");
    writeTender(tour, first, [](const WLXRecordList& materials) {
        for (int i = 0; i < kProvisional; ++i)
            materials[i].setAsBoolean(pfnIsProvisional, true);
        for (int i = kProvisional; i < kProvisional + kOwnerSupplied; ++i)
            materials[i].setValue(pfnSupplyTypeID, SupplyType::Owner);
    });
    // The owner raises the first provisional price, drops the second and supplies one more material.
    writeTender(tour, changed, [](const WLXRecordList& materials) {
        // Leaves materials 0 and 2 provisional and drops 1.
        for (int i = 0; i < kProvisional; ++i)
            materials[i].setAsBoolean(pfnIsProvisional, i != 1);
        // The new price is the current one plus 5, and the material stays provisional, so the
        // update sees a change and not a new material.
        materials[0].setAsFloat(pfn_MarketRate, materials[0].asFloat(pfnMarketRate) + 5);
        // Covers 3, 4 and 5: the two from before and one more.
        for (int i = kProvisional; i < kProvisional + kOwnerSupplied + 1; ++i)
            materials[i].setValue(pfnSupplyTypeID, SupplyType::Owner);
    });

    tour.step("A new bid from the tender lists the owner's provisional materials at the owner's prices", [&] {
        // The file is set before the button is pressed, since the file question comes up during
        // the press.
        tour.prompt().willChooseFile(first);
        if (tour.bid().isModified())
            tour.prompt().willAnswer(kAnswerNo);
        tour.press("打开");
        tour.prompt().takeMessages();
        tour.showJob(0);
        // The new bid was not given these rows by hand; a count of three shows that they were read
        // from the tender.
        KPFTour::require(tour.job().model().table(ptnProvisionalResource).recordCount() == kProvisional,
                         "the bid lists the three provisional materials");
        tour.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
    });
    tour.step("and the materials that the owner supplies", [&] {
        KPFTour::require(tour.job().model().table(ptnOSMRes).recordCount() == kOwnerSupplied,
                         "the bid lists the two owner-supplied materials");
        // The bidder notes where the owner delivers them: the tender says nothing of it, and the update keeps it.
        for (const WLXRecord& row : tour.job().model().table(ptnOSMRes).records())
            row.setAsString(pfnDeliveryMode, "送至现场");
        tour.grid(KPFJobFrameURLUtils::OSMModuleGridFrameURL());
    });

    // Taken from the bid that was just opened, as the service belongs to a bid; one fetched
    // earlier would belong to the sample.
    auto& update = tour.bid().service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    tour.step("The changed tender: one provisional price raised, one material dropped", [&] {
        // Reads the changed tender and leaves the bid's lists as they are, so this step and the
        // next can show the differences before the update is run.
        update.prepare(changed);
        // Two changes are expected: the raised price and the dropped material. The third
        // provisional material is the same in both tenders and does not count.
        showMatchPage(tour, "暂估材料(2)");
    });
    tour.step("and one more material supplied by the owner", [&] { showMatchPage(tour, "甲供材料(1)"); });
    tour.step("The update, and its report of the provisional materials", [&] {
        // The answers are queued in the order in which the update asks: the file, then the match
        // workspace, then the report. Exchanged handlers would meet the wrong dialog.
        tour.prompt().willChooseFile(changed);
        tour.prompt().willRun([](QDialog& dialog) {
            // The cast makes sure that this handler has met the match workspace and not some other
            // dialog before it is accepted.
            KPFTour::require(dynamic_cast<KPFEBiddingMatchForm*>(&dialog), "the match workspace opens");
            dialog.accept();
        });
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* pages = dialog.findChild<QTabWidget*>();
            for (int i = 0; i < pages->count(); ++i) {
                // Compared by its ending, since the caption may have other text in front of the
                // name.
                if (pages->tabText(i).endsWith("暂估材料"))
                    pages->setCurrentIndex(i);
            }
            KPFTour::require(pages->tabText(pages->currentIndex()).endsWith("暂估材料"), "the report has the page");
            tour.photograph(dialog);
            dialog.accept();
        });
        tour.press("更新招标文件");
        tour.prompt().takeMessages();
    });
    tour.step("and of the owner-supplied materials, in the province's columns", [&] {
        // The report is built again here from the bid's window, because the one shown during the
        // update was closed by its handler.
        KPFUpdateReportForm report(tour.window().bidWindow(), nullptr);
        auto* pages = report.findChild<QTabWidget*>();
        // The owner-supplied materials are expected on the last page; the check below fails if
        // another page has taken that place.
        pages->setCurrentIndex(pages->count() - 1);
        KPFTour::require(pages->tabText(pages->currentIndex()).endsWith("甲供材料"), "the report has the page");
        tour.photograph(report);
    });
    tour.step("The lists after the update: the new price, the dropped material gone, the delivery kept", [&] {
        const WLXTable provisional = tour.job().model().table(ptnProvisionalResource);
        const WLXTable supplied = tour.job().model().table(ptnOSMRes);
        // 3 - 1 = 2: the dropped material must leave the list and not just lose its price.
        KPFTour::require(provisional.recordCount() == kProvisional - 1, "two provisional materials are left");
        KPFTour::require(supplied.recordCount() == kOwnerSupplied + 1, "three owner-supplied materials");
        // The tender says nothing of delivery, so this text survives only if the update changes
        // the existing row and does not write it anew.
        KPFTour::require(supplied[0].asString(pfnDeliveryMode) == "送至现场", "the bidder's delivery stays");
        tour.grid(KPFJobFrameURLUtils::OSMModuleGridFrameURL());
    });
}

const KPFTour::Chapter chapter(115, walk);

} // namespace
