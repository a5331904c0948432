#include "Source/Resource/Grids/KPFDorvaResourceGrids.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

using namespace PriceRules;

namespace {

using Columns = KPFBaseGridSettingUtils;
using Utils = KPFDorvaUtils;

class KPFDorvaJobLMMDetailEventHandler : public KPFDorvaResourceEventHandler
{
public:
    using KPFDorvaResourceEventHandler::KPFDorvaResourceEventHandler;

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        if (!cell.record || !cell.field)
            return;
        if (!Utils::isValidResourceInput(cell.field, value)) {
            handled = true;
            return;
        }
        if (!cell.isField(pfnIsProvisional) || m_job->pricingMode() != PricingMode::BQ || !value.toBool())
            return;
        const WLXRecord resource = cell.record.masterRecord(pfnResID);
        if (resource && (linkOf(resource, ptnRelatedOSMResDetail) || resource.asBoolean(pfnIsProvisional))) {
            TXRBMessageBox::tip(m_is2006 ? "该材料已被关联甲供材料，请先取消关联，再设置暂估材料."
                                         : "该材料已被关联发包人供应材料，请先取消关联，再设置暂估材料.");
            resource.setAsBoolean(ResField::IsTotalOSMSupply, false);
            handled = true;
        }
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        if (!cell.isField(pfnTaxRatio))
            return;
        const bool isIndependentFee = valueOrNull(cell.field.record(), pfnCode).asString().contains("DLF");
        if (Utils::isTaxRatioColReadOnly(cell.record.masterRecord(pfnResID)) ||
            (isIndependentFee && Utils::is06SeriesBQEstiAVTTaxMethod(m_job))) {
            editable = false;
            handled = true;
        }
    }
};

} // namespace

void KPFDorvaLMMDetailGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    const IKPFJobService* job = getJobService();
    if (!isOldSeries(job))
        return;
    if (Utils::isAVTTaxMethod(job)) {
        ResourceColumns::add(setting, cidBudgetTaxRate, {ptnFBFXLMMDetail, ptnCSXMLMMDetail, ptnMixResLMMDetail},
                             "~ResID.BudgetTaxRate", Columns::indexOfCol(setting, cidBudgetPreTaxRate));
        Columns::deleteColSettings(setting, {cidMarketTaxRate, cidIsAmount});
        ResourceColumns::renameTaxRatio(setting);
        if (Utils::is2000SeriesID(job))
            Columns::moveCol(setting, cidTaxRatio, cidBudgetTaxRate);
    } else if (Utils::is2000SeriesID(job)) {
        Columns::deleteColSetting(setting, cidIsAmount);
    } else if (Utils::isBTMethod(job) || Utils::isAVTJYMethod(job)) {
        Columns::deleteColSettings(setting, {cidBudgetTaxRate, cidIsAmount});
    }
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaLMMDetailGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaJobLMMDetailEventHandler>(getJobService());
}

void KPFDorvaMergedLMMDetailGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    const IKPFJobService* job = getJobService();
    if (!is2006Or2009(job) || !Utils::isAVTTaxMethod(job))
        return;
    ResourceColumns::add(setting, cidBudgetTaxRate, {"TempResource"}, ResField::BudgetTaxRate,
                         Columns::indexOfCol(setting, cidBudgetPreTaxRate));
    Columns::deleteColSetting(setting, cidMarketTaxRate);
    if (Utils::is2006SeriesID(job))
        Columns::deleteColSetting(setting, cidNormAmount);
    ResourceColumns::renameTaxRatio(setting);
}
