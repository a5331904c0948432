#pragma once

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Moves a whole unit project from one trade to another. It lives for one switch, which the caller brackets.
class KPF_DORVA_EXPORT KPFDorvaCostConditionController
{
public:
    KPFDorvaCostConditionController(IKPFJobService* job, int oldTradeSummaryID, int newTradeSummaryID);

    void execSwitchProjectCostStandard();
    void execSwitchProjectTemplate();

    bool isSwitchMeasureTemplate() const { return changesTemplate(pfnMeasureTpl); }
    bool isSwitchSummaryTemplate() const { return changesTemplate(pfnSummaryTpl); }
    QString newMeasureTemplate() const { return m_newGuideRow.asString(pfnMeasureTpl); }

    // A tender fixes the measures and the fee summary, so there the new trade takes over their ratios instead.
    static void synCSXMRatioToCostRatio(const WLXModel& model, IKPFRatioFilesService* ratioFiles);
    static void synSummaryRatioToCostRatio(const WLXModel& model);
    static void carryMeasureRatiosToTrade(const WLXModel& model, IKPFRatioFilesService* ratioFiles, int tradeID);
    /// The name of the ratio that prices the measure; empty when there is none.
    static QString getRatios(const WLXRecord& measure, IKPFRatioFilesService* ratioFiles);
    /// The trade type by which dust control is priced.
    static int getTradeName(int tradeSummaryID);

private:
    void getNewProjectGuideInfo();
    void dealOptionTblTradeSummaryChange();
    void dealOptionExTblTradeSummaryChange();
    void dealFBFXTradeSummaryChange();
    void dealCSXMTradeSummaryChange();
    void syncDataToBidModel();
    void changeTradeSummaryID(const WLXTable& table);
    QString getNormTradeName(const WLXRecord& trade) const;
    int getDefaultGrossRateTplID(int id) const;
    bool changesTemplate(const char* guideField) const;
    void dealSwitchSummaryTemplate();

    IKPFJobService* m_job;
    WLXModel m_model;
    int m_oldTradeID;
    int m_newTradeID;
    KPFWizardGuide m_guide;
    WLXRecord m_oldGuideRow;
    WLXRecord m_newGuideRow;
};
