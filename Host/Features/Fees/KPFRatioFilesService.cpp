/*
 * Turns the cost conditions of a project into ratios for its trades, and writes those ratios into
 * the lines priced by them. A condition's dictionary name becomes a column name of the ratio map,
 * the map's rules that hold give ratios, and these are merged into the text that a trade keeps.
 * Repricing reads that text and not the map's values, so a ratio has to be stored with its trade
 * before it is applied. The static helpers work on the tables they are handed, while the service
 * works on its project and shares one lazily loaded ratio file among its steps.
 */
#include "Host/Features/Fees/KPFRatioFilesService.h"

#include "Host/Base/ZKRStringObjectList.h"
#include "Host/Engine/WLXPersistent.h"

namespace {

/// The condition on "ProjectTypeDict" is called "ProjectTypeID" in lists and in the ratio map.
QString keyOf(const WLXRecord& condition)
{
    return condition.asString(pfnTableName).replace("Dict", "ID");
}

} // namespace

QString KPFCostRatiosSettingUtils::ratioEntry(const WLXRecord& line)
{
    // A line of kind 600 with the ratio 15 gives "Ratio600=15", the form that
    // doRefreshJobTradeRatios splits again.
    return ratioName(line.asInteger(pfnGrossRateTypeID)) + '=' + line.asString(pfnCostRatio);
}

QString KPFCostRatiosSettingUtils::getCostRatiosFromMapTbl(const WLXModel& /*costRatioTemplate*/,
                                                           const WLXRecord& mapRecord, const QString& conditions,
                                                           bool withTradeRows, const QString& ratios, bool onlyGiven)
{
    // Starting from the given text keeps the ratios that no rule sets.
    ZKRStringObjectList result(ratios);
    // An empty cell leaves the ratio as an earlier rule or the given text set it. With onlyGiven
    // no new name can enter, so the test against the growing result still means the given names.
    const auto add = [&](const WLXRecord& rule) {
        for (int i = 0; i < rule.fieldCount(); ++i) {
            const WLXField ratio = rule.field(i);
            if (ratio.fieldName().startsWith("Ratio") && !ratio.isNull() &&
                (!onlyGiven || result.indexOfName(ratio.fieldName()) >= 0))
                result.setValue(ratio.fieldName(), ratio.asString());
        }
    };
    if (!mapRecord)
        return result.delimitedText();
    // Here the row counts by itself, and its conditions are not compared with the project's.
    if (!withTradeRows) {
        add(mapRecord);
        return result.delimitedText();
    }
    // A condition names its dictionary by the dictionary's key, the map by the key without "Dict" or without "ID".
    const WLXTable map = mapRecord.table();
    std::vector<std::pair<QString, int>> given;
    const ZKRStringObjectList list(conditions);
    for (int i = 0; i < list.count(); ++i) {
        QString key = list.name(i);
        // "ProjectTypeDictID" becomes "ProjectTypeID", while "ProjectTypeID" becomes "ProjectType"
        // if the map has no column of the longer name. A condition that fits no column either way
        // is dropped and restricts nothing.
        if (!map.hasField(key))
            key = key.endsWith("DictID") ? key.chopped(6) + "ID" : key.endsWith("ID") ? key.chopped(2) : key;
        if (map.hasField(key))
            given.emplace_back(key, strToInt(list.valueFromIndex(i)));
    }
    // An empty cell in the rule matches any value. Without usable conditions every row of the
    // trade holds.
    const auto holds = [&](const WLXRecord& rule) {
        return std::all_of(given.begin(), given.end(), [&](const auto& condition) {
            return rule.isNull(condition.first) || rule.asInteger(condition.first) == condition.second;
        });
    };
    // The map record serves here to name the trade. Its own ratios count when its row holds like
    // the others, not in any case.
    for (const WLXRecord& rule : map.locateAll(pfnTradeSummaryID, mapRecord.value(pfnTradeSummaryID))) {
        if (holds(rule))
            add(rule);
    }
    return result.delimitedText();
}

// Gives the defaults in two forms: the pairs keep the table names, by which
// initDefaultCostConditionsTbl looks rows up, and the text uses the map's column names. The pairs
// are added to what the caller's vector already holds.
QString KPFCostRatiosSettingUtils::getDefaultRatioConditions(const WLXModel& costRatioTemplate,
                                                             std::vector<std::pair<QString, int>>& conditions,
                                                             int /*tradeSummaryID*/)
{
    ZKRStringObjectList text;
    if (const WLXTable defaults = costRatioTemplate.findTable(ptnCostConditions)) {
        for (const WLXRecord& row : defaults.records()) {
            conditions.emplace_back(row.asString(pfnTableName), row.asInteger(pfnContent));
            text.setValue(keyOf(row), row.asString(pfnContent));
        }
    }
    return text.delimitedText();
}

void KPFCostRatiosSettingUtils::initDefaultCostConditionsTbl(const WLXTable& costConditions,
                                                             const std::vector<std::pair<QString, int>>& conditions)
{
    if (!costConditions)
        return;
    for (const auto& [name, content] : conditions) {
        // A condition that is already there keeps the project's value, so a default never
        // overwrites a choice.
        if (!costConditions.locate(pfnTableName, name))
            costConditions.appendNew({{pfnTableName, name}, {pfnContent, content}});
    }
}

QString KPFCostRatiosSettingUtils::getProjectModelConditions(const WLXModel& /*costRatioTemplate*/,
                                                             const WLXTable& costConditions)
{
    ZKRStringObjectList text;
    for (const WLXRecord& row : costConditions.records())
        text.setValue(keyOf(row), row.asString(pfnContent));
    return text.delimitedText();
}

void KPFCostRatiosSettingUtils::initTradeCostRatiosTbl(const WLXTable& costRatioMap, const WLXTable& tradeCostRatios,
                                                       const QString& conditions, bool addTrades)
{
    // The keys are compared with the map's column names as they stand, with no conversion as in
    // getCostRatiosFromMapTbl. They must come in the form that keyOf gives, such as
    // "ProjectTypeID".
    const ZKRStringObjectList given(conditions);
    const auto holds = [&](const WLXRecord& rule) {
        for (int i = 0; i < rule.fieldCount(); ++i) {
            const WLXField key = rule.field(i);
            if (given.indexOfName(key.fieldName()) >= 0 && !key.isNull() &&
                key.asInteger() != strToInt(given.value(key.fieldName())))
                return false;
        }
        return true;
    };
    const WLXTable nodes = tradeCostRatios.model().findTable(ptnBidNode);
    // Stays empty when the model has no node table. Trades are then added without a node.
    const WLXRecord root = nodes ? nodes.locate(pfnNodeType, NodeType::Bid) : WLXRecord();
    const auto ratiosOf = [](const WLXRecord& rule) {
        QStringList entries;
        for (int i = 0; i < rule.fieldCount(); ++i) {
            if (const WLXField ratio = rule.field(i); ratio.fieldName().startsWith("Ratio") && !ratio.isNull())
                entries << ratio.fieldName() + '=' + ratio.asString();
        }
        return entries;
    };
    // Rules of one trade first, so that the rules of every trade reach the trades that they add.
    for (const bool ofOneTrade : {true, false}) {
        for (const WLXRecord& rule : costRatioMap.records()) {
            const bool namesTrade = costRatioMap.hasField(pfnTradeSummaryID) && !rule.isNull(pfnTradeSummaryID);
            if (namesTrade != ofOneTrade || !holds(rule))
                continue;
            std::vector<int> trades;
            if (namesTrade) {
                const int trade = rule.asInteger(pfnTradeSummaryID);
                // Without addTrades a missing trade stays missing, and doRefreshJobTradeRatios
                // then passes over its entries.
                if (!tradeCostRatios.locate(pfnTradeSummaryID, trade) && addTrades) {
                    WLXFieldValues values{{pfnTradeSummaryID, trade}};
                    if (root && tradeCostRatios.hasField(pfnBidNodeID))
                        values.emplace_back(pfnBidNodeID, root.id());
                    tradeCostRatios.appendNew(values);
                }
                trades.push_back(trade);
            } else {
                for (const WLXRecord& row : tradeCostRatios.records())
                    trades.push_back(row.asInteger(pfnTradeSummaryID));
            }
            for (const int trade : trades) {
                for (const QString& entry : ratiosOf(rule))
                    doRefreshJobTradeRatios(tradeCostRatios, trade, entry);
            }
        }
    }
}

void KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(const WLXTable& tradeCostRatios, int tradeSummaryID,
                                                        const QString& entry)
{
    const WLXRecord trade = tradeCostRatios.locate(pfnTradeSummaryID, tradeSummaryID);
    if (!trade)
        return;
    ZKRStringObjectList ratios(trade.asString(pfnCostRatios));
    // The text is split at the first equals sign: "Ratio600=15" sets Ratio600 to 15 and leaves the
    // trade's other entries as they are.
    ratios.setValue(entry.section('=', 0, 0), entry.section('=', 1));
    trade.setAsString(pfnCostRatios, ratios.delimitedText());
}

WLXModel IKPFRatioFilesService::model()
{
    if (!m_model) {
        // The first file that a hook names replaces the default one, and further files are not
        // read. The choice is made once, because the loaded model is kept for the life of the
        // service.
        std::vector<KPFRatioFile> files;
        hooks().call(&IKPFCustomRatioFilesPlugin::doCustomRatioFiles, files);
        m_model = KPFShareWLXUtils::loadWLXModel(
            files.empty() ? m_project.context().installationPath() + "Templates\\RatioFile.WLX" : files.front().path);
    }
    return m_model;
}

WLXRecord IKPFRatioFilesService::condition(const QString& tableName) const
{
    return m_project.model().findTable(ptnCostConditions).locate(pfnTableName, tableName);
}

void IKPFRatioFilesService::initDefaultConditions()
{
    const WLXTable conditions = m_project.model().table(ptnCostConditions);
    // The file's rows are appended with no check for conditions that the project already has, so
    // this belongs to a project whose condition table is still empty.
    conditions.appendFrom(model().table(ptnCostConditions).records());

    ZKRStringObjectList list;
    for (const WLXRecord& row : conditions.records())
        list.setValue(keyOf(row), row.asString(pfnContent));
    // The hook edits the conditions as text, so the rows are written out as "Key=Content" and read
    // back afterwards.
    QString text = list.delimitedText();
    hooks().call(&IKPFInitDefaultCostConditionsPlugin::doInitDefaultCostConditions, &m_project, text);

    list.setDelimitedText(text);
    for (const WLXRecord& row : conditions.records()) {
        // A value that is not a whole number leaves the row at the file's default. A key that the
        // hook adds without a matching row has no effect.
        if (const QString value = list.value(keyOf(row)); isInt(value))
            row.setValue(pfnContent, value);
    }
}

WLXModel IKPFRatioFilesService::populateSettings()
{
    // The clone lets the conditions be replaced and deleted without touching the shared ratio
    // file.
    const WLXModel settings = WLXModelPersistent::clone(model());
    const WLXTable conditions = settings.table(ptnCostConditions);
    conditions.clear();
    conditions.appendFrom(m_project.model().table(ptnCostConditions).records());
    hooks().call(&IKPFAfterPopulateCostConditionsSettingTempModelPlugin::doAfterPopulateCostConditionsSettingTempModel,
                 settings);

    for (const WLXRecord& row : conditions.records()) {
        bool visible = true;
        hooks().call(&IKPFShowCostConditionsPlugin::doShowCostConditions, settings, row, visible);
        // A hidden condition is missing from the copy, and saveSettings walks the copy's rows, so
        // the project keeps its value for it.
        if (!visible)
            row.Delete();
    }
    return settings;
}

void IKPFRatioFilesService::saveSettings(const WLXModel& settings)
{
    WLXTransactionGuard transaction(m_project.model());
    QStringList changedRatios;
    for (const WLXRecord& row : settings.table(ptnCostConditions).records()) {
        const WLXRecord target = condition(row.asString(pfnTableName));
        if (!target || target.value(pfnContent) == row.value(pfnContent))
            continue;
        bool assign = true;
        hooks().call(&IKPFBeforeCostConditionAssignPlugin::doBeforeCostConditionAssign, target, row, assign);
        if (!assign)
            continue;
        // The new value must be stored before takeRatios runs, because holds compares the rules
        // with the project's conditions and would otherwise pick those of the old value.
        target.setValue(pfnContent, row.value(pfnContent));
        changedRatios << takeRatios(keyOf(row));
    }
    // An empty list means all ratios to applyTradeRatios, so without this test a save that changes
    // nothing would overwrite every line that takes a ratio.
    if (!changedRatios.isEmpty())
        applyTradeRatios(changedRatios);
    hooks().call(&IKPFSaveCostConditionsPlugin::doSaveCostConditions, m_project.model());
    transaction.commit();
}

bool IKPFRatioFilesService::holds(const WLXRecord& rule, int tradeSummaryID) const
{
    // A rule restricts by the columns that it has and fills. One with trade 3 and an empty
    // "ProjectTypeID" holds for trade 3 under any project type.
    const auto allows = [&](const QString& key, int value) {
        return !rule.hasField(key) || rule.isNull(key) || rule.asInteger(key) == value;
    };
    const WLXRecordList conditions = m_project.model().table(ptnCostConditions).records();
    return allows(pfnTradeSummaryID, tradeSummaryID) && allows(pfnTaxMethod, int(m_project.taxMethod())) &&
           std::all_of(conditions.begin(), conditions.end(),
                       [&](const WLXRecord& row) { return allows(keyOf(row), row.asInteger(pfnContent)); });
}

/// Takes the ratios of the rules that name the condition, or of all rules, and gives their names.
QStringList IKPFRatioFilesService::takeRatios(const QString& dependingOn)
{
    QStringList names;
    const WLXTable trades = m_project.model().findTable(ptnTradeCostRatios);
    for (const WLXRecord& rule : model().table(ptnCostRatioMap).records()) {
        // A rule that leaves the condition empty does not depend on it, so its ratios are not
        // taken again when that condition changes.
        if (!dependingOn.isEmpty() && (!rule.hasField(dependingOn) || rule.isNull(dependingOn)))
            continue;
        for (const WLXRecord& trade : trades.records()) {
            const int tradeID = trade.asInteger(pfnTradeSummaryID);
            if (!holds(rule, tradeID))
                continue;
            for (int i = 0; i < rule.fieldCount(); ++i) {
                const WLXField ratio = rule.field(i);
                if (!ratio.fieldName().startsWith("Ratio") || ratio.isNull())
                    continue;
                KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(trades, tradeID,
                                                                   ratio.fieldName() + '=' + ratio.asString());
                // A name comes once for each rule and trade that set it. The repeats do no harm,
                // as the list is just searched for names.
                names << ratio.fieldName();
            }
        }
    }
    return names;
}

void IKPFRatioFilesService::applyTradeRatios(const QStringList& names)
{
    const WLXModel project = m_project.model();
    const WLXTableSchema ratioMap = model().table(ptnCostRatioMap).tableSchema();
    WLXUpdateGuard update(project);
    for (const WLXRecord& trade : project.findTable(ptnTradeCostRatios).records()) {
        const ZKRStringObjectList ratios(trade.asString(pfnCostRatios));
        // A line without a ratio is a sum, and stays one. A ratio that the user has cleared counts as 0.
        const auto apply = [&](const WLXRecord& line, const QString& name) {
            // With "Ratio600=15" in the trade's text, a line of kind 600 that holds 12 becomes 15,
            // while a line of kind 700 stays, as the text has no entry for it.
            if (ratios.indexOfName(name) >= 0 && !line.isNull(pfnCostRatio) &&
                (names.isEmpty() || names.contains(name)) && takesRatio(line.table(), line, name))
                line.setAsFloat(pfnCostRatio, strToFloat(ratios.value(name)));
        };
        const auto applyByType = [&](const WLXTable& lines) {
            for (const WLXRecord& line : lines.records())
                apply(line, KPFCostRatiosSettingUtils::ratioName(line.asInteger(pfnGrossRateTypeID)));
        };

        if (const WLXRecord grossRate = trade.masterRecord(pfnTradeSummaryID).masterRecord(pfnGrossRateTempletID))
            applyByType(grossRate.asTable(pfnTempletDetail));
        // The fee summary and the formula measures belong to the project as a whole. If other
        // trades went on from here, each would overwrite the ratios of the one before.
        if (!trade.asBoolean("IsMajorTrade"))
            continue;
        applyByType(project.table(ptnSummary));
        for (const WLXRecord& formula : project.table(ptnCSXMFormulaEstiItem).records()) {
            const QString type = formula.evaluate("~MeasureItemID.MeasureItemTypeID").asString();
            // A formula has no kind of fee of its own. Its measure type, with an underscore before
            // it, finds a column of the ratio map, and that column's name is the ratio's. A type
            // without a column leaves the formula unchanged.
            if (const WLXFieldSchema ratio = ratioMap.findFieldSchema('_' + type))
                apply(formula, ratio.fieldName());
        }
    }
    update.commit();
}

IKPFCostRatioSettingServicePlugin* IKPFRatioFilesService::settingHooks() const
{
    // The first plugin that offers these hooks answers for the project. Callers take null as
    // consent, and their flags start as true for that reason.
    for (const auto& plugin : m_project.plugins()) {
        if (auto* hooks = dynamic_cast<IKPFCostRatioSettingServicePlugin*>(plugin.get()))
            return hooks;
    }
    return nullptr;
}

bool IKPFRatioFilesService::takesRatio(const WLXTable& lines, const WLXRecord& line, const QString& name) const
{
    bool needSwitch = true;
    QString fieldName = name;
    if (IKPFCostRatioSettingServicePlugin* hooks = settingHooks())
        hooks->call(&IKPFQueryNeedSwitchRatioByFieldPlugin::doQueryNeedSwitchRatioByField, lines, line, fieldName,
                    needSwitch);
    return needSwitch;
}

/// The main trade's for a line of the fee summary, else the trade whose gross-rate template holds the line.
int IKPFRatioFilesService::tradeOfLine(const WLXRecord& line) const
{
    const int main = m_project.option().asInteger(pfnTradeSummaryID);
    if (line.table().isSelfName(ptnSummary))
        return main;
    for (const WLXRecord& trade : m_project.model().table(ptnTradeSummary).records()) {
        const WLXRecord grossRate = trade.masterRecord(pfnGrossRateTempletID);
        // The ID just finds a candidate in this template, and the comparison tells whether it is
        // the line itself. If trades share a template, the first of them is taken.
        if (grossRate && grossRate.asTable(pfnTempletDetail).findByID(line.id()) == line)
            return trade.id();
    }
    // No trade was found, and refreshEditedRatio then changes nothing.
    return 0;
}

void IKPFRatioFilesService::refreshEditedRatio(const WLXField& ratio)
{
    bool needRefresh = true;
    if (IKPFCostRatioSettingServicePlugin* hooks = settingHooks())
        hooks->call(&IKPFQueryNeedRefreshCostRatioPlugin::doQueryNeedRefreshCostRatio, ratio, needRefresh);
    const WLXRecord line = ratio.record();
    const int trade = needRefresh ? tradeOfLine(line) : 0;
    if (!trade)
        return;
    WLXUpdateGuard update(m_project.model());
    // The trade's text comes first, because applyTradeRatios reads the value from there. After 18
    // is typed into a line of kind 600, the trade holds "Ratio600=18" and its other lines of that
    // kind follow.
    KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(m_project.model().table(ptnTradeCostRatios), trade,
                                                       KPFCostRatiosSettingUtils::ratioEntry(line));
    applyTradeRatios({KPFCostRatiosSettingUtils::ratioName(line.asInteger(pfnGrossRateTypeID))});
    update.commit();
}
