#pragma once

#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

class IKPFRatioFilesService;

namespace RibbonGroup {
inline constexpr char Tool[] = "VDQ_Tool";
}

/// The cost conditions of a unit project, beside the ratios of its trades.
class KPFCostRatioModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
    Qt::Orientation orientation() const override { return Qt::Horizontal; }
    int masterPercent() const override { return 26; }
};

/// The fee summary of a unit project.
class KPFSummaryGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* modules) override;
};

/// The cost conditions of a unit project or of a bid, each chosen from its dictionary in the ratio file.
class KPFCostConditionGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    /// One condition's choice means nothing to another, so there is no filling down.
    void createPopupMenu(IZKRMenuBar*) override {}

private:
    IKPFRatioFilesService& ratios() const;

    WLXModel m_settings;
};

/// The dust-control fees of a unit project or of a bid: base quantity, ratio and amount.
class KPFDustControlGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
};
