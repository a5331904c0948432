// The region's columns on the grids of unpriceable resources, of steel, timber and cement, and of similar resources.

#include "Source/Resource/Grids/KPFDorvaResourceKindGrids.h"

#include "Host/Features/Resources/KPFResourceNames.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Resource/Grids/KPFDorvaResourceGrids.h"

namespace {

using Utils = KPFDorvaUtils;
using Columns = KPFBaseGridSettingUtils;

// Anchor for the budget price with tax in 2009 norm estimates.
constexpr char kUnitColumn[] = "单位";

// The 2006 series is not among these, although the merge grid below renames its tax ratio too.
bool isOldVatSeries(const IKPFJobService* job)
{
    return (Utils::is2000SeriesID(job) || Utils::is2009SeriesID(job)) && Utils::isAVTTaxMethod(job);
}

/// The 2000 series puts the balance after the factor, and under value-added tax the tax ratio after the budget price
/// and the market price after the balance.
void moveSWCColumns(WLXGridSetting* setting, const IKPFJobService* job)
{
    if (!Utils::is2000SeriesID(job))
        return;
    if (Utils::isAVTTaxMethod(job)) {
        Columns::moveCol(setting, cidBudgetRate, cidTaxRatio);
        Columns::moveCol(setting, cidMarketRate, cidBalance);
    }
    // Each move relies on the one before: the balance goes to the factor, its amount to the
    // balance, and the second quantity to the amount. In another order a column would follow an
    // anchor that is still to move.
    Columns::moveCol(setting, cidBalance, c_sSWCFactor_ALL);
    Columns::moveCol(setting, cidBalanceAmount, cidBalance);
    Columns::moveCol(setting, cidQuantity2, cidBalanceAmount);
}

} // namespace

void KPFDorvaUnPriceableMasterGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    // The column is looked up by its caption, so this has to run while the caption is still the
    // expected one. Other jobs keep the host's column.
    if (Utils::is06SeriesBQEstiAVTTaxMethod(getJobService()))
        Utils::changeColByCaption(setting, cidMarketRate, cidMarketPreTaxRate);
}

void KPFDorvaUnPriceableSlaveGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    if (Utils::is06SeriesBQEstiAVTTaxMethod(getJobService()))
        Utils::deleteColByCaption(setting, QStringList{cidTaxRatio, cidMarketTaxRate});
}

void KPFDorvaSWCGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    const IKPFJobService* job = getJobService();
    moveSWCColumns(setting, job);

    if (isOldVatSeries(job))
        ResourceColumns::renameTaxRatio(setting);

    const bool isOldSeries = Utils::is2000SeriesID(job) || Utils::is2009SeriesID(job);
    // Exactly one of the two tax columns goes: cidMarketTaxRate in the 2000 and 2009 series under
    // value-added tax, cidBudgetTaxRate for every other job. The column added below belongs to a
    // job of the first kind, so this deletion does not touch it.
    Columns::deleteColSettings(setting,
                               {isOldSeries && Utils::isAVTTaxMethod(job) ? cidMarketTaxRate : cidBudgetTaxRate});

    // Norm estimates of the 2009 series under value-added tax show the budget price with tax; BQ estimates do not.
    if (Utils::is2009SeriesID(job) && Utils::getEstiType(job->model()) != KPFEstiType::BQ && Utils::isAVTTaxMethod(job))
        ResourceColumns::add(setting, cidBudgetTaxRate, {ptnResource}, ResField::BudgetTaxRate,
                             Columns::indexOfCol(setting, kUnitColumn));
}

void KPFDorvaSWCGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaSWCGridFrameExtension::createHandler()
{
    // The handler gets no job, because its check needs only the field and the typed value.
    return std::make_unique<KPFDorvaSWCGridFrameExtensionHandler>();
}

void KPFDorvaSWCGridFrameExtensionHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&,
                                                           bool& handled)
{
    // A cell without a field is left to the other listeners.
    if (!cell.field)
        return;
    // Outer blanks of the typed text and differences in case do not count as a change: typing "
    // steel " over "Steel" returns here without a check.
    if (trim(value.toString()).compare(cell.field.asString(), Qt::CaseInsensitive) == 0)
        return;
    // Refusing means marking the query as handled; the value and the accept flag stay as they
    // came.
    if (!Utils::isValidResourceInput(cell.field, value))
        handled = true;
}

void KPFDorvaAmalgamateSimilarResFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    const IKPFJobService* job = getJobService();
    if (!Utils::is2006SeriesID(job) || !Utils::isAVTTaxMethod(job))
        return;
    // The lists run parallel to the two tables, so the second entry of each belongs to
    // ResourceDetail. The test keeps a setting that already has the column from getting it twice.
    if (!setting->findColSetting(cidBudgetTaxRate))
        Columns::addColSetting(setting, cidBudgetTaxRate, "True", cidBudgetTaxRate, {"Resource", "ResourceDetail"},
                               {"", "BudgetTaxRate"}, {"", "BudgetTaxRate"},
                               Columns::indexOfColCaption(setting, cidBudgetPreTaxRate));
    Columns::changeIdentity(setting, cidMarketTaxRate, cidMarketTaxRate);
    Columns::deleteColSetting(setting, cidMarketTaxRate);
    Columns::changeIdentity(setting, cidTaxRatio, cidTaxRatio);
    ResourceColumns::renameTaxRatio(setting);
}
