/*
 * Builds a small model of its own with a row for each group of similar resources and a detail row
 * for each resource in it, shows that model in a grid, and merges the ticked groups when the user
 * presses OK. The detail rows are copies, so ticking and editing here leaves the project alone.
 * Each copy keeps the id of its resource, by which accept finds the real record again. All merges
 * of one OK run under a single update guard on the project's model.
 */
#include "Host/Screens/Resources/KPFAmalgamateSimilarResForm.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Resources/KPFSimilarResources.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr char ptnGroup[] = "Resource";
constexpr char ptnMember[] = "ResourceDetail";
constexpr char pfnKeep[] = "Keep";
constexpr char pfnMerge[] = "Merge";
// ResID of a detail row points to its group, so the id of the project's resource needs a field of
// its own.
constexpr char pfnSourceResID[] = "SourceResID";

/// The fields of a resource that the screen shows, copied as they stand when it opens.
constexpr const char* kTextFields[] = {pfnCode, pfnDescription, pfnSpec, pfnUnit};
constexpr const char* kNumberFields[] = {pfnQuantity,   pfnBudgetRate,      "BudgetTaxRate", "BudgetPreTaxRate",
                                         pfnMarketRate, "MarketPreTaxRate", pfnTaxRatio};

/// Ticking one resource of a group unticks the others, so that each group keeps exactly one.
class KPFKeepOneHandler : public ZKRGridEventHandler
{
public:
    void onAfterEdit(const WLXGridCell& cell, bool&) override
    {
        // Clearing a tick returns here too, so a group can stand with none ticked; accept turns
        // such a group down when it is to be merged.
        if (!cell.isTable(ptnMember) || !cell.isField(pfnKeep) || !cell.record.asBoolean(pfnKeep))
            return;
        // Rows of one group share the ResID. With the first of three ticked, ticking the third
        // finds all three and clears the other two.
        for (const WLXRecord& sibling : cell.record.table().locateAll(pfnResID, cell.record.value(pfnResID))) {
            if (sibling != cell.record)
                sibling.setAsBoolean(pfnKeep, false);
        }
    }
};

} // namespace

std::vector<WLXView> KPFAmalgamateSimilarResGridFrame::createViews()
{
    return {m_groups.table(ptnGroup).createView(), m_groups.table(ptnMember).createView()};
}

std::unique_ptr<ZKRGridEventHandler> KPFAmalgamateSimilarResGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFKeepOneHandler>();
}

KPFAmalgamateSimilarResForm::KPFAmalgamateSimilarResForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_groups(WLXModel::create())
{
    setWindowTitle("合并相似材料");
    resize(1100, 420);
    // The columns show the prices of the project's tax method.
    m_groups.addTable(ptnOption, {"TaxMethod: int"}).appendNew({{pfnTaxMethod, int(job.taxMethod())}});
    // Merge starts as true, so an OK without any edit merges every group shown.
    const WLXTable groups =
        m_groups.addTable(ptnGroup, {"Description: text", "Spec: text", "Unit: text", "Merge: bool default true"});
    // The reference to Resource means the group table of this model, not the project's table of
    // resources.
    QStringList memberFields{"ResID: ref Resource cascade", "SourceResID: int", "Keep: bool default false"};
    for (const char* field : kTextFields)
        memberFields << QString(field) + ": text";
    for (const char* field : kNumberFields)
        memberFields << QString(field) + ": float";
    const WLXTable members = m_groups.addTable(ptnMember, memberFields);
    for (const WLXRecordList& similar : KPFSimilarResources::groups(job.model())) {
        const WLXRecord& first = similar.first();
        const WLXRecord group = groups.appendNew({{pfnDescription, first.value(pfnDescription)},
                                                  {pfnSpec, first.value(pfnSpec)},
                                                  {pfnUnit, first.value(pfnUnit)}});
        // The first resource of a group starts as the one kept, so each group opens with exactly
        // one tick.
        for (const WLXRecord& resource : similar) {
            const WLXRecord member = members.appendNew(
                {{pfnResID, group.id()}, {pfnSourceResID, resource.id()}, {pfnKeep, resource == first}});
            for (const char* field : kTextFields)
                member.setValue(field, resource.value(field));
            for (const char* field : kNumberFields)
                member.setValue(field, resource.value(field));
        }
    }
    mainLayout()->addWidget(new QLabel("每组勾选一条要保留的人材机，合并后其余人材机的使用都改为保留的人材机。"));
    auto* frame = new KPFAmalgamateSimilarResGridFrame(m_groups);
    frame->init(this, uiService, fnJob, fnAmalgamateSimilarResFrame);
    mainLayout()->addWidget(frame);
}

bool KPFAmalgamateSimilarResForm::hasGroups() const
{
    return m_groups.table(ptnGroup).recordCount() > 0;
}

void KPFAmalgamateSimilarResForm::accept()
{
    const WLXTable resources = m_job.model().table(ptnResource);
    const WLXTable members = m_groups.table(ptnMember);
    WLXUpdateGuard update(m_job.model());
    int merged = 0;
    for (const WLXRecord& group : m_groups.table(ptnGroup).records()) {
        if (!group.asBoolean(pfnMerge))
            continue;
        WLXRecord kept;
        WLXRecordList others;
        for (const WLXRecord& member : members.locateAll(pfnResID, group.id())) {
            // The project's record is looked up afresh. One that is gone is skipped; if it was the
            // ticked one, kept stays empty and the group is refused below.
            const WLXRecord resource = resources.locate(pfnResID, member.value(pfnSourceResID));
            if (!resource)
                continue;
            if (member.asBoolean(pfnKeep))
                kept = resource;
            else
                others.add(resource);
        }
        // Returning here leaves the form open and skips the commit.
        if (!kept)
            return tip(QString("“%1”一组没有勾选要保留的人材机。").arg(group.asString(pfnDescription)));
        KPFSimilarResources::merge(m_job.model(), kept, others);
        // Counts the resources merged away, not the groups: a group of three adds 2, and a group
        // with only its kept resource left adds 0.
        merged += others.count();
    }
    update.commit();
    if (merged == 0)
        return tip("没有选择要合并的相似材料。");
    ZKRDialog::accept();
}
