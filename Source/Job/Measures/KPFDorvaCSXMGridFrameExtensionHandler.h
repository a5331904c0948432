#pragma once

#include "Host/UI/Grid/ZKRGridEventHandler.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// What the province's measure rows show and accept: the pricing styles allowed, the ratio of a shorter construction
/// period picked from a drop-down, fixed norm prices, the display of transport and height surcharges, and cost ratios
/// kept to six decimals.
class KPF_DORVA_EXPORT KPFDorvaCSXMGridFrameExtensionHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaCSXMGridFrameExtensionHandler(IKPFJobService* job) : m_job(job) {}

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;
    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onGetDropDownWindow(const WLXGridCell& cell, ZKRWindowComboBoxEx* box, bool& handled) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

private:
    IKPFJobService* const m_job;
};

/// A cost ratio as typed, or rounded to six decimals when it is a number.
QVariant roundedCostRatio(const QVariant& typed);
