#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The bid's resource summary: its columns by series and tax method, and what its cells accept.
class KPF_DORVA_EXPORT KPFDorvaBidResSumGridFrameExtension : public KPFGridFrameExtension
{
public:
    explicit KPFDorvaBidResSumGridFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_bid(getBidService())
    {
    }

    void customizeGridSetting(WLXGridSetting* setting) override;
    QVariant queryOption(const QString&, const QString&) override { return {}; }

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

    virtual void deleteColumns(WLXGridSetting* setting);
    virtual void addColumns(WLXGridSetting* setting);
    virtual void changeColCaption(WLXGridSetting* setting);
    virtual void setColDisplayExpr(WLXGridSetting* setting);
    virtual void moveCol(WLXGridSetting* setting);

private:
    IKPFBidService* const m_bid;
};

/// Checks that run before the host's: a material is never both provisional and supplied by the owner.
class KPF_DORVA_EXPORT KPFDorvaBidResSumEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaBidResSumEventHandler(IKPFBidService* bid);

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;
    void onRangeFill(const WLXGridRect& source, const WLXGridRect& target, bool& handled) override;

private:
    IKPFBidService* const m_bid;
    const bool m_is2006;
};

/// The unit projects below a resource of the bid's summary.
class KPF_DORVA_EXPORT KPFDorvaBidResourceDetailGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override { delColumns(setting); }

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
    virtual void delColumns(WLXGridSetting* setting);
};

class KPF_DORVA_EXPORT KPFDorvaBidResSumGridFrameEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
};

/// The adjustment of the bid's market prices by a factor, with checks of its own between provisional and
/// owner-supplied materials.
class KPF_DORVA_EXPORT KPFDorvaBidAdjustResSumGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
    /// In a 2006-series BQ estimate under value-added tax the price without tax is the one entered.
    virtual void setMarketRateColumn(WLXGridSetting* setting);
};

class KPF_DORVA_EXPORT KPFDorvaBidAdjustResSumEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaBidAdjustResSumEventHandler(IKPFBidService* bid);

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

private:
    void editFactor(const WLXGridCell& cell, QVariant& value) const;
    void editMarketPrice(const WLXGridCell& cell, const QVariant& value) const;

    IKPFBidService* const m_bid;
    const bool m_is2006;
};
