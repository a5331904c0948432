#include "Host/Screens/Resources/KPFMixResPage.h"

#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

namespace {

/// The mixes that the unit project uses and that are priced by their components.
class KPFMixResGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        return {getJobService()->model().table(ptnResource).createView("IsRefered and HasDetail")};
    }
    QString getGridSettingFileName() override { return hostSettingFile("MixResource.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFResourceGridHandler>(*getJobService());
    }
};

/// A typed usage goes to the usage of the project's tax method, which the library's figures for the other method
/// leave alone; the effective usage, and with it the mix's price, follows it. The region may name another field.
class KPFMixComponentGridHandler : public ZKRGridEventHandler
{
public:
    explicit KPFMixComponentGridHandler(IKPFJobService& job) : m_job(job) {}

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        if (!(handled = cell.isTable(ptnMixResLMMDetail) && cell.isField(pfnUsage)))
            return;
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

/// The components of the mix chosen above.
class KPFMixComponentGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        const WLXRecord mix = masterRecord();
        const WLXTable components = getJobService()->model().table(ptnMixResLMMDetail);
        return {components.createView(mix ? wlxFilter("MasterResID = %1", mix.id()) : QString("false"))};
    }
    QString getGridSettingFileName() override { return hostSettingFile("MixResLMMDetail.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFMixComponentGridHandler>(*getJobService());
    }
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
};

} // namespace

void KPFMixResModuleFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->add<KPFMixResGridFrame>(fnMaster);
    frames->add<KPFMixComponentGridFrame>(fnMixResLMMDetailGridFrame);
}
