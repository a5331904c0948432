/*
 * Decides how cells of the measures grid are shown, edited and stored, through callbacks that
 * receive the cell in question. Pricing styles, norm rates and displayed values are settled by
 * table, field and rule series. onQueryEditStyle and onGetDropDownWindow work as a pair, the first
 * giving a cell its drop-down style and the second the window behind it. Typed ratios pass through
 * roundedCostRatio, which the other-items grid uses too.
 */
#include "Source/Job/Measures/KPFDorvaCSXMGridFrameExtensionHandler.h"

#include "Host/UI/Grid/WLXGridDataSource.h"
#include "Source/CostRatio/Summary/KPFDorvaShortenDurationCostRatioForm.h"

namespace {

using Utils = KPFDorvaUtils;

/// The 2018 rules price measure items by formula or ratio only.
const QStringList kItemPricedStyles{"清单组价", "定额组价"};

constexpr int kCostRatioDecimals = 6;

} // namespace

QVariant roundedCostRatio(const QVariant& typed)
{
    const QString text = typed.toString().trimmed();
    // Empty or non-numeric text goes back as it was typed, surrounding spaces included; 12.3456789
    // goes on to be rounded to 12.345679.
    if (text.isEmpty() || !isNumeric(text))
        return typed;
    return floatToStr(fRound(strToFloatDef(text, 0), kCostRatioDecimals, 1e-12));
}

void KPFDorvaCSXMGridFrameExtensionHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
    // A ratio is rounded before any other handler sees it.
    dataSource->editHideListeners().moveToFront(this);
}

void KPFDorvaCSXMGridFrameExtensionHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool&)
{
    WLXRecord ratio;
    if (cell.field && cell.record && Utils::isNeedShortenDurationRatioModify(m_job, cell.field, cell.record, ratio))
        style = ZKREditStyle::DropDownWindow;
}

void KPFDorvaCSXMGridFrameExtensionHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items,
                                                              QStringList& values, bool& handled)
{
    if (!Utils::is2018SeriesID(m_job))
        return;
    // For the 2018 series handled is overwritten either way: true on the style field, false on any
    // other cell.
    handled = cell.field && cell.record && cell.isField(pfnEstiStyle);
    if (!handled)
        return;
    // Every entry is examined, the first one too.
    for (int i = items.count() - 1; i >= 0; --i) {
        if (!kItemPricedStyles.contains(items[i]))
            continue;
        // Going backwards keeps the unvisited indexes valid after a removal: with the two styles
        // at 1 and 2, taking out 2 leaves 1 in place. values may be shorter than items, hence the
        // check before its own removal.
        items.removeAt(i);
        if (i < values.count())
            values.removeAt(i);
    }
}

void KPFDorvaCSXMGridFrameExtensionHandler::onGetDropDownWindow(const WLXGridCell& cell, ZKRWindowComboBoxEx* box,
                                                                bool& handled)
{
    if (cell.field && cell.record && popupShortenDurationCostRatio(uiService(), m_job, box, cell.field, cell.record))
        handled = true;
}

void KPFDorvaCSXMGridFrameExtensionHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if (!cell.record || !cell.isTable(ptnCSXMNormItem) || !cell.field)
        return;
    if (isOneOf(cell.field.fieldName(),
                {pfnLaborRate, pfnMaterialRate, pfnMachineRate, pfnEquipmentRate, pfnPrimaryMaterialRate})) {
        editable = false;
        handled = true;
    }
}

void KPFDorvaCSXMGridFrameExtensionHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled)
{
    if (cell.isTable(ptnCSXMNormItem) && cell.isField(pfnNormItemType))
        value = Utils::getVerticalTransShowType(m_job->option(), cell.record, value.toString(), handled);
    // Only the displayed text is blanked; this step leaves handled as it was.
    if (cell.isField(pfnOverHighStatType) && Utils::is2006SeriesID(m_job) && Utils::isAvgOverHigh(m_job))
        value = QString();
}

void KPFDorvaCSXMGridFrameExtensionHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&)
{
    if (cell.record && Utils::isCostRatioCol(getDataSource(), cell.col) && Utils::isBQEsti(m_job) &&
        Utils::is2018SeriesIDOr2019BQEsti(m_job))
        value = roundedCostRatio(value);
}
