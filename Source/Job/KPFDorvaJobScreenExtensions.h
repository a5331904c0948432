#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Job/Others/KPFDorvaOtherItemsExtensions.h"

/// The unit project's workspace: whether the quantities of the main items are brought in on import, and no automatic
/// update of them under the 2009 rules.
class KPF_DORVA_EXPORT KPFDorvaJobWorkSpaceFrameExtension : public ZKRFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaJobWorkSpaceFrameExtension(IZKRUIService* uiService)
        : ZKRFrameExtension(uiService), m_job(getJobService())
    {
    }

    void customizeAction(IZKRActionContainer* actions) override;
    QVariant queryOption(const QString& key, const QString& argument) override;
    void customFrameFactory(IZKRFrameFactories* factories) override;

private:
    IKPFJobService* const m_job;
};

/// The unit project's cost analysis, where no surcharge is added.
class KPF_DORVA_EXPORT KPFDorvaCostAnalysisGridFrameExtension : public KPFDorvaNoAddCostGridFrameExtension
{
    Q_OBJECT

public:
    using KPFDorvaNoAddCostGridFrameExtension::KPFDorvaNoAddCostGridFrameExtension;
};

/// The project information, its characteristics and the preface, where no surcharge is added.
class KPF_DORVA_EXPORT KPFDorvaProjectInfoGroupFrameExtension : public KPFDorvaNoAddCostGridFrameExtension
{
    Q_OBJECT

public:
    using KPFDorvaNoAddCostGridFrameExtension::KPFDorvaNoAddCostGridFrameExtension;
};
