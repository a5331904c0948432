#pragma once

#include "Host/Features/Conversion/KPFNormStdConvService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// In some 2000 books a change of concrete must leave the norm's base price alone. The item therefore gets a copy of
/// the new concrete, in which a line of money makes up the difference to the old one.
class KPFDorvaExecuteStdConvPlugin : public KPFDorvaJobHook<IKPFAfterExecuteStdConvPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterExecuteStdConv(const WLXRecord& normItem) override;

private:
    WLXTable resources() const { return m_job->model().table(ptnResource); }
    WLXRecord differenceResource() const;
    WLXRecord differenceLine(const WLXRecord& concrete) const;
    WLXRecord unusedCopyOf(const WLXRecord& concrete) const;
    WLXRecord pricedCopy(const WLXRecord& oldRes, const WLXRecord& newRes) const;
};
