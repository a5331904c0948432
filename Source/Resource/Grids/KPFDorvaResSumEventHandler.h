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

private:
    bool refusesMaterialFlag(const WLXGridCell& cell, const QVariant& value) const;
    void responseBalaceEditHide(const WLXRecord& resource, QVariant& value, bool& handled) const;
};
