#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The fee breakdown of an item: a ratio typed into a BQ estimate of the 2018 rules keeps six decimals.
class KPF_DORVA_EXPORT KPFDorvaRateDetailGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

/// The lookup of ratios: the user may choose the trade under which it looks.
class KPF_DORVA_EXPORT KPFDorvaQueryCostRatioFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    QVariant queryOption(const QString& key, const QString& argument) override;
};
