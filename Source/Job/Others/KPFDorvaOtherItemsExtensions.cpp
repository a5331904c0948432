/*
 * Adapts the other-items screens to the job's rule series: which columns the grids have, which
 * pages the group offers and which setting file the norm choice loads. Where the series matters,
 * an extension tests it on the job it was built with. The day-work, other-items and no-surcharge
 * grids hide the additional-cost toolbar group whatever the series. Ratios typed in the
 * other-items grid are rounded by the same function as on the measures grid.
 */
#include "Source/Job/Others/KPFDorvaOtherItemsExtensions.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Job/Measures/KPFDorvaCSXMGridFrameExtensionHandler.h"

namespace {

using Utils = KPFDorvaUtils;
using Columns = KPFBaseGridSettingUtils;

void hideAddCost(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);
}

} // namespace

void KPFDorvaDayWorkGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    // A 2006 VAT estimate keeps its columns and only gets new captions; deletion belongs to the
    // other branch.
    if (Utils::is06SeriesBQEstiAVTTaxMethod(m_job)) {
        Columns::changeCaption(setting, cidNormRate, cidNormPreTaxRate);
        Columns::changeCaption(setting, cidTotal, cidNormPreTaxAmount);
    } else if (Utils::is2018SeriesIDOr2019BQEsti(m_job)) {
        deleteColumns(setting);
    }
}

void KPFDorvaDayWorkGridFrameExtension::deleteColumns(WLXGridSetting* setting)
{
    for (const char* column : {cidRate, cidAmount, cidGrossFile})
        Columns::deleteColSetting(setting, column);
}

void KPFDorvaDayWorkGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    hideAddCost(toolBar);
}

void KPFDorvaOtherGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    delColumns(setting);
}

void KPFDorvaOtherGridFrameExtension::delColumns(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(m_job))
        Columns::deleteColSetting(setting, cidNotSumToAmount);
}

void KPFDorvaOtherGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    hideAddCost(toolBar);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaOtherGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaOtherGridFrameEventHandler>(m_job);
}

void KPFDorvaOtherGridFrameEventHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    KPFGridEventHandler::attachGridEvent(uiService, dataSource);
    // Being first in the list, this handler hands the rounded ratio on to the listeners behind it.
    dataSource->editHideListeners().moveToFront(this);
}

void KPFDorvaOtherGridFrameEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&)
{
    // Without a unit project (the merged bid editor) the value stays as entered.
    if (m_job && cell.isField(pfnCostRatio) && Utils::isBQEsti(m_job) && Utils::is2018SeriesIDOr2019BQEsti(m_job))
        value = roundedCostRatio(value);
}

void KPFDorvaOtherGroupFrameExtension::customFrameFactory(IZKRFrameFactories* factories)
{
    const auto nameAt = [factories](int i) { return factories->at(i).getFrameInfo().name; };
    if (Utils::is2006SeriesID(m_job)) {
        // Walks backwards because several pages may go and a removal shifts those behind it. The
        // else matters too: once the last of five is removed, index 4 no longer exists and nameAt
        // must not be asked for it.
        for (int i = factories->count() - 1; i >= 0; --i) {
            if (sameText(nameAt(i), fnProvisionalAmountModuleFrame) ||
                sameText(nameAt(i), fnProjectProvisionalResModuleFrame) ||
                sameText(nameAt(i), fnOverallServiceCostModuleFrame))
                factories->removeAt(i);
            else if (sameText(nameAt(i), fnDayWorkModuleFrame))
                factories->at(i).setCaption(c_sSporadicWorkCost);
        }
    } else if (Utils::is2018SeriesIDOr2019BQEsti(m_job)) {
        // At most one page goes here, so a forward walk that stops at the first match is enough;
        // without the break, the page that moved into the gap would be skipped.
        for (int i = 0; i < factories->count(); ++i) {
            if (sameText(nameAt(i), fnVisaAndCompensationSummaryModuleFrame)) {
                factories->removeAt(i);
                break;
            }
        }
    }
}

void KPFDorvaNoAddCostGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    hideAddCost(toolBar);
}

void KPFDorvaConfirmNormItemFrameExtension::getCustomizeGridSettingFileName(QString& fileName)
{
    if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
        return;
    const QString candidate =
        KPFInstallPathUtils::getRegionWLFPath(m_job->context()) + "Job\\Common\\SmartInput\\Job_ConfirmNormItem06.WLF";
    // fileName is replaced only when the regional file exists; otherwise the caller's name stands.
    if (fileExists(candidate))
        fileName = candidate;
}
