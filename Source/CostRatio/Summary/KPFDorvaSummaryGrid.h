#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The province's actions and rules on the fee summary.
class KPF_DORVA_EXPORT KPFDorvaSummaryGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeAction(IZKRActionContainer* actions) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;
    void updateActionState(IZKRActionContainer* actions) override;
    void activeEvent() override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

private:
    bool offersTaxExemptions() const;
    /// Whether the line's after-tax independent fees come to nothing.
    bool bIsZeroDLF(int grossRateTypeID) const;

    void onActLaborAdjust();
    void onActSPTKJ();
    void onAdvancePayment();
    void onActProAmountNotTaxed();
    void onActProjectProResNotTaxed();
};

/// The pages below the fee summary need no handler.
class KPF_DORVA_EXPORT KPFDorvaSummarySlaveGroupExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void attachGridEvent(ZKRGridEventHandler*) override {}
    void detachGridEvent(ZKRGridEventHandler*) override {}
};
