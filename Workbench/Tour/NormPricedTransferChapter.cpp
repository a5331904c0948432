// 导入工程文件 in a norm-priced unit project: another estimator's BQ-priced file of the same norm database gives its
// norm items, which come under the file's titles; a file of the other norm-database choice is refused.

#include "Host/Project/KPFProjectFactory.h"
#include "Host/Screens/Import/KPFProjectFileImportForm.h"
#include "Workbench/Kit/KPFJobBuilder.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

/// A BQ-priced bid of the open unit project's norm database, saved in the scratch folder: the foundations of the duty
/// room, whose excavation is dug by 1-8 for the whole BQ quantity and backfilled by 3-1 for half of it, and whose
/// rebar was extracted into a BQ item of its own and is measured there by "MBGCL".
QString writeBQFile(KPFTour& tour, const QString& name, NormDBSelection selection)
{
    const KPFProjectOptions options =
        KPFProjectOptions(tour.job().mainNormDBID()).with(tour.job().taxMethod()).with(PricingMode::BQ).with(selection);
    const std::unique_ptr<IKPFBidService> made = KPFProjectFactory::newBid(tour.bid().context(), name, options);
    IKPFJobService& job = made->addUnitProject(made->addBuilding("值班室"), "基础工程",
                                               KPFProjectFactory::newJobModel(tour.bid().context(), options));
    KPFJobBuilder add(job);
    add.title("基础工程");
    add.bqItem("010101003001", 20, "挖沟槽土方");
    add.normItem("1-8");
    add.normItem("3-1", "QDL*0.5");
    add.bqItem("010501001001", 3, "垫层");
    const WLXRecord concrete = add.normItem("4-21", "3");
    add.bqItem("010515001001", 1, "现浇构件钢筋", "t");
    const WLXRecord rebar = add.normItem("4-180", "0.35");
    add.normItem("4-180", "MBGCL");
    job.model()
        .table("FBFX:FormboardIndex")
        .appendNew({{"NormItemID", concrete.id()}, {"RelatedNormItemID", rebar.id()}, {"RelationType", 2}});
    const QString path = tour.scratchPath(name + ".kpf");
    made->save(path);
    return path;
}

double summaryLine(const IKPFJobService& job, const QString& code)
{
    return job.model().table(ptnSummary).locate(pfnCode, code).asFloat(pfnAmount);
}

void walk(KPFTour& tour)
{
    tour.openSample("2000");
    const QString file = writeBQFile(tour, "值班室基础-清单", NormDBSelection::Revised);
    const double works = summaryLine(tour.job(), "A");

    tour.step(
        "导入工程文件 in the 2000 sample, priced by norms: the form lists the BQ-priced file's unit project", [&] {
            tour.prompt().willChooseFile(file);
            tour.prompt().willRun([&tour](QDialog& form) {
                tour.photograph(form);
                form.accept();
            });
            tour.press("导入工程文件");
            const QStringList messages = tour.prompt().takeMessages();
            KPFTour::require(
                messages == QStringList{"已导入分部1个、子目5条、措施项目0条、其他项目0条、计日工0条、人材机0条。"},
                "the transfer asks nothing and reports its norm items: " + messages.join(" | "));
        });
    tour.step("The file's five norm items stand under its title 基础工程; the backfill reads 20*0.5, the rebar 0.35",
              [&] {
                  KPFGridDriver grid = tour.grid();
                  const int title = grid.row("基础工程");
                  KPFTour::require(title >= 0, "the file's title");
                  grid.select(grid.rowCount() - 1);
                  const WLXRecordList norms = tour.job().model().table(ptnFBFXNormItem).records();
                  KPFTour::require(
                      norms.count() == 10 && norms[6].expression(pfnQuantityExpr) == "20*0.5" &&
                          norms[9].expression(pfnQuantityExpr) == "0.35",
                      "the five came after the sample's, the backfill by its BQ item's 20, the rebar by its figure");
                  // 208.40 + 1,694.80 + 656.64 + 763.88 × 2 by the library's rates.
                  KPFTour::require(qAbs(summaryLine(tour.job(), "A") - works - 4087.60) < 0.005,
                                   "the sub-item works grow by 4,087.60");
              });
    tour.step("撤销 takes the whole transfer out in one step", [&] {
        tour.press("撤销");
        KPFTour::require(qAbs(summaryLine(tour.job(), "A") - works) < 0.005, "the sample's works as they were");
        tour.grid();
    });
    tour.step("A file of the norm databases before revision is refused with the region's tip", [&] {
        const QString other = writeBQFile(tour, "值班室基础-旧库", NormDBSelection::BeforeRevision);
        tour.prompt().willChooseFile(other);
        tour.prompt().willRun([](QDialog& form) { form.accept(); });
        tour.photographMessages();
        tour.press("导入工程文件");
        tour.prompt().onMessage = {};
        const QStringList messages = tour.prompt().takeMessages();
        KPFTour::require(messages == QStringList{"当前工程与导入工程数据库不一致"}, "the tip: " + messages.join(" | "));
        KPFTour::require(qAbs(summaryLine(tour.job(), "A") - works) < 0.005, "nothing came in");
    });
}

const KPFTour::Chapter chapter(137, walk);

} // namespace
