// Bids that older versions wrote open migrated, with the totals of today, or are refused and left as they were.

#include "Host/Base/KPFFiles.h"
#include "Host/Features/Upgrade/KPFUpdateService.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Kit/KPFOldLayouts.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

/// Opens an old copy of a sample through the window, as a user would, agreeing to upgrade it.
void openOld(KPFTour& tour, const QString& sample, KPFOldLayout layout)
{
    // Today's sample is opened directly, beside the window, to give the total that the migrated
    // copy has to reach.
    const auto today = IKPFBidService::open(tour.window().application(), KPFBuildTree::samplePath(sample));
    // The layout is part of the name, so the two 2018 steps write separate files: 2018-5.0.kpf and
    // 2018-4.2.kpf.
    const QString path = tour.scratchPath(sample + (layout == KPFOldLayout::After50 ? "-5.0.kpf" : "-4.2.kpf"));
    KPFOldLayoutFile(KPFBuildTree::samplePath(sample), layout).save(path);
    const QByteArray old = readFile(path);
    // A modified bid brings up a question of its own before the one about upgrading, so its No has
    // to be queued ahead of the Yes. For an unmodified bid no such answer may be queued, or the
    // upgrade question would receive it.
    if (tour.window().bid() && tour.bid().isModified())
        tour.prompt().willAnswer(kAnswerNo);
    tour.prompt().willAnswer(kAnswerYes);
    const bool opened = tour.window().open(path);
    const QString messages = tour.prompt().takeMessages().join(' ');
    KPFTour::require(opened && messages.contains("升级"), "the old file opens after a question: " + messages);
    tour.showJob(0);
    // Half a cent of tolerance: the totals have to agree once rounded to the cent, though not bit
    // for bit.
    KPFTour::require(qAbs(tour.total() - today->total()) < 0.005, "the total is that of today's file");
    KPFTour::require(readFile(path) == old, "the old file is as it was");
}

// Ages a copy of the sample with the caller's edits on top of the layout before 5.0, then opens it
// through the window and agrees to the upgrade. The window has to return false, the messages have
// to contain the reason, and neither the old file nor an upgraded one beside it may have been
// written.
void refuse(KPFTour& tour, const QString& sample, const std::function<void(KPFOldLayoutFile&)>& age,
            const QString& reason)
{
    KPFOldLayoutFile file(KPFBuildTree::samplePath(sample), KPFOldLayout::Before50);
    age(file);
    const QString path = tour.scratchPath("refused-" + sample + ".kpf");
    file.save(path);
    const QByteArray old = readFile(path);
    tour.prompt().willAnswer(kAnswerYes);
    tour.photographMessages();
    const bool opened = tour.window().open(path);
    // Ends the photographing of messages, so that the steps after this one do not inherit it.
    tour.prompt().onMessage = nullptr;
    KPFTour::require(!opened, "the file is refused");
    const QString messages = tour.prompt().takeMessages().join(' ');
    KPFTour::require(messages.contains(reason), "the refusal says why: " + messages);
    KPFTour::require(readFile(path) == old && !fileExists(KPFProjectUpgrade::upgradedPath(path)), "nothing is written");
}

/// A unit-project step that meets a damaged table, as an installation with a broken data file would make it.
class BrokenStep : public IKPFAfterJobUpdatePlugin
{
public:
    // Throws whatever it is given. Its text names a table and a field but neither the file nor the
    // step, so those have to be added on the way up.
    void doAfterJobUpdate(IKPFJobDataProvider*, WLXModel) override { throw WLXException("表“Resource”缺少字段“Code”"); }
};

void walk(KPFTour& tour)
{
    tour.step("Open a bid of the 2006 series that a version before 5.0 saved",
              [&] { openOld(tour, "2006", KPFOldLayout::Before50); });
    tour.step("Open a bid of the 2018 series that version 5.0 saved",
              [&] { openOld(tour, "2018", KPFOldLayout::After50); });
    tour.step("Open a unit project of the 2018 series that a version before 5.0 saved",
              [&] { openOld(tour, "2018", KPFOldLayout::Before50); });
    tour.step("Refuse a simple-tax file from before the reform", [&] {
        refuse(
            tour, "2006",
            [](KPFOldLayoutFile& file) {
                // Two edits age the file together: the tax method is set and the field TaxAdjust
                // is taken out of the same table.
                file.setValue(false, ptnOption, pfnTaxMethod, 4);
                file.dropField(false, ptnOption, "TaxAdjust");
            },
            "18年税改前简易计税工程文件");
    });
    tour.step("Refuse a file of the 2000 series", [&] {
        // The edit is empty because the 2000 sample is refused for its series as it stands.
        refuse(
            tour, "2000", [](KPFOldLayoutFile&) {}, "Dorva省2000序列定额");
    });
    tour.step("Refuse a bid of a standard that is no longer priced", [&] {
        refuse(
            tour, "2009",
            [](KPFOldLayoutFile& file) {
                // The name written here is also the expected reason, so the refusal has to quote
                // the standard found in the file.
                file.setValue(true, ptnBidOption, pfnBidClassificationID, "Dorva03清单计价规范");
            },
            "Dorva03清单计价规范");
    });
    tour.step("A step that fails midway names the file and the step, and leaves the file as it was", [&] {
        const QString path = tour.scratchPath("broken.kpf");
        KPFOldLayoutFile(KPFBuildTree::samplePath("2018"), KPFOldLayout::After50).save(path);
        const QByteArray old = readFile(path);
        KPFApplication& application = tour.window().application();
        // Declared before the facade that receives it, and so destroyed after it.
        BrokenStep broken;
        KPFUpdateFacadeWith<IKPFAfterJobUpdatePlugin> facade(*application.serviceFacade(), broken);
        tour.photographMessages();
        try {
            // The upgrade is called directly, not through the window, because the facade with the
            // failing step has to be handed in.
            KPFProjectUpgrade::upgrade(application, facade, path);
            KPFTour::require(false, "the upgrade fails");
        } catch (const KPFException& failure) {
            // Showing the failure as a message puts it where the tour can photograph it and
            // takeMessages can return it.
            TXRBMessageBox::error(failure.message());
        }
        tour.prompt().onMessage = nullptr;
        const QString message = tour.prompt().takeMessages().join(' ');
        KPFTour::require(message.contains("broken.kpf") && message.contains("单位工程升级"),
                         "the message names the file and the step: " + message);
        KPFTour::require(readFile(path) == old && !fileExists(KPFProjectUpgrade::upgradedPath(path)),
                         "nothing is written");
    });
    tour.step("Upgrading the same file twice gives the same prices", [&] {
        const QString path = tour.scratchPath("twice.kpf");
        KPFOldLayoutFile(KPFBuildTree::samplePath("2018"), KPFOldLayout::After50).save(path);
        KPFApplication& application = tour.window().application();
        const auto first = IKPFBidService::open(
            application, KPFProjectUpgrade::upgrade(application, *application.serviceFacade(), path));
        // The first total is taken before the second upgrade runs from the same old file.
        const double once = first->total();
        const auto second = IKPFBidService::open(
            application, KPFProjectUpgrade::upgrade(application, *application.serviceFacade(), path));
        // Compared without a tolerance: the same input has to give the very same double.
        KPFTour::require(second->total() == once, "the second upgrade prices as the first");
    });
}

const KPFTour::Chapter chapter(130, walk);

} // namespace
