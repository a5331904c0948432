#pragma once

#include "Source/Resource/Grids/KPFDorvaResourceGrids.h"

/// What the cells of the resource summary accept.
class KPFDorvaResSumEventHandler : public KPFDorvaResourceEventHandler
{
public:
    using KPFDorvaResourceEventHandler::KPFDorvaResourceEventHandler;

    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;

protected:
    /// Outside the 2006 series each grid words the provisional refusal in its own way.
    bool refusesMaterialFlag(
        const WLXGridCell& cell, const QVariant& value,
        const QString& provisionalRefusal = "该材料已被关联发包人或承包人材料，请先取消关联，再设置暂估材料.") const;

private:
    void responseBalaceEditHide(const WLXRecord& resource, QVariant& value, bool& handled) const;
};

/// The adjustment grid: market prices as a coefficient times the price before adjustment.
class KPFDorvaJobAdjustResSumEventHandler : public KPFDorvaResSumEventHandler
{
public:
    using KPFDorvaResSumEventHandler::KPFDorvaResSumEventHandler;

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;

private:
    void editFactor(const WLXGridCell& cell, QVariant& value) const;
};
