#pragma once

#include "Host/Features/Resources/KPFResourceNames.h"

// For unit projects and bids alike
KPF_HOOK(IKPFAfterResJGBEmbedPlugin, doAfterResJGBEmbed(const WLXRecord& resource));
KPF_HOOK(IKPFSetMarketPricePlugin, doSetMarketPrice(const WLXRecord& resource, bool& handled));
KPF_HOOK(IKPFQueryResMarketTaxRatePlugin,
         doQueryResMarketTaxRate(const WLXRecord& resource, double& price, double factor));
KPF_HOOK(IKPFCustomLoadMarketPricePlugin,
         doCustomLoadMarketPrice(const WLXRecord& priceRecord, const WLXRecord& resource, bool& handled));

// For unit projects
KPF_HOOK(IKPFJobIsNeedLoadPreTaxRatePlugin, doJobIsNeedLoadPreTaxRate(bool& need));
KPF_HOOK(IKPFQueryCanUseMarketTaxRateInAVTFilePlugin,
         doQueryCanUseMarketTaxRateInAVTFile(const WLXRecord& record, bool& canUse));
KPF_HOOK(IKPFJobDealMarketPriceInLoadPricePlugin,
         doJobDealMarketPriceInLoadPrice(const WLXRecord& resource, const WLXRecord& priceRecord, double factor,
                                         bool& handled));
KPF_HOOK(IKPFGetMarketTaxRatePlugin, doGetMarketTaxRate(const WLXRecord& resource, double& price, bool& handled));
KPF_HOOK(IKPFAdjustMarketPricePlugin, doAdjustMarketPrice(const WLXRecord& resource, double newPrice, double factor,
                                                          bool priceGiven, bool& handled));
KPF_HOOK(IKPFCustomLoadExcelProvisionalResPlugin,
         doCustomLoadExcelProvisionalRes(const WLXRecord& excelRow, const WLXRecord& provisionalRow, bool& handled));

// For bids
KPF_HOOK(IKPFBidIsNeedLoadPreTaxRatePlugin, doBidIsNeedLoadPreTaxRate(bool& need));
KPF_HOOK(IKPFBidDealMarketPriceInLoadPricePlugin,
         doBidDealMarketPriceInLoadPrice(const WLXRecord& resource, const WLXRecord& priceRecord, double factor,
                                         bool& handled));
KPF_HOOK(IKPFCustomBalancePlugin, doCustomBalance(const WLXRecord& resource, double& balance));
KPF_HOOK(IKPFBidGetMarketTaxRatePlugin, doBidGetMarketTaxRate(const WLXRecord& resource, double& price, bool& handled));

class IKPFJobMarketPriceServicePlugin
    : public KPFHookLists<IKPFAfterResJGBEmbedPlugin, IKPFSetMarketPricePlugin, IKPFQueryResMarketTaxRatePlugin,
                          IKPFCustomLoadMarketPricePlugin, IKPFJobIsNeedLoadPreTaxRatePlugin,
                          IKPFQueryCanUseMarketTaxRateInAVTFilePlugin, IKPFJobDealMarketPriceInLoadPricePlugin,
                          IKPFGetMarketTaxRatePlugin, IKPFAdjustMarketPricePlugin,
                          IKPFCustomLoadExcelProvisionalResPlugin>
{};

class IKPFBidMarketPriceServicePlugin
    : public KPFHookLists<IKPFAfterResJGBEmbedPlugin, IKPFSetMarketPricePlugin, IKPFQueryResMarketTaxRatePlugin,
                          IKPFCustomLoadMarketPricePlugin, IKPFBidIsNeedLoadPreTaxRatePlugin,
                          IKPFBidDealMarketPriceInLoadPricePlugin, IKPFCustomBalancePlugin,
                          IKPFBidGetMarketTaxRatePlugin>
{};

/// Loads a price list, a table with "Code" and one or both of "MarketRate" and "MarketPreTaxRate". Locked prices and
/// those of mixes stay as they are.
class IKPFJobMarketPriceService
{
public:
    explicit IKPFJobMarketPriceService(IKPFJobService& job) : m_job(job) {}

    /// All or nothing.
    void loadPrices(const WLXTable& prices, const QString& source);
    /// Gives each resource that is not locked its budget price as market price, unless the region prices it itself.
    void setMarketPriceFromBudget(const WLXRecordList& resources);
    /// Sets each resource that is neither locked nor a mix to the price, or multiplies its present price by the factor
    /// (批量修改), unless the region prices it itself. Under general value-added tax the price is the one without tax.
    /// Gives the resources whose price changed.
    WLXRecordList adjustMarketPrice(const WLXRecordList& resources, double value, bool priceGiven);

private:
    IKPFJobService& m_job;
};

class IKPFBidMarketPriceService
{
public:
    explicit IKPFBidMarketPriceService(IKPFBidService& bid) : m_bid(bid) {}

    /// Prices the bid's own list of resources and every unit project; all or nothing.
    void loadPrices(const WLXTable& prices, const QString& source);
    /// As the unit project's, for resources of the bid's own list.
    void setMarketPriceFromBudget(const WLXRecordList& resources);

private:
    IKPFBidService& m_bid;
};
