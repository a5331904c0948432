#pragma once

#include "Host/Features/Fees/KPFTemplateService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Gives a unit project the measure, gross-rate and summary templates of the cost-ratio way that its conditions name.
class KPF_DORVA_EXPORT KPFDorvaCostRatioReplaceTempletSerive
{
public:
    explicit KPFDorvaCostRatioReplaceTempletSerive(IKPFJobService* job);

    /// Does nothing while the project already follows the condition. What throws leaves way and templates as they were.
    void doChangeCostRatioWay();
    void replaceTemplet();

private:
    RateType chosenWay() const;
    QString getTplFileName(const QString& dictionary, int tradeSummaryID) const;
    /// Empty when the dictionary names none, or the installation lacks it.
    QString templateFile(const QString& dictionary, int tradeSummaryID, const char* extension) const;
    void replaceMeasureTemp();
    void replaceGrossRateTemp();
    void replaceSummaryTemp();

    IKPFJobService* m_job;
    IKPFTemplateService& m_templates;
    WLXModel m_dictionary;
};
