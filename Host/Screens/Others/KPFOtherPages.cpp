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
    actions->add(actOtherInsert, "插入", ":/HostIcons/InsertBQItem.png")->setWork(&frame, [&frame, table, values] {
        const WLXRecord current = frame.currentRecord();
        const WLXRecord row = table.newRecord();
        for (const auto& [field, value] : values)
            row.setValue(field, value);
        table.insert(current ? current.recNo() + 1 : table.recordCount(), row);
        frame.getGrid()->setCurrentRecord(row);
    });
    ZKRAction* remove = actions->add(actOtherDelete, "删除", ":/HostIcons/Delete.png");
    remove->setWork(&frame, [&frame, table] {
        const WLXRecordList doomed = frame.selectedRecords();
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

void enableDelete(ZKRGridFrame& frame)
{
    frame.getActionContainer()->find(actOtherDelete)->setEnabled(bool(frame.currentRecord()));
}

template<OtherItemType Type>
class KPFOtherItemKindGridFrame : public KPFOtherItemGridFrame
{
public:
    KPFOtherItemKindGridFrame() : KPFOtherItemGridFrame(Type) {}
};

} // namespace

std::vector<WLXView> KPFOtherItemGridFrame::createViews()
{
    const WLXTable items = getJobService()->model().table(ptnOtherItem);
    return {m_type ? items.createView(wlxFilter("OtherItemTypeID = %1", int(*m_type))) : items.createView()};
}

void KPFOtherItemGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    WLXFieldValues values;
    if (m_type)
        values.push_back({pfnOtherItemTypeID, int(*m_type)});
    addRowActions(*this, actions, getJobService()->model().table(ptnOtherItem), values);
    actions->find(actOtherInsert)->setEnabled(bool(m_type));
}

IZKRToolBar* KPFOtherItemGridFrame::createToolBar()
{
    return rowToolBar(newToolBar());
}

void KPFOtherItemGridFrame::updateActions()
{
    // The list of all kinds does not know which kind a new row would be.
    getActionContainer()->find(actOtherInsert)->setEnabled(bool(m_type));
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
    pages->add<KPFOtherItemGridFrame>(fnOtherModuleFrame, "其他项目");
    pages->add<KPFOtherItemKindGridFrame<Type::ProvisionalAmount>>(fnProvisionalAmountModuleFrame, "暂列金额");
    pages->add<KPFOtherItemKindGridFrame<Type::SpecialistWorks>>(fnProjectProvisionalResModuleFrame, "专业工程暂估价");
    pages->add<KPFOtherItemKindGridFrame<Type::OverallService>>(fnOverallServiceCostModuleFrame, "总承包服务费");
    pages->add<KPFDayWorkGridFrame>(fnDayWorkModuleFrame, "计日工");
    pages->add<KPFOtherItemKindGridFrame<Type::VisaAndClaims>>(fnVisaAndCompensationSummaryModuleFrame,
                                                               "签证及索赔计价表");
}
