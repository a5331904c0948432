/*
 * Adapts the measures grid to the job's rule series: its options, actions, toolbar entries,
 * columns and clipboard. customizeAction finds or creates the actions and keeps them in pointers
 * that customizeToolBar later places, so it has to run first; an entry whose pointer is still null
 * is left out. updateActionState then disables actions by series and by the selected rows, with
 * isPricedByItems as the test it shares with the copy handler. Entering or leaving the grid sends
 * a message about the quick-query page to the job window.
 */
#include "Source/Job/Measures/KPFDorvaCSXMGridFrameExtension.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/Options/KPFOptionKeys.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Measures/KPFMeasurePage.h"
#include "Source/Import/ControlPrice/KPFDorvaImportExcelKZJ.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"
#include "Source/Job/Measures/KPFDorvaCSXMGridFrameExtensionHandler.h"
#include "Source/VerticalTransport/KPFDorvaBatchSetForms.h"

#include <QTime>

namespace {

using Utils = KPFDorvaUtils;
using Columns = KPFBaseGridSettingUtils;

/// A norm item, or a measure item that norm items price, is not to be inserted into, pasted over or copied.
bool isPricedByItems(const WLXRecord& record)
{
    if (record.isSelfName(ptnCSXMNormItem))
        return true;
    // A measure item that lacks the style field counts as not priced by items, and so does a row
    // of any other table.
    if (!record.isSelfName(ptnCSXMMeasureItem) || !record.findField(pfnEstiStyle))
        return false;
    const int style = record.asInteger(pfnEstiStyle);
    // Only formula and ratio are exempt, so a style added to the enum later counts as priced by
    // items until it is named here.
    return style != int(MeasureEstiStyle::Formula) && style != int(MeasureEstiStyle::ByRatio);
}

// Each fee stands here twice, as a unit price (单价) and as a total (合价); adding a fee with only one
// of them leaves its other column on the grid.
const QStringList k2006Columns{cidSpec,
                               cidProvisionalMaterialRate,
                               cidProvisionalMaterialAmount,
                               cidQuantityCalcRule,
                               cidBQRateLocked,
                               cidUsage,
                               cidPrimaryBQItem,
                               cidLimitingRate,
                               "工程造价单价",
                               "农民工工伤保险单价",
                               "环境保护费单价",
                               "文明施工单价",
                               "临时设施费单价",
                               "夜间施工费单价",
                               "赶工措施费单价",
                               "缩短工期措施费单价",
                               "二次搬运费单价",
                               "已完工程及设备保护费单价",
                               "冬雨季施工增加费单价",
                               "工程定位复测、工程交点、场地清理费单价",
                               "生产工具用具使用费单价",
                               "施工扬尘污染防治费单价",
                               "其他施工组织措施费单价",
                               "工程造价合价",
                               "农民工工伤保险合价",
                               "环境保护费合价",
                               "文明施工合价",
                               "临时设施费合价",
                               "夜间施工费合价",
                               "赶工措施费合价",
                               "缩短工期措施费合价",
                               "二次搬运费合价",
                               "已完工程及设备保护费合价",
                               "冬雨季施工增加费合价",
                               "工程定位复测、工程交点、场地清理费合价",
                               "生产工具用具使用费合价",
                               "施工扬尘污染防治费合价",
                               "其他施工组织措施费合价"};

// The two over-high columns are in this list and not in k2006Columns, because the 2006 branches of
// setColEditField and setColsVisiable still work on them.
const QStringList k2018Columns{cidPrimaryBQItem,
                               cidUsage,
                               cidOverHighFilterType,
                               cidOverHighStatType,
                               cidLimitingRate,
                               "夜间施工增加费单价",
                               "二次搬运费单价",
                               "冬雨季施工增加费单价",
                               "已完工程及设备保护费单价",
                               "工程定位复测费单价",
                               "临时保护设施费单价",
                               "赶工措施费单价",
                               "行车行人干扰增加费单价",
                               "反季节栽植措施费单价",
                               "非夜间施工照明费单价",
                               "夜间施工增加费合价",
                               "二次搬运费合价",
                               "冬雨季施工增加费合价",
                               "已完工程及设备保护费合价",
                               "工程定位复测费合价",
                               "临时保护设施费合价",
                               "赶工措施费合价",
                               "行车行人干扰增加费合价",
                               "反季节栽植措施费合价",
                               "非夜间施工照明费合价"};

const QStringList k2009Columns{
    "工程排污费单价",     "社会保障费单价", "医疗保险费单价", "养老保险费单价", "职工失业保险单价",
    "农民工工伤保险单价", "人工调增单价",   "住房公积金单价", "生育保险费单价", "机械调整单价",
    "工程排污费合价",     "社会保障费合价", "医疗保险费合价", "养老保险费合价", "职工失业保险合价",
    "农民工工伤保险合价", "人工调增合价",   "住房公积金合价", "生育保险费合价", "机械调整合价",
    "主要清单",           "含量",           "最高限价"};

} // namespace

KPFDorvaCSXMGridFrameExtension::KPFDorvaCSXMGridFrameExtension(IZKRUIService* uiService)
    : KPFGridFrameExtension(uiService), m_job(getJobService())
{
}

// Returns an invalid QVariant for a key it has no answer to, which is not the same as an explicit
// false.
QVariant KPFDorvaCSXMGridFrameExtension::queryOption(const QString& key, const QString& argument)
{
    if (sameText(key, c_sGetRegionTplFileName) && Utils::is2018SeriesID(m_job))
        return argument + "   <span style='color:red';>根据2018版计价依据，单价措施应在分部分项界面记取</span>";
    if (sameText(key, c_sNotShowQuery) && Utils::is2018SeriesID(m_job))
        return true;
    if (sameText(key, c_sHideAddiCostAction))
        return true;
    // Inserting bill items is refused unless the job is a 2019 estimate file or belongs to the
    // 2009 series; in those two cases the key falls through to the empty answer, not to true.
    if (sameText(key, c_sCanInsertBQ) && m_job->fileKind() != FileKind::Estimate2019 && !Utils::is2009SeriesID(m_job))
        return false;
    // Comes out false only for a 2006-series job that fails the first test; a job outside the 2006
    // series gets true whatever the first test says.
    if (sameText(key, c_sIsNeedImportFWQNTZF))
        return Utils::is2018SeriesIDOr2019BQEsti(m_job) || !Utils::is2006SeriesID(m_job);
    return {};
}

void KPFDorvaCSXMGridFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    m_overHigh = actions->find(actMeasureOverHigh);
    if (m_overHigh)
        m_overHigh->setVisible(false);
    if (Utils::isTBFileService(m_job)) {
        m_importExcelKZJ = actions->add(actImportExcelKZJ, "导入Excel控制价文件", ":/Icons/DorvaImportExcelKZJ.png");
        m_importExcelKZJ->setWork(this, &KPFDorvaCSXMGridFrameExtension::onImportExcelKZJ);
    }
    if (Utils::canExcuteOverHighAndVerticalTransport(m_job) && Utils::is2006SeriesID(m_job)) {
        m_batchOverHigh = actions->add(actBatchSetOverHighFilterType, "批量设置超高过滤类别");
        m_batchOverHigh->setWork(this, &KPFDorvaCSXMGridFrameExtension::onBatchSetAvgOverHighFilterType);
    }
    // The pointer is filled for the 2006 series alone, so the move entry cannot reach the toolbar
    // menu for other jobs, whatever isMoveNormOrMeasureVisible says.
    if (Utils::is2006SeriesID(m_job)) {
        m_moveNorm = actions->find(actMeasureMoveNormToFBFX);
        if (m_moveNorm)
            m_moveNorm->setIcon({});
    }
}

void KPFDorvaCSXMGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    if (toolBar->hasGroup(RibbonGroup::AddCost))
        toolBar->setGroupVisible(RibbonGroup::AddCost, false);
    // The batch conversion of the measures' drop-down is the sub-item works' business under the 2018 rules.
    if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
        toolBar->removeAction(actMeasureBatchConv);
    // Only a 2006-series job has the batch over-high action to place.
    if (m_batchOverHigh && Utils::is2006NormDBJZGC(m_job) && !isStandardEsti())
        toolBar->addMenuEntry(actMeasureOther, m_batchOverHigh->getName());
    if (m_moveNorm && Utils::isMoveNormOrMeasureVisible(m_job) && !isStandardEsti())
        toolBar->addMenuEntry(actMeasureOther, m_moveNorm->getName());
    if (m_importExcelKZJ)
        toolBar->addMenuEntry(actMeasureOther, m_importExcelKZJ->getName());
}

void KPFDorvaCSXMGridFrameExtension::onImportExcelKZJ()
{
    // The prices still go to the sub-item works: measures carry no control price of their own.
    const QTime start = QTime::currentTime();
    KPFDorvaImportExcelForm::executeControlPrice(m_job, uiService(), getGridFrame());
    m_job->logOperation("导入控制价(Excel)");
    KPFUserActionLogUtils::dologAction(start, QTime::currentTime(),
                                       "Job|MeasureGroupFrame|MeasureModuleFrame|Master|ImportExcelKZJ");
}

void KPFDorvaCSXMGridFrameExtension::updateActionState(IZKRActionContainer* actions)
{
    // All three steps only disable actions, so their order is free and none can undo another.
    setCustomActionState(actions);
    setInsertActionState(actions);
    setPasteActionState(actions);
}

// Despite its name this greys the actions out and does not touch their visibility. Names that the
// container lacks are skipped, so one list can serve containers with different actions.
void KPFDorvaCSXMGridFrameExtension::hideAction(IZKRActionContainer* actions, const QStringList& names)
{
    for (const QString& name : names) {
        if (ZKRAction* action = actions->find(name))
            action->setEnabled(false);
    }
}

// One priced row is enough: with three formula rows and one norm item selected, the answer is
// true. Without a frame or grid, or with nothing selected, it is false.
bool KPFDorvaCSXMGridFrameExtension::isNormOrMeasureItem() const
{
    const ZKRGridFrame* frame = getGridFrame();
    if (!frame || !frame->getGrid())
        return false;
    for (const WLXRecord& record : frame->selectedRecords()) {
        if (isPricedByItems(record))
            return true;
    }
    return false;
}

// The 2006 test comes first and wins. A 2019 estimate file is exempt from the second branch, so
// the query, make-up and norm insertion actions listed there are not disabled for it.
void KPFDorvaCSXMGridFrameExtension::setCustomActionState(IZKRActionContainer* actions)
{
    if (Utils::is2006SeriesID(m_job))
        hideAction(actions, {actCreateMainMatByBQ});
    else if (Utils::is2018SeriesIDOr2019BQEsti(m_job) && m_job->fileKind() != FileKind::Estimate2019)
        hideAction(actions, {"UnPriceableRes", "BatchModifyFactor", "VDQ_SyncPrimaryMatToNorm", actCreateMainMatByNorm,
                             actCreateMainMatByBQ, "VDQ_CancelNorm", "MakeUpResourceItem", "MakeUpNormItem",
                             actMakeUpBQItem, "QueryLMM", "QueryNormDB", "QueryBQDB", "Measure_Query",
                             actMeasureInsertNormItem, "Measure_InsertBQItem"});
}

void KPFDorvaCSXMGridFrameExtension::setInsertActionState(IZKRActionContainer* actions)
{
    if (!Utils::is2006SeriesID(m_job) && Utils::is2018SeriesIDOr2019BQEsti(m_job) && isNormOrMeasureItem())
        hideAction(actions, {actMeasureInsertItem, actMeasureInsertTitle});
}

// Tests is2018SeriesID alone, so a job that passes only the wider test of setInsertActionState
// keeps its paste actions.
void KPFDorvaCSXMGridFrameExtension::setPasteActionState(IZKRActionContainer* actions)
{
    if (Utils::is2018SeriesID(m_job) && isNormOrMeasureItem())
        hideAction(actions, {actMeasurePaste, actMeasurePasteAsChild});
}

// Columns are deleted first, so the later steps should name only columns that survive for the
// series: cidSpec, for example, is deleted for 2006 and hidden by setColsVisiable only in the
// other branch.
void KPFDorvaCSXMGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    deleteColumns(setting);
    setColEditField(setting);
    setColsVisiable(setting);
}

// The first matching series decides and its list is the only one applied; a job of none of the
// three keeps all columns.
void KPFDorvaCSXMGridFrameExtension::deleteColumns(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(m_job))
        Columns::deleteColSettings(setting, k2006Columns);
    else if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
        Columns::deleteColSettings(setting, k2018Columns);
    else if (Utils::is2009SeriesID(m_job))
        Columns::deleteColSettings(setting, k2009Columns);
}

void KPFDorvaCSXMGridFrameExtension::setColEditField(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(m_job)) {
        Utils::delWLFFieldShow(setting, cidOverHighFilterType);
        Utils::delWLFFieldShow(setting, cidOverHighStatType);
    }
    // This covers norm item rows only. The grid handler's onQueryEditorMode separately blocks the
    // editor on five of their rate fields, without testing the series.
    if (Utils::is2018SeriesIDOr2019BQEsti(m_job)) {
        // The 2018 rules fix the prices of norm items.
        for (const auto& [column, field] : kNormCostColumns)
            Columns::setColEditField(setting, column, ptnCSXMNormItem, "");
    }
}

void KPFDorvaCSXMGridFrameExtension::setColsVisiable(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(m_job)) {
        // Visibility is set in both directions: a standard estimate hides the two over-high
        // columns, and any other job mode shows them even if the loaded setting had them hidden.
        Columns::setColVisible(setting, cidOverHighFilterType, !isStandardEsti());
        Columns::setColVisible(setting, cidOverHighStatType, !isStandardEsti());
    } else if (Utils::is2018SeriesIDOr2019BQEsti(m_job) && m_job->pricingMode() == PricingMode::BQ &&
               isStandardEsti()) {
        // This branch hides and never shows, so in other job or pricing modes these columns keep
        // the visibility they came with.
        for (const char* column : {cidType, cidSpec, cidEstiStyle, cidBaseAmount, cidCostRatio, cidQuantity, cidRate,
                                   cidMeasureType, cidRemark})
            Columns::setColVisible(setting, column, false);
    }
}

void KPFDorvaCSXMGridFrameExtension::customizeClipboard(IKPFClipboard* clipboard)
{
    if (!Utils::is2018SeriesID(m_job))
        return;
    for (const char* format : {"MultiVersion_子目", "MultiVersion_清单"})
        clipboard->removeHandler(format);
    // The existing handler for measure rows is removed before its replacement is added; in the
    // other order, a removal by format name could take the new one as well.
    clipboard->removeHandler(c_sMeasureItemFmtStr);
    clipboard->addHandler(std::make_unique<KPFDorvaCopyMeasurePasetItemHandler>(m_job));
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaCSXMGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaCSXMGridFrameExtensionHandler>(m_job);
}

// Works on the rows selected at the moment the action fires. The form lives on the stack, so run
// must not return before the user is done with it.
void KPFDorvaCSXMGridFrameExtension::onBatchSetAvgOverHighFilterType()
{
    KPFDorvaBatchSetOverHighFilterTypeForm form(nullptr, getGridFrame()->selectedRecords(), m_job->model(),
                                                uiService());
    KPFCustomTitleDialog::run(form, getFrame());
}

// A single priced row rejects the whole selection, including the formula and ratio rows in it.
// Anything else, an empty list included, is left to the host's own rule.
bool KPFDorvaCopyMeasurePasetItemHandler::needHandled(const WLXRecordList& records)
{
    for (const WLXRecord& record : records) {
        if (isPricedByItems(record))
            return false;
    }
    return KPFCopyMeasureItemHandler::needHandled(records);
}

QVariant KPFDorva19BQCSXMGridFrameExtension::queryOption(const QString& key, const QString&)
{
    if (sameText(key, c_sHideAddiCostAction))
        return true;
    return {};
}

// Gives false for the 2018 series and no answer at all, rather than true, for the others.
QVariant KPFDorvaBaseMeasureGroupFrameExtension::queryOption(const QString& key, const QString&)
{
    if (sameText(key, joIsNeedQuickQueryFrame) && KPFDorvaUtils::is2018SeriesID(m_job))
        return false;
    return {};
}

// Entering sends the hide message and leaving, in deactiveEvent, the disable message;
// tellQuickQueryTab drops both outside the 2018 series.
void KPFDorvaCSXMGridFrameExtension::activeEvent()
{
    tellQuickQueryTab(c_sHideQuickQueryTab);
}

void KPFDorvaCSXMGridFrameExtension::deactiveEvent()
{
    tellQuickQueryTab(c_sDisableQuickQueryTab);
}

void KPFDorvaCSXMGridFrameExtension::tellQuickQueryTab(const QString& message) const
{
    if (!Utils::is2018SeriesID(m_job))
        return;
    // The cast yields null when the UI service is not that of a job window, and the message is
    // then silently dropped.
    auto* window = dynamic_cast<IKPFJobUIService*>(uiService());
    if (ZKRFrame* frame = window ? window->rootFrame() : nullptr) {
        bool handled = false;
        frame->broadcast(message, handled, -1, -1);
    }
}
