#pragma once

#include "Source/Conversion/Common/KPFDorvaConvGridFrame.h"

/// Offers a converted row of a revised 2018 project the mortars of its own kind. Elsewhere the whole dictionary is
/// offered.
class KPFDorva18BaseHSConvGridEventHandler : public KPFDorvaConvGridEventHandler
{
public:
    using KPFDorvaConvGridEventHandler::KPFDorvaConvGridEventHandler;

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

protected:
    /// Which dictionary rows the work row may become; no test leaves the list as it is.
    virtual WLXFilterRecordEvent targetsFor(const WLXRecord& row) const;
};

/// Keeps to the mortars of the row's norm database.
class KPFDorva18NewConvGridEventHandler : public KPFDorva18BaseHSConvGridEventHandler
{
public:
    using KPFDorva18BaseHSConvGridEventHandler::KPFDorva18BaseHSConvGridEventHandler;

protected:
    WLXFilterRecordEvent targetsFor(const WLXRecord& row) const override;
};

using KPFDorva18NewNormConvGridEventHandler = KPFDorva18NewConvGridEventHandler;
