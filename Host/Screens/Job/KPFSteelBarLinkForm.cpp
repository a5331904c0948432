/*
 * Edits the rebar norm items that belong to concrete ones through a temporary table. listLinks()
 * copies the concrete items into it with the rebar found for each, the grid edits that table, and
 * accept() compares it with the project and adds, changes or deletes rebar items. Both directions
 * use rebarOf() to find the existing item, and the concrete item's id ties a row to its record.
 */
#include "Host/Screens/Job/KPFSteelBarLinkForm.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>

namespace {

constexpr char pfnSteelCode[] = "SteelCode";
constexpr char pfnSteelContent[] = "SteelContent";

class KPFSteelBarLinkGridFrame : public KPFGridFrame
{
public:
    explicit KPFSteelBarLinkGridFrame(WLXTable links) : m_links(std::move(links)) {}

protected:
    std::vector<WLXView> createViews() override { return {m_links.createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile("SteelBarLink.WLF"); }

private:
    WLXTable m_links;
};

// A rebar item is known by two things: its PID is the concrete item's id, and its SteelContent is
// above zero. The result is empty if there is none.
WLXRecord rebarOf(const WLXRecord& concrete)
{
    return concrete.table().locateEx(wlxFilter("(PID = %1) and (SteelContent > 0)", concrete.id()));
}

/// One row for each concrete item, under that item's id.
WLXTable listLinks(const IKPFJobService& job)
{
    const WLXTable links = WLXModel::create().addTable(
        ptnNormItem, {"Code: text", "Description: text", "Unit: text", "SteelCode: text", "SteelContent: float"});
    // An item counts as concrete when at least one of its detail rows uses a resource of either
    // concrete mix type.
    const QString isConcrete =
        wlxFilter("LMMDetail.ResID[NormItemID = ?NormItemID and ~ResID.MixResTypeID in [%1, %2]].Count > 0",
                  MixResType::SiteConcrete, MixResType::ReadyConcrete);
    for (const WLXRecord& item : job.model().table(ptnFBFXNormItem).createRecordList(isConcrete)) {
        links.appendFrom({item});
        if (const WLXRecord rebar = rebarOf(item)) {
            links.findByID(item.id()).setValue(pfnSteelCode, rebar.value(pfnCode));
            links.findByID(item.id()).setValue(pfnSteelContent, rebar.value(pfnSteelContent));
        }
    }
    return links;
}

} // namespace

KPFSteelBarLinkForm::KPFSteelBarLinkForm(IKPFJobService* job, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_links(listLinks(*job))
{
    setWindowTitle("提取钢筋");
    resize(820, 520);
    auto* frame = new KPFSteelBarLinkGridFrame(m_links);
    frame->init(this, uiService, {}, {});
    mainLayout()->addWidget(frame, 1);
}

void KPFSteelBarLinkForm::accept()
{
    const WLXTable normItems = m_job->model().table(ptnFBFXNormItem);
    // The new rebar item must hang under the same parent as its concrete item, and the pricing
    // mode decides which field holds that link.
    const char* parent = m_job->pricingMode() == PricingMode::BQ ? pfnBQItemID : pfnNormItemTitleID;
    WLXUpdateGuard update(m_job->model());
    for (const WLXRecord& link : m_links.records()) {
        const WLXRecord concrete = normItems.findByID(link.id());
        const QString code = link.asString(pfnSteelCode).trimmed();
        WLXRecord rebar = rebarOf(concrete);
        // Clearing the code is how the user removes a rebar item; a row that had none is left
        // alone.
        if (code.isEmpty()) {
            if (rebar)
                rebar.Delete();
            continue;
        }
        // A content of zero would make the item invisible to rebarOf(), so it is refused. The
        // exception leaves before update.commit() is reached.
        if (link.asFloat(pfnSteelContent) <= 0)
            throw KPFException(QString("请输入子目“%1”的钢筋含量。").arg(link.asString(pfnCode)));
        // The quantity follows the concrete item: 50 units at a content of 0.12 give 6.
        if (!rebar)
            rebar = normItems.appendNew({{pfnPID, concrete.id()},
                                         {parent, concrete.value(parent)},
                                         {pfnQuantityExpr, "~PID.Quantity * SteelContent"}});
        rebar.setValue(pfnSteelContent, link.value(pfnSteelContent));
        // An unchanged code is not filled in again, so a new content alone leaves the rest of the
        // rebar item as it is.
        if (rebar.asString(pfnCode) != code)
            m_job->service<IKPFNormItemSmartInput>().fillByCode(rebar, code);
    }
    update.commit();
    ZKRDialog::accept();
}
