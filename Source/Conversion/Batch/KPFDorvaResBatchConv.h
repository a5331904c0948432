#pragma once

// Under value-added tax the old series price resources without tax, so the batch conversion lets that price be entered.

#include "Host/Features/Conversion/KPFResBatchConvService.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

class KPFDorvaResBatchConvServicePlugin : public KPFDorvaFeaturePlugin<IKPFResBatchConvServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaResBatchConvGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void getCustomizeGridSettingFileName(QString& fileName) override;
    void customizeGridSetting(WLXGridSetting* setting) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

private:
    bool hasOldSeriesColumns() const;
    void delColumns(WLXGridSetting* setting) const;
    void addColumns(WLXGridSetting* setting) const;
};
