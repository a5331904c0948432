/*
 * Shows the labour, materials and machines behind the current item, line by line or summed by
 * resource. In the line view the page hands its master record to the details grid, whose current
 * row in turn decides whether the components grid below is visible. The summed view collects the
 * lines of all norm items concerned in a private model. It observes the project and repeats the
 * sum after a change, but only while it is visible.
 */
#include "Host/Screens/Job/KPFLMMDetailGridFrame.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Resources/KPFBatchReplaceForm.h"
#include "Host/Screens/Resources/KPFMixComponentGridFrame.h"
#include "Host/Screens/Resources/KPFNewResourceForm.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

#include <QTimer>

namespace {

constexpr char actReplaceLMM[] = "LMM_Replace";
constexpr char actNewLMM[] = "LMM_NewResource";
constexpr char ptnTempResource[] = "TempResource";

/// The norm items that a row of the items grid stands for.
WLXRecordList normItemsOf(const WLXRecord& row)
{
    // A norm item stands for itself. For another row, the norm items beside its table are searched
    // by that table's key.
    if (row.isSelfName(ptnNormItem))
        return {row};
    const WLXTable normItems = row ? row.table().sibling(ptnNormItem) : WLXTable();
    const QString link = normItems ? primaryKeyName(row.table()) : QString();
    // No row, no norm item table, or a row whose key is not a field of the norm items all give an
    // empty list, so callers need no check of their own.
    return normItems && normItems.hasField(link) ? normItems.locateAll(link, row.id()) : WLXRecordList();
}

/// The resource's prices as the resource summary shows them.
void copyPrices(const WLXRecord& resource, const WLXRecord& row)
{
    for (const char* field :
         {pfnBudgetRate, pfnBudgetPreTaxRate, "BudgetTaxRate", pfnMarketRate, pfnMarketPreTaxRate, pfnTaxRatio})
        row.setValue(field, resource.value(field));
    // Stands outside the loop because source and target differ: the MarketTaxRate column takes the
    // resource's market rate, so both columns show the same figure.
    row.setAsFloat("MarketTaxRate", resource.asFloat(pfnMarketRate));
}

} // namespace

std::vector<WLXView> KPFBaseLMMDetailGridFrame::createViews()
{
    const WLXRecord item = masterRecord();
    // Other rows get a view that matches nothing, so the grid still has a details table to show.
    if (!item.isSelfName(ptnNormItem))
        return {getJobService()->model().table(ptnFBFXLMMDetail).createView("false")};
    // The plug-ins receive the text before the id is put in, so %1 has to survive them: wlxFilter
    // fills it below.
    QString filter = "(NormItemID = %1)";
    getJobService()->plugin<IKPFResourceServicePlugin>().call(
        &IKPFLMMDetailGridViewFilterPlugin::doLMMDetailGridViewFilter, filter);
    // The condition on IsPreDeleted is added after the plug-in call and so applies whatever filter
    // text comes back.
    return {item.table().sibling(ptnLMMDetail).createView(wlxFilter(filter + " and (not IsPreDeleted)", item.id()))};
}

std::unique_ptr<ZKRGridEventHandler> KPFBaseLMMDetailGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFResourceGridHandler>(*getJobService());
}

void KPFBaseLMMDetailGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    actions->add(actReplaceLMM, "替换人材机", ":/HostIcons/Link.png")->setWork(this, [this] {
        const WLXRecord detail = currentRecord();
        if (!detail)
            return tip("请先选中要替换的人材机。");
        // The form is given both the resource to replace and the detail line from which the
        // replacement was started.
        KPFBatchReplaceForm form(*getJobService(), detail.masterRecord(pfnResID), this, uiService(), detail);
        if (KPFCustomTitleDialog::run(form, this))
            recreateViews();
    });
    // A resource of the user's own goes straight into the norm item, whose usage is typed in the grid after.
    actions->add(actNewLMM, "补充人材机", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
        const WLXRecord item = masterRecord();
        if (!item.isSelfName(ptnNormItem))
            return tip("请先选中要补充人材机的子目。");
        KPFNewResourceForm form(*getJobService(), this, uiService(), fnJob, fnNewResTempResourceFrame);
        // Cancelling leaves before the norm item is changed.
        if (!KPFCustomTitleDialog::run(form, this))
            return;
        // The added resource is asked for only after acceptance, while the form still exists.
        getJobService()->service<IKPFNormItemService>().addResource(item, form.added(), 0);
        recreateViews();
    });
}

IZKRToolBar* KPFBaseLMMDetailGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction(RibbonGroup::Edit, actReplaceLMM);
    toolBar->addAction(RibbonGroup::Edit, actNewLMM);
    return toolBar;
}

void KPFBaseLMMDetailGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    KPFGridFrame::createPopupMenu(menu);
    menu->insertAction(actReplaceLMM);
    menu->insertAction(actNewLMM);
}

void KPFLMMDetailPage::registerFrameFactory(IZKRFrameFactories* frames)
{
    // Drops the last part of the page's own URL: "A|B|C" becomes "A|B". Both grids are registered
    // under that address, as neighbours of this page and not as its children.
    const QString group = getFrameURL().section('|', 0, -2);
    // The factory is built by hand so that its frame info can carry the group's address.
    frames->insert(-1, std::make_unique<ZKRFrameFactory<KPFBaseLMMDetailGridFrame>>(
                           ZKRFrameInfo{fnLMMDetailGridFrame, {}, group}));
    frames->insert(-1, std::make_unique<ZKRFrameFactory<KPFMixComponentGridFrame>>(
                           ZKRFrameInfo{fnMixResLMMDetailGridFrame, {}, group}));
}

void KPFLMMDetailPage::createFrameLayout(QBoxLayout* layout)
{
    // The base class has to lay out the frames first, since the lookups below search the existing
    // children by object name.
    KPFModuleFrame::createFrameLayout(layout);
    m_details = findChild<ZKRGridFrame*>(fnLMMDetailGridFrame);
    m_components = findChild<ZKRFrame*>(fnMixResLMMDetailGridFrame);
    // Both slots use the two pointers unchecked. They are connected only here, when both frames
    // were found.
    if (m_details && m_components) {
        connect(m_details, &ZKRFrame::currentRecordChanged, this, &KPFLMMDetailPage::showComponentsOf);
        connect(m_details->getDataSource(), &WLXGridDataSource::synced, this, &KPFLMMDetailPage::followResource);
        // The signals report later changes only, so the first state is set by hand.
        showComponentsOf(m_details->currentRecord());
    }
}

void KPFLMMDetailPage::innerDoMasterRecordChange(const WLXRecord& record)
{
    // Only the details take the item as master; the components depend on the current detail. The
    // check covers a call that comes before the layout has found the grid.
    if (m_details)
        m_details->setMasterRecord(record);
}

/// A plain resource has no components, and an empty grid below it would only take room from the details.
void KPFLMMDetailPage::showComponentsOf(const WLXRecord& detail)
{
    // Remembered so that followResource can tell a change of mix from an ordinary sync.
    m_mix = KPFMixComponentGridFrame::mixOf(detail);
    m_components->setVisible(bool(m_mix));
}

/// A conversion or a replacement may give the current detail another resource, and with it another mix.
void KPFLMMDetailPage::followResource()
{
    const WLXRecord detail = m_details->currentRecord();
    // The row is still the same one, so its new resource has to be passed on by hand. If a mix
    // gives way to a plain resource, mixOf turns empty, differs from m_mix, and the components are
    // hidden. A sync that leaves the mix alone does nothing.
    if (KPFMixComponentGridFrame::mixOf(detail) != m_mix) {
        m_components->setMasterRecord(detail);
        showComponentsOf(detail);
    }
}

KPFMergedLMMDetailGridFrame::KPFMergedLMMDetailGridFrame() : m_merged(WLXModel::create())
{
    // The Amount formula reads Option.TaxMethod, so this model needs an option table of its own
    // with one record.
    m_merged.addTable(ptnOption, {"TaxMethod: int"}).appendNew({});
    // Amount follows from the summed quantity: 2.5 at 10.00 before tax and 11.30 with it gives
    // 25.00 under tax method 1 and 28.25 under the others.
    m_merged.addTable(
        ptnTempResource,
        {"ResID: int", "Code: text", "Description: text", "Spec: text", "Unit: text", "Quantity: float",
         "BudgetRate: float", "BudgetPreTaxRate: float", "BudgetTaxRate: float", "MarketRate: float",
         "MarketTaxRate: float", "MarketPreTaxRate: float", "TaxRatio: float",
         "Amount: float = FRound(Quantity * IIF(Option.TaxMethod = 1, MarketPreTaxRate, MarketRate), 2)"});
}

KPFMergedLMMDetailGridFrame::~KPFMergedLMMDetailGridFrame()
{
    // The project's model may outlive the page and must not call an observer that is gone. It is
    // empty when createViews never ran.
    if (m_project)
        m_project.removeObserver(this);
}

/// Told in the middle of the user's action: the sums wait until it is done.
void KPFMergedLMMDetailGridFrame::modelChanged()
{
    // exchange gives the old flag, so only the first of several changes starts a timer: five
    // changes in one action lead to one refresh. With this as its context, the timer lapses if the
    // page is destroyed first.
    if (!std::exchange(m_isStale, true))
        QTimer::singleShot(0, this, [this] {
            // Cleared before the refresh, so that an exception from it cannot leave the flag set
            // and block later refreshes.
            m_isStale = false;
            // The event loop calls this, so no caller is there to catch an error; it has to be
            // shown here.
            runShowingErrors([this] { refreshIfShown(); });
        });
}

void KPFMergedLMMDetailGridFrame::refreshIfShown()
{
    // A hidden page skips the work, as doActivate builds the sums when it comes to the front.
    if (isVisible())
        recreateViews();
}

std::vector<WLXView> KPFMergedLMMDetailGridFrame::createViews()
{
    // Registers once, at the first build; later rebuilds must not add the observer again.
    if (!m_project) {
        m_project = getJobService()->model();
        m_project.addObserver(this);
    }
    const WLXTable rows = m_merged.table(ptnTempResource);
    WLXUpdateGuard update(m_merged);
    // Copied at each rebuild, so that Amount follows a changed tax method.
    m_merged.table(ptnOption).first().setAsInteger(pfnTaxMethod, int(getJobService()->taxMethod()));
    rows.clear();
    for (const WLXRecord& normItem : normItemsOf(masterRecord())) {
        const WLXTable details = normItem.table().sibling(ptnLMMDetail);
        // Takes the lines by norm item and IsPreDeleted alone; the plug-in filter of the details
        // grid is not applied.
        for (const WLXRecord& detail :
             details.createRecordList(wlxFilter("(NormItemID = %1) and (not IsPreDeleted)", normItem.id()))) {
            const WLXRecord resource = detail.masterRecord(pfnResID);
            if (!resource)
                continue;
            // The first line of a resource creates its row with texts and prices, and later ones
            // only add their quantity: 1.5 in one norm item and 2 in another give one row with
            // 3.5.
            WLXRecord row = rows.locate(pfnResID, resource.id());
            if (!row) {
                row = rows.appendNew({{pfnResID, resource.id()}});
                for (const char* field : {pfnCode, pfnDescription, pfnSpec, pfnUnit})
                    row.setValue(field, resource.value(field));
                copyPrices(resource, row);
            }
            row.setAsFloat(pfnQuantity, row.asFloat(pfnQuantity) + detail.asFloat(pfnQuantity));
        }
    }
    update.commit();
    return {rows.createView()};
}
