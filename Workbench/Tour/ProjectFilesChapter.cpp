// A unit project taken from another project file, and the owner's and the bidder's copies of a bid.

#include "Host/Base/KPFFiles.h"
#include "Host/Project/KPFProjectFactory.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>

namespace {

/// The BQ items with their quantities and prices, the norm items and the resources with their prices.
QStringList contentOf(const IKPFJobService& job)
{
    // BQ items and norm items keep their table order, so two unit projects compare equal only if
    // their items also stand in the same sequence.
    QStringList rows;
    for (const WLXRecord& item : job.model().table(ptnFBFXBQItem).records())
        rows << QString("%1 %2 %3")
                    .arg(item.asString(pfnCode))
                    .arg(item.asFloat(pfnQuantity))
                    .arg(item.asFloat(pfnRate));
    for (const WLXRecord& norm : job.model().table(ptnFBFXNormItem).records())
        rows << norm.asString(pfnCode);
    // Collected apart and sorted, because the same resources may be stored in another order after
    // an import, which is no difference in content. QString::arg writes a double with six
    // significant digits by default, so finer differences in prices do not show here; the total is
    // compared separately.
    QStringList resources;
    for (const WLXRecord& resource : job.model().table(ptnResource).records())
        resources << QString("%1 %2").arg(resource.asString(pfnCode)).arg(resource.asFloat(pfnMarketRate));
    resources.sort();
    return rows + resources;
}

/// An empty bid of one unit project, saved in the tour's scratch folder and opened in the window.
void openEmpty(KPFTour& tour, const QString& name, const KPFProjectOptions& options)
{
    // This bid lives only until the function returns. The window opens its own from the saved
    // file, so the bid must be saved before the path is opened.
    const std::unique_ptr<IKPFBidService> made = KPFProjectFactory::newBid(tour.bid().context(), name, options);
    made->addUnitProject(made->addBuilding("单项工程"), "建筑工程",
                         KPFProjectFactory::newJobModel(tour.bid().context(), options));
    const QString path = tour.scratchPath(name + ".kpf");
    made->save(path);
    KPFTour::require(tour.window().open(path), "the new bid opens");
    tour.showJob(0);
}

QString importSample(KPFTour& tour)
{
    // The file, the form's acceptance and the answer are all queued before the press, which runs
    // through the whole import.
    tour.prompt().willChooseFile(KPFBuildTree::samplePath("2006"));
    // Its one unit project, into the open one, as the form offers.
    tour.prompt().willRun([](QDialog& form) { form.accept(); });
    // No to keeping the open project's resource prices: the file's prices come in, which the
    // comparison with the sample's content depends on.
    tour.prompt().willAnswer(kAnswerNo);
    tour.press("导入工程文件");
    QStringList messages = tour.prompt().takeMessages();
    // The question is recorded among the messages. Without it, what remains is the import's own
    // report or refusal, which a caller can compare as a whole text.
    messages.removeAll("是否保留当前工程的人材机价格？");
    return messages.join(" | ");
}

void walkImport(KPFTour& tour)
{
    tour.openSample("2006");
    // Content, total and options are taken while the sample is open, because openEmpty puts
    // another project in the window. The options repeat the sample's norm database and tax method,
    // so that nothing but the import can make a difference.
    const QStringList sample = contentOf(tour.job());
    const double total = tour.job().total();
    const KPFProjectOptions options = KPFProjectOptions(tour.job().mainNormDBID()).with(tour.job().taxMethod());

    tour.step("An empty 2006 project takes the 2006 sample's unit project: the same items, resources and prices", [&] {
        openEmpty(tour, "粮库新建", options);
        const QString message = importSample(tour);
        KPFTour::require(message.contains("清单5条"), "the import reports what it took: " + message);
        KPFTour::require(contentOf(tour.job()) == sample, "the sample's items, resources and prices");
        KPFTour::require(qAbs(tour.job().total() - total) < 0.005, "the sample's total");
        tour.grid();
    });
    tour.step("A 2018 project of the norm databases before revision refuses the file with the region's reason", [&] {
        // The 2018 sample is opened just for its norm database ID, which is read before openEmpty
        // replaces it.
        tour.openSample("2018");
        openEmpty(tour, "社区中心新建",
                  KPFProjectOptions(tour.job().mainNormDBID()).with(NormDBSelection::BeforeRevision));
        const QString message = importSample(tour);
        KPFTour::require(message == "当前工程与导入工程数据库不一致", "the region's text: " + message);
        // A refusal must come before anything is written: the project was empty, so a single BQ
        // item would betray a partial import.
        KPFTour::require(tour.job().model().table(ptnFBFXBQItem).recordCount() == 0, "nothing came in");
    });
}

/// Runs a conversion from the workspace, and gives what the user was told.
QString convert(KPFTour& tour, const QString& caption, const QString& target)
{
    tour.prompt().willChooseFile(target);
    tour.press(caption);
    settle();
    return tour.prompt().takeMessages().join(" | ");
}

void walkCopies(KPFTour& tour)
{
    // Both paths are shared by all the steps, which must run in order: the first leaves the
    // owner's copy open, the second turns it back into the bidder's file, and the third expects
    // that file to be open.
    const QString bidders = tour.scratchPath("社区中心.kpf");
    const QString owners = tour.scratchPath("社区中心-招标.kpf");

    tour.step("The bidder's bid becomes the owner's tender documents, in a file of its own beside it", [&] {
        tour.openSample("2018");
        const WLXRecord values = tour.bid().model().table(ptnProjectValues).first();
        values.setValue(pfnInterfaceStandard, "Dorva18清单计价规范-建标[2021]42号新接口");
        values.setValue(pfnProductRole, int(ProductRole::Bidder));
        // Locked here, as the bidder's name is filled in below, so that the conversion has
        // something to undo; on an unlocked bid the later check would prove nothing.
        for (IKPFJobService* unit : tour.bid().jobs())
            unit->option().setAsBoolean(pfnBQLocked, true);
        const WLXTable info = tour.bid().model().table(ptnProjectInfo);
        info.locate(pfnCode, "Owner").setAsString(pfnContent, "青禾街道办事处");
        info.locate(pfnCode, "Bidder").setAsString(pfnContent, "皖东建设有限公司");
        // Saved under the scratch path and opened again from there, so that the conversion works
        // from this copy and its proposed name can be compared with the owner's path.
        tour.bid().save(bidders);
        KPFTour::require(tour.window().open(bidders), "the bidder's bid opens");
        tour.showJob(0);
        // Read after the bid is opened and before the conversion, so the byte-for-byte comparison
        // covers the conversion alone.
        const QByteArray saved = readFile(bidders);
        const double total = tour.total();

        const QString message = convert(tour, "转为招标文件", owners);
        KPFTour::require(tour.prompt().fileSuggestions.last() == owners, "the name proposed ends in -招标");
        KPFTour::require(message == "转换成功：" + owners, "the copy is reported: " + message);
        KPFTour::require(readFile(bidders) == saved, "the bidder's file stays as it was");
        KPFTour::require(tour.bid().filePath() == owners, "the owner's copy is open");
        KPFTour::require(tour.bid().productRole() == ProductRole::Owner, "as the owner's");
        KPFTour::require(!tour.bid().jobs().front()->option().asBoolean(pfnBQLocked), "its BQ items unlocked");
        KPFTour::require(qAbs(tour.total() - total) < 0.005, "at the bid's total");
        const WLXTable ownersInfo = tour.bid().model().table(ptnProjectInfo);
        // The bidder's entry must still be there with its content null; an empty text would not
        // do.
        KPFTour::require(ownersInfo.locate(pfnCode, "Bidder").isNull(pfnContent) &&
                             ownersInfo.locate(pfnCode, "Owner").asString(pfnContent) == "青禾街道办事处",
                         "the owner's documents name the owner and no bidder");
        tour.window().bidWindow()->showSummary();
    });
    tour.step("The owner's copy becomes the bidder's again, replacing the file that the user picks", [&] {
        // The target exists already, from the first step, so this also covers writing over a file.
        const QString message = convert(tour, "转为投标文件", bidders);
        KPFTour::require(message == "转换成功：" + bidders, "the copy is reported: " + message);
        KPFTour::require(tour.bid().filePath() == bidders && tour.bid().productRole() == ProductRole::Bidder,
                         "the chosen file now holds the bidder's copy of the owner's bid");
        tour.window().bidWindow()->showSummary();
    });
    tour.step("A copy that cannot be saved is told as a failure, and the open bid and the folder stay as they were",
              [&] {
                  // A plain file takes the name that the target path uses as a folder, so the path
                  // below it cannot be created, whatever rights the user has.
                  const QString blocker = tour.scratchPath("占用");
                  writeFile(blocker, "a file, where the copy's folder should be");
                  const QString message = convert(tour, "转为招标文件", blocker + "/社区中心-招标.kpf");
                  // The wording of the failure is left open: there must be a message, and it must
                  // not begin as the report of success does.
                  KPFTour::require(!message.isEmpty() && !message.startsWith("转换成功："), "no success: " + message);
                  KPFTour::require(tour.bid().filePath() == bidders, "the bid stays open");
                  KPFTour::require(readFile(blocker).startsWith("a file"), "nothing written in its place");
              });
}

// Two chapters come from this file, each with its own number and walk; each opens the samples it
// needs, so neither relies on the other.
const KPFTour::Chapter importChapter(132, walkImport);
const KPFTour::Chapter copiesChapter(133, walkCopies);

} // namespace
