/*
 * Declares the concrete conversion windows for two kinds of pricing, by bill of quantities and by
 * norm. Each window is a form joined to a grid frame through KPFDorvaConvFormOver, and the frame
 * creates the event handler for its cells. The norm variants derive from the others and change
 * only what differs: the answer to isBQPriced() and the side pane.
 */
#pragma once

#include "Source/Conversion/Common/KPFDorvaConvForm.h"

/// Offers each row the concretes of its item's norm database.
class KPFDorva18BaseConcreteConvGridEventHandler : public KPFDorvaConvGridEventHandler
{
public:
    using KPFDorvaConvGridEventHandler::KPFDorvaConvGridEventHandler;

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
};

class KPFDorva18BaseConcreteConvGridFrame : public KPFDorvaConvGridFrame
{
protected:
    // The choice hangs on the virtual isBQPriced(), so a derived frame gets the right file without
    // overriding this method.
    QString getConvFileName() const override
    {
        return isBQPriced() ? "Conv/Concrete/ConcreteConv.WLX" : "Conv/Concrete/NormConcreteConv.WLX";
    }
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    QString getProgressFormName() const override { return "砼换算"; }
    // The answer depends on the database of the single item, not on the series of the job, as a
    // project can hold items from several books.
    bool isSameSeries(const WLXRecord& normItem) const override
    {
        return KPFDorvaUtils::is2018SeriesID(normItem.asInteger(pfnDBID));
    }
    bool notNeedConv(const WLXRecord& normItem) const override;
    WLXRecordList getConvLMMRecord(const WLXRecord& normItem) const override;
    QString firstTargetCondition(const WLXRecord& normItem) const override;
    void executeHS(KPFProgressScope& progress) override;
};

/// The same grid for norm pricing, where norm items stand directly under titles.
class KPFDorva18NormBaseConcreteConvGridFrame : public KPFDorva18BaseConcreteConvGridFrame
{
public:
    // This one answer switches both the conversion file and the grid setting file to their norm
    // versions.
    bool isBQPriced() const override { return false; }
};

// Adds nothing to its base; it is the frame type that the form alias at the end names.
class KPFDorva18ConcreteConvertGridFrame : public KPFDorva18BaseConcreteConvGridFrame
{};

class KPFDorva18NormConcreteConvertGridFrame : public KPFDorva18NormBaseConcreteConvGridFrame
{};

/// Turns site-mixed concrete into commercial concrete, or the other way round.
class KPFDorva18BaseConcreteConvForm : public KPFDorvaConvForm
{
public:
    using KPFDorvaConvForm::KPFDorvaConvForm;

protected:
    QString getWindowsTitle() const override { return "混凝土换算"; }
    QString explanation() const override;
    void initUI() override;
};

/// Grid only: norm pricing has no BQ item whose features could be shown.
class KPFDorva18NormBaseConcreteConvForm : public KPFDorva18BaseConcreteConvForm
{
public:
    using KPFDorva18BaseConcreteConvForm::KPFDorva18BaseConcreteConvForm;

protected:
    bool hasSidePane() const override { return false; }
};

using KPFDorva18ConcreteConvertForm =
    KPFDorvaConvFormOver<KPFDorva18BaseConcreteConvForm, KPFDorva18ConcreteConvertGridFrame>;
using KPFDorva18NormConcreteConvertForm =
    KPFDorvaConvFormOver<KPFDorva18NormBaseConcreteConvForm, KPFDorva18NormConcreteConvertGridFrame>;
