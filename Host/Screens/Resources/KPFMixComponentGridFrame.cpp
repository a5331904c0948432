#include "Host/Screens/Resources/KPFMixComponentGridFrame.h"

#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

namespace {

/// A typed usage goes to the usage of the project's tax method, which the library's figures for the other method
/// leave alone; the effective usage, and with it the mix's price, follows it. The region may name another field. The
/// component's own resource is edited as in any other grid of resources.
class KPFMixComponentGridHandler : public KPFResourceGridHandler
{
public:
    explicit KPFMixComponentGridHandler(IKPFJobService& job) : KPFResourceGridHandler(job), m_job(job) {}

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        if (!cell.isTable(ptnMixResLMMDetail) || !cell.isField(pfnUsage))
            return KPFResourceGridHandler::onQueryEditHide(cell, value, accept, handled);
        handled = true;
        const double usage = typedPrice(value);
        QString field = m_job.taxMethod() == TaxMethod::SimpleVat ? kTaxUsage : pfnPreTaxUsage;
        m_job.plugin<IKPFResourceServicePlugin>().call(&IKPFdoQueryModifyFieldNamePlugin::doQueryModifyFieldName,
                                                       field);
        const WLXRecord component = cell.record;
        WLXUpdateGuard update(component.table().model());
        component.setAsFloat(field, usage);
        component.setAsFloat(pfnUsage, usage);
        update.commit();
    }

private:
    static constexpr char kTaxUsage[] = "TaxUsage";
    IKPFJobService& m_job;
};

} // namespace

WLXRecord KPFMixComponentGridFrame::mixOf(const WLXRecord& row)
{
    if (row.isSelfName(ptnResource))
        return row;
    const WLXRecord resource = row.masterRecord(pfnResID);
    return resource && resource.asBoolean(pfnHasDetail) ? resource : WLXRecord();
}

std::vector<WLXView> KPFMixComponentGridFrame::createViews()
{
    const WLXRecord mix = mixOf(masterRecord());
    const WLXTable components = getJobService()->model().table(ptnMixResLMMDetail);
    return {components.createView(mix ? wlxFilter("MasterResID = %1", mix.id()) : QString("false"))};
}

std::unique_ptr<ZKRGridEventHandler> KPFMixComponentGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFMixComponentGridHandler>(*getJobService());
}
