// The province's answers to the host's questions about a unit project.
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Entry/Options/KPFDorvaOptionAnswer.h"
#include "Source/Entry/Options/KPFDorvaOptionPlugins.h"

namespace {

using namespace OptionAnswers;
using Utils = KPFDorvaUtils;

/// The BQ rules under which measures are replaced in batches outside the 2006 series too.
constexpr int kBatchReplacingBQDB = 1728;

// Gives one of three results: empty for the excluded projects, false when all conditions on the
// bid hold, true otherwise. A BQ estimate of another series that has no bid therefore gets true.
// Two rows of the table below use it and so always agree.
Answer partyEvaluation(const IKPFJobService* job)
{
    // These projects get an empty answer rather than false, so the host's own value stands.
    if (Utils::is2006SeriesID(job) || Utils::is2009SeriesID(job) || job->estiType() != KPFEstiType::BQ)
        return {};
    const IKPFBidService* bid = job->bid();
    // The null test must come first, because the three checks after it all use the bid. A bid from
    // the named city fails the comparison and so gets true, whatever its ratio settings say.
    return !(bid && Utils::isImportedBidFileOfKind(bid) && Utils::getCityName(bid) != "蚌埠市" &&
             Utils::isBidCostRatiosSettingNeeded(bid));
}

/// A norm-priced project keeps only the check group of its own series.
Answer removeCheckGroup(const IKPFJobService* job, const QString& group)
{
    // With any other pricing mode the host decides about the group.
    if (job->pricingMode() != PricingMode::Norm)
        return {};
    // True means that the group goes. In the 2000 series "Dorva2000序列定额" gives false and stays,
    // while c_sDefaultConfigName gives true; in the other series it is the reverse.
    return !sameText(group, Utils::is2000SeriesID(job) ? "Dorva2000序列定额" : c_sDefaultConfigName);
}

// Works like the bid's table but for a unit project. The facts are gathered once at the top, so
// that rows depending on the same fact cannot drift apart.
struct KPFDorvaQueryJobOptionPlugin : KPFDorvaJobHook<IQueryJobOptionPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // The meaning of argument depends on the key: it may be a table name, a field name, a check
    // group, a code or an expression. All rows are evaluated for every question, so each row has
    // to bear arguments meant for another. For joQueryImportExcelisNormLMMMainMaterail "C12" gives
    // true for want of a hyphen, "C-12" gives false, and "C-主12" gives true again.
    void doQueryJobOption(const QString& key, const QString& argument, bool& value, bool& handled) override
    {
        const bool is2000 = Utils::is2000SeriesID(m_job);
        const bool is2006 = Utils::is2006SeriesID(m_job);
        const bool is2009 = Utils::is2009SeriesID(m_job);
        // Narrower than is2018OrEstimate below. Rows that must leave out the 2019 estimate use
        // this one, so the two are not interchangeable.
        const bool is2018 = Utils::is2018SeriesID(m_job);
        // In the joIsNeedDisplayDetail row this counts only after the 2006 series check has
        // failed; that check gives a definite false, while a project matching neither is left to
        // the host.
        const bool is2018OrEstimate = Utils::is2018SeriesIDOr2019BQEsti(m_job);
        // Together with is2000 and is2009 this decides two opposite rows: joIsNeedTaxRatio is the
        // exact negation of joIsNeedChangeMarketTaxRateToMarketPreTaxRate. A change to one
        // condition has to be made in the other as well.
        const bool is2006Vat = Utils::is06SeriesBQEstiAVTTaxMethod(m_job);
        // Read from the project's file kind, whereas the bid's table asks KPFDorvaUtils.
        const bool isEstimate = m_job->fileKind() == FileKind::Estimate2019;
        // The rows built on this say yes for BQ pricing and nothing otherwise. A norm-priced
        // project thus keeps the host's value and does not get a no.
        const bool isBQPriced = m_job->pricingMode() == PricingMode::BQ;
        const bool isShownAsSimple = m_job->taxMethod() == TaxMethod::VatShownAsSimple;
        // Counts only together with the shape of the argument. While quantities are being reset,
        // "(12+3)*0" gives true, because it opens with a bracket and ends in ")*0"; "12*0" gets no
        // answer.
        const bool isResetting = m_job->operationState() == OperationState::ResetQuantities;
        // Both rows that read the scope also test isEstimate. Works turns
        // joIsNeedOverHighIn18BQEsti on, and any scope but WithProvisionalSums turns
        // joIsProvisionalResourceEnable off.
        const auto scope = m_job->option().as<EstimateScope>(pfnEstimateScope);

        // clang-format off
        answer(key, value, handled, {
            {joIsNeedFilterSelectFromResSummaryRecords, false},
            {joIsNeedQuickQueryFrame, !isEstimate},
            {joIsNeedBudgetRateSameMarketRate, falseWhen(is2006Vat || Utils::is09SeriesAVTTaxMethod(m_job))},
            {joNeedResponseAfterSummaryRatioFieldUpdate, false},
            {joIsNeedCostRatiosSetting, true},
            {joIsNeedRefreshRatiosForEachTrade, is2006},
            {joIsNeedDisplayDetail,
                Utils::is06SeriesBQEstiAVTTaxMethodOrBTMethod(m_job) ? false : trueWhen(is2018OrEstimate)},
            {joIsNeedVisaAndCompenWF, false},
            {joOverHighEnable, Utils::canExcuteOverHighAndVerticalTransport(m_job)},
            {joConcreteListDetailMutexModification, true},
            {joMixMachineListDetailMutexModification, true},
            {joIsResourceNeedMutexModification, true},
            {joNormQuantityPrecVisible, true},
            {joAmountCalcStyleVisible, m_job->estiType() != KPFEstiType::Preliminary},
            {joIsNeedClearOtherItem, false},
            {joCostRatioIsAllowSetTradeName, true},
            {joNeedSetDefaultBQItemCode, true},
            {joBQEstiNoNeedMeasureCalcImportTab, trueWhen(is2018OrEstimate)},
            {joAddiCostEnable, Utils::canExcuteAddiCost(m_job)},
            {joFormboardLinkVisible, unhandled(Utils::isFormboardLinkVisible(m_job))},
            {c_IsloadSummaryTemplateNeedSetCostRatios, false},
            {joNoNeedMeasureCalcImportTab, true},
            {joMeasureEditorVisbile, falseWhen(!(isEstimate || is2006 || is2009))},
            {"NoNeedResetQuantityExpr", trueWhen(isResetting && argument.startsWith('(') && argument.endsWith(")*0"))},
            {joIsNeedBatchReplaceeMeasurDate, is2006 || m_job->option().asInteger(pfnBQDBID) == kBatchReplacingBQDB},
            {joIsNeedDecorateTradeSupportOverHigh, true},
            {joIsNeedOverHighNormItem, true},
            {joIsNeedShowOtherMenuConcreteLinkAction, false},
            {joIsLMMUnSumNeedCommandLog, true},
            {joLoadPriceto_Marketrate, trueWhen(isShownAsSimple)},
            {joIsNeedOverHighRemark, false},
            {joIsDisguisAVTTaxMethod, trueWhen(isShownAsSimple)},
            {joLoadPricePreTaxRateOnCBTMethod, trueWhen(isShownAsSimple)},
            {joBudgetRateIsSameByBudgetPreTaxRate, falseWhen(is2006)},
            {joIsNeedDeleteSpecialNormItem, true},
            {joIsNeedFormConLinkAct, true},
            {joIsNeedFindResRecByResInfo, true},
            {joIsNeedSyncSpecAndDescription, true},
            {joIsNeedReSetSequenceNo, falseWhen(Utils::isProBidder(m_job))},
            {c_sIsNeedShowInputTaxRatio, falseWhen(is2006)},
            {joIsNeedJobOSM, trueWhen(isBQPriced)},
            {joIsNeedMaterialMutex, trueWhen(!isEstimate)},
            {joIsOSMNeedRelation, trueWhen(isBQPriced)},
            {joIsNeedExcuteOSMTrigger, trueWhen(isBQPriced)},
            {c_scanDelUnRelationOSM, false},
            {joIsNeedPartyEvalFrame, partyEvaluation(m_job)},
            {joIsNeedExcutePartyEvalTrigger, partyEvaluation(m_job)},
            {joIsNeedCodeEmptyTip, falseWhen(!sameText(argument, ptnOSMRes))},
            {joIsNeedPrecision, falseWhen(is2006 || is2009)},
            {joQueryImportExcelisNormLMMMainMaterail, argument.contains("主") || !argument.contains('-')},
            {joQueryImportExcelisNormEquipment,
                !(argument.startsWith('S') && argument.contains('-') && argument.contains("设"))},
            {joIsSet13OSMRelationNotEdit, false},
            {joIsNeedSingleRelation, sameText(argument, ptnOSMRes)},
            {joIsOSMRelationFormNeedExplanation, true},
            {joIsNeedSettleBQWorkScopesAction, false},
            {joIsNeedOverHighIn18BQEsti, trueWhen(isEstimate && scope == EstimateScope::Works)},
            {joIsNeedRevertAfterCancleRelation, false},
            {joIsProvisionalResourceEnable, falseWhen(isEstimate && scope != EstimateScope::WithProvisionalSums)},
            {joIsNeedLinkSingleMaterial, falseWhen(isEstimate)},
            {joSupplyTypeAndProvisionalEnable, falseWhen(isEstimate)},
            {joIsNeedhandleNormItemAfterImportKPFData, true},
            {c_sHideTransferToZUQ, trueWhen(is2006 || is2000 || is2009)},
            {joisNoNeedQuantifiableBill, trueWhen(is2006)},
            {joIsMeasureNeedOverHighAction,
                trueWhen(is2006 && (Utils::is2006NormDBJZGC(m_job) || Utils::is2006NormDBZSZX(m_job)))},
            {joNeedToCheckOtherItemTmp, falseWhen(is2006)},
            {joOptionEnable, falseWhen(is2006 && sameText(argument, pfnProvisionalAmountCalcType))},
            {joIsNeedChangeMarketTaxRateToMarketPreTaxRate, is2006Vat || is2000 || is2009},
            {joIsNeedTaxRatio, !(is2006Vat || is2000 || is2009)},
            {joImportExcelNeedProvisional, falseWhen(is2006)},
            {joImportExcelNeedProjectProvisionalRes, falseWhen(is2006)},
            {joImportExcelNeedOverallServiceCost, falseWhen(is2006)},
            {joIsNeedClearResoureTaxRatio, falseWhen(is2006)},
            {joIsNeedUsePreNormRate, trueWhen(is2006Vat || (is2009 && Utils::isAVTTaxMethod(m_job)))},
            {joIsNeedPrimaryMaterialEditFormPlus, trueWhen(is2018)},
            {joIsNeedRemoveCheckGroup, removeCheckGroup(m_job, argument)},
            {joIsNeedExtraGroupFrame, falseWhen(is2000)},
            {joNeedUpdateCostRatiosFromBid, falseWhen(is2000 || is2009)},
            {joAllowBQIndex, falseWhen(is2009)},
            {joAllowNormIndex, trueWhen(Utils::isBQEsti(m_job->model()) && is2018)},
            {joIsNeedSaveStandardXML, falseWhen(is2009)},
            {joIsNeedCostConditionGridByRegion, falseWhen(is2009)},
            {joIsNeedCalRowHeighBySpec, false},
        });
        // clang-format on
    }
};

// This question has a hook of its own and no key, so it does not pass through the table.
struct KPFDorvaQueryNeedMoveNormFormPlugin : KPFDorvaJobHook<IKPFQueryNeedMoveNormFormPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // The or-assignment can only add a yes. If another hook has already set needed to true, a no
    // from here leaves it true; a plain assignment would undo that answer.
    void doQueryNeedMoveNormForm(bool& needed) override { needed |= Utils::isMoveNormOrMeasureVisible(m_job); }
};

} // namespace

// Both hooks get the same project and share nothing else, so neither relies on the other having
// been added.
void KPFDorvaJobOptionPlugin::doRegister()
{
    m_hooks.add<KPFDorvaQueryJobOptionPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryNeedMoveNormFormPlugin>(*m_host, m_job);
}
