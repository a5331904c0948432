// The bid's resource summary: which fields travel to the unit projects, how its prices keep in step, and what a merge
// of resources carries along.

#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

// Names the table both in the test for its presence and in the update statement, which have to
// agree.
inline constexpr char kAdjustableEvaluationMaterial[] = "AdjustableEvaluationMaterial";
/// A resource that takes over adjustable evaluation rows starts again from the usual risk factor.
constexpr double kMergedRiskFactor = 5;

// Adds to the end and does not look for duplicates, so names already in the list stay.
void append(QStringList& fields, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        fields << name;
}

class KPFDorvaQuerySpecialNotNeedFieldsPlugin : public KPFDorvaBidHook<IKPFChangeSpecialNotNeedFieldsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doChangeSpecialNotNeedFields(QStringList& fields, const WLXRecord&, const WLXRecord&) override
    {
        // Both records are ignored: the answer depends on the bid's series alone, and other bids
        // keep the list as it came.
        if (Utils::is2018SeriesIDOr2019BQEsti(m_bid))
            append(fields, {pfnMarketTaxRate, pfnMarketPreTaxRate, pfnBudgetRate, ResField::Balance, "BalanceAmount",
                            ResField::BudgetTaxRate, pfnBudgetPreTaxRate, "_SupplyTypeID"});
    }
};

class KPFDorvaCanBatchModityResourceField : public IKPFCanBatchModityResourceFieldPlugin
{
public:
    void doCanBatchModityResourceField(const WLXRecord& resource, const QString& fieldName, bool& can) override
    {
        // Overwrites the incoming answer both ways: a field other than the supply type may always
        // be changed in a batch, and the supply type only where the resource allows it.
        can = !sameText(fieldName, pfnSupplyTypeID) || Utils::isCanModifySupplyTypeID(resource);
    }
};

class KPFDorvaGetSyncFieldsPlugin : public IKPFGetSyncFieldsPlugin
{
public:
    void doGetSyncFields(QStringList& fields) override
    {
        append(fields, {pfnHasDetail, pfn__BudgetRate, pfnServiceLocations});
    }
};

/// The unit projects of a node's trade and norm database, or of those of several nodes.
class KPFDorvaQuerySameTradePluginExt : public IKPFQuerySameTradePluginExt
{
public:
    void doQuerySameTradeFilter(const WLXRecord& node, const WLXRecordList& nodes, QString& filter) override
    {
        // The shared head of both filters. It uses placeholders 1 to 5, so what is appended for a
        // single node goes on from 6. WLXName marks the arguments that are field names, the rest
        // being values.
        static const QString kNodes = "(%1=%2) and %3 and (%4=%5) and ";
        // A given node takes precedence, and the list is then not looked at.
        if (node) {
            filter = wlxFilter(kNodes + "(%6='%7') and (%8=%9)", WLXName{pfnNodeSource}, 0, WLXName{pfnSelected},
                               WLXName{pfnNodeType}, 2, WLXName{pfnNormTradeName}, node.value(pfnNormTradeName),
                               WLXName{pfnNormDBID}, node.value(pfnNormDBID));
            return;
        }
        // An empty list clears whatever filter was passed in.
        if (nodes.isEmpty()) {
            filter.clear();
            return;
        }
        // Each trade name becomes a literal of its own, so that no quote or placeholder in it can change the filter.
        QStringList names, databases;
        for (const WLXRecord& each : nodes) {
            // Nodes of other types add neither a trade nor a norm database.
            if (each.as<NodeType>(pfnNodeType) != NodeType::UnitProject)
                continue;
            names << wlxFilter("'%1'", each.value(pfnNormTradeName));
            databases << wlxFilter("%1", each.value(pfnNormDBID));
        }
        const QString head =
            wlxFilter(kNodes, WLXName{pfnNodeSource}, 0, WLXName{pfnSelected}, WLXName{pfnNodeType}, 2);
        // Unit projects with trade A in database 1 and trade B in database 2 end in (trade in
        // ['A','B']) and (database in [1,2]). The head is joined on, not passed through arg, and
        // arg fills its four places in one pass, so a percent sign in a trade name is not taken
        // for a placeholder.
        filter = head + QString("(%1 in [%2]) and (%3 in [%4])")
                            .arg(pfnNormTradeName, names.join(','), pfnNormDBID, databases.join(','));
    }

    void doQuerySameTradeExt(const WLXRecord&, bool&) override {}
};

class KPFDorvaGetSyncOthFieldsPlugin : public IKPFGetSyncOthFieldsPlugin
{
public:
    void doQuerySyncOthFields(QStringList& fields) override { append(fields, {pfn_BudgetRate, pfn__BudgetRate}); }
};

class KPFDorvaBidJudgeStringPlugin : public IKPFBidJudgeStringPlugin
{
public:
    void doBidJudgeString(QString& text, const QString& fieldName, QString& message, const WLXField& field, int col,
                          bool& answer) override
    {
        // The same rules as in the grid of steel, timber and cement, in the form that also takes a
        // message.
        answer = Utils::isValidResourceInput(text, fieldName, message, field, col);
    }
};

/// In the 2006 and 2009 series the price without tax leads: the price with tax follows it and the ratio.
class KPFDorvaBidResMarketAndTaxRatioAfterUpdatePlugin
    : public KPFDorvaBidHook<IKPFBidResMarketAndTaxRatioAfterUpdatePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBidResMarketAndTaxRatioAfterUpdate(const WLXField& field, bool& handled) override
    {
        if (!is2006Or2009(m_bid))
            return;
        const WLXRecord resource = field.record();
        const double ratio = KPFResourceUtils::effectiveTaxRatio(resource);
        // The ratio divides: 100 without tax at a ratio of 0.8 is 125 with tax. It is worked out
        // before any write, so both branches below start from the values as they were on entry.
        const double preTax =
            fRound(resource.asFloat(pfnMarketPreTaxRate) / ratio, precision(resource.model(), pfnResRate));
        // Set before the field is looked at, so in these series the host's own rule is off for
        // every field that arrives here.
        handled = true;
        if (field.isSelfName(pfnTaxRatio)) {
            if (resource.hasField(pfnMarketPreTaxRate) && !resource.isNull(pfnMarketPreTaxRate)) {
                // The price without tax is the leading one, so it is remembered and written back
                // in case storing the price with tax changes it.
                const WLXValue kept = resource.value(pfnMarketPreTaxRate);
                resource.setAsFloat(pfnMarketTaxRate, fRound(preTax, 3));
                resource.setValue(pfnMarketPreTaxRate, kept);
            }
            return;
        }
        // Of the remaining fields only the price without tax goes on, and only where its field is
        // one that is calculated until a value is set.
        if (!field.isSelfName(pfnMarketPreTaxRate) || field.fieldKind() != WLXFieldKind::CalculatedUnlessSet)
            return;
        // A price cleared in the summary is worked out again; what it is cleared to is no price of the user's.
        const WLXValue price = field.dataIsNull() ? WLXValue() : field.value();
        passToEvaluationMaterial(resource, price, preTax);
        if (resource.hasField(pfnMarketRate))
            resource.setValue(pfnMarketRate, price);
    }

private:
    void passToEvaluationMaterial(const WLXRecord& resource, const WLXValue& price, double rate) const
    {
        // Not every bid model has the table, and asking for a link without it must be avoided.
        if (!m_bid->model().findTable(ptnEvaluationDetailResource))
            return;
        const WLXRecord link = linkOf(resource, ptnEvaluationDetailResource);
        const WLXRecord material = link ? link.masterRecord(pfnMaterialForEvaluationID) : WLXRecord();
        // The link, or the material behind it, may be missing. Only relationship types 1 and 3
        // take over the price.
        if (!material || !isOneOf(material.asInteger(pfnRelationshipType), {3, 1}))
            return;
        if (!price.isNull()) {
            material.setValue(pfnMarketPreTaxRate, price);
            material.setAsFloat(pfn_Rate, rate);
        } else if (!material.isNull(pfnMarketPreTaxRate)) {
            // A cleared price clears the material's price as well, but leaves pfn_Rate as it is.
            // One that is already null is not written again.
            material.setIsNull(pfnMarketPreTaxRate);
        }
    }
};

class KPFDorvaBidCustomSetBudgetRatePlugin : public KPFDorvaBidHook<IKPFCustomSetBudgetRatePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doCustomSetBudgetRate(const WLXRecord& resource, bool& handled) override
    {
        if (!is2006Or2009(m_bid))
            return;
        const bool hold = m_bid->bidOption().asBoolean(pfnIsProvisionalResHoldBalance);
        const bool hasPreTax = !resource.isNull(pfnMarketPreTaxRate);
        const bool forced = resource.asBoolean(pfnIsForceModifyBudgetRate);
        // Unless provisional resources hold their balance, a market price or a forced budget price
        // resets the ratio to 1. This comes first because the division below reads the effective
        // ratio after the reset.
        if (!hold && (hasPreTax || forced))
            resource.setAsFloat(pfnTaxRatio, 1);
        // Copied even when null, so a resource without a market price loses its budget price too.
        resource.setValue(pfnBudgetRate, resource.value(pfnMarketPreTaxRate));
        // A forced budget price keeps its value with tax, and so does every resource while the
        // balance is held.
        if (!hold && hasPreTax && !forced)
            resource.setAsFloat(ResField::BudgetTaxRate,
                                resource.asFloat(pfnMarketPreTaxRate) / KPFResourceUtils::effectiveTaxRatio(resource));
        handled = true;
    }
};

/// The twin of the unit project's hook, with the bid's tax method and model.
class KPFDorvaBidBeforeSetMarketRatePlugin : public KPFDorvaBidHook<IKPFBeforeSetMarketRatePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBeforeSetMarketRate(const WLXRecord& resource, QJsonObject& values) override
    {
        if (!is2006Or2009(m_bid))
            return;
        // The ratio is taken out of the values whether or not the bid is under value-added tax;
        // only the price with tax depends on that.
        values.remove(jsk_TaxRatio);
        if (resource.hasField(pfnTaxRatio) && m_bid->isVat())
            values.insert(jsk_PriceTaxRate, withTax(values.value(jsk_PricePreTaxRate).toDouble(), resource,
                                                    marketPrecision(m_bid, m_bid->model())));
    }
};

/// The twin of the unit project's hook; the bid writes the prices themselves rather than what was entered.
class KPFDorvaBidModifyMarketPriceValuePlugin : public KPFDorvaBidHook<IKPFRegionModifyMarketPriceValuePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doRegionModifyMarketPriceValue(bool& handled, const WLXField& field, double factor) override
    {
        if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_bid))
            return;
        handled = true;
        const WLXRecord resource = field.record();
        const int digits = precision(resource.model(), pfnMarketPreTaxRate);
        // Digits and ratio are read before the first write, so both prices are worked out on the
        // same basis.
        const double ratio = KPFResourceUtils::effectiveTaxRatio(resource);
        // Multiplies the original price, not the present one, so repeating the adjustment does not
        // pile up: 200 at 1.1 gives 220 each time. At a ratio of 0.8 the next line then makes 275
        // with tax.
        resource.setAsFloat(pfnMarketPreTaxRate, resource.asFloat(pfnOriginalMarketRate) * factor);
        resource.setAsFloat(pfnMarketTaxRate, fRound(resource.asFloat(pfnMarketPreTaxRate) / ratio, digits));
        for (const char* original : {pfnOriginalMarketRate, pfnOriginalTaxMarketRate}) {
            // An original price that is null is stored as the number it reads as; a resource
            // without the field is passed over.
            if (resource.hasField(original) && resource.isNull(original))
                resource.setAsFloat(original, resource.asFloat(original));
        }
        resource.setAsFloat(pfnFactor, factor);
        resource.setAsFloat(pfn_Factor, factor);
    }
};

class KPFDorvaGetApplyModifyResFieldsPlugin : public IKPFGetApplyModifyResFieldsPlugin
{
public:
    void doGetApplyModifyResFields(QStringList& fields) override { append(fields, {pfn_BudgetRate}); }
};

class KPFDorvaBidQuerySnyToDetailFieldPlugin : public IKPFBidQuerySnyToDetailFieldPlugin
{
public:
    void doBidQuerySnyToDetailField(QStringList& fields) override
    {
        append(fields, {pfn_BudgetRate, ResField::BudgetTaxRate});
    }
};

class KPFDorvaQueryDiffrentPlugin : public IKPFQueryDiffrentPlugin
{
public:
    void doQueryDiffrent(QStringList& fields) override { append(fields, {ResField::BudgetTaxRate, pfnBudgetRate}); }
};

/// Under the 2021 interface a merged resource takes over the adjustable evaluation rows of those it replaced.
class KPFDorvaCustomAfterApplyModifyResourceFinishSyncPlugin
    : public KPFDorvaBidHook<IKPFCustomAfterApplyModifyResourceFinishSyncPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doCustomAfterApplyModifyResourceFinishSync(const KPFMergedResources& merged) override
    {
        const WLXModel model = m_bid->model();
        // Bids without the table have no rows to hand over, and the update would fail on them.
        if (!model.findTable(kAdjustableEvaluationMaterial))
            return;
        // Declared outside the loop, so it covers the updates and the risk factors of all the
        // pairs.
        WLXEventPause paused(model);
        for (const auto& [kept, replaced] : merged) {
            if (!replaced)
                continue;
            // If resource 12 was merged into 7, the rows with ResID 12 now carry 7, so none points
            // at the resource that was replaced.
            model.executeSQL(wlxFilter("update %1 set ResID = %2 where ResID = %3",
                                       WLXName{kAdjustableEvaluationMaterial}, kept, replaced.id()));
            // Written for each pair with a replaced resource, whether or not rows moved; a kept
            // resource that is not found is skipped.
            if (const WLXRecord resource = model.table(ptnResource).findByID(kept))
                resource.setAsFloat(ResField::RiskFactor, kMergedRiskFactor);
        }
    }
};

} // namespace

// Registers the bid's hooks on the host. Those that ask for the series, tax method or model are
// given the bid, the others only the host. The conditions are tested once, when this runs, so
// hooks for 2000 norm estimates or the 2021 interface do not come or go if the bid changes later.
void KPFDorvaBidResourceServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaQuerySpecialNotNeedFieldsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaCanBatchModityResourceField>(*m_host);
    m_hooks.add<KPFDorvaGetSyncFieldsPlugin>(*m_host);
    m_hooks.add<KPFDorvaQuerySameTradePluginExt>(*m_host);
    if (Utils::is2000SeriesAndNormEsti(m_bid))
        m_hooks.add<KPFDorvaGetSyncOthFieldsPlugin>(*m_host);
    m_hooks.add<KPFDorvaBidJudgeStringPlugin>(*m_host);
    m_hooks.add<KPFDorvaBidResMarketAndTaxRatioAfterUpdatePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomSetBudgetRatePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidBeforeSetMarketRatePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidModifyMarketPriceValuePlugin>(*m_host, m_bid);
    if (Utils::is2000SeriesAndNormEsti(m_bid)) {
        m_hooks.add<KPFDorvaGetApplyModifyResFieldsPlugin>(*m_host);
        m_hooks.add<KPFDorvaBidQuerySnyToDetailFieldPlugin>(*m_host);
        m_hooks.add<KPFDorvaQueryDiffrentPlugin>(*m_host);
    }
    // The bid may be null, and is tested before its interface standard is read.
    if (m_bid && m_bid->interfaceStandard() == c_s18NewInterface2021)
        m_hooks.add<KPFDorvaCustomAfterApplyModifyResourceFinishSyncPlugin>(*m_host, m_bid);
}
