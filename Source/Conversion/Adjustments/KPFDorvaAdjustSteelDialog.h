#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

/// The kinds of steel and iron parts, for their actual quantities. Opening it clears what was entered before.
class KPFDorvaAdjustTheSteelGridFrame : public ZKRGridFrame
{
public:
    /// Replaces the adjustment items by one for each entered row.
    void prepareSteelAdjustTitle() const;

protected:
    void initialize() override;
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    WLXModel model() const { return getJobService()->model(); }
    void addSteelAdjustNormItems(const WLXRecord& title) const;
};

/// The 2000 norms include a fixed amount of steel. This prices the difference to what the drawings show.
class KPFDorvaAdjustSteelDialog : public ZKRDialog
{
public:
    KPFDorvaAdjustSteelDialog(QWidget* parent, IZKRUIService* uiService);

    void accept() override;

private:
    KPFDorvaAdjustTheSteelGridFrame* const m_grid;
};
