#pragma once

// The job project's hooks that have more to do than answer a question, in the files named after their work.

#include "Source/ProjectHooks/Job/KPFDorvaJobProjectPlugins.h"

class KPFDorvaJobDealAdjustCostFactorPlugin : public KPFDorvaJobHook<IKPFDealAdjustCostFactorPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doDealAdjustCostFactor(const WLXRecord& resource, double factor, bool& handled) override;
};

class KPFDorvaCustomModelBeforeClipBrdImportResourcePlugin
    : public KPFDorvaJobHook<IKPFCustomModelBeforeClipBrdImportResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doBeforeClipBrdImportResource(const WLXModel& clipboard) override;
};

class KPFDorvaCustomModelAfterClipBrdImportResourcePlugin
    : public KPFDorvaJobHook<IKPFCustomModelAfterClipBrdImportResourcePlugin>
{
public:
    explicit KPFDorvaCustomModelAfterClipBrdImportResourcePlugin(IKPFJobService* job);
    void doAfterClipBrdImportResource(const WLXModel& copied, const WLXModel& resources) override;

private:
    WLXPropTable m_option;
};

class KPFDorvaFieldRangeFillPlugin : public KPFDorvaJobHook<IKPFFieldRangeFillPlugin>
{
public:
    explicit KPFDorvaFieldRangeFillPlugin(IKPFJobService* job);
    void doFieldRangeFill(const WLXRecord& source, const WLXRecord& target, const QString& fieldName,
                          bool& allowed) override;

private:
    bool isEvaluated(const WLXRecord& resource) const;

    WLXTable m_evaluationDetails;
};

class KPFDorvaDealAfterInitColMenuByRegionPlugin : public KPFDorvaJobHook<IKPFDealAfterInitColMenuByRegionPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doDealAfterInitColMenu(int gridKind, KPFColMenuEntries& entries, QSet<QString>& hiddenCaptions) override;
};

/// A bid's ratio settings ask this too, so it holds the project of either kind.
class KPFDorvaAfterPopulateCostRatiosSettingTempModelPlugin : public IKPFAfterPopulateCostRatiosSettingTempModelPlugin
{
public:
    explicit KPFDorvaAfterPopulateCostRatiosSettingTempModelPlugin(const IKPFService* project);
    void doAfterPopulateCostRatiosSettingTempModel(const WLXModel& model) override;

private:
    const IKPFService* const m_project;
};

class KPFDorvaJobCustomMarketExcelMatchColPlugin : public KPFDorvaJobHook<IKPFCustomMarketExcelMatchColPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doCustomMarketExcelMatchCol(TVNExcelModel& sheet, int col, int rowCount, bool& matched,
                                     int sheetKind) override;
};

class KPFDorvaAfterGetCurrRecordPlugin : public KPFDorvaJobHook<IKPFJobAfterGetCurrRecordPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doAfterGetCurrRecord(const WLXRecord& report, IZKRUIService* ui, KPFReportPreviewFrame* frame,
                              KPFReportPreviewNavigator* navigator) override;

private:
    /// The page that the user was on, so that each page opens its dialog once on arrival.
    QString m_lastKey;
};

/// Takes the column out of a column menu, the last entry of the field first, and hides its caption.
void removeMenuColumn(KPFColMenuEntries& entries, QSet<QString>& hiddenCaptions, const QString& fieldName);
