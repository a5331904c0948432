/*
 * Shapes the resource summary and the price adjustment grid to the job's series and tax method,
 * and hands each its edit handler. For the summary, customizeGridSetting passes one WLXGridSetting
 * through four steps, add, delete, rename and move, so the late steps can refer to columns the
 * first one brought in. The adjustment grid makes its changes in a single method and only in the
 * 2006 series. The summary also offers a forced budget price: an action registered under one name,
 * a toolbar button that refers to it, and a form opened on the current record.
 */
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Source/Resource/Grids/KPFDorvaForceResItemBudgetRateForm.h"
#include "Source/Resource/Grids/KPFDorvaResSumEventHandler.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

namespace {

using Columns = KPFBaseGridSettingUtils;
using Utils = KPFDorvaUtils;

// Ties the button to its work: customizeAction registers the action under this name and
// addForceResBudgetRate puts the same name on the toolbar.
constexpr char actForceBudgetRate[] = "WLX_DorvaResSumForceResBudgetRate";

struct SettlementColumn
{
    const char* identity;
    const char* field;
    const char* after2000;
    // The 2009 series takes the position of this column itself, while after2000 stands for the
    // position following its column.
    const char* before2009;
};

// The order of the rows matters in the 2000 series, where a column is placed after the one added
// just before it: cidCloseRate goes after cidBalanceAmount, cidCloseBalance after cidCloseRate,
// and cidCloseBalanceAmount after cidCloseBalance.
constexpr SettlementColumn kSettlementColumns[] = {
    {cidCloseRate, "CloseRate", cidBalanceAmount, cidCloseBalanceAmount},
    {cidCloseBalance, "CloseBalance", cidCloseRate, cidCloseRate},
    {cidCloseBalanceAmount, "CloseBalanceAmount", cidCloseBalance, cidCloseBalance},
};

} // namespace

void KPFDorvaResSumGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    addColumns(setting);
    deleteColumns(setting);
    changeColCaption(setting);
    moveCol(setting);
}

void KPFDorvaResSumGridFrameExtension::addColumns(WLXGridSetting* setting)
{
    const auto add = [&](const char* identity, const char* field, int position) {
        ResourceColumns::add(setting, identity, {ptnResource}, field, position);
    };
    if (PriceRules::isOldSeries(m_job) && Utils::isAVTTaxMethod(m_job))
        add(cidBudgetTaxRate, ResField::BudgetTaxRate, Columns::indexOfCol(setting, cidSupplyRate));

    if (Utils::is2000SeriesID(m_job)) {
        if (Utils::isBTMethod(m_job)) {
            for (const SettlementColumn& column : kSettlementColumns)
                add(column.identity, column.field, Columns::indexAfterCol(setting, column.after2000));
        }
        // No column is added here; these only get a visible condition that is true.
        for (const char* column : {c_sSupplyType, c_sOSMQuantity_ALL, c_sSWC, c_sSWCFactor_ALL, cidMarketRateLocked,
                                   cidServiceLocations, cidQualityGrade, cidBrand})
            Columns::setColVisibleCondition(setting, column, "=True");
    } else if (Utils::is2009SeriesID(m_job)) {
        add("甲供材料分类", "~OSMKindID.Description", Columns::indexOfCol(setting, c_sSWCFactor_ALL));
        if (Utils::isBTMethod(m_job)) {
            for (const SettlementColumn& column : kSettlementColumns)
                add(column.identity, column.field, Columns::indexOfCol(setting, column.before2009));
        }
    }
}

void KPFDorvaResSumGridFrameExtension::deleteColumns(WLXGridSetting* setting)
{
    // The three tests overlap: a 2006 job loses the market tax columns here and the primary factor
    // and material columns below.
    if (PriceRules::is2006Or2009(m_job) || Utils::is2000SeriesIDAVT(m_job))
        Columns::deleteColSettings(setting, {cidMarketTaxRate, cidMarketTaxAmount});
    if (Utils::is2006SeriesID(m_job) || Utils::is2018SeriesIDOr2019BQEsti(m_job))
        Columns::deleteColSettings(setting, {c_sPrimaryFactor, c_sPrimaryMaterial});
    if (Utils::is2000SeriesID(m_job))
        Columns::deleteColSetting(setting, cidResRateSourceRemark);
}

void KPFDorvaResSumGridFrameExtension::changeColCaption(WLXGridSetting* setting)
{
    if (PriceRules::isOldSeries(m_job) && Utils::isAVTTaxMethod(m_job))
        ResourceColumns::renameTaxRatio(setting);
}

void KPFDorvaResSumGridFrameExtension::moveCol(WLXGridSetting* setting)
{
    if (!Utils::is2000SeriesID(m_job))
        return;
    // Moves each column to the one before it in the list, starting with the second, so the first
    // stays put and anchors the rest. For {a, b, c}, b goes to a and then c to b; going backwards,
    // c would follow b's old place.
    const auto lineUp = [&](const QStringList& columns) {
        for (int i = 1; i < columns.size(); ++i)
            Columns::moveCol(setting, columns[i], columns[i - 1]);
    };
    if (Utils::isAVTTaxMethod(m_job))
        lineUp({cidBudgetTaxRate, cidTaxRatio, cidBudgetPreTaxRate, cidMarketPreTaxRate, cidMarketPreTaxAmount});
    lineUp({c_sSupplyType, c_sOSMQuantity_ALL, cidMarketLocked, c_sOutPutKind});
    lineUp({cidSupplier, c_sProvisional, c_sListDetail_ALL});
    lineUp({c_sSupplyTime_ALL, cidServiceLocations});
}

void KPFDorvaResSumGridFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    actions->add(actForceBudgetRate, "强制修改预算价", ":/Module/Icons/Common/ForceBudget.png")
        ->setWork(this, &KPFDorvaResSumGridFrameExtension::onActForceResBudgetRate);
}

void KPFDorvaResSumGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);
    addForceResBudgetRate(toolBar);
}

void KPFDorvaResSumGridFrameExtension::addForceResBudgetRate(IZKRToolBar* toolBar)
{
    toolBar->addAction(RibbonGroup::Minor, actForceBudgetRate);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaResSumGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaResSumEventHandler>(m_job);
}

void KPFDorvaResSumGridFrameExtension::dettachTriger()
{
    // The trigger is found by table, field and name, so the text must match the one it was
    // attached under. Other jobs keep their triggers.
    if (Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
        KPFShareTriggerUtils::detachAfterFieldUpdate(m_job->model(), ptnResource, pfnTaxRatio,
                                                     "sResSumGridAfterTaxRatioUpdateTrigger");
}

void KPFDorvaResSumGridFrameExtension::onActForceResBudgetRate()
{
    // With no current record, as in an empty grid, the action does nothing.
    if (const WLXRecord resource = getGridFrame()->currentRecord()) {
        KPFDorvaForceResItemBudgetRateForm form(resource);
        KPFCustomTitleDialog::run(form);
    }
}

void KPFDorvaJobAdjustResSumGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    const IKPFJobService* job = getJobService();
    if (!Utils::is2006SeriesID(job))
        return;
    const auto add = [&](const char* identity, const char* field, const char* at) {
        ResourceColumns::add(setting, identity, {ptnResource}, field, Columns::indexOfCol(setting, at));
    };
    if (Utils::isAVTTaxMethod(job)) {
        add(cidBudgetTaxRate, ResField::BudgetTaxRate, cidTaxRatio);
        add(cidDeliveryMode, "DeliveryMode", cidIsProvisional);
        Columns::deleteColSettings(setting, {"调前含税市场价", "调后含税市场价", cidMarketPreTaxAmount});
        ResourceColumns::renameTaxRatio(setting);
        // The column called cidMarketPreTaxAmount has been deleted just above, so its name is free
        // to become the caption of the amount that remains.
        Columns::changeCaption(setting, c_sMarketAmount_ALL, cidMarketPreTaxAmount);
    } else if (Utils::isBTMethod(job) || Utils::isAVTJYMethod(job)) {
        add(cidDeliveryMode, "DeliveryMode", cidIsProvisional);
    }
    // Narrower than the test above: only BQ estimates under value-added tax. Editing and display
    // are redirected together, so that the user types into the same field the cell shows.
    if (Utils::is06SeriesBQEstiAVTTaxMethod(job)) {
        Columns::setColEditField(setting, cidMarketRate, ptnResource, pfnMarketPreTaxRate);
        Columns::setColDisplayExpr(setting, cidMarketRate, ptnResource, pfnMarketPreTaxRate);
    }
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaJobAdjustResSumGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaJobAdjustResSumEventHandler>(getJobService());
}
