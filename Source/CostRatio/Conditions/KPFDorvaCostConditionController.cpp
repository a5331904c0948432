/*
 * Moves a project from one trade to another: options, item rows, the bid node and the dust table
 * first, the summary template in a separate call. The guide rows of the old and new trade are
 * shared state that getNewProjectGuideInfo fills, as it does at the start of
 * execSwitchProjectCostStandard; the template switch compares these rows and needs them loaded.
 * The static methods stand apart from the switch and carry ratios from measures and summary lines
 * to the trade's own ratios.
 */
#include "Source/CostRatio/Conditions/KPFDorvaCostConditionController.h"

#include "Source/CostRatio/KPFDorvaRatioRules.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"

KPFDorvaCostConditionController::KPFDorvaCostConditionController(IKPFJobService* job, int oldTradeSummaryID,
                                                                 int newTradeSummaryID)
    : m_job(job), m_model(job->model()), m_oldTradeID(oldTradeSummaryID), m_newTradeID(newTradeSummaryID)
{
}

void KPFDorvaCostConditionController::execSwitchProjectCostStandard()
{
    dealOptionTblTradeSummaryChange();
    dealOptionExTblTradeSummaryChange();
    dealFBFXTradeSummaryChange();
    dealCSXMTradeSummaryChange();
    // The bid is synchronised from the model, so the options and rows must already carry the new
    // trade.
    syncDataToBidModel();
    // A job without a main norm database skips the dust table.
    if (const INormDBInfo* normDB = m_job->mainNormDB())
        KPFDorvaUtils::getDBDustTbl(normDB->series().location, m_model, true, getTradeName(m_newTradeID), normDB);
}

void KPFDorvaCostConditionController::execSwitchProjectTemplate()
{
    dealSwitchSummaryTemplate();
    // Sent even when no summary template had to be loaded.
    m_job->service<IKPFTemplateService>().notifyTemplatesSwitched();
}

void KPFDorvaCostConditionController::getNewProjectGuideInfo()
{
    m_guide = KPFWizardGuide(*m_job);
    m_oldGuideRow = m_guide.trade(m_oldTradeID);
    m_newGuideRow = m_guide.trade(m_newTradeID);
}

void KPFDorvaCostConditionController::dealOptionTblTradeSummaryChange()
{
    getNewProjectGuideInfo();
    // Without a guide row the options stay as they are, but the rest of the switch still runs and
    // gives the item rows the new trade.
    if (!m_newGuideRow)
        return;
    const WLXPropTable option = m_job->option();
    // The filter is taken only when it is one whole number: "12" is stored, while a list such as
    // "1,2" leaves the option alone.
    if (const QString filter = m_newGuideRow.asString("TradeIDFilter"); isInt(filter))
        option.setAsInteger(pfnTradeID, strToInt(filter));
    if (KPFDorvaUtils::isBQEsti(m_job))
        option.setValue(pfnBQTradeSummaryID, m_newGuideRow.value(pfnBQTradeSummaryID));
    option.setAsInteger(pfnTradeSummaryID, m_newTradeID);

    // Each pair names the guide's default template and the option that receives it, one for the BQ
    // items and one for the measures.
    for (const auto& [from, to] : {std::pair{pfnBQDefaultGrossRateTpl, pfnGrossRateTempletID},
                                   {pfnMeasureDefaultGrossRateTpl1, pfnCSXMGrossRateTempletID}}) {
        const WLXField offered = m_newGuideRow.findField(from);
        if (!offered || offered.isNull())
            continue;
        // A template that the project's dictionary lacks is not set, and the option keeps the one
        // it had.
        if (const int id = getDefaultGrossRateTplID(offered.asInteger());
            m_model.findTable(ptnGrossRateTempletDict).findByID(id))
            option.setAsInteger(to, id);
    }
}

// Exchanges a standard template for its full-cost twin, the guide entry whose file name is the
// same with kFullCostFolder in front. This happens only if the project needs the full-cost way and
// doesn't already hold the template under the given id. Without a twin the id comes back
// unchanged.
int KPFDorvaCostConditionController::getDefaultGrossRateTplID(int id) const
{
    const WLXTable inProject = m_model.findTable(ptnGrossRateTempletDict);
    const WLXRecord standard = m_guide.grossRateTemplates().findByID(id);
    if (!KPFDorvaUtils::isNeedFullCostRatioWay(m_model) || !inProject || inProject.findByID(id) || !standard)
        return id;
    const WLXRecord fullCost =
        m_guide.grossRateTemplates().locate(pfnFileName, kFullCostFolder + standard.asString(pfnFileName));
    return fullCost ? fullCost.id() : id;
}

void KPFDorvaCostConditionController::dealOptionExTblTradeSummaryChange()
{
    const WLXRecord trade = m_model.findTable(ptnTradeSummary).findByID(m_newTradeID);
    if (const WLXField name = m_model.findTable(ptnOptionEx).first().findField(pfnNormTradeName); name && trade)
        name.setAsString(getNormTradeName(trade));
}

QString KPFDorvaCostConditionController::getNormTradeName(const WLXRecord& trade) const
{
    QString name = trade.asString(pfnDescription);
    // For these three trades the last two characters are dropped, so a five-character name keeps
    // three; a name of two or fewer becomes empty.
    if (isOneOf(m_newTradeID, {1003, 1004, 1006}))
        name.chop(2);
    return name;
}

void KPFDorvaCostConditionController::dealFBFXTradeSummaryChange()
{
    for (const char* table : {ptnFBFXBQItemTitle, ptnFBFXBQItem, ptnFBFXNormItem})
        changeTradeSummaryID(m_model.findTable(table));
}

void KPFDorvaCostConditionController::dealCSXMTradeSummaryChange()
{
    for (const char* table : {ptnCSXMMeasureItem, ptnCSXMNormItem})
        changeTradeSummaryID(m_model.findTable(table));
}

void KPFDorvaCostConditionController::changeTradeSummaryID(const WLXTable& table)
{
    // Each row is overwritten, including one that had a trade other than the old one.
    for (const WLXRecord& row : table.records())
        row.setAsInteger(pfnTradeSummaryID, m_newTradeID);
}

void KPFDorvaCostConditionController::syncDataToBidModel()
{
    if (const WLXRecord node = m_job->bidNode())
        KPFBidSyncUtils::setNormTrade(node, m_model);
}

// Returns the number of a trade type, not a name. The lists decide, not the thousands digit: 3002
// gives 3 and 1000 gives 1, but 1001 is in no list and gives 13.
int KPFDorvaCostConditionController::getTradeName(int tradeSummaryID)
{
    constexpr int kOther = 13;
    static const std::map<int, std::vector<int>> tradesByType = {
        {1, {1000, 1003, 1004, 1006, 1009, 1010, 1011}}, {2, {2000, 2004}}, {3, {3000, 3002, 3003, 3004}},
        {4, {4005, 4007, 4008, 4021, 4146, 4148, 4022}}, {5, {5003}},
    };
    for (const auto& [type, trades] : tradesByType) {
        if (isOneOf(tradeSummaryID, trades))
            return type;
    }
    return kOther;
}

bool KPFDorvaCostConditionController::changesTemplate(const char* guideField) const
{
    // Without an old guide row the old name is empty, so any template named by the new row counts
    // as a change. In the full-cost way no change is reported.
    const QString oldName = m_oldGuideRow ? m_oldGuideRow.asString(guideField) : QString();
    return m_newGuideRow && !sameText(m_newGuideRow.asString(guideField), oldName) &&
           !KPFDorvaUtils::isFullCostRatioWay(m_model);
}

void KPFDorvaCostConditionController::dealSwitchSummaryTemplate()
{
    auto& templates = m_job->service<IKPFTemplateService>();
    if (isSwitchSummaryTemplate())
        templates.loadSummaryTemplate(templates.templatePath(m_newGuideRow.asString(pfnSummaryTpl), FY));
}

// The map's columns link measures to ratios: a column with alias "_5" belongs to measure type 5,
// and its field name is the ratio's name. The first column that fits the measure or its parent
// wins, so a parent's match in an earlier column goes before the measure's own in a later one.
// Empty when nothing fits or there is no map.
QString KPFDorvaCostConditionController::getRatios(const WLXRecord& measure, IKPFRatioFilesService* ratioFiles)
{
    const WLXTable map = ratioFiles->model().findTable(ptnCostRatioMap);
    const WLXRecord parent = measure.masterRecord(pfnPID);
    for (int i = 0; map && i < map.tableSchema().fieldCount(); ++i) {
        const WLXFieldSchema ratio = map.tableSchema().fieldSchema(i);
        const auto prices = [&](const WLXRecord& item) {
            return item && sameText(ratio.aliasName(), '_' + item.asString(pfnMeasureItemTypeID));
        };
        if (prices(measure) || prices(parent))
            return ratio.fieldName();
    }
    return {};
}

void KPFDorvaCostConditionController::synCSXMRatioToCostRatio(const WLXModel& model, IKPFRatioFilesService* ratioFiles)
{
    // A project that has not chosen its trade has no ratios to receive the measures'.
    constexpr int kNoTrade = -1;
    if (const int tradeID = KPFDorvaProject(model).option().asInteger(pfnTradeSummaryID); tradeID != kNoTrade)
        carryMeasureRatiosToTrade(model, ratioFiles, tradeID);
}

void KPFDorvaCostConditionController::carryMeasureRatiosToTrade(const WLXModel& model,
                                                                IKPFRatioFilesService* ratioFiles, int tradeID)
{
    for (const WLXRecord& measure : model.findTable(ptnCSXMMeasureItem).records()) {
        const WLXRecord formula = model.findTable(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, measure.id());
        // Only measures priced by a formula have a ratio to carry; quantifiable bills are passed
        // over even if they have a formula row.
        if (!formula || KPFMeasureItemUtils::isQuantifiableBill(measure))
            continue;
        // A measure without a mapped ratio is skipped, as its text would be "=5" with no key.
        // Otherwise a single pair such as "Ratio600=5" is sent, in the form the trade's text uses.
        if (const QString name = getRatios(measure, ratioFiles); !name.isEmpty())
            KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(model.findTable(ptnTradeCostRatios), tradeID,
                                                               name + '=' + formula.asString(pfnCostRatio));
    }
}

void KPFDorvaCostConditionController::synSummaryRatioToCostRatio(const WLXModel& model)
{
    carrySummaryRatiosToTrade(model.findTable(ptnSummary));
}
