// The bid's answers to the host's settings: tax method, ratio and template files, first options, status bar, the
// user's log, market-price workbooks and column menus. The plug-in's registration ends the file.

#include "Host/Features/Excel/TVNExcelModel.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Source/ProjectHooks/Bid/KPFDorvaBidHooks.h"
#include "Source/ProjectHooks/Bid/KPFDorvaBidProjectPlugins.h"
#include "Source/ProjectHooks/Job/KPFDorvaJobHooks.h"

namespace {

using Utils = KPFDorvaUtils;

enum GridKind { MarketPriceGrid = 14 };
enum SheetKind { MarketPriceSheet = 14 };

constexpr char kUnifiedRatiosFolder[] = "统一设置费率/";
/// The status bar tells the regional attribute that a tax adjustment of 8 stands for.
constexpr int kProvincialTaxAdjust = 8;

bool isOldSeries(const IKPFService* service)
{
    return Utils::is2006SeriesID(service) || Utils::is2000SeriesID(service) || Utils::is2009SeriesID(service);
}

QString unifiedRatioFile(const IKPFBidService* bid, const QString& name)
{
    return KPFInstallPathUtils::getRegionWLFPath(bid->context()) + kUnifiedRatiosFolder + name;
}

} // namespace

void KPFDorvaStandardBQExtractWLFPlugin::doStandardBQExtractWLF(QString& file)
{
    file = Utils::is2018SeriesIDOr2019BQEsti(m_bid)
               ? KPFInstallPathUtils::getRegionWLFPath(m_bid->context()) + "\\Bid\\StandardBQ\\SelectSourceJob.WLF"
               : QString();
}

void KPFBidDorvaCustomTaxMethodPlugin::doCustomTaxMethod(int& taxMethod)
{
    const TaxMethod code = m_bid->taxMethod();
    if (Utils::is2006SeriesID(m_bid))
        taxMethod = code == TaxMethod::GeneralVat ? 1 : 2;
    else if (Utils::is2018SeriesIDOr2019BQEsti(m_bid))
        taxMethod = code == TaxMethod::SimpleVat ? 2 : 1;
}

void KPFDorvaQueryExtraTempletPathPlugin::doQueryExtraTempletPath(QString& folder)
{
    if (m_bid->taxMethod() == TaxMethod::VatShownAsSimple)
        folder = "增值税(一般计税方法)";
    else if (m_bid->taxMethod() == TaxMethod::SimpleVat)
        folder = "增值税(简易计税方法)";
}

void KPFDorvaBidGetWLFFilePlugin::doGetWLFFile(QString& file)
{
    if (isOldSeries(m_bid)) {
        file = Utils::getCostRatioWLFFile(m_bid);
        return;
    }
    if (!Utils::is2018SeriesIDOr2019BQEsti(m_bid))
        return;
    const WLXModel model = m_bid->model();
    const bool isSimple = Utils::isAVTJYMethod(m_bid);
    const WLXPropTable option = model.findTable(ptnOption);
    if (Utils::isNeedFullCostRatioWay(model)) {
        const WLXTable conditions = model.findTable(ptnCostConditions);
        if (option.hasField(pfnRateTypeID) && conditions && conditions.locate(pfnTableName, "CostRatioWayDict"))
            file = unifiedRatioFile(m_bid, isSimple ? "Job_CostRatiosSetting_BQ_全费用.WLF"
                                                    : "Job_CostRatiosSetting_BQ_全费用_AVT.WLF");
        return;
    }
    if (Utils::isBQEsti(m_bid)) {
        const bool is2019 = option && option.hasField(pfnBQEstiStyle) &&
                            option.as<BQEstiStyle>(pfnBQEstiStyle) == BQEstiStyle::Estimate2019;
        const QString name =
            is2019 ? file : (isSimple ? "Job_CostRatiosSetting_BQ.WLF" : "Job_CostRatiosSetting_BQ_AVT.WLF");
        file = unifiedRatioFile(m_bid, name);
        return;
    }
    file = unifiedRatioFile(m_bid, isSimple ? "Job_CostRatiosSetting.WLF" : "Job_CostRatiosSetting_AVT.WLF");
}

void KPFDorvaBidCustomizeBuildingTradeColumnsPlugin::doBidCustomizeBuildingTradeColumns(int& columns)
{
    if (columns == 1)
        columns = 2;
}

void KPFDorvaInitBidOptionPlugn::doInitBidOptions(const WLXModel& bid)
{
    const WLXPropTable option = bid ? WLXPropTable(bid.findTable(ptnOption)) : WLXPropTable();
    if (!option)
        return;
    const auto set = [&](const char* field, const WLXValue& value) {
        if (option.hasField(field))
            option.setValue(field, value);
    };
    if (Utils::is2006SeriesID(bid)) {
        if (Utils::isBQEsti(bid) && Utils::isBTMethod(bid)) {
            for (const char* field : {pfnEstiByMarketRate, pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate})
                set(field, true);
        } else if (Utils::is06SeriesBQEstiAVTTaxMethod(bid)) {
            for (const char* field : {pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate})
                set(field, false);
        }
        set(pfnGrossRateCalcStyle, 0);
    }
    if (Utils::isOnly2018SeriesID(bid)) {
        for (const char* field : {pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate})
            set(field, true);
    }
}

void KPFDorvaBidDealAfterInitColMenuByRegionPlugin::doDealAfterInitColMenu(int gridKind, KPFColMenuEntries& entries,
                                                                           QSet<QString>& hiddenCaptions)
{
    hiddenCaptions.clear();
    if (gridKind != MarketPriceGrid || !Utils::is2006SeriesID(m_bid))
        return;
    for (const char* field : {pfnMarketTaxRate, pfnTaxRatio})
        removeMenuColumn(entries, hiddenCaptions, field);
}

/// A column headed by a unit price is the price without tax in a value-added-tax bid, and the unit price otherwise.
void KPFDorvaBidCustomMarketExcelMatchColPlugin::doCustomMarketExcelMatchCol(TVNExcelModel& sheet, int col,
                                                                             int rowCount, bool& matched, int sheetKind)
{
    if (sheetKind != MarketPriceSheet || !isOldSeries(m_bid))
        return;
    for (int row = 0; row < rowCount; ++row) {
        const QString text = sheet.cellText(row, col).remove(' ');
        QString identity;
        if (m_bid->isVat() && isOneOf(text, {"单价", "不含税市场价", "单价(元)", "单价（元）"}))
            identity = "不含税市场价";
        else if (!m_bid->isVat() && isOneOf(text, {"单价（元）", "单价(元)", "市场价", "单价"}))
            identity = "单价";
        if (!identity.isEmpty() && sheet.findColRule(identity)) {
            sheet.addColIdentity(col, identity);
            matched = true;
        }
    }
}

void KPFDorvaBidCustomSaveMarketExcelColInfoPlugin::doCustomSaveMarketExcelColInfo(QString& path)
{
    if (Utils::is2006SeriesID(m_bid) && m_bid->isVat())
        path = KPFInstallPathUtils::getJOVRegionPath(m_bid->context()) + "Config\\SaveExcelMarketRate_06AVT";
}

void KPFDorvaBidCustomTaxAdjustStatusBarPlugin::doCustomTaxAdjustStatusBar(QString& fields, QList<int>& values)
{
    if (!Utils::is2006SeriesID(m_bid) && !Utils::is2000SeriesID(m_bid))
        return;
    const WLXPropTable option = m_bid->option();
    if (!option.hasField(pfnTaxAdjustID))
        return;
    const int attribute = option.asInteger(pfnTaxAdjustID) == kProvincialTaxAdjust ? 1
                          : Utils::isHeFeiJobTplName(m_bid)                        ? 2
                                                                                   : 3;
    fields += ";JobTplType";
    values << attribute;
}

void KPFDorvaBidCustomizeUserActivityLogPlugin::doCustomizeUserActivityLog(const QString&)
{
    Utils::dealNewKPFUserLog(m_bid);
}

void KPFDorvaBidCustomizeStatusBarInfoPlugin::doCustomizeStatusBarInfo(QStringList& texts)
{
    if (m_bid)
        Utils::doCustomizeStatusBarInfo(texts, m_bid->model());
}

void KPFDorvaBidProjectServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaBeforeNewBidStruRulePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidFieldRangeFillPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCanImportPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidQuerySameTradePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaStandardBQExtractWLFPlugin>(*m_host, m_bid);
    m_hooks.add<KPFBidDorvaCustomTaxMethodPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidIsSameJobNode>(*m_host, m_bid);
    m_hooks.add<KPFDorvaCustomCheckNodeCodeDataPligin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryExtraTempletPathPlugin>(*m_host, m_bid);
    if (m_bid->pricingMode() == PricingMode::BQ || m_bid->pricingMode() == PricingMode::Norm ||
        Utils::is2009SeriesID(m_bid))
        m_hooks.add<KPFDorvaBidGetWLFFilePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaSyncBidOptionsToJobPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomizeBuildingTradeColumnsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaInitBidOptionPlugn>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomIgnoreCompareCostPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidDealAfterInitColMenuByRegionPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaAfterPopulateCostRatiosSettingTempModelPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomMarketExcelMatchColPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomSaveMarketExcelColInfoPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaAfterSyncKPFtoBidPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomTaxAdjustStatusBarPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidDoAfterGetCurrRecordPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaAfterCopyBuildingPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaAfterAddBuildingPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomizeUserActivityLogPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCanAddQuickJobActionPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryNeedQuickJobMenuPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCanAddBidToBidPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCanAddJobToBidExPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomizeStatusBarInfoPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaAfterCreateBidProjectPlugin>(*m_host, m_bid);
}
