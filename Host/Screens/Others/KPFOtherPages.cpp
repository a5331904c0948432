/*
 * Provides the pages on which lines of the other items and of day work are listed, inserted and
 * deleted. One grid class serves both the list of all lines and the pages of a single kind, and
 * the optional type it is constructed with decides its views, actions and tool bar. Day work is
 * kept in a table of its own, so the list combines two views and has to choose the table for each
 * new line. The table of kinds ties the insert menu of the list to the frame names under which the
 * group registers the pages.
 */
#include "Host/Screens/Others/KPFOtherPages.h"

#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"

namespace {

constexpr char actOtherInsert[] = "Other_Insert";
constexpr char actDayWorkImportExcel[] = "DayWork_ImportExcel";
constexpr char actOtherDelete[] = "Other_Delete";

/// A grid frame of one table whose rows are inserted and deleted as they stand.
void addRowActions(ZKRGridFrame& frame, IZKRActionContainer* actions, const WLXTable& table,
                   const WLXFieldValues& values)
{
    // The table and the preset values are copied into the action, while the frame is held by
    // reference and must outlive it. The presets make a new row fit its page: without the type, a
    // row inserted on the page of one kind would fail that page's filter.
    actions->add(actOtherInsert, "插入", ":/HostIcons/InsertBQItem.png")->setWork(&frame, [&frame, table, values] {
        const WLXRecord current = frame.currentRecord();
        const WLXRecord row = table.newRecord();
        for (const auto& [field, value] : values)
            row.setValue(field, value);
        // The new row goes right below the current one: with the current row at 2 it is inserted
        // at 3. Without a current row, a table of 5 rows takes it at 5, which is the end.
        table.insert(current ? current.recNo() + 1 : table.recordCount(), row);
        frame.getGrid()->setCurrentRecord(row);
    });
    ZKRAction* remove = actions->add(actOtherDelete, "删除", ":/HostIcons/Delete.png");
    remove->setWork(&frame, [&frame, table] {
        const WLXRecordList doomed = frame.selectedRecords();
        // An empty selection asks nothing and removes nothing. Removal goes through the model
        // rather than the table, because a selection in the list can hold rows of both tables.
        if (!doomed.isEmpty() && frame.confirm(QString("确定要删除选中的 %1 行吗？").arg(doomed.count())) == kAnswerYes)
            table.model().batchRemoveRecord(doomed);
    });
    remove->setShortcut(QKeySequence::Delete);
}

IZKRToolBar* rowToolBar(IZKRToolBar* toolBar)
{
    toolBar->addAction(RibbonGroup::Edit, actOtherInsert);
    toolBar->addAction(RibbonGroup::Edit, actOtherDelete);
    toolBar->addGroup(RibbonGroup::AddCost, zkrTr(RibbonGroup::AddCost));
    return toolBar;
}

// Expects addRowActions() to have registered the delete action in this frame's container.
void enableDelete(ZKRGridFrame& frame)
{
    frame.getActionContainer()->find(actOtherDelete)->setEnabled(bool(frame.currentRecord()));
}

/// A kind of line of the other items, with the page on which it is entered; day work has no type.
struct OtherItemKind
{
    const char* frameName;
    const char* caption;
    std::optional<OtherItemType> type;

    // Built from the frame name, which differs from kind to kind. Creating the action, adding its
    // menu entry and enabling it all go through this name.
    QString actionName() const { return QString("Other_Insert_") + frameName; }
};

// The order here is the order of the insert menu. A frame name must be the one registered in
// KPFOtherGroupFrame, as updateActions() asks the group for the page by that name.
const OtherItemKind kOtherItemKinds[] = {
    {fnProvisionalAmountModuleFrame, "暂列金额", OtherItemType::ProvisionalAmount},
    {fnProjectProvisionalResModuleFrame, "专业工程暂估价", OtherItemType::SpecialistWorks},
    {fnOverallServiceCostModuleFrame, "总承包服务费", OtherItemType::OverallService},
    {fnDayWorkModuleFrame, "计日工", std::nullopt},
    {fnVisaAndCompensationSummaryModuleFrame, "签证及索赔", OtherItemType::VisaAndClaims},
};

// Returns the nearest group among the ancestors, or null for a page that stands outside any group.
const KPFGroupFrame* enclosingGroup(const QWidget& page)
{
    for (const QWidget* widget = page.parentWidget(); widget; widget = widget->parentWidget()) {
        if (const auto* group = qobject_cast<const KPFGroupFrame*>(widget))
            return group;
    }
    return nullptr;
}

// Carries the kind in the class itself, because pages are registered by class, with no constructor
// argument to pass it in.
template<OtherItemType Type>
class KPFOtherItemKindGridFrame : public KPFOtherItemGridFrame
{
public:
    KPFOtherItemKindGridFrame() : KPFOtherItemGridFrame(Type) {}
};

} // namespace

std::vector<WLXView> KPFOtherItemGridFrame::createViews()
{
    const WLXModel model = getJobService()->model();
    const WLXTable items = model.table(ptnOtherItem);
    if (m_type)
        return {items.createView(wlxFilter("OtherItemTypeID = %1", int(*m_type)))};
    // The list holds every line of the other items' figure, the day work's too.
    return {items.createView(), model.table(ptnDayWork).createView()};
}

void KPFOtherItemGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    const WLXTable items = getJobService()->model().table(ptnOtherItem);
    // A page of one kind needs no menu of kinds: its type is preset, so a row of SpecialistWorks
    // is stored with 2 and passes the filter "OtherItemTypeID = 2".
    if (m_type) {
        addRowActions(*this, actions, items, {{pfnOtherItemTypeID, int(*m_type)}});
        return;
    }
    addRowActions(*this, actions, items, {});
    // A row of the list is inserted after the current one, of its kind; a kind of its own is picked from the menu.
    actions->find(actOtherInsert)->setWork(this, [this] {
        const WLXRecord current = currentRecord();
        if (!current)
            return tip("请在“插入”的下拉菜单中选择要插入的项目。");
        // The kind is read from the current row: a row of the day work table gives no type, any
        // other row its stored type. That keeps the row and the type in step, as insertOfKind()
        // needs.
        insertOfKind(current.isSelfName(ptnDayWork) ? std::optional<OtherItemType>()
                                                    : OtherItemType(current.asInteger(pfnOtherItemTypeID)),
                     current);
    });
    for (const OtherItemKind& kind : kOtherItemKinds) {
        actions->add(kind.actionName(), QString("插入") + kind.caption)->setWork(this, [this, kind] {
            insertOfKind(kind.type, {});
        });
    }
}

// A row passed as the place must come from the table that the type selects, since its position is
// used in that table. With types 1, 1, 2 in rows 0 to 2 and no place given, a new line of type 1
// goes in at 2, ahead of the type 2 line. A kind with no line yet is added at the end of its
// table.
void KPFOtherItemGridFrame::insertOfKind(std::optional<OtherItemType> type, const WLXRecord& after)
{
    const WLXModel model = getJobService()->model();
    const WLXTable table = model.table(type ? ptnOtherItem : ptnDayWork);
    WLXRecord place = after;
    if (!place) {
        // A new line of a kind goes after the last of its kind, so that the kinds stay together.
        for (const WLXRecord& row :
             type ? table.createRecordList(wlxFilter("OtherItemTypeID = %1", int(*type))) : table.records())
            place = row;
    }
    const WLXRecord row = table.newRecord();
    if (type)
        row.setAsInteger(pfnOtherItemTypeID, int(*type));
    else
        row.setAsString(pfnUnit, "工日");
    table.insert(place ? place.recNo() + 1 : table.recordCount(), row);
    getGrid()->setCurrentRecord(row);
}

IZKRToolBar* KPFOtherItemGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = rowToolBar(newToolBar());
    if (!m_type) {
        for (const OtherItemKind& kind : kOtherItemKinds)
            toolBar->addMenuEntry(actOtherInsert, kind.actionName());
    }
    return toolBar;
}

// Without an enclosing group there are no pages to ask about, and each kind can be inserted.
void KPFOtherItemGridFrame::updateActions()
{
    if (!m_type) {
        // The list offers the kinds whose pages the other items show.
        const KPFGroupFrame* group = enclosingGroup(*this);
        for (const OtherItemKind& kind : kOtherItemKinds)
            getActionContainer()->find(kind.actionName())->setEnabled(!group || group->isPageVisible(kind.frameName));
    }
    enableDelete(*this);
}

std::vector<WLXView> KPFDayWorkGridFrame::createViews()
{
    return {getJobService()->model().table(ptnDayWork).createView()};
}

void KPFDayWorkGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    addRowActions(*this, actions, getJobService()->model().table(ptnDayWork), {{pfnUnit, "工日"}});
    actions->add(actDayWorkImportExcel, "导入Excel", ":/HostIcons/Import.png")->setWork(this, [this] {
        QString path, sheets;
        KPFImportExcelForm::execute(getJobService(), KPFImportCatalogType::DayWork, {}, uiService(), this, path,
                                    sheets);
    });
}

IZKRToolBar* KPFDayWorkGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = rowToolBar(newToolBar());
    toolBar->addAction(RibbonGroup::Edit, actDayWorkImportExcel);
    return toolBar;
}

void KPFDayWorkGridFrame::updateActions()
{
    enableDelete(*this);
}

void KPFOtherGroupFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    using Type = OtherItemType;
    // Constructed without a type, this page is the list of all lines.
    pages->add<KPFOtherItemGridFrame>(fnOtherModuleFrame, "其他项目");
    pages->add<KPFOtherItemKindGridFrame<Type::ProvisionalAmount>>(fnProvisionalAmountModuleFrame, "暂列金额");
    pages->add<KPFOtherItemKindGridFrame<Type::SpecialistWorks>>(fnProjectProvisionalResModuleFrame, "专业工程暂估价");
    pages->add<KPFOtherItemKindGridFrame<Type::OverallService>>(fnOverallServiceCostModuleFrame, "总承包服务费");
    pages->add<KPFDayWorkGridFrame>(fnDayWorkModuleFrame, "计日工");
    pages->add<KPFOtherItemKindGridFrame<Type::VisaAndClaims>>(fnVisaAndCompensationSummaryModuleFrame,
                                                               "签证及索赔计价表");
}
