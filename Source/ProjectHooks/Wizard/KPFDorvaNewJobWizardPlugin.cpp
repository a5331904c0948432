/*
 * Answers the host's new-job wizard for the province through a set of small hooks. The plugin's
 * constructor finds the wizard behind the service, doRegister adds the hooks to the wizard's
 * plugin lists, and unRegister clears them. Hooks that depend on the user's choices share the
 * wizard pointer and read its current info at each call, so an answer follows the estimate type,
 * databases and tax method chosen at that moment. Many leave the host's value untouched when their
 * conditions do not hold. The hooks that alter the finished job are registered here too.
 */
#include "Source/ProjectHooks/Wizard/KPFDorvaNewJobWizardPlugin.h"

#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaWizardRules.h"

using Utils = KPFDorvaUtils;

namespace {

/// The BQ specification of the 2006 series.
constexpr int kBQDB2006 = 607;
// Serves both as the place name when no template type is chosen and as the template name for which
// the 2006 specification shows the cost way.
constexpr char kProvince[] = "Dorva省";
constexpr char kHefei[] = "合肥市";
/// The cities whose templates the 2006 BQ specification offers, besides Hefei.
const QStringList kTemplateTypeCities = {"芜湖市",   "宣城市", "铜陵市", "Dorva省",
                                         "马鞍山市", "池州市", "安庆市", "黄山市"};

// Judged by the chosen norm database, not by the BQ specification, so it can hold together with a
// test on getBQDBID.
bool is2018Series(const IKPFNewJobWizardInfo& info)
{
    return Utils::is2018SeriesID(info.getNormDBID());
}

bool is2009Series(const IKPFNewJobWizardInfo& info)
{
    return Utils::is2009SeriesID(info.getNormDBID());
}

bool isFullCost(const IKPFNewJobWizardInfo& info)
{
    return info.getRateTypeID() == int(RateType::FullCost);
}

} // namespace

// Renames the trade choice on the wizard page. The 2018 series is tested first and wins if the
// 2006 specification is also selected; returning false leaves the caption to the host.
class KPFDorvaQueryCustomNormTradeNamePlugin : public KPFDorvaWizardHook<IKPFQueryCustomNormTradeNamePlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    bool queryCustomNormTradeName(int /*normDBID*/, int /*tradeID*/, QString& caption) override
    {
        if (is2018Series(info()))
            caption = "工程类别 ：";
        else if (info().getBQDBID() == kBQDB2006)
            caption = "定额专业 ：";
        else
            return false;
        return true;
    }
};

class KPFDorvaQueryCustomNormTypePlugin : public IKPFQueryCustomNormTypePlugin
{
public:
    // Answers for type code 2 alone; for other codes neither output is touched, so the host
    // decides.
    void queryCustomNormType(int typeCode, bool& value, bool& handled) override
    {
        constexpr int kHiddenType = 2;
        if (typeCode == kHiddenType) {
            value = false;
            handled = true;
        }
    }
};

class KPFDorvaWizardCustomExtraTempletPathPlugin : public KPFDorvaWizardHook<IKPFWizardCustomExtraTempletPathPlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Names the extra template folder that goes with the tax method.
    QString queryExtraTempletPath() override
    {
        const auto tax = TaxMethod(info().getTaxMethodID());
        // A BQ estimate on the 2006 specification is settled here and does not reach the 2018
        // test. A tax method without a folder of its own gives an empty path.
        if (info().getBQDBID() == kBQDB2006 && info().getEstiType() == int(KPFEstiType::BQ))
            return tax == TaxMethod::GeneralVat ? "增值税" : tax == TaxMethod::SimpleVat ? "增值税(简易计税方法)" : "";
        // In the 2018 series it is VatShownAsSimple, not GeneralVat, that leads to the folder for
        // the general method.
        if (is2018Series(info()))
            return tax == TaxMethod::VatShownAsSimple ? "增值税(一般计税方法)"
                   : tax == TaxMethod::SimpleVat      ? "增值税(简易计税方法)"
                                                      : "";
        return {};
    }
};

class KPFDorvaQueryProjectCharaterTplFileNamePlugin
    : public KPFDorvaWizardHook<IKPFQueryProjectCharaterTplFileNamePlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Picks the project overview template for four trades, which share one file per estimate type.
    // An unlisted trade, a missing norm database or another estimate type leaves fileName as the
    // host set it.
    void queryProjectCharaterTplFileName(const INormDBInfo* normDB, int tradeID, QString& fileName,
                                         bool /*isBid*/) override
    {
        if (!normDB || !isOneOf(tradeID, {1, 2, 5, 13}))
            return;
        const QString location = normDB->series().location;
        const int estiType = info().getEstiType();
        if (estiType == int(KPFEstiType::Preliminary))
            fileName = location + "定额计价仿清单法\\工程概况模板\\建筑工程.WLX";
        else if (estiType == int(KPFEstiType::BQ))
            fileName = location + "清单计价\\工程概况模板\\建筑工程.WLX";
        else
            return;
        // The folder comes from the norm database passed in, but the full path is resolved through
        // the one chosen in the wizard. If that one is not in the list, the path stays as built
        // above.
        if (const INormDBInfo* chosen = m_wizard->normDBList().findNormDB(info().getNormDBID()))
            fileName = chosen->series().fullPath(fileName);
    }
};

class KPFDorvaJobWizardTaxAdjustIndexNamePlugin : public IKPFJobWizardTaxAdjustIndexNamePlugin
{
public:
    // Uses the caption shared by both wizards, so their pages keep the same wording.
    void queryTaxAdjustIndexName(QString& caption) override { caption = KPFDorvaWizardRules::kTaxReformCaption; }
};

class KPFDorvaQueryIsNeedCostWayStylePlugin : public KPFDorvaWizardHook<IKPFQueryIsNeedCostWayStylePlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Assigned in both cases, so a true value from the host is turned off for estimates other than
    // BQ.
    void queryIsNeedCostWayStyle(bool& need) override { need = info().getEstiType() == int(KPFEstiType::BQ); }
};

class KPFDorvaCustomFillGrossRateTemplatePlugin : public KPFDorvaWizardHook<IKPFCustomFillGrossRateTemplatePlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Narrows the gross rate templates to those the guide row lists for full cost, then has the
    // defaults chosen from that list. Other rate types keep the host's choice.
    void customFillGrossRateTemplate(const QString& pathPattern, const QString& folder, const WLXRecord& guideRow,
                                     QStringList& allowedIDs, KPFDefaultGrossRates& defaults) override
    {
        if (!isFullCost(info()))
            return;
        const WLXField ids = guideRow.findField("GrossRateTplIDs_QFY");
        // Spaces are removed before splitting so that the IDs compare cleanly: "3, 5" becomes "3"
        // and "5", not "3" and " 5".
        allowedIDs = (ids ? ids.asString() : QString()).remove(' ').split(',');
        KPFDorvaTemplateTransUtils::getDefaultGrossRate(pathPattern, folder, guideRow, allowedIDs, defaults);
    }
};

class KPFDorvaQuerySummaryTemplateFilePathPlugin : public KPFDorvaWizardHook<IKPFQuerySummaryTemplateFilePathPlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Redirects the summary template to a full-cost file or to Hefei's own variant. In both cases
    // path changes only when the new file exists, so the host's path remains the fallback.
    void querySummaryTemplateFilePath(const QString& pathPattern, const QString& folder, const WLXRecord& /*guideRow*/,
                                      QString& path) override
    {
        if (isFullCost(info())) {
            // Without a chosen template type, the province's name stands in for the city in the
            // file name.
            const QString place = info().getJobTplTypeName().isEmpty() ? kProvince : info().getJobTplTypeName();
            // The 2009 series has a full-cost summary per place; the other series share one file.
            const QString name = is2009Series(info()) ? kFullCostFolder + place + "建筑、装饰装修、安装工程"
                                                      : QString("全费用模板\\费用汇总");
            if (const QString candidate = pathPattern.arg(folder, name); fileExists(candidate))
                path = candidate;
        } else if (info().getRateTypeID() == int(RateType::Standard) && info().getJobTplTypeName() == kHefei &&
                   isOneOf(info().getNormDBID(), {NormDB::Building2009, NormDB::Installation2009})) {
            // Works on a copy because path must survive if the variant is missing. A path without
            // the provincial name comes out unchanged, so the assignment below then has no effect.
            const QString variant =
                QString(path).replace("2013人工费调整/Dorva省建筑、装饰装修、安装工程",
                                      "2013人工费调整/合造价【2013】14号-合肥市建筑、装饰装修、安装工程");
            if (fileExists(variant))
                path = variant;
        }
    }
};

class KPFDorvaQueryMeasureItemFilePathEvent : public KPFDorvaWizardHook<IKPFQueryMeasureItemFilePathEvent>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Chooses the full-cost measures file. Unlike the summary path, the result is not checked for
    // existence here.
    void queryMeasureItemFilePath(const QString& pathPattern, const QString& folder, QString& path,
                                  const QString& templateName) override
    {
        if (!isFullCost(info()))
            return;
        // The 2018 and 2009 series share one file, while the 2006 specification has one for each
        // template name. Other databases keep the path they came with.
        if (is2018Series(info()) || is2009Series(info()))
            path = pathPattern.arg(folder, "全费用模板\\措施项目");
        else if (info().getBQDBID() == kBQDB2006)
            path = pathPattern.arg(folder, kFullCostFolder + templateName);
    }
};

class KPFDorvaAfterLoadCostIndexFilePlugin : public KPFDorvaWizardHook<IKPFAfterLoadCostIndexFilePlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Replaces the cost index file according to pricing mode and series. The norm database comes
    // from the wizard, not from the ignored parameter, and a mode that matches no branch keeps the
    // loaded path.
    void doAfterLoadCostIndexFile(const QString& dataRoot, const QString& region, int pricingMode, int /*normDBID*/,
                                  QString& path) override
    {
        const QString root = KPFInstallPathUtils::getJOVRegionPath(dataRoot, region);
        const int normDB = info().getNormDBID();
        if (pricingMode == 1 && info().getBQDBID() == kBQDB2006)
            path = root + "NewWizard\\清单计价\\数据交换\\造价指标_06序列.WLX";
        else if (pricingMode == 2 &&
                 (info().getClassificationID() == NormSeries::DV2000 || isOneOf(normDB, c_l2000SeriesNormDBIDs)))
            path = root + "NewWizard\\定额计价工料法\\数据交换\\造价指标_2000.WLX";
        else if (pricingMode == 3 &&
                 (info().getClassificationID() == NormSeries::DV2009 || isOneOf(normDB, c_l2009SeriesNormDBIDs)))
            path = root + "NewWizard\\定额计价仿清单法\\数据交换\\造价指标_2009.WLX";
    }
};

/// The province keeps the host's filter of tax-reform files.
class KPFDorvaNewJobTaxAdjustIDFilterPlugin : public IKPFNewJobTaxAdjustIDFilterPlugin
{
public:
    void queryTaxAdjustIDFilter(QString& /*filter*/) override {}
};

class KPFDorvaCustomGetJobTplTypeRecords : public KPFDorvaWizardHook<IKPFCustomGetJobTplTypeRecordsPlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Cuts the template types down to the listed cities and Hefei, for BQ estimates on the 2006
    // specification; elsewhere the records pass through whole.
    void customGetJobTplTypeRecords(int /*bqDBID*/, int /*normDBID*/, WLXRecordList& records) override
    {
        if (info().getEstiType() != int(KPFEstiType::BQ) || info().getBQDBID() != kBQDB2006)
            return;
        // Runs from the end because a deletion moves later rows up: after deleting row 2 in a
        // forward loop, the old row 3 would become row 2 and be missed.
        for (int i = records.count() - 1; i >= 0; --i) {
            const QString name = records[i].asString(pfnDescription);
            if (!kTemplateTypeCities.contains(name) && name != kHefei)
                records.Delete(i);
        }
    }
};

class KPFDorvaQueryTplNameCmbEnableInBidProjPlugin : public KPFDorvaWizardHook<IKPFQueryTplNameCmbEnableInBidProjPlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    void queryTplNameCmbEnable(bool& enabled) override
    {
        // Also switches the box off when the condition fails, whatever the host had set.
        enabled = info().getBQDBID() == kBQDB2006 && info().getEstiType() == int(KPFEstiType::BQ);
    }
};

class KPFDorvaQueryJobCostWayVisiblePlugin : public KPFDorvaWizardHook<IKPFQueryJobCostWayVisiblePlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Can show the cost way but not hide it: when a test fails, visible keeps the host's value.
    void queryJobCostWayVisible(int taxMethod, int estiType, const QString& templateName, bool& visible) override
    {
        if (!isOneOf(taxMethod, {int(TaxMethod::GeneralVat), int(TaxMethod::VatShownAsSimple)}) ||
            estiType != int(KPFEstiType::BQ))
            return;
        // The 2006 specification qualifies with the provincial template alone; the 2018 and 2009
        // series qualify with whatever template is chosen.
        if ((info().getBQDBID() == kBQDB2006 && templateName == kProvince) || is2018Series(info()) ||
            is2009Series(info()))
            visible = true;
    }
};

class KPFDorvaQueryTaxAdjustSupportPlugin : public KPFDorvaWizardHook<IKPFJobDoQueryTaxAdjustSupport>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Turns tax adjustment off for the 2006 specification unless the method is general VAT. The
    // specification comes from the argument but the tax method from the wizard, so the two are
    // read from different places.
    void doQueryTaxAdjustSupport(bool& supported, int bqDBID, int /*normDBID*/, int /*taxMethod*/,
                                 bool& handled) override
    {
        if (bqDBID == kBQDB2006 && info().getTaxMethodID() != int(TaxMethod::GeneralVat)) {
            supported = false;
            handled = true;
        }
    }
};

class KPFDorvaJobRefreshTaxMethodPlugin : public KPFDorvaWizardHook<IKPFJobRefreshTaxMethodPlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    void refreshTaxMethod(KPFTaxMethodChoices& choices, const QString& city, bool& handled) override
    {
        // The shared rules append to the list. Hefei gets general VAT, simple VAT and business tax
        // in that order, while 铜陵市 gets business tax alone. handled becomes true as soon as the
        // list holds something, including entries that were there before the call.
        KPFDorvaWizardRules::addTaxMethodsOfCity(choices, city, handled);
    }
};

class KPFDorvaReadWriteDefaultNormDBPlugin : public KPFDorvaWizardHook<IKPFJobReadWriteDefaultDBNamePlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    /// The interface that carries the price composition comes first, so that a bidder's file keeps its norm items.
    void readDefaultDBName(QString& name) override { name = "Dorva省建设工程工程量清单(2018，新接口)"; }
    // Writing and clearing do nothing here, so a name picked in one run does not replace the fixed
    // default that readDefaultDBName gives. The norm database name is left as the host passes it.
    void writeDefaultDBName(const QString& /*name*/) override {}
    void readDefaultNormDBName(QString& /*name*/) override {}
    void writeDefaultNormDBName(const QString& /*name*/) override {}
    void clearDefaultDBNames() override {}
};

class KPFDorvaQueryCanAddJobTplTypeEvent : public KPFDorvaWizardHook<IKPFQueryCanAddJobTplTypeEvent>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    // Can withdraw the permission but not grant it, so a refusal by the host stands.
    void queryCanAddJobTplType(int /*bqDBID*/, int /*normDBID*/, bool& canAdd) override
    {
        if (info().getBQDBID() == kBQDB2006 && !m_wizard->canAddJobTplType())
            canAdd = false;
    }
};

// The cast gives null when the service is not a new-job wizard; doRegister then adds no hooks.
KPFDorvaNewJobWizardPlugin::KPFDorvaNewJobWizardPlugin(IZKRServicePlugin* host, IZKRService* service)
    : KPFRegionServicePlugin(host, service), m_wizard(dynamic_cast<IKPFNewJobWizardService*>(service))
{
}

void KPFDorvaNewJobWizardPlugin::doRegister()
{
    // info() in the hooks dereferences the wizard without a check, so no hook may be created with
    // a null pointer.
    if (!m_wizard)
        return;
    auto& lists = m_wizard->plugin<IKPFNewJobWizardServicePlugin>();
    // The hooks keep this raw pointer without owning it, so the wizard has to outlive them or
    // unRegister must clear them first. Hooks added without it do not derive from
    // KPFDorvaWizardHook and work from their arguments alone.
    IKPFNewJobWizardService* const wizard = m_wizard;
    m_hooks.add<KPFDorvaExecuteNewJobEvent>(lists);
    m_hooks.add<KPFDorvaQueryCustomNormTradeNamePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaQueryCustomNormTypePlugin>(lists);
    m_hooks.add<KPFDorvaWizardCustomExtraTempletPathPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaAfterFillJobServicePlugin>(lists);
    m_hooks.add<KPFDorvaQueryProjectCharaterTplFileNamePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaJobWizardTaxAdjustIndexNamePlugin>(lists);
    m_hooks.add<KPFDorvaQueryIsNeedCostWayStylePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaCustomFillGrossRateTemplatePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaQuerySummaryTemplateFilePathPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaAfterfillSummaryPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaQueryMeasureItemFilePathEvent>(lists, wizard);
    m_hooks.add<KPFDorvaAfterLoadCostIndexFilePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaNewJobTaxAdjustIDFilterPlugin>(lists);
    m_hooks.add<KPFDorvaCustomGetJobTplTypeRecords>(lists, wizard);
    m_hooks.add<KPFDorvaQueryTplNameCmbEnableInBidProjPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaQueryJobCostWayVisiblePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaQueryTaxAdjustSupportPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaJobRefreshTaxMethodPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaReadWriteDefaultNormDBPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaQueryCanAddJobTplTypeEvent>(lists, wizard);
    m_hooks.add<KPFDorvaBeforeOpenNormDBPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaAfterFillJobOptionPlugin>(lists, wizard);
}
