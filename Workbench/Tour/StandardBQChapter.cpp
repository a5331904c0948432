// The standard BQ of a bid: built from two unit projects, applied to a third, with the owner's evaluation materials.
#include "Host/Features/Items/KPFStandardBQService.h"
#include "Workbench/Tour/KPFTour.h"

#include <QComboBox>
#include <QTableWidget>

namespace {

// The code by which the first project's material is linked, and which must come back as the
// related code in the third project.
constexpr char kBrick[] = "0413A09B01BN";

/// An evaluation material of the owner's list, linked to the project's resource when one is named.
void addMaterial(IKPFJobService& job, const QString& resource)
{
    // The material's own fields are the same in whichever project it is added to, so the copies
    // can be recognised as one material of the owner's list.
    const WLXRecord material =
        job.model()
            .table(ptnPartyEvaluationMaterial)
            .appendNew(
                {{pfnPartACode, "JP01"}, {pfnDescription, "标准砖"}, {pfnSpec, "240×115×53"}, {pfnUnit, "百块"}});
    // An empty name leaves the material without a link, which is how the third project starts out.
    // A name must exist among the project's resources, since its record's id goes into the link.
    if (!resource.isEmpty())
        job.model()
            .table(ptnPartyEvaluationResource)
            .appendNew({{pfnPartyEvaluationMaterialID, material.id()},
                        {pfnResID, job.model().table(ptnResource).locate(pfnCode, resource).id()}});
}

// The first step must come first: it creates the third project and, through J2-1, gives it
// something to which the standard BQ can be applied.
void walk(KPFTour& tour)
{
    tour.step("Add a third unit project to the 2018 sample and give it a brick footing", [&] {
        tour.openSample("2018");
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.findChild<QTableWidget*>()->item(0, 0)->setText("附属用房");
            press(dialog, "完成");
        });
        tour.press("新建单位工程");
        // Projects count from 0, so 2 is the one just added.
        tour.showJob(2);
        tour.grid().select(0);
        tour.enterBQItem("010401001001", "12", "J2-1");
        KPFTour::require(tour.bid().jobs().size() == 3, "the bid has three unit projects");
    });
    tour.step("Build the standard BQ from the first two and apply it to the third", [&] {
        // Fetched after the third project was added, so that jobs[2] exists.
        const std::vector<IKPFJobService*> jobs = tour.bid().jobs();
        // The owner's list of evaluation materials, as the tender gives it, and the bidder's risk scope.
        addMaterial(*jobs[0], kBrick);
        // No resource is named here, so the link found in this project after the press must come
        // from applying the standard BQ.
        addMaterial(*jobs[2], {});
        // Set on the first project alone, so that finding 5 and -5 on the standard job shows that
        // they were carried over.
        jobs[0]->option().setAsFloat("RiskScopeHigh", 5);
        jobs[0]->option().setAsFloat("RiskScopeLow", -5);
        tour.prompt().willRun([&](QDialog& dialog) {
            tour.photograph(dialog);
            press(dialog, "生成并应用");
        });
        tour.press("标准清单");
        // Read from the third project's own model: the link must be held there and not in the
        // first project's tables.
        const WLXRecord material = jobs[2]->model().table(ptnPartyEvaluationMaterial).first();
        KPFTour::require(material.asInteger(pfnRelationshipType) == 3 &&
                             material.asString(pfnRelatedResCode) == kBrick &&
                             jobs[2]->model().table(ptnPartyEvaluationResource).recordCount() == 1,
                         "the third project's brick is linked to its own resource");
        // The standard BQ is kept in a job of its own with its own options, apart from the three
        // unit projects.
        const WLXPropTable standard = tour.bid().service<IKPFStandardBQService>().standardJob()->option();
        KPFTour::require(standard.asFloat("RiskScopeHigh") == 5 && standard.asFloat("RiskScopeLow") == -5,
                         "the standard job carries the risk scope");
        const KPFGridDriver grid = tour.grid();
        KPFTour::require(grid.text(grid.row("010401001001"), "名称") == "砖基础", "the BQ item reads as the standard");
    });
}

const KPFTour::Chapter chapter(6, walk);

} // namespace
