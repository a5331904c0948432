#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/ProjectHooks/Bid/KPFDorvaBidProjectPlugins.h"

#include "Host/Base/KPFPrompt.h"

namespace {

using Utils = KPFDorvaUtils;

/// The regional attribute that Hefei's templates give a unit project.
constexpr char kHefeiAttribute[] = "2";

class KPFDorvaBidQueryLMMMarketPriceSyncToProj : public KPFDorvaBidHook<IKPFQueryLMMMarketPriceSyncToProjPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doQueryLMMMarketPriceSyncToProj(bool& sync) override
    {
        if (Utils::is2018SeriesIDOr2019BQEsti(m_bid))
            sync = false;
    }
};

/// The host's paths stand.
class KPFDorvaBidQueryAndSaveFeeWatchXMLPathPlugin : public IKPFBidQueryAndSaveFeeWatchXMLPathPlugin
{
public:
    void doBidQueryAndSaveFeeWatchXMLPath(QString&, const WLXRecord&, bool) override {}
};

class KPFDorvaBuildingQueryAndSaveFeeWatchXMLPathPlugin : public IKPFBuildingQueryAndSaveFeeWatchXMLPathPlugin
{
public:
    void doBuildingQueryAndSaveFeeWatchXMLPath(QString&, const WLXRecord&) override {}
};

/// Under general value-added tax the switch takes the unit projects of the tax method and of the regional
/// attributes that the old series priced alike: Hefei's with the province's own, or the others.
class KPFDorvaBidCustomTaxAdjustFilterPlugin : public KPFDorvaBidHook<IKPFBidCustomTaxAdjustFilterPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBidCustomTaxAdjustFilter(QString& filter, int taxMethod) override
    {
        if (!m_bid)
            return;
        static const QString kPattern = "(%1 = %2) and (%3 in [1, %4])";
        if (Utils::is2006SeriesID(m_bid) && Utils::isAVTTaxMethod(m_bid))
            filter = wlxFilter(kPattern, WLXName{pfnTaxMethod}, taxMethod, WLXName{"JobTplType"},
                               Utils::isHeFeiJobTplName(m_bid) ? 2 : 3);
        if (Utils::is2000SeriesID(m_bid) && Utils::isAVTTaxMethod(m_bid))
            filter = wlxFilter(kPattern, WLXName{pfnTaxMethod}, taxMethod, WLXName{"JobTplType"}, 3);
    }
};

/// A 2006-series bid whose unit projects differ in their regional attribute cannot switch as a whole.
class KPFDorvaBidCustomTaxAdjustTipPlugin : public KPFDorvaBidHook<IKPFDoBeforeExcutePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBeforeExcute(bool& stop) override
    {
        const WLXTable nodes = m_bid ? m_bid->model().findTable(ptnBidNode) : WLXTable();
        if (!Utils::is2006SeriesID(m_bid) || !nodes)
            return;
        const auto count = [&](const char* pattern) {
            return nodes
                .createRecordList(wlxFilter(pattern, WLXName{pfnNodeType}, WLXName{pfnJobTplTypeID}, kHefeiAttribute))
                .count();
        };
        if (count("(%1=2) and (%2 = '%3')") > 0 && count("(%1=2) and (%2 <> '%3')") > 0) {
            TXRBMessageBox::tip("项目中有单位工程的地区属性不一致，不支持税改切换，请修改后重试。");
            stop = true;
        }
    }
};

} // namespace

void KPFDorvaBidOtherFunctionServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaBidQueryLMMMarketPriceSyncToProj>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidQueryAndSaveFeeWatchXMLPathPlugin>(*m_host);
    m_hooks.add<KPFDorvaBuildingQueryAndSaveFeeWatchXMLPathPlugin>(*m_host);
    m_hooks.add<KPFDorvaBidCustomTaxAdjustFilterPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomTaxAdjustTipPlugin>(*m_host, m_bid);
}
