/*
 * Builds the pages for particular kinds of resources: the unpriceable ones, with the user's own
 * main materials below them, and those with a SWCID. A KPFResourceScope decides which detail
 * tables are searched, which quantity is shown and how the amount is reckoned. The group frame
 * registers one module frame for each scope, and that registers an upper and a lower grid of the
 * same scope. The lower grid works out its rows from the upper grid's current record, so it must
 * be rebuilt when that record changes. The grids share KPFResourceGridHandler for editing.
 */
#include "Host/Screens/Resources/KPFResourceKindPages.h"

#include "Host/Base/KPFExprTokens.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

#include <QSet>

namespace {

/// The field that holds a resource's quantity within the scope.
const char* quantityField(KPFResourceScope scope)
{
    // There is no default branch, so a compiler can warn when a new scope is not handled here. The
    // unit project falls through to the resource's overall quantity.
    switch (scope) {
    case KPFResourceScope::SubItemWorks:
        return "FBFXQuantity";
    case KPFResourceScope::Measures:
        return "CSXMQuantity";
    case KPFResourceScope::UnitProject:
        break;
    }
    return pfnQuantity;
}

/// The scope's quantity at the price that the items are built on.
QString amountExpression(KPFResourceScope scope)
{
    // Rounded per row: a quantity of 12.5 at a CostRate of 3.333 is 41.6625, shown as 41.66 if the
    // option says two digits. The quantity named here must be the one that quantityField() gives
    // for the same scope.
    switch (scope) {
    case KPFResourceScope::SubItemWorks:
        return "FRound(FBFXQuantity * CostRate, PrecisionOption.NormAmount)";
    case KPFResourceScope::Measures:
        return "FRound(CSXMQuantity * CostRate, PrecisionOption.NormAmount)";
    case KPFResourceScope::UnitProject:
        break;
    }
    return "FRound(Quantity * CostRate, PrecisionOption.NormAmount)";
}

/// The price with tax of an unpriceable resource as the region reckons it from the price without tax, which its
/// expression calls Rate; empty when the region has no rule of its own and the stored price stands.
QString marketTaxRateExpression(IKPFJobService& job)
{
    QString expression;
    // The plugin fills the expression by reference; it stays empty when nobody answers.
    job.plugin<IKPFResourceServicePlugin>().call(
        &IKPFQueryUnPriceableResMarketTaxRateExprPlugin::doQueryUnPriceableResMarketTaxRateExpr, expression);
    if (trim(expression).isEmpty())
        return {};
    // The digits go into the expression's %1 first, then the variable is renamed. With two digits,
    // "FRound(Rate * 1.1, %1)" would become the same formula over the price without tax, rounded
    // to 2.
    const int digits = KPFSharePrecisionUtils::getPrecision(job.model(), pfnResRate);
    return KPFExprReplacer::replaceVar(expression.arg(digits), {pfnRate}, {pfnMarketPreTaxRate});
}

} // namespace

QStringList KPFUnPriceableResGridFrame::detailTables(KPFResourceScope scope)
{
    // Also used by the grid of the user's main materials, so both grids of a module look at the
    // same tables.
    switch (scope) {
    case KPFResourceScope::SubItemWorks:
        return {ptnFBFXLMMDetail};
    case KPFResourceScope::Measures:
        return {ptnCSXMLMMDetail};
    case KPFResourceScope::UnitProject:
        break;
    }
    return {ptnFBFXLMMDetail, ptnCSXMLMMDetail};
}

std::vector<WLXView> KPFUnPriceableResGridFrame::createViews()
{
    // The scoped filters keep a resource that at least one detail row of that part refers to, so
    // one used in both parts stands on both pages. The unit project relies on the IsRefered flag
    // instead.
    const WLXTable resources = getJobService()->model().table(ptnResource);
    switch (m_scope) {
    case KPFResourceScope::SubItemWorks:
        return {resources.createView("(UnPriceableRes <> NULL) and (FBFX:LMMDetail.ResID[ResID = ?ResID].Count > 0)")};
    case KPFResourceScope::Measures:
        return {resources.createView("(UnPriceableRes <> NULL) and (CSXM:LMMDetail.ResID[ResID = ?ResID].Count > 0)")};
    case KPFResourceScope::UnitProject:
        break;
    }
    return {resources.createView("(UnPriceableRes <> NULL) and IsRefered")};
}

void KPFUnPriceableResGridFrame::customizeGridSetting(WLXGridSetting* setting)
{
    // All scopes share one settings file, so the columns that depend on the scope are redirected
    // here.
    KPFBaseGridSettingUtils::setColEditField(setting, cidQuantity2, ptnResource, quantityField(m_scope));
    // Under value-added tax the price that the items are built on is the one without tax.
    if (getJobService()->taxMethod() == TaxMethod::GeneralVat) {
        KPFBaseGridSettingUtils::setColEditField(setting, cidMarketRate, ptnResource, pfnMarketPreTaxRate);
        const QString withTax = marketTaxRateExpression(*getJobService());
        if (!withTax.isEmpty())
            KPFBaseGridSettingUtils::setColDisplayExpr(setting, cidMarketTaxRate, ptnResource, withTax);
    }
    KPFBaseGridSettingUtils::setColDisplayExpr(setting, "合价", ptnResource, amountExpression(m_scope));
}

std::unique_ptr<ZKRGridEventHandler> KPFUnPriceableResGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFResourceGridHandler>(*getJobService());
}

// Goes from the chosen resource to the detail rows that use it, to their norm items, and back to
// all the details of those items. If resource 7 is used by norm items 3 and 5, item 3 also holds
// the user's material 20 and item 5 holds 20 and 21, the view shows 20 and 21.
std::vector<WLXView> KPFUserPrimaryMaterialGridFrame::createViews()
{
    const WLXRecord unpriceable = masterRecord();
    const WLXModel model = getJobService()->model();
    std::vector<WLXValue> ids;
    QSet<int> seen;
    // The sub-item works and the measures number their norm items each on their own.
    for (const QString& table : KPFUnPriceableResGridFrame::detailTables(m_scope)) {
        // Without a chosen resource no table is searched and the list of ids stays empty.
        if (!unpriceable)
            break;
        const WLXTable details = model.table(table);
        // Fresh for each table, because norm item 3 of one table is not norm item 3 of the other;
        // seen spans both, since resource ids come from one table. A set also drops a norm item
        // that uses the resource in several rows.
        QSet<int> normItems;
        for (const WLXRecord& detail : details.locateAll(pfnResID, unpriceable.id()))
            normItems.insert(detail.asInteger(pfnNormItemID));
        for (const int normItem : qAsConst(normItems)) {
            for (const WLXRecord& detail : details.locateAll(pfnNormItemID, normItem)) {
                const WLXRecord resource = detail.masterRecord(pfnResID);
                // A null DBID is what tells the user's own material from the rest; the cost type
                // then leaves main materials alone.
                const bool isUsersMainMaterial = resource && resource.isNull(pfnDBID) &&
                                                 resource.asInteger(pfnCostTypeID) == int(CostType::PrimaryMaterial);
                if (isUsersMainMaterial && !seen.contains(resource.id())) {
                    seen.insert(resource.id());
                    ids.push_back(resource.id());
                }
            }
        }
    }
    return {model.table(ptnResource).createView(wlxFilter("%1 in [%2]", WLXName{pfnResID}, ids))};
}

std::unique_ptr<ZKRGridEventHandler> KPFUserPrimaryMaterialGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFResourceGridHandler>(*getJobService());
}

namespace {

// The frame factory is given a type and names but no constructor arguments, so the scope is baked
// into the type.
template<KPFResourceScope Scope>
class KPFScopedUnPriceableResGrid : public KPFUnPriceableResGridFrame
{
public:
    KPFScopedUnPriceableResGrid() : KPFUnPriceableResGridFrame(Scope) {}
};

template<KPFResourceScope Scope>
class KPFScopedUserPrimaryMaterialGrid : public KPFUserPrimaryMaterialGridFrame
{
public:
    KPFScopedUserPrimaryMaterialGrid() : KPFUserPrimaryMaterialGridFrame(Scope) {}
};

} // namespace

// Defined here and not in the header: the uses in the group frame below instantiate it. Another
// source that uses the template would need this definition within reach.
template<KPFResourceScope Scope>
void KPFUnPriceableResModuleFrame<Scope>::registerFrameFactory(IZKRFrameFactories* frames)
{
    // Both grids must get the same scope, or the lower one would search tables that the upper
    // one's resources do not come from.
    frames->add<KPFScopedUnPriceableResGrid<Scope>>(fnMaster);
    frames->add<KPFScopedUserPrimaryMaterialGrid<Scope>>(fnSlave, "用户主材");
}

void KPFUnPriceableResGroupFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    pages->add<KPFUnPriceableResModuleFrame<KPFResourceScope::SubItemWorks>>(fnFBFXUnPriceableResModuleFrame,
                                                                             "分部分项");
    pages->add<KPFUnPriceableResModuleFrame<KPFResourceScope::Measures>>(fnCSXMUnPriceableResModuleFrame, "措施项目");
    pages->add<KPFUnPriceableResModuleFrame<KPFResourceScope::UnitProject>>(fnUnPriceableResModuleFrame, "单位工程");
}

std::vector<WLXView> KPFSWCGridFrame::createViews()
{
    return {getJobService()->model().table(ptnResource).createView("(SWCID <> NULL) and IsRefered")};
}

void KPFSWCGridFrame::customizeGridSetting(WLXGridSetting* setting)
{
    // As on the unpriceable pages, the price column edits the price without tax under this tax
    // method; otherwise the settings file's field stands.
    if (getJobService()->taxMethod() == TaxMethod::GeneralVat)
        KPFBaseGridSettingUtils::setColEditField(setting, cidMarketRate, ptnResource, pfnMarketPreTaxRate);
}

IZKRToolBar* KPFSWCGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addGroup(RibbonGroup::AddCost, zkrTr(RibbonGroup::AddCost));
    return toolBar;
}

std::unique_ptr<ZKRGridEventHandler> KPFSWCGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFResourceGridHandler>(*getJobService());
}
