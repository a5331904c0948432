/*
 * Runs the grid of titles, BQ items and norm items of a job, and puts each new row under a fitting
 * parent. The insert actions find their place by walking up from the current row and add through
 * insertRow, which makes the new row current for whatever follows. The pricing mode sets the
 * depth: norm items belong to a BQ item when the job is BQ-priced, else straight to a title. Typed
 * codes go through the event handler to the item services, and the query windows are built on
 * first use and kept until the frame is destroyed.
 */
#include "Host/Screens/Job/KPFBQGridFrame.h"

#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Screens/Job/KPFConfirmNormItemForm.h"

namespace {

constexpr char actInsertTitle[] = "InsertTitle";
constexpr char actInsertBQItem[] = "InsertBQItem";
constexpr char actInsertSupplementaryBQItem[] = "InsertSupplementaryBQItem";
constexpr char actInsertNormItem[] = "InsertNormItem";
constexpr char actDelete[] = "Delete";

/// The quantity of the BQ item above.
constexpr char kBQQuantity[] = "QDL";

// A title without a parent. updateActions and deleteSelection keep it from being deleted, and
// insertTitle puts new titles below it, not beside it.
bool isRootTitle(const WLXRecord& record)
{
    return isTitle(record) && record.isNull(pfnPID);
}

class KPFBQGridEventHandler : public KPFGridEventHandler
{
public:
    explicit KPFBQGridEventHandler(IKPFJobService& job) : m_job(job) {}

    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool&) override
    {
        if (role == Qt::BackgroundRole && isTitle(cell.record))
            value = groupRowBrush();
        else if (role == Qt::BackgroundRole && cell.isTable(ptnBQItem))
            value = pricedRowBrush();
    }

    // Only code cells of BQ items and norm items are taken over here. The flag is set after the
    // code has been entered, so an exception on the way leaves it unset.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        if (cell.isTable(ptnBQItem) && cell.isField(pfnCode)) {
            enterBQCode(cell.record, value.toString());
            handled = true;
        }
        if (!cell.isTable(ptnNormItem) || !cell.isField(pfnCode))
            return;
        enterNormCode(uiService(), m_job, cell.record, value.toString(), getOwnerGrid());
        handled = true;
    }

private:
    void enterBQCode(const WLXRecord& bqItem, const QString& typed)
    {
        try {
            m_job.service<IKPFBQItemService>().enterCode(bqItem, typed);
        } catch (const KPFException& refusal) {
            // A row inserted for the code, which holds nothing else, goes with the refused code: the edit then
            // stands, as one step that takes the row away.
            const WLXTable normItems = m_job.model().findTable(ptnFBFXNormItem);
            // The refusal is passed on when the row has a code, a description or a norm item below
            // it, since deleting it would lose the user's work. The table itself is tested first
            // because the lookup may give none.
            if (!bqItem.asString(pfnCode).isEmpty() || !bqItem.asString(pfnDescription).isEmpty() ||
                (normItems && normItems.locate(pfnBQItemID, bqItem.id())))
                throw;
            bqItem.Delete();
            TXRBMessageBox::tip(refusal.message());
        }
    }

    IKPFJobService& m_job;
};

} // namespace

std::vector<WLXView> KPFBQGridFrame::createViews()
{
    const WLXModel model = getJobService()->model();
    return {titleTable().createView(), model.findTable(ptnFBFXBQItem).createView(),
            model.table(ptnFBFXNormItem).createView()};
}

QString KPFBQGridFrame::getGridSettingFileName()
{
    return hostSettingFile(isBQPriced() ? "BQItems.WLF" : "NormItems.WLF");
}

std::unique_ptr<ZKRGridEventHandler> KPFBQGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFBQGridEventHandler>(*getJobService());
}

void KPFBQGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    ZKRAction* remove = actions->add(actDelete, "删除", ":/HostIcons/Delete.png");
    remove->setWork(this, &KPFBQGridFrame::deleteSelection);
    remove->setShortcut(QKeySequence::Delete);
    actions->add(actInsertTitle, "插入 分部", ":/HostIcons/InsertTitle.png")
        ->setWork(this, &KPFBQGridFrame::insertTitle);
    // A norm-priced job hangs its norm items directly on titles, so the BQ item actions are made
    // only for a BQ-priced one.
    if (isBQPriced()) {
        actions->add(actInsertBQItem, "插入 清单", ":/HostIcons/InsertBQItem.png")
            ->setWork(this, &KPFBQGridFrame::insertBQItem);
        actions->add(actInsertSupplementaryBQItem, "补充 清单", ":/HostIcons/InsertBQItem.png")
            ->setWork(this, &KPFBQGridFrame::insertSupplementaryBQItem);
    }
    actions->add(actInsertNormItem, "插入 子目", ":/HostIcons/InsertNormItem.png")
        ->setWork(this, &KPFBQGridFrame::insertNormItem);
    actions->add(actQueryNorm, "查询 定额", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
        showQueryNormForm();
    });
    actions->add(actQueryResource, "查询 人材机", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
        showQueryResForm();
    });
    createOverHighActions(actions);
    if (isBQPriced())
        createAddiCostActions(actions);
    createItemActions(actions);
}

IZKRToolBar* KPFBQGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction(RibbonGroup::Edit, actDelete);
    for (const char* action : {actInsertTitle, actInsertBQItem, actInsertSupplementaryBQItem, actInsertNormItem})
        toolBar->addAction(isBQPriced() ? RibbonGroup::BQ : RibbonGroup::Norm, action);
    for (const char* action : {actQueryNorm, actQueryResource})
        toolBar->addAction(RibbonGroup::Norm, action);
    for (const char* group : {RibbonGroup::AddCost, RibbonGroup::Minor})
        toolBar->addGroup(group, zkrTr(group));
    // The entries are attached to the menu whatever the option says; the option decides only
    // whether the button that opens it is placed.
    for (const char* entry : {actOverHigh, actCancelOverHigh})
        toolBar->addMenuEntry(actBQOverHigh, entry);
    if (queryJobOption(*getJobService(), joOverHighEnable, true))
        toolBar->addAction(RibbonGroup::AddCost, actBQOverHigh);
    for (const char* entry : {actGenerateAddiCost, actRemoveAddiCost})
        toolBar->addMenuEntry(actAddiCost, entry);
    if (isBQPriced() && queryJobOption(*getJobService(), joAddiCostEnable, true))
        toolBar->addAction(RibbonGroup::AddCost, actAddiCost);
    placeItemActions(toolBar);
    return toolBar;
}

void KPFBQGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    for (const char* action :
         {actInsertTitle, actInsertBQItem, actInsertNormItem, actCut, actCopy, actPaste, actDelete})
        menu->insertAction(action);
    KPFGridFrame::createPopupMenu(menu);
}

void KPFBQGridFrame::updateActions()
{
    // insertNormItem reads the parent's id without checking it, so the action is enabled only
    // while there is a parent. In a BQ-priced job it is off when the current row is a title.
    getActionContainer()->find(actInsertNormItem)->setEnabled(bool(normItemParent()));
    getActionContainer()->find(actDelete)->setEnabled(currentRecord() && !isRootTitle(currentRecord()));
    updateItemActions();
}

WLXTable KPFBQGridFrame::titleTable() const
{
    return directTitleTable(getJobService()->model());
}

// Climbs from the current row to the nearest row of the given table, counting the current row
// itself. From a norm item, asking for the BQ table gives the BQ item above it; from a title the
// climb runs out and gives an empty record, as it does when no row is current.
WLXRecord KPFBQGridFrame::currentRowOf(const WLXTable& table) const
{
    const WLXCustomRowNode* node = getDataSource()->findNode(currentRecord());
    while (node && node->record().table() != table)
        node = node->parent();
    return node ? node->record() : WLXRecord();
}

WLXRecord KPFBQGridFrame::normItemParent() const
{
    return currentRowOf(isBQPriced() ? getJobService()->model().table(ptnFBFXBQItem) : titleTable());
}

/// After the current row of its table, else at the end.
WLXRecord KPFBQGridFrame::insertRow(const WLXTable& table, const WLXFieldValues& values)
{
    const WLXRecord row = table.newRecord();
    // The values, the parent's id among them, are set before the row enters the table, so it is
    // never in there without its parent.
    for (const auto& [field, value] : values)
        row.setValue(field, value);
    // With the current row at 4 the new one goes in at 5; with no row of this table at or above
    // the current one, a table of 10 rows takes it at 10.
    const WLXRecord previous = currentRowOf(table);
    table.insert(previous ? previous.recNo() + 1 : table.recordCount(), row);
    // insertSupplementaryBQItem and the loop in applyQueriedResources rely on the new row being
    // current.
    getGrid()->setCurrentRecord(row);
    return row;
}

void KPFBQGridFrame::insertTitle()
{
    // Below the root the new title becomes its child; at any other title it becomes a sibling,
    // sharing that title's parent. Without a title at or above the current row it goes under the
    // first title of the table.
    const WLXRecord current = currentRowOf(titleTable());
    const WLXRecord parent = !current               ? titleTable().first()
                             : isRootTitle(current) ? current
                                                    : current.masterRecord(pfnPID);
    insertRow(titleTable(), {{pfnPID, parent.id()}});
}

void KPFBQGridFrame::insertBQItem()
{
    const WLXRecord title = currentRowOf(titleTable());
    insertRow(getJobService()->model().table(ptnFBFXBQItem),
              {{pfnBQItemTitleID, (title ? title : titleTable().first()).id()}, {pfnQuantityExpr, 1}});
}

void KPFBQGridFrame::insertSupplementaryBQItem()
{
    // The row just inserted is now the current record, which is how the next line finds it.
    insertBQItem();
    getJobService()->service<IKPFBQItemService>().makeSupplementary(currentRecord());
}

// Needs a parent, which the callers make sure of. In a BQ-priced job the quantity is an expression
// that refers to the BQ item's quantity, not a number copied from it; a norm-priced job has no
// such item, so no expression is set.
WLXFieldValues KPFBQGridFrame::newNormItemValues() const
{
    if (isBQPriced())
        return {{pfnBQItemID, normItemParent().id()}, {pfnQuantityExpr, kBQQuantity}};
    return {{pfnNormItemTitleID, normItemParent().id()}};
}

void KPFBQGridFrame::insertNormItem()
{
    insertRow(getJobService()->model().table(ptnFBFXNormItem), newNormItemValues());
}

// Replacing refills the current resource line from the first resource and ignores the others;
// otherwise each resource gets a line of its own.
void KPFBQGridFrame::applyQueriedResources(const WLXRecordList& resources, bool replace)
{
    KPFNormLibrary library(*getJobService());
    if (replace) {
        const WLXRecord line = currentRowOf(getJobService()->model().table(ptnFBFXNormItem));
        if (!line || NormItemType(line.asInteger(pfnNormItemType)) != kResourceNormItem)
            throw KPFException("请先选中要替换的人材机行。");
        // Tested before the line is cleared, so an empty answer leaves the line as it was.
        if (resources.isEmpty())
            return;
        getJobService()->service<IKPFNormItemService>().clear(line);
        library.fillFromResource(line, resources.first());
        return;
    }
    // Checked once ahead of the loop, so nothing is inserted when there is no parent.
    if (!normItemParent())
        throw KPFException(isBQPriced() ? "请先选中清单或子目。" : "请先选中分部或子目。");
    // Each inserted line becomes current, so the next one lands right after it and under the same
    // parent: resources A, B, C stay in that order.
    for (const WLXRecord& resource : resources) {
        const WLXRecord line = insertRow(getJobService()->model().table(ptnFBFXNormItem), newNormItemValues());
        library.fillFromResource(line, resource);
    }
}

// Either pointer is null if its window was never opened, and deleting null does nothing. The
// resource form holds this frame as its query executer, so its window is taken down here, before
// the frame itself is gone.
KPFBQGridFrame::~KPFBQGridFrame()
{
    delete m_normQueryFrame;
    delete m_resQueryFrame;
}

KPFQueryNormForm* KPFBQGridFrame::showQueryNormForm(bool guide)
{
    if (!m_normQuery) {
        auto frame = std::make_unique<KPFQueryFormTitleFrameWithOutShadow>(this);
        m_normQuery = new KPFQueryNormForm(*getJobService(), uiService(), frame.get());
        frame->addMainForm(m_normQuery, {});
        frame->setTitleName(m_normQuery->windowTitle());
        m_normQueryFrame = frame.release();
    }
    if (guide)
        m_normQuery->openGuideFor(normItemParent());
    else
        m_normQuery->openFor(normItemParent());
    // One window serves both the plain query and the guide, so the title is set again at every
    // call, not just when the window is built.
    m_normQueryFrame->setTitleName(guide ? QString("查询清单指引") : m_normQuery->windowTitle());
    m_normQueryFrame->show();
    m_normQueryFrame->raise();
    return m_normQuery;
}

KPFQueryResForm* KPFBQGridFrame::showQueryResForm()
{
    if (!m_resQuery) {
        // Both objects stay in smart pointers during the setup: if initialize throws, they are
        // destroyed, m_resQuery is still null and the next call starts afresh. The form is
        // declared second and so is destroyed before the frame that is its parent.
        auto frame = std::make_unique<KPFQueryFormTitleFrameWithOutShadow>(this);
        auto form = std::make_unique<KPFQueryResForm>(1, uiService(), false, frame.get());
        form->setQueryExecuter(this);
        form->initialize("KPFQueryResForm", getFrameURL());
        m_resQuery = form.release();
        frame->addMainForm(m_resQuery, {});
        frame->setTitleName(m_resQuery->windowTitle());
        m_resQueryFrame = frame.release();
    } else if (m_resQueryFrame->isHidden()) {
        // Settings are read again only when a hidden window comes back; one that is still open
        // keeps what the user has set in it.
        m_resQuery->readSetting();
    }
    m_resQuery->setDefaultLocate(getJobService()->mainNormDBID(), -1, -1);
    m_resQueryFrame->show();
    m_resQueryFrame->raise();
    return m_resQuery;
}

void KPFBQGridFrame::deleteSelection()
{
    // Root titles are dropped from the selection without a word, and the count in the question
    // leaves them out: five selected rows with the root among them ask about 4. Rows below the
    // selected ones are not counted either, which is why the question mentions them. If nothing
    // but the root was selected, no question appears.
    WLXRecordList doomed;
    for (const WLXRecord& record : selectedRecords()) {
        if (!isRootTitle(record))
            doomed.add(record);
    }
    if (!doomed.isEmpty() &&
        confirm(QString("确定要删除选中的 %1 行及其下级内容吗？").arg(doomed.count())) == kAnswerYes)
        getJobService()->model().batchRemoveRecord(doomed);
}
