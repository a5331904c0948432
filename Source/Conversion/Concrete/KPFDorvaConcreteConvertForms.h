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

class KPFDorva18ConcreteConvertGridFrame : public KPFDorvaConvGridFrame
{
protected:
    QString getConvFileName() const override
    {
        return isBQPriced() ? "Conv/Concrete/ConcreteConv.WLX" : "Conv/Concrete/NormConcreteConv.WLX";
    }
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    QString getProgressFormName() const override { return "砼换算"; }
    bool isSameSeries(const WLXRecord& normItem) const override
    {
        return KPFDorvaUtils::is2018SeriesID(normItem.asInteger(pfnDBID));
    }
    bool notNeedConv(const WLXRecord& normItem) const override;
    WLXRecordList getConvLMMRecord(const WLXRecord& normItem) const override;
    QString firstTargetCondition(const WLXRecord& normItem) const override;
    void executeHS(KPFProgressScope& progress) override;
};

using KPFDorva18NormConcreteConvertGridFrame = KPFDorvaNormPriced<KPFDorva18ConcreteConvertGridFrame>;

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

using KPFDorva18ConcreteConvertForm =
    KPFDorvaConvFormOver<KPFDorva18BaseConcreteConvForm, KPFDorva18ConcreteConvertGridFrame>;
using KPFDorva18NormConcreteConvertForm =
    KPFDorvaConvFormOver<KPFDorva18BaseConcreteConvForm, KPFDorva18NormConcreteConvertGridFrame>;
