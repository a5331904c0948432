// The province's answers to the host's questions about a bid.
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Entry/Options/KPFDorvaOptionAnswer.h"
#include "Source/Entry/Options/KPFDorvaOptionPlugins.h"

namespace {

using namespace OptionAnswers;
using Utils = KPFDorvaUtils;

// A 2006 series bid always gets yes, and the full cost ratio test counts only for the 2018 series
// or a 2019 estimate. Any other bid must pass the four conditions of the last return together.
bool needsCostConditions(const IKPFBidService* bid)
{
    if ((Utils::is2018SeriesIDOr2019BQEsti(bid) && Utils::isNeedFullCostRatioWay(bid->model())) ||
        Utils::is2006SeriesID(bid))
        return true;
    // The row lookup stands last, so the cost conditions table is searched only once the three
    // tests before it have passed. Without an FBFS row the answer is a definite no, which
    // overwrites the host's value.
    return Utils::isBQEsti(bid) && Utils::isOnly2018SeriesID(bid) && Utils::isAVTJYMethod(bid) &&
           bid->model().findTable(ptnCostConditions).locate(pfnTableName, "FBFS");
}

// Two outcomes must be kept apart here: an empty answer leaves the host's value and flag as they
// were, while false replaces the value and marks the question as handled.
Answer allowsSameNodeName(const IKPFBidService* bid)
{
    constexpr char kSetting[] = "SameNodeName";
    if (!Utils::is2018SeriesIDOr2019BQEsti(bid))
        return {};
    // From here the setting gives a plain yes or no, so the host's value is overwritten either
    // way.
    return bid->context().settings().value(kSetting, kSetting, 0).toBool();
}

// Answers a question by building the whole table and picking the first row whose key matches. A
// key without a row, or with an empty answer, stays with the host.
struct KPFDorvaQueryBidOptionPlugin : KPFDorvaBidHook<IKPFQueryOptionPlugin>
{
    using KPFDorvaBidHook::KPFDorvaBidHook;

    // Every row is worked out on each call, whichever key is asked, so each expression must be
    // valid for any bid and any argument. A bare condition answers both ways; trueWhen and
    // falseWhen speak up in one case only. For an estimate joIsNeedQuickQueryFrame becomes false
    // and for other bids true, whereas boIsNeedFilterByBidBodeID becomes false for an estimate and
    // is otherwise left alone.
    void doQueryOption(const QString& key, const QString& argument, bool& value, bool& handled) override
    {
        const bool is2006 = Utils::is2006SeriesID(m_bid);
        const bool is2009 = Utils::is2009SeriesID(m_bid);
        const bool isEstimate = Utils::is2019BQEsti(m_bid);
        const bool isShownAsSimple = m_bid->taxMethod() == TaxMethod::VatShownAsSimple;
        // The scope matters only for estimates: the one row that reads it is already true for
        // every other bid.
        const auto scope = m_bid->option().as<EstimateScope>(pfnEstimateScope);

        // clang-format off
        answer(key, value, handled, {
            {joIsNeedSetSpecialMaterialTableToJob, !isEstimate || scope == EstimateScope::WithProvisionalSums},
            {joIsNeedCBRMaterialForEvaluation, trueWhen(isEstimate)},
            {joIsNeedFilterSelectFromResSummaryRecords, false},
            {joIsNeedCostRatiosSetting, true},
            {joIsSWCTableBelongBid, false},
            {joConcreteListDetailMutexModification, true},
            {joMixMachineListDetailMutexModification, true},
            {joIsResourceNeedMutexModification, true},
            {joNormQuantityPrecVisible, true},
            {joAmountCalcStyleVisible, m_bid->estiType() != KPFEstiType::Preliminary},
            {joIsNeedCostConditionGridByRegion, needsCostConditions(m_bid)},
            {boNeedClearSupplyRate, true},
            {joIsDisguisAVTTaxMethod, trueWhen(isShownAsSimple)},
            {joLoadPriceto_Marketrate, trueWhen(isShownAsSimple)},
            {joIsNeedQuickQueryFrame, !isEstimate},
            {joIsNeedImportIndexReport, false},
            {joIsNeedReSetSequenceNo, falseWhen(m_bid->productRole() == ProductRole::Bidder)},
            {joIsNeedBQCodeCheckHasMultipleResults, false},
            {boIsNeedMergeAddiCode, true},
            {c_sIsNeedCostRatiosSetting, !is2009},
            {c_sIsNeedUpdateCostRatiosFromBid, falseWhen(is2009)},
            {joIsNeedDefaultSelectUseCurJobRatio, trueWhen(is2009)},
            {joIsNeedsyncCostRatios, falseWhen(is2009)},
            {c_sBoNeedOtherUpdateOwnerBDSProvisionalAmount, true},
            {c_sBoNeedUpdateMesTitle, !sameText(argument, ptnOtherItemTitle)},
            {c_sBoNeedOSMResUpdateOwnerBDS, true},
            {c_sBoNeedCostRatioUpdateOwnerBDS, true},
            {joIsNeedCalcMarketPreTaxRateInSetForegroundRole, is2006 || Utils::is2000SeriesID(m_bid) || is2009},
            {boIsNeedFilterByBidBodeID, falseWhen(isEstimate)},
            {boIsMFETableNeedSetFromSet, falseWhen(m_bid->pricingMode() == PricingMode::BQ)},
            {joIsCanSameNodeName, allowsSameNodeName(m_bid)},
            {joIsCanUnifiedNavTreeEditSameNodeName, allowsSameNodeName(m_bid)},
            {joNeedRefreshTplName, false},
            {"YKD", falseWhen(is2006 || is2009)},
            {"XOV", falseWhen(is2006 || is2009)},
            {"ZUQ", falseWhen(is2006 || is2009)},
            {joIsNeedSaveStandardXML, falseWhen(is2009)},
            {joOptionEnable, falseWhen(is2006 && sameText(argument, pfnProvisionalAmountCalcType))},
            {joIsNeedCheckTplType, trueWhen(is2006)},
            {joNotSameTplNameNotImport, trueWhen(is2006)},
            {joIsNeedRefreshBidOSMQuantity, true},
            {joIsNeedAutoCreateJobs, trueWhen(Utils::isOnly2018SeriesID(m_bid))},
            {joIsNeedCheckMeasureCode, isEstimate},
            {joIsNeedJobFolder, false},
            {joIsNeedSummaryAccordanceCheck, true},
            {c_sBoNeedSummaryUpdateOwnerBDS, true},
            {boIsNeedSaveBidBDSModel, unhandled(true)},
            {joIsNeedDelUselessNorms, false},
        });
        // clang-format on
    }
};

// Takes no bid, because the list it extends is the same for all of them.
struct KPFDorvaSyncBidToJobOptionFieldsPlugin : IKPFSyncBidToJobOptionFieldsPlugin
{
    // Appends to the host's list; assigning instead would drop the fields already collected there.
    void doSyncBidToJobOptionFields(QStringList& fields) override { fields << pfnShowLMMDetail; }
};

} // namespace

void KPFDorvaBidOptionPlugin::doRegister()
{
    // The bid goes along with the hook, since its answers are worked out from m_bid at each
    // question.
    m_hooks.add<KPFDorvaQueryBidOptionPlugin>(*m_host, m_bid);
}

void KPFDorvaBidSysOptionServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaSyncBidToJobOptionFieldsPlugin>(*m_host);
}
