#pragma once

#include "Host/Features/Fees/KPFFeeNames.h"

struct KPFRatioFile
{
    QString seriesName;
    QString path;
};

KPF_HOOK(IKPFCustomRatioFilesPlugin, doCustomRatioFiles(std::vector<KPFRatioFile>& files));
KPF_HOOK(IKPFInitDefaultCostConditionsPlugin, doInitDefaultCostConditions(IKPFService* service, QString& conditions));
KPF_HOOK(IKPFAfterPopulateCostConditionsSettingTempModelPlugin,
         doAfterPopulateCostConditionsSettingTempModel(const WLXModel& settings));
KPF_HOOK(IKPFShowCostConditionsPlugin,
         doShowCostConditions(const WLXModel& settings, const WLXRecord& row, bool& visible));
KPF_HOOK(IKPFBeforeCostConditionAssignPlugin,
         doBeforeCostConditionAssign(const WLXRecord& target, const WLXRecord& row, bool& assign));
KPF_HOOK(IKPFSaveCostConditionsPlugin, doSaveCostConditions(const WLXModel& model));

class IKPFRatioFilesServicePlugin
    : public KPFHookLists<IKPFCustomRatioFilesPlugin, IKPFInitDefaultCostConditionsPlugin,
                          IKPFAfterPopulateCostConditionsSettingTempModelPlugin, IKPFShowCostConditionsPlugin,
                          IKPFBeforeCostConditionAssignPlugin, IKPFSaveCostConditionsPlugin>
{};

/// Asked before a trade's ratio is written into the lines of a table: whether that table takes it.
KPF_HOOK(IKPFQueryNeedSwitchRatioByFieldPlugin,
         doQueryNeedSwitchRatioByField(const WLXTable& table, const WLXRecord& record, QString& fieldName,
                                       bool& needSwitch));
/// Asked after a line's ratio has been typed: whether the trade and the other lines that take it follow.
KPF_HOOK(IKPFQueryNeedRefreshCostRatioPlugin, doQueryNeedRefreshCostRatio(const WLXField& field, bool& needRefresh));

class IKPFCostRatioSettingServicePlugin
    : public KPFHookLists<IKPFQueryNeedSwitchRatioByFieldPlugin, IKPFQueryNeedRefreshCostRatioPlugin>
{};

/// The grid setting of the screen on which the ratios of all trades are set together.
KPF_HOOK(IKPFGetWLFFilePlugin, doGetWLFFile(QString& file));

/// A trade keeps its ratios as one text, "Ratio600=15,Ratio700=11", in which the number is the kind of fee.
class KPFCostRatiosSettingUtils
{
public:
    static QString ratioName(int grossRateTypeID) { return "Ratio" + intToStr(grossRateTypeID); }
    /// The entry for a line of a template or of the fee summary.
    static QString ratioEntry(const WLXRecord& line);
    /// The ratios of a row of the province's ratio map, as a trade's text added to the given ratios. With the trade's
    /// rows, every row of the row's trade whose conditions hold under the project's ("Key=Content,…", a dictionary
    /// named by its key) adds its ratios too, later rows winning; a condition that a row leaves empty holds always.
    /// Only given: only the ratios that the given text already has are set.
    static QString getCostRatiosFromMapTbl(const WLXModel& costRatioTemplate, const WLXRecord& mapRecord,
                                           const QString& conditions, bool withTradeRows = true,
                                           const QString& ratios = {}, bool onlyGiven = false);
    /// The conditions that a ratio file sets by default, by their tables' names; the text lists them as "Key=Content".
    static QString getDefaultRatioConditions(const WLXModel& costRatioTemplate,
                                             std::vector<std::pair<QString, int>>& conditions, int tradeSummaryID);
    /// Adds each condition that the project lacks, with its default.
    static void initDefaultCostConditionsTbl(const WLXTable& costConditions,
                                             const std::vector<std::pair<QString, int>>& conditions);
    /// The project's conditions as the ratio map names them, "Key=Content,…".
    static QString getProjectModelConditions(const WLXModel& costRatioTemplate, const WLXTable& costConditions);
    /// Gives the trades the ratios of the map's rows that hold under the conditions; a row of a trade that the table
    /// lacks adds the trade, at the bid's node where the table has one.
    static void initTradeCostRatiosTbl(const WLXTable& costRatioMap, const WLXTable& tradeCostRatios,
                                       const QString& conditions, bool addTrades);
    /// Sets one entry of the trade's text; an empty value unsets the ratio. It reprices nothing.
    static void doRefreshJobTradeRatios(const WLXTable& tradeCostRatios, int tradeSummaryID, const QString& entry);
};

/// The cost conditions of a project, and the ratio file by which they give each trade its ratios.
class IKPFRatioFilesService
{
public:
    explicit IKPFRatioFilesService(IKPFService& project) : m_project(project) {}

    /// The ratio file, read on first use: never write to it.
    WLXModel model();
    /// The project's row for the dictionary; empty when it has no such condition.
    WLXRecord condition(const QString& tableName) const;

    void initDefaultConditions();
    /// A working copy of the ratio file that holds the conditions which the user may set, with the project's values.
    WLXModel populateSettings();
    /// Takes the conditions over from a working copy, and reprices by the ratios that depend on a changed one.
    void saveSettings(const WLXModel& settings);

    /// Gives each trade all ratios of the ratio file.
    void initTradeRatios() { takeRatios({}); }
    /// Writes the trades' ratios, all or the named ones, into gross-rate templates, formula measures and fee summary.
    void applyTradeRatios(const QStringList& names = {});
    /// A ratio typed into a line of the fee summary or of a gross-rate template: unless the region keeps it to that
    /// line, its trade takes it, and the other lines that take the same ratio follow.
    void refreshEditedRatio(const WLXField& ratio);

private:
    IKPFRatioFilesServicePlugin& hooks() const { return m_project.plugin<IKPFRatioFilesServicePlugin>(); }
    bool holds(const WLXRecord& rule, int tradeSummaryID) const;
    /// Null for a bid, whose ratios the unit projects set.
    IKPFCostRatioSettingServicePlugin* settingHooks() const;
    bool takesRatio(const WLXTable& lines, const WLXRecord& line, const QString& name) const;
    int tradeOfLine(const WLXRecord& line) const;
    QStringList takeRatios(const QString& dependingOn);

    IKPFService& m_project;
    WLXModel m_model;
};
