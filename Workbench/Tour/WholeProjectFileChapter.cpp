// Unit projects of another project file, chosen in the import form and taken whole: into the open unit project, with
// its measures, other items and fees, or as unit projects of their own in the open bid.

#include "Host/Project/KPFProjectFactory.h"
#include "Host/Screens/Import/KPFProjectFileImportForm.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

using URL = KPFJobFrameURLUtils;

/// The 2018 sample under a name of its own, as another estimator's file.
QString otherFile(KPFTour& tour)
{
    const QString path = tour.scratchPath("青禾社区服务中心-造价.kpf");
    // Both imports call this, and the second finds the copy in place. QFile::copy does not
    // overwrite an existing file.
    if (!QFile::exists(path))
        QFile::copy(KPFBuildTree::samplePath("2018"), path);
    return path;
}

/// Answers the import form with the unit projects at these places, taking its picture first.
void willChoose(KPFTour& tour, const QList<int>& places, bool intoOpenUnitProject)
{
    tour.prompt().willChooseFile(otherFile(tour));
    // The places and the flag are captured by value because the dialog opens after this function
    // has returned, when references to its parameters would dangle.
    tour.prompt().willRun([&tour, places, intoOpenUnitProject](QDialog& dialog) {
        // Casting to a reference throws std::bad_cast if another dialog opens, so the step cannot
        // go on with the wrong form.
        auto& form = dynamic_cast<KPFProjectFileImportForm&>(dialog);
        form.choose(places);
        form.setIntoOpenUnitProject(intoOpenUnitProject);
        tour.photograph(form);
        form.accept();
    });
}

// Reads an amount of the fee summary by the line's code. The chapter uses "B" for the measures and
// "C" for the other items.
double summaryLine(const IKPFJobService& job, const QString& code)
{
    return job.model().table(ptnSummary).locate(pfnCode, code).asFloat(pfnAmount);
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    // This refers into the bid that is open now, and the first step opens another in its place.
    // The figures and the norm database are therefore copied out before any step runs.
    const IKPFJobService& building = *tour.bid().jobs().front();
    const double buildingTotal = building.total();
    const double measures = summaryLine(building, "B"), otherItems = summaryLine(building, "C");
    const double bidTotal = tour.total();
    const KPFProjectOptions options(building.mainNormDBID());

    tour.step(
        "导入工程文件 into an empty unit project: the form lists the file's two unit projects; 建筑工程 is chosen",
        [&] {
            // The receiving bid is built in memory with one building and one empty unit project,
            // on the same main norm database as the sample. It is then saved, because the window
            // opens bids from a path.
            const std::unique_ptr<IKPFBidService> made =
                KPFProjectFactory::newBid(tour.bid().context(), "服务楼新建", options);
            made->addUnitProject(made->addBuilding("单项工程"), "建筑工程",
                                 KPFProjectFactory::newJobModel(tour.bid().context(), options));
            const QString path = tour.scratchPath("服务楼新建.kpf");
            made->save(path);
            KPFTour::require(tour.window().open(path), "the new bid opens");
            tour.showJob(0);
            // Place 0 is the first unit project in the file, the one whose figures were copied
            // above.
            willChoose(tour, {0}, true);
            // The No is queued before the button is pressed. Two messages have to come in all, the
            // report of what was imported being the last.
            tour.prompt().willAnswer(kAnswerNo);
            tour.press("导入工程文件");
            const QStringList messages = tour.prompt().takeMessages();
            KPFTour::require(messages.size() == 2 && messages.last().contains("措施项目4条、其他项目3条、计日工3条"),
                             "the import reports its measures, other items and day work: " + messages.join(" | "));
        });
    tour.step("Its measures came whole, with their formulas and the scaffold's norm item", [&] {
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        KPFTour::require(grid.row("夜间施工增加费") >= 0 && grid.row("综合脚手架") >= 0, "the file's measures");
        // The amount is read from the model of the unit project that received the import and
        // compared with the one noted from the sample.
        KPFTour::require(qAbs(summaryLine(tour.job(), "B") - measures) < 0.005, "the file's measures total");
    });
    tour.step("The fee summary: measures, other items, dust control and the total are the file's to the cent", [&] {
        // Brings the summary on screen; the checks below read the model and not this grid.
        tour.grid(URL::summaryGridFrameURL());
        KPFTour::require(qAbs(summaryLine(tour.job(), "C") - otherItems) < 0.005, "the file's other items");
        KPFTour::require(
            qAbs(tour.job().total() - buildingTotal) < 0.005,
            QString("the file's total %1, not %2").arg(buildingTotal, 0, 'f', 2).arg(tour.job().total(), 0, 'f', 2));
    });

    // The earlier steps left the window on the new bid. The sample is opened again so that the
    // import starts from a bid whose total is known.
    tour.openSample("2018");
    tour.step("Both unit projects as unit projects of their own in the open bid: the bid grows by the file's total",
              [&] {
                  const double own = tour.total();
                  const std::size_t jobs = tour.bid().jobs().size();
                  willChoose(tour, {0, 1}, false);
                  tour.press("导入工程文件");
                  const QStringList messages = tour.prompt().takeMessages();
                  KPFTour::require(messages == QStringList{"已导入单位工程2个。"},
                                   "two unit projects came: " + messages.join(" | "));
                  KPFTour::require(tour.bid().jobs().size() == jobs + 2, "beside the bid's own");
                  // The imported file is a copy of this same sample and both its unit projects are
                  // taken, so the growth has to equal the sample's own total.
                  KPFTour::require(qAbs(tour.total() - own - bidTotal) < 0.005, "by the file's total to the cent");
              });
    tour.step("The bid summary lists the two new unit projects below the building, at the file's figures", [&] {
        KPFGridDriver units = KPFGridDriver::at(tour.window().bidWindow()->showSummary(),
                                                KPFBidFrameURLUtils::bidCostAnalysisGridFrameURL());
        // The sample's two unit projects and the two imported ones make four. At least four rows
        // must be there before the row at index 3, the fourth, is selected.
        KPFTour::require(tour.bid().jobs().size() == 4 && units.rowCount() >= 4, "four unit projects");
        units.select(3);
    });
    tour.step("撤销 takes both out in one step", [&] {
        tour.press("撤销");
        // A single undo has to bring the count from 4 back to 2 and the total back to that of the
        // sample, so the import of both counts as one step.
        KPFTour::require(tour.bid().jobs().size() == 2 && qAbs(tour.total() - bidTotal) < 0.005, "the bid as it was");
        tour.window().bidWindow()->showSummary();
    });
}

const KPFTour::Chapter chapter(136, walk);

} // namespace
