// The columns of the sub-item works grid, by series, pricing mode and side of the bid.

#include "Host/Features/Surcharges/KPFSurcharges.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

namespace {

using Columns = KPFBaseGridSettingUtils;
using Utils = KPFDorvaUtils;

// Fees that the series does not build into a unit price. Each has a unit-price and a total column.
const QStringList kForeignFees2018 = {"工程造价",           "非夜间施工照明费",     "反季节栽植措施费",
                                      "行车行人干扰增加费", "赶工措施费",           "临时保护设施费",
                                      "工程定位复测费",     "已完工程及设备保护费", "冬雨季施工增加费",
                                      "二次搬运费",         "夜间施工增加费"};
const QStringList kForeignFees2006 = {"其他施工组织措施费",
                                      "施工扬尘污染防治费",
                                      "生产工具用具使用费",
                                      "工程定位复测、工程交点、场地清理费",
                                      "冬雨季施工增加费",
                                      "已完工程及设备保护费",
                                      "二次搬运费",
                                      "缩短工期措施费",
                                      "赶工措施费",
                                      "夜间施工费",
                                      "临时设施费",
                                      "文明施工",
                                      "环境保护费",
                                      "农民工工伤保险",
                                      "工程造价"};
const QStringList kForeignFees2009 = {"机械调整",     "生育保险费", "住房公积金", "人工调增",   "农民工工伤保险",
                                      "职工失业保险", "养老保险费", "医疗保险费", "社会保障费", "工程排污费"};

constexpr struct
{
    const char* rateColumn;
    const char* amountColumn;
    const char* codePrefix;
    const char* totalField;
} kIndependentFees[] = {
    {"税前独立费单价", "税前独立费合价", "SQDLF", "SQExtraExpenseNormAmount"},
    {"税后独立费单价", "税后独立费合价", "SHDLF", "SHExtraExpenseNormAmount"},
};

/// The tables of the rows above the norm items.
QStringList parentTables(bool isBQPriced)
{
    return isBQPriced ? QStringList{ptnFBFXBQItemTitle, ptnFBFXBQItem} : QStringList{ptnFBFXNormItemTitle};
}

void deleteFeeColumns(WLXGridSetting* setting, const QStringList& fees)
{
    for (const QString& fee : fees)
        Columns::deleteColSettings(setting, {fee + "单价", fee + "合价"});
}

/// A bidder sees the owner's control price, the band allowed around it, and how far the bid departs from it.
void addControlPriceColumns(WLXGridSetting* setting)
{
    Columns::moveCol(setting, cidLimitingRate, cidSummaryCode);
    Columns::setColVisible(setting, cidLimitingRate, true);
    Columns::changeCaption(setting, cidLimitingRate, "招标控制价");
    const char* previous = cidLimitingRate;
    for (const char* column : {kPrecisionRangeColumn, kRatioColumn}) {
        Columns::addColSetting(setting, column, "True", column, {}, {}, {}, Columns::indexAfterCol(setting, previous));
        Columns::setHorzAlignment(setting, column, ZKRHorzAlignment::Right);
        previous = column;
    }
}

} // namespace

void KPFDorvaFBFXGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    m_gridSetting = setting;
    if (Utils::is2006SeriesID(m_job))
        m_specColumn = cidSpec;
    else if (Utils::is2018SeriesIDOr2019BQEsti(m_job) || Utils::is2009SeriesID(m_job))
        m_specColumn = cidSpec08;

    addColumns(setting);
    setColEditField(setting);
    addVerticalTransGridSetting(setting);
    setColDisplayExpr(setting);
    setColsVisiable(setting);
    delColumns(setting);
    moveCol(setting);
}

void KPFDorvaFBFXGridFrameExtension::addColumns(WLXGridSetting* setting)
{
    if (isBQPriced())
        Columns::addColSetting(setting, kTradeColumn, "False", kTradeColumn, {ptnFBFXNormItem}, {pfnTradeID},
                               {pfnTradeID}, Columns::indexAfterCol(setting, cidMark));
    if (Utils::isTBFileService(m_job))
        addControlPriceColumns(setting);
}

void KPFDorvaFBFXGridFrameExtension::setColEditField(WLXGridSetting* setting)
{
    if (!Utils::is2018SeriesIDOr2019BQEsti(m_job))
        return;
    for (const auto& [column, field] : kNormCostColumns)
        Columns::setColEditField(setting, column, ptnFBFXNormItem, field);
}

void KPFDorvaFBFXGridFrameExtension::addVerticalTransGridSetting(WLXGridSetting* setting)
{
    if (!isOneOf(m_job->mainNormDBID(), verticalTransNormDBIDs) || isStandardEsti())
        return;
    const QStringList tables = parentTables(isBQPriced()) << ptnFBFXNormItem;
    QStringList heightClasses;
    std::fill_n(std::back_inserter(heightClasses), tables.size(), QString('#') + pfnCZYSStatType);

    const int anchor = Columns::indexOfCol(setting, cidOverHighStatType);
    Columns::addColSetting(setting, cidVerticalTransportFilterType, "true", cidVerticalTransportFilterType,
                           {ptnFBFXNormItem}, {}, {QString('#') + pfnCZYSFilterType}, anchor + 1);
    Columns::addColSetting(setting, kHeightClassColumn, "true", kHeightClassColumn, tables, {}, heightClasses,
                           anchor + 2);
}

void KPFDorvaFBFXGridFrameExtension::setColDisplayExpr(WLXGridSetting* setting)
{
    constexpr char kFeeOrZero[] = "IIF(Code like '%1%', FRound(%2, PrecisionOption.%2), 0)";
    for (const auto& fee : kIndependentFees) {
        Columns::setColDisplayExpr(setting, fee.rateColumn, ptnFBFXNormItem,
                                   wlxFilter(kFeeOrZero, fee.codePrefix, WLXName{pfnNormRate}));
        Columns::setColDisplayExpr(setting, fee.amountColumn, ptnFBFXNormItem,
                                   wlxFilter(kFeeOrZero, fee.codePrefix, WLXName{pfnNormAmount}));
        for (const QString& table : parentTables(isBQPriced()))
            Columns::setColDisplayExpr(setting, fee.amountColumn, table, fee.totalField);
    }
}

void KPFDorvaFBFXGridFrameExtension::setColsVisiable(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(m_job)) {
        Columns::setColVisible(setting, cidOverHighFilterType, !isStandardEsti());
        Columns::setColVisible(setting, cidOverHighStatType, !isStandardEsti());
        Columns::setColVisible(setting, cidQuantityCalcRule, false);
    } else if (Utils::is2018SeriesIDOr2019BQEsti(m_job) && isBQPriced()) {
        if (!isStandardEsti())
            return;
        for (const char* column : {cidBQWorkScope, cidSummaryCode, cidQuantityCalcRule, cidGrossRateTempletID,
                                   cidTradeSummary, cidOverHighFilterType, cidOverHighStatType, cidRemark})
            Columns::setColVisible(setting, column, false);
    } else if (Utils::is2000SeriesID(m_job)) {
        Columns::setColVisibleCondition(setting, cidResConvSpec, "=False");
        for (const char* column : {cidNormLaborAmount, cidNormMaterialAmount, cidNormMachineAmount,
                                   cidNormEquipmentAmount, cidNormPrimaryMaterialAmount})
            Columns::setColVisibleCondition(setting, column, "=True");
    }
}

void KPFDorvaFBFXGridFrameExtension::delColumns(WLXGridSetting* setting)
{
    if (Utils::is2018SeriesIDOr2019BQEsti(m_job)) {
        if (m_job->bid() && m_job->bid()->productRole() == ProductRole::Owner)
            Columns::deleteColSetting(setting, cidLimitingRate);
        deleteFeeColumns(setting, kForeignFees2018);
    } else if (Utils::is2006SeriesID(m_job)) {
        deleteFeeColumns(setting, kForeignFees2006);
    } else if (Utils::is2009SeriesID(m_job)) {
        deleteFeeColumns(setting, kForeignFees2009);
    }
}

void KPFDorvaFBFXGridFrameExtension::moveCol(WLXGridSetting* setting)
{
    Columns::moveCol(setting, cidSummaryCode, cidOverHighFilterType);
    if (Utils::is2000SeriesID(m_job))
        Columns::moveCol(setting, cidRemark, cidSummaryCode);
}
