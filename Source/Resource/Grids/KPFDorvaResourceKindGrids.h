#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The resources whose price the norm leaves to the user: a 2006 BQ estimate under value-added tax calls their price
/// the price without tax.
class KPF_DORVA_EXPORT KPFDorvaUnPriceableMasterGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
};

/// The user's main materials below them: a 2006 BQ estimate under value-added tax shows no tax columns.
class KPF_DORVA_EXPORT KPFDorvaUnPriceableSlaveGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
};

/// Steel, timber and cement in the columns of each series and tax method, with the region's check of typed texts.
class KPF_DORVA_EXPORT KPFDorvaSWCGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

/// Checks a text only when it is really changed, so that retyping an old overlong description is no fault.
class KPF_DORVA_EXPORT KPFDorvaSWCGridFrameExtensionHandler : public KPFBaseCommonGridEventHandler
{
public:
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
};

/// The merge of similar resources: a 2006 project under value-added tax shows the budget price with tax beside the
/// one without, and calls the tax ratio a composite coefficient.
class KPF_DORVA_EXPORT KPFDorvaAmalgamateSimilarResFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
};
