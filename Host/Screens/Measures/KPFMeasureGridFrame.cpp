/*
 * Shows a unit project's measures as one tree in a grid and carries out the edits made there. Four
 * tables feed the tree, and most commands start from the current row: currentRowOf climbs from it
 * to the title or measure item it stands under, which then decides where new or pasted rows go.
 * insertRow does the shared work of adding a row and making it current, and titleForNewMeasure
 * counts on that second step. The clipboard made in createActions is used by the copy and paste
 * actions and by updateActions, so createActions has to run before them. Row colours and the
 * pricing-style column are left to the event handlers.
 */
#include "Host/Screens/Measures/KPFMeasureGridFrame.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Screens/Conversion/KPFResBatchConvForm.h"
#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFConfirmNormItemForm.h"
#include "Host/Screens/Job/KPFNewNormItemForm.h"
#include "Host/Screens/Job/KPFOverHighForm.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Host/UI/ZKRFrameExtension.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

/// The quantity of the measure item above.
constexpr char kMeasureQuantity[] = "QDL";

// Adds the entry of norm codes to the look and drop-down of the base handler. It keeps only a
// reference to the job service, so the service has to outlive the grid's handler.
class KPFMeasureGridEventHandler : public KPFMeasureRowsEventHandler
{
public:
    explicit KPFMeasureGridEventHandler(IKPFJobService& job) : m_job(job) {}

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        // Any other cell returns with handled untouched, so this override takes over the code
        // column of norm rows and nothing else.
        if (!cell.isTable(ptnCSXMNormItem) || !cell.isField(pfnCode))
            return;
        enterNormCode(uiService(), m_job, cell.record, value.toString(), getOwnerGrid());
        handled = true;
    }

private:
    IKPFJobService& m_job;
};

} // namespace

void KPFMeasureRowsEventHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool&)
{
    // The colour depends on the row's table and not on the column, so it spans the whole row.
    // Formula and norm rows keep the value they came with.
    if (role == Qt::BackgroundRole && cell.isTable(ptnCSXMMeasureItemTitle))
        value = groupRowBrush();
    else if (role == Qt::BackgroundRole && cell.isTable(ptnCSXMMeasureItem))
        value = pricedRowBrush();
}

void KPFMeasureRowsEventHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled)
{
    if (cell.isTable(ptnCSXMMeasureItem) && cell.isField(pfnEstiStyle)) {
        style = ZKREditStyle::DropDownList;
        handled = true;
    }
}

// Fills two parallel lists: the text at one index belongs to the stored number at the same index,
// so they must be filled in step. Both are cleared first, since entries already there would shift
// or double the pairs.
void KPFMeasureRowsEventHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values,
                                                   bool&)
{
    if (!cell.isTable(ptnCSXMMeasureItem) || !cell.isField(pfnEstiStyle))
        return;
    items.clear();
    values.clear();
    for (const auto& [style, text] : measureEstiStyles()) {
        items << text;
        values << QString::number(int(style));
    }
}

// Turns the stored style number into its text for display. A null field is left as it is, and a
// number that matches no known style keeps the value passed in, so an unknown style isn't hidden
// behind a wrong text.
void KPFMeasureRowsEventHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool&)
{
    if (!cell.isTable(ptnCSXMMeasureItem) || !cell.isField(pfnEstiStyle) || cell.field.isNull())
        return;
    for (const auto& [style, text] : measureEstiStyles()) {
        if (int(style) == cell.field.asInteger())
            value = text;
    }
}

// The one source for both the drop-down and the displayed text. A style added here appears in
// both, while one left out can't be picked and shows without a text.
QList<QPair<MeasureEstiStyle, QString>> measureEstiStyles()
{
    return {{MeasureEstiStyle::Formula, "计算公式组价"},
            {MeasureEstiStyle::ByNormItems, "定额组价"},
            {MeasureEstiStyle::ByBQItems, "清单组价"},
            {MeasureEstiStyle::ByQuantity, "实物量组价"},
            {MeasureEstiStyle::ByRatio, "费率组价"}};
}

/// Above the grid, the measure template that the measures came from, as the region words it.
void KPFMeasureGridFrame::createFrameLayout(QBoxLayout* layout)
{
    auto* label = new QLabel(this);
    label->setObjectName("MeasureTemplate");
    label->setTextFormat(Qt::RichText);
    label->setContentsMargins(6, 3, 6, 3);
    // Looks the name up afresh at each call, in the first row of the options table. The region is
    // handed the name and may return its own wording; an invalid answer means it has none, and the
    // plain name is shown.
    const auto show = [this, label] {
        const QString name = getJobService()->model().table(ptnOptionEx).first().asString(pfnMeasureTplFileName);
        const QVariant worded = queryOption(c_sGetRegionTplFileName, name);
        label->setText("措施模板：" + (worded.isValid() ? worded.toString() : name));
    };
    // Fills the label at once, as the connection below only reacts to later syncs. The label goes
    // into the layout before the base class adds its part, which keeps it on top.
    show();
    layout->addWidget(label);
    KPFGridFrame::createFrameLayout(layout);
    // The label is the connection's context object, so Qt drops the connection when the label is
    // destroyed and the lambda can't run with a dead pointer.
    connect(getDataSource(), &WLXGridDataSource::synced, label, show);
}

std::vector<WLXView> KPFMeasureGridFrame::createViews()
{
    return {table(ptnCSXMMeasureItemTitle).createView(), table(ptnCSXMMeasureItem).createView(),
            table(ptnCSXMFormulaEstiItem).createView(), table(ptnCSXMNormItem).createView()};
}

QString KPFMeasureGridFrame::getGridSettingFileName()
{
    return hostSettingFile("Measures.WLF");
}

std::unique_ptr<ZKRGridEventHandler> KPFMeasureGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFMeasureGridEventHandler>(*getJobService());
}

void KPFMeasureGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    // Created before the actions, whose lambdas use it without a null check, as updateActions does
    // too. The extension gets it after the host's handler is in place; if the cast fails, the
    // host's handler stands alone.
    m_clipboard = std::make_unique<IKPFClipboard>();
    m_clipboard->addHandler(std::make_unique<KPFCopyMeasureItemHandler>());
    if (auto* extension = qobject_cast<ZKRGridFrameExtension*>(getFrameExtension()))
        extension->customizeClipboard(m_clipboard.get());

    ZKRAction* remove = actions->add(actMeasureDelete, "删除", ":/HostIcons/Delete.png");
    remove->setWork(this, &KPFMeasureGridFrame::deleteSelection);
    remove->setShortcut(QKeySequence::Delete);
    actions->add(actMeasureInsertTitle, "插入 标题", ":/HostIcons/InsertTitle.png")
        ->setWork(this, &KPFMeasureGridFrame::insertTitle);
    actions->add(actMeasureInsertItem, "插入 措施项", ":/HostIcons/InsertBQItem.png")
        ->setWork(this, &KPFMeasureGridFrame::insertMeasureItem);
    actions->add(actMeasureInsertNormItem, "插入 子目", ":/HostIcons/InsertNormItem.png")
        ->setWork(this, &KPFMeasureGridFrame::insertNormItem);
    if (offersBQItems())
        actions->add(actMeasureInsertBQItem, "插入 清单", ":/HostIcons/InsertBQItem.png")
            ->setWork(this, &KPFMeasureGridFrame::insertBQItem);
    if (offersQuery())
        actions->add(actMeasureQuery, "查询 定额", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
            showQueryNormForm();
        });
    actions->add(actMeasureNewNormItem, "补充子目", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
        const WLXRecord measure = currentRowOf(table(ptnCSXMMeasureItem));
        // The form needs a measure item to add to, so without one the user gets a hint and no
        // dialog opens. The new row becomes current only if the dialog is accepted.
        if (!measure)
            return tip("请先选中要补充子目的措施项。");
        KPFNewNormItemForm form(*getJobService(), measure, this, uiService(),
                                KPFJobFrameURLUtils::measureNewNormItemFrameURL());
        if (KPFCustomTitleDialog::run(form, this))
            getGrid()->setCurrentRecord(form.added());
    });
    actions->add(actMeasureCopy, "复制")->setWork(this, [this] { m_clipboard->copy(selectedRecords()); });
    actions->add(actMeasurePaste, "粘贴")->setWork(this, [this] { paste(false); });
    actions->add(actMeasurePasteAsChild, "粘贴为子项")->setWork(this, [this] { paste(true); });
    actions->add(actMeasureOverHigh, "超高降效", ":/HostIcons/OverHigh.png")
        ->setWork(this, &KPFMeasureGridFrame::showOverHigh);
    actions->add(actMeasureOther, "其他", ":/HostIcons/Other.png");
    actions->add(actMeasureBatchConv, "批量换算")->setWork(this, [this] { KPFResBatchConvForm::execute(*this); });
    actions->add(actMeasureImportExcel, "导入Excel")->setWork(this, [this] {
        QString path, sheets;
        KPFImportExcelForm::execute(getJobService(), KPFImportCatalogType::Measures, {}, uiService(), this, path,
                                    sheets);
    });
    actions->add(actMeasureMoveNormToFBFX, "子目移到分部分项", ":/HostIcons/Other.png")
        ->setWork(this, &KPFMeasureGridFrame::moveNormToFBFX);
}

IZKRToolBar* KPFMeasureGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction(RibbonGroup::Edit, actMeasureDelete);
    for (const char* action : {actMeasureCopy, actMeasurePaste, actMeasurePasteAsChild})
        toolBar->addAction(RibbonGroup::Edit, action, ZKRButtonKind::Small);
    for (const char* action : {actMeasureInsertTitle, actMeasureInsertItem, actMeasureInsertBQItem,
                               actMeasureInsertNormItem, actMeasureNewNormItem, actMeasureQuery})
        toolBar->addAction(RibbonGroup::Norm, action);
    if (offersAddiCosts()) {
        toolBar->addGroup(RibbonGroup::AddCost, zkrTr(RibbonGroup::AddCost));
        toolBar->addAction(RibbonGroup::AddCost, actMeasureOverHigh);
    }
    // The action that carries the menu goes into the group first, because the two entries after it
    // are attached to it by name.
    toolBar->addGroup(RibbonGroup::Minor, zkrTr(RibbonGroup::Minor));
    toolBar->addAction(RibbonGroup::Minor, actMeasureOther);
    toolBar->addMenuEntry(actMeasureOther, actMeasureBatchConv);
    toolBar->addMenuEntry(actMeasureOther, actMeasureImportExcel);
    return toolBar;
}

void KPFMeasureGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    for (const char* action :
         {actMeasureInsertTitle, actMeasureInsertItem, actMeasureInsertBQItem, actMeasureInsertNormItem,
          actMeasureQuery, actMeasureCopy, actMeasurePaste, actMeasureDelete})
        menu->insertAction(action);
    KPFGridFrame::createPopupMenu(menu);
}

// Inserting needs a measure item at or above the current row, whereas copying and pasting as a
// child look at the current row itself. With a norm row under a measure, for example, inserting
// and copying are enabled but pasting as a child is not.
void KPFMeasureGridFrame::updateActions()
{
    const auto enable = [this](const char* name, bool enabled) {
        // Options can keep the query and BQ actions from being registered, so find may return null
        // here and the name is then skipped.
        if (ZKRAction* action = getActionContainer()->find(name))
            action->setEnabled(enabled);
    };
    const WLXRecord current = currentRecord();
    enable(actMeasureInsertNormItem, bool(currentRowOf(table(ptnCSXMMeasureItem))));
    enable(actMeasureQuery, bool(currentRowOf(table(ptnCSXMMeasureItem))));
    enable(actMeasureNewNormItem, bool(currentRowOf(table(ptnCSXMMeasureItem))));
    enable(actMeasureDelete, bool(current));
    enable(actMeasureCopy, current.isSelfName(ptnCSXMMeasureItem) || current.isSelfName(ptnCSXMNormItem));
    enable(actMeasurePaste, bool(m_clipboard->sourceTable()) && bool(current));
    enable(actMeasurePasteAsChild, bool(m_clipboard->sourceTable()) && current.isSelfName(ptnCSXMMeasureItem));
    enable(actMeasureMoveNormToFBFX, current.isSelfName(ptnCSXMNormItem));
}

// Climbs from the current row's node through its parents until the table matches. For a norm row
// under measure M under title T, asking for measures gives M and asking for titles gives T. With
// nested measures the nearest one wins. An empty record comes back if there is no current row or
// no such ancestor, so callers must test the result.
WLXRecord KPFMeasureGridFrame::currentRowOf(const WLXTable& wanted) const
{
    const WLXCustomRowNode* node = getDataSource()->findNode(currentRecord());
    while (node && node->record().table() != wanted)
        node = node->parent();
    return node ? node->record() : WLXRecord();
}

/// After the current row of its table, else at the end.
void KPFMeasureGridFrame::insertRow(const WLXTable& target, const WLXFieldValues& values)
{
    // The row is filled before it is inserted, so it enters the table with its master ID already
    // set.
    const WLXRecord row = target.newRecord();
    for (const auto& [field, value] : values)
        row.setValue(field, value);
    const WLXRecord previous = currentRowOf(target);
    // Positions count through the whole table, not within one parent. If the current row of this
    // table has number 4, the new one goes in at 5; if there is none and the table holds 7 rows,
    // it goes in at 7, the end.
    target.insert(previous ? previous.recNo() + 1 : target.recordCount(), row);
    getGrid()->setCurrentRecord(row);
}

void KPFMeasureGridFrame::insertTitle()
{
    insertRow(table(ptnCSXMMeasureItemTitle), {{pfnDescription, "措施项目"}});
}

WLXRecord KPFMeasureGridFrame::titleForNewMeasure()
{
    const WLXTable titles = table(ptnCSXMMeasureItemTitle);
    WLXRecord title = currentRowOf(titles);
    if (!title)
        title = titles.first();
    // insertTitle returns nothing, but insertRow makes the new title the current record, so it can
    // be read back from there.
    if (!title) {
        insertTitle();
        title = currentRecord();
    }
    return title;
}

void KPFMeasureGridFrame::insertMeasureItem()
{
    const WLXRecord title = titleForNewMeasure();
    // A plain measure starts out complete: priced by norm items, with a unit and a quantity of 1.
    // insertBQItem sets neither unit nor quantity.
    insertRow(table(ptnCSXMMeasureItem), {{pfnMeasureItemTitleID, title.id()},
                                          {pfnIsQuantifiableBill, true},
                                          {pfnEstiStyle, int(MeasureEstiStyle::ByNormItems)},
                                          {pfnUnit, "项"},
                                          {pfnQuantityExpr, 1}});
}

/// A measure priced as a BQ item: the estimator enters its code and quantity and prices it by norm items.
void KPFMeasureGridFrame::insertBQItem()
{
    const WLXRecord title = titleForNewMeasure();
    insertRow(table(ptnCSXMMeasureItem), {{pfnMeasureItemTitleID, title.id()},
                                          {pfnIsQuantifiableBill, true},
                                          {pfnEstiStyle, int(MeasureEstiStyle::ByNormItems)}});
}

KPFMeasureGridFrame::~KPFMeasureGridFrame()
{
    // The frame was released from its unique_ptr into a raw pointer, so it is deleted here. If the
    // query was never opened the pointer is null, and delete does nothing.
    delete m_normQueryFrame;
}

KPFQueryNormForm* KPFMeasureGridFrame::showQueryNormForm()
{
    // The form is built on first use and then reused. Until the setup is finished the frame stays
    // in a unique_ptr, so an exception on the way doesn't leak it.
    if (!m_normQuery) {
        auto frame = std::make_unique<KPFQueryFormTitleFrameWithOutShadow>(this);
        m_normQuery = new KPFQueryNormForm(*getJobService(), uiService(), frame.get());
        frame->addMainForm(m_normQuery, {});
        frame->setTitleName(m_normQuery->windowTitle());
        m_normQueryFrame = frame.release();
    }
    // Runs at each call, not just the first, so a reused form is pointed at the measure item that
    // is current now. The record is empty if there is none.
    m_normQuery->openFor(currentRowOf(table(ptnCSXMMeasureItem)));
    m_normQueryFrame->show();
    m_normQueryFrame->raise();
    return m_normQuery;
}

void KPFMeasureGridFrame::insertNormItem()
{
    if (const WLXRecord measure = currentRowOf(table(ptnCSXMMeasureItem)))
        insertRow(table(ptnCSXMNormItem), {{pfnMeasureItemID, measure.id()}, {pfnQuantityExpr, kMeasureQuantity}});
}

void KPFMeasureGridFrame::deleteSelection()
{
    // The selection is read once, so the number in the question is the number of records passed on
    // for removal. An empty selection asks nothing.
    const WLXRecordList doomed = selectedRecords();
    if (!doomed.isEmpty() &&
        confirm(QString("确定要删除选中的 %1 行及其下级内容吗？").arg(doomed.count())) == kAnswerYes)
        getJobService()->model().batchRemoveRecord(doomed);
}

/// Norm items go under the measure item in question, measure items under its title or, as a child, under itself.
void KPFMeasureGridFrame::paste(bool asChild)
{
    const WLXTable copied = m_clipboard->sourceTable();
    if (!copied)
        return;
    const WLXTable measures = table(ptnCSXMMeasureItem);
    // With a copied measure and the current row inside measure M under title T, a plain paste goes
    // to T and a paste as a child to M. A copied norm item pasted on a title row finds no measure,
    // so nothing happens.
    const WLXRecord parent = copied.isSelfName(ptnCSXMNormItem) || asChild
                                 ? currentRowOf(measures)
                                 : currentRowOf(table(ptnCSXMMeasureItemTitle));
    if (parent)
        getGrid()->setCurrentRecord(m_clipboard->paste(parent));
}

/// The norm item leaves the measures for a BQ item of its own at the end of the sub-item works.
void KPFMeasureGridFrame::moveNormToFBFX()
{
    const WLXRecord item = currentRecord();
    if (!item.isSelfName(ptnCSXMNormItem))
        return;
    const WLXModel model = item.model();
    const WLXTable titles = directTitleTable(model);
    const WLXTable bqItems = model.findTable(ptnFBFXBQItem);
    WLXUpdateGuard update(model);
    item.setValue(pfnQuantityExpr, item.value(pfnQuantityExpr));
    WLXRecord parent = titles.first();
    // Without a BQ item table the norm item goes straight under the first title. Otherwise the new
    // BQ item takes its description and unit from the norm item, and as its quantity the computed
    // number rather than the expression, which may refer to the measure being left.
    if (bqItems)
        parent = bqItems.appendNew({{pfnBQItemTitleID, parent.id()},
                                    {pfnDescription, item.value(pfnDescription)},
                                    {pfnUnit, item.value(pfnUnit)},
                                    {pfnQuantityExpr, item.asFloat(pfnQuantity)}});
    // A local clipboard carries the row, so m_clipboard isn't involved. The original is deleted
    // only after the paste, since it is the source of the copy.
    IKPFClipboard carrier;
    carrier.copy({item});
    carrier.paste(parent);
    item.Delete();
    update.commit();
}

void KPFMeasureGridFrame::showOverHigh()
{
    // The service is asked first; if it refuses, no form is built.
    if (!getJobService()->service<KPFOverHighService>().mayRun())
        return;
    KPFOverHighForm form(*getJobService(), this, uiService());
    KPFCustomTitleDialog::run(form, this);
}
