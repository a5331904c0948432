/*
 * Adapts three resource grids of a bid to the province's series and tax methods: the summary, its
 * detail and the price adjustment. For each, a frame extension reshapes the columns and creates an
 * event handler, which then decides which cells can be edited and checks typed values before they
 * are stored. The handlers of the summary and the adjustment also keep dependent fields in step,
 * such as the tax ratio, the factor and the budget price of a provisional resource. They keep the
 * rule that, in a BQ estimate, a resource is not both owner-supplied and provisional.
 */
#include "Source/Resource/Grids/KPFDorvaBidResSumGrids.h"

#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Host/UI/Grid/WLXGridDataSource.h"
#include "Source/Resource/Grids/KPFDorvaResourceGrids.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

#include <QBrush>

using namespace PriceRules;

namespace {

using Columns = KPFBaseGridSettingUtils;
using Utils = KPFDorvaUtils;

// The detail table as the column settings address it, nested under the resource table.
constexpr char kBidResourceDetail[] = "Resource.ResourceDetail";
// These two are fields of a unit project's row, not of the summed resource, and are reached
// through firstDetailNeedingBudgetTaxRate.
constexpr char kBudgetTaxRateOfDetail[] = "_BudgetTaxRate";
constexpr char kTaxRatioOfDetail[] = "_TaxRatio";
/// The colour of a provisional price, which the provisional list sets.
const QColor kProvisionalPrice(215, 215, 215, 255);

// Both the captions and the display expressions depend on this test, so they change together.
bool isOldSeriesVat(const IKPFBidService* bid)
{
    return isOldSeries(bid) && Utils::isAVTTaxMethod(bid);
}

/// The first unit project's row of the resource, whose budget price with tax a provisional price starts from. A
/// resource that no unit project uses yet has none.
WLXRecord firstDetailNeedingBudgetTaxRate(const WLXRecord& resource)
{
    const WLXTable details =
        resource.hasField(ResField::ResourceDetail) ? resource.asTable(ResField::ResourceDetail) : WLXTable();
    const WLXRecord first = details ? details.first() : WLXRecord();
    // The row qualifies when _BudgetRate has a value and _BudgetTaxRate exists but is still null.
    // A price already entered is therefore not overwritten, and callers get an empty record in
    // that case.
    if (!first || !first.hasField(pfn_BudgetRate) || first.isNull(pfn_BudgetRate) ||
        !first.hasField(kBudgetTaxRateOfDetail) || !first.isNull(kBudgetTaxRateOfDetail))
        return {};
    return first;
}

/// Each row of the target, from its first row to its last, whichever way it runs.
template<class Visit>
void forEachTargetRow(WLXGridDataSource* grid, const WLXGridRect& target, int col, Visit visit)
{
    // A fill dragged upwards has its bottom above its top: from row 5 to row 3 the step is -1 and
    // the rows are 5, 4 and 3.
    const int step = target.bottom >= target.top ? 1 : -1;
    for (int row = target.top;; row += step) {
        // A row without a record is passed over without ending the walk.
        if (const WLXRecord record = grid->cell(row, col).record)
            visit(record);
        // Tested after the visit so that the last row is included and a one-row target is visited
        // once.
        if (row == target.bottom)
            break;
    }
}

} // namespace

// The summary grid

void KPFDorvaBidResSumGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    // The order matters. In the 2000 series the new budget column is placed by cidSupplyRate,
    // which deleteColumns then removes, and moveCol places the tax ratio by the column that
    // addColumns put in.
    addColumns(setting);
    deleteColumns(setting);
    changeColCaption(setting);
    setColDisplayExpr(setting);
    moveCol(setting);
}

// Adds a budget price column under the AVT method; the series decides which existing column gives
// its position.
void KPFDorvaBidResSumGridFrameExtension::addColumns(WLXGridSetting* setting)
{
    if (!Utils::isAVTTaxMethod(m_bid))
        return;
    if (is2006Or2009(m_bid)) {
        ResourceColumns::add(setting, cidBudgetTaxRate, {ptnResource}, ResField::BudgetTaxRate,
                             Columns::indexOfCol(setting, cidBudgetPreTaxRate));
    } else if (Utils::is2000SeriesID(m_bid)) {
        ResourceColumns::add(setting, cidBudgetTaxRate, {ptnResource}, ResField::BudgetTaxRate,
                             Columns::indexOfCol(setting, cidSupplyRate));
        // The 2000 series loses its two market tax columns here, as its branch in deleteColumns
        // does not look at the tax method.
        Columns::deleteColSettings(setting, {cidMarketTaxAmount, cidMarketTaxRate});
    }
}

void KPFDorvaBidResSumGridFrameExtension::deleteColumns(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(m_bid)) {
        // The delivery mode and balance columns go under each tax method named here; the two
        // market tax columns go under AVT alone.
        if (Utils::isAVTTaxMethod(m_bid))
            Columns::deleteColSettings(setting, {cidMarketTaxRate, cidMarketTaxAmount, cidDeliveryMode, cidBalance});
        else if (Utils::isBTMethod(m_bid) || Utils::isAVTJYMethod(m_bid))
            Columns::deleteColSettings(setting, {cidDeliveryMode, cidBalance});
    } else if (Utils::is2009SeriesID(m_bid) && Utils::isAVTTaxMethod(m_bid)) {
        Columns::deleteColSettings(setting, {cidMarketTaxRate, cidMarketTaxAmount});
    } else if (Utils::is2000SeriesID(m_bid)) {
        // This list applies to the 2000 series whatever its tax method.
        Columns::deleteColSettings(setting,
                                   {cidSupplyRate, "采保费率（%）", cidBalance, c_sOSMQuantity_ALL, c_sListDetail_ALL,
                                    c_sMixMaterialRateAllowModify_ALL, c_sOutPutKind, c_sSWCFactor_ALL, c_sSWC,
                                    c_sFactor_ALL, cidServiceLocations, cidDeliveryMode, c_sSupplyTime_ALL});
    }
}

void KPFDorvaBidResSumGridFrameExtension::changeColCaption(WLXGridSetting* setting)
{
    if (isOldSeriesVat(m_bid))
        ResourceColumns::renameTaxRatio(setting);
}

void KPFDorvaBidResSumGridFrameExtension::setColDisplayExpr(WLXGridSetting* setting)
{
    if (!isOldSeriesVat(m_bid))
        return;
    // The shown price is derived, not stored. With BudgetTaxRate 100 and TaxRatio 1.13 it is 113;
    // with a null or zero ratio it is 100. A RateBySum resource shows its BudgetPreTaxRate
    // instead, and the result is rounded to the project's precision in each case.
    Columns::setColDisplayExpr(setting, cidBudgetPreTaxRate, ptnResource,
                               "FRound(IIF(RateBySum, BudgetPreTaxRate, IIF(IsNull(TaxRatio) or (TaxRatio = 0), "
                               "BudgetTaxRate, BudgetTaxRate * TaxRatio)), PrecisionOption.MarketPreTaxRate)");
    Columns::setColDisplayExpr(setting, cidMarketRate, ptnResource, pfnMarketPreTaxRate);
}

void KPFDorvaBidResSumGridFrameExtension::moveCol(WLXGridSetting* setting)
{
    if (!Utils::is2000SeriesID(m_bid))
        return;
    // cidBudgetTaxRate is added to this series under AVT, so the ratio has its anchor column only
    // then.
    if (Utils::isAVTTaxMethod(m_bid))
        Columns::moveCol(setting, cidTaxRatio, cidBudgetTaxRate);
    Columns::moveCol(setting, cidResRateSourceRemark, c_sMarketAmount_ALL);
    Columns::moveCol(setting, c_sProvisional, c_sBidSupplier);
    // Placed relative to the provisional column, which therefore has to be moved first.
    Columns::moveCol(setting, cidBrand, c_sProvisional);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidResSumGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaBidResSumEventHandler>(m_bid);
}

// The series is looked up once here and serves to choose the wording of messages: 甲供 for 2006, 发包人
// for the others.
KPFDorvaBidResSumEventHandler::KPFDorvaBidResSumEventHandler(IKPFBidService* bid)
    : m_bid(bid), m_is2006(Utils::is2006SeriesID(bid))
{
}

// After the base has attached the handler, it moves to the front of the edit-hide listeners, so
// that its checks see a typed value before the others do.
void KPFDorvaBidResSumEventHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
    dataSource->editHideListeners().moveToFront(this);
}

// Decides which cells open for editing. The first matching branch settles the cell; a cell that
// matches none is left to the other listeners.
void KPFDorvaBidResSumEventHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    const bool isSupplyType = cell.isField(pfnSupplyTypeID);
    if (isSupplyType && !Utils::isCanModifySupplyTypeID(cell.record)) {
        // The row's own restriction on the supply type is tested before the one that depends on
        // the bid.
        editable = false;
        handled = true;
    } else if ((isSupplyType || cell.isField(pfnIsProvisional)) && Utils::isOwner(m_bid)) {
        editable = false;
        handled = true;
    } else if (cell.isField(pfnTaxRatio) && Utils::isTaxRatioColReadOnly(cell.record)) {
        editable = false;
        handled = true;
    } else if ((cell.isColumn(cidBudgetTaxRate) || cell.isColumn(cidBudgetRate)) &&
               Utils::is2000SeriesAndNormEsti(m_bid)) {
        // Can open a cell as well as close it: in a 2000-series norm estimate, a row with a budget
        // price of its own is editable.
        editable = ResourceRows::hasOwnBudgetPrice(cell.record);
        handled = true;
    }
}

// Checks a typed value before the grid stores it. General input checks come first, then the
// conflict between owner supply and provisional price, then direct storage of 2000-series budget
// prices, and last the dependent fields of the 2006 series.
void KPFDorvaBidResSumEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled)
{
    if (!cell.field || !cell.record)
        return;
    if (!Utils::isValidResourceInput(cell.field, value)) {
        handled = true;
        return;
    }
    // The 2019 BQ estimate keeps no such rules.
    if (Utils::is2019BQEsti(m_bid))
        return;
    const WLXRecord& row = cell.record;
    const bool isBQEstimate = Utils::isBQEsti(m_bid);
    // The stored value is put back into the editor, so the flag does not change until the user
    // removes the owner supply.
    if (cell.isField(pfnIsProvisional) && isBQEstimate && isOwnerSupplied(row)) {
        value = cell.field.value().toVariant();
        TXRBMessageBox::tip(m_is2006 ? "该材料已经关联甲供材料，请先取消关联, 然后再设置暂估材料."
                                     : "该材料已经关联发包人材料，请先取消关联, 然后再设置暂估材料.");
        handled = true;
        return;
    }
    // The same exclusion from the other side: a provisional resource cannot become owner-supplied.
    // The row still holds its stored flag here, while value is what the user has just chosen.
    if (cell.isField(pfnSupplyTypeID) && isBQEstimate && row.asBoolean(pfnIsProvisional) &&
        SupplyType(value.toInt()) == SupplyType::Owner) {
        value = cell.field.value().toVariant();
        TXRBMessageBox::tip(m_is2006 ? "该材料已经关联暂估材料，请先取消关联, 然后再设置甲供材料."
                                     : "该材料已经关联暂估材料，请先取消关联, 然后再设置发包人材料.");
        return;
    }
    if ((cell.isField(ResField::BudgetTaxRate) || cell.isField(pfnBudgetRate)) &&
        Utils::is2000SeriesAndNormEsti(m_bid)) {
        // Marked as handled before parsing, because this method writes the price itself; input
        // that does not parse leaves the row as it was.
        handled = true;
        double price = 0;
        if (!Utils::tryParseExpression(trim(value.toString()), price)) {
            TXRBMessageBox::tip("只能输入数字或表达式，请重新输入！");
            return;
        }
        // The price goes to the edited field and to both internal budget fields so that they
        // agree: an expression worth 18 puts 18 in the three of them.
        for (const QString& field : {cell.field.fieldName(), QString(pfn__BudgetRate), QString(pfn_BudgetRate)})
            row.setAsFloat(field, price);
    }
    if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_bid))
        return;
    // An edit that gives the row a fixed ratio resets the ratio to 1, so a ratio entered earlier
    // no longer affects its prices.
    if (ResourceRows::willHaveFixedRatio(cell, value))
        row.setAsFloat(pfnTaxRatio, 1);
    // True when the flag is being taken off, since the row still has the old value and value
    // carries the new one. The first unit project's missing _BudgetTaxRate is then filled from its
    // _BudgetRate.
    if (cell.isField(pfnIsProvisional) && row.asBoolean(pfnIsProvisional) && !value.toBool()) {
        if (const WLXRecord detail = firstDetailNeedingBudgetTaxRate(row))
            detail.setValue(kBudgetTaxRateOfDetail, detail.value(pfn_BudgetRate));
    }
}

// Marks the market price of a provisional resource with a grey background, in BQ estimates of the
// 2006 series under AVT.
void KPFDorvaBidResSumEventHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value,
                                                         bool& handled)
{
    if (role == Qt::BackgroundRole && cell.isField(pfnMarketPreTaxRate) && cell.record &&
        cell.record.asBoolean(pfnIsProvisional) && Utils::is06SeriesBQEstiAVTTaxMethod(m_bid)) {
        QBrush brush = value.value<QBrush>();
        // A default QBrush has no fill pattern, so setting the colour alone would paint nothing
        // when no brush was passed in.
        brush.setStyle(Qt::SolidPattern);
        brush.setColor(kProvisionalPrice);
        value = brush;
        handled = true;
    }
}

// Takes over dragging a cell's value across rows for two columns. Just the top left cell of the
// source counts, even if more cells were selected.
void KPFDorvaBidResSumEventHandler::onRangeFill(const WLXGridRect& source, const WLXGridRect& target, bool& handled)
{
    WLXGridDataSource* grid = getDataSource();
    if (!grid)
        return;
    const WLXGridCell from = grid->cell(source.top, source.left);
    if (from.isColumn(cidTaxRatio) && from.record) {
        const WLXValue ratio = from.record.value(pfnTaxRatio);
        forEachTargetRow(grid, target, source.left, [&](const WLXRecord& row) {
            // Rows with a read-only ratio are skipped, so a fill cannot change what
            // onQueryEditorMode forbids to type.
            if (!Utils::isTaxRatioColReadOnly(row))
                row.setValue(pfnTaxRatio, ratio);
        });
        // The ratios are already written; an ordinary fill afterwards would also reach the
        // read-only rows.
        handled = true;
    } else if (from.isColumn(c_sProvisional) && Utils::is06SeriesBQEstiAVTTaxMethod(m_bid)) {
        // This branch leaves handled alone, so copying the flag itself stays with the grid; here
        // the price that goes with it is prepared.
        const int digits = precision(m_bid->model(), pfnResRate);
        forEachTargetRow(grid, target, source.left, [&](const WLXRecord& row) {
            const WLXRecord detail = firstDetailNeedingBudgetTaxRate(row);
            if (!detail)
                return;
            // A zero ratio counts as 1, which also avoids a division by zero. With _BudgetRate 113
            // and a ratio of 1.13 the result is 100; with a ratio of 0 it stays 113.
            const double ratio =
                sameValue(detail.asFloat(kTaxRatioOfDetail), 0) ? 1 : detail.asFloat(kTaxRatioOfDetail);
            detail.setAsFloat(kBudgetTaxRateOfDetail, fRound(detail.asFloat(pfn_BudgetRate) / ratio, digits));
        });
    }
}

// The detail grid

void KPFDorvaBidResourceDetailGridFrameExtension::delColumns(WLXGridSetting* setting)
{
    // Reshapes the detail grid for the 2006 and 2009 series under AVT; other bids keep the host's
    // columns.
    const IKPFBidService* bid = getBidService();
    if (!is2006Or2009(bid) || !Utils::isAVTTaxMethod(bid))
        return;
    Columns::deleteColSettings(setting, {"BudgetRate", cidMarketTaxRate, cidTaxRatio, cidMarketTaxAmount});
    if (Utils::is2009SeriesID(bid)) {
        // Editing and display are both pointed at the same field, so a typed price is the one
        // shown afterwards.
        Columns::setColEditField(setting, "MarketRate", kBidResourceDetail, pfnMarketPreTaxRate);
        Columns::setColDisplayExpr(setting, "MarketRate", kBidResourceDetail, pfnMarketPreTaxRate);
    }
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidResourceDetailGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaBidResSumGridFrameEventHandler>();
}

// The detail grid checks input only; the rules on supply type, provisional price and ratio are
// kept by the other two handlers.
void KPFDorvaBidResSumGridFrameEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&,
                                                             bool& handled)
{
    if (cell.field && !Utils::isValidResourceInput(cell.field, value))
        handled = true;
}

// The adjustment grid

void KPFDorvaBidAdjustResSumGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    const IKPFBidService* bid = getBidService();
    if (Utils::is2006SeriesID(bid) && Utils::isAVTTaxMethod(bid)) {
        // The position is taken from the tax ratio column before the deletions below can shift the
        // columns.
        ResourceColumns::add(setting, cidBudgetTaxRate, {ptnResource}, ResField::BudgetTaxRate,
                             Columns::indexOfCol(setting, cidTaxRatio));
        Columns::deleteColSettings(setting, {"调前含税市场价", "调后含税市场价", cidMarketPreTaxAmount});
        ResourceColumns::renameTaxRatio(setting);
        // The column that went by this name is removed two steps earlier, so that two columns do
        // not end up with the same caption.
        Columns::changeCaption(setting, c_sMarketAmount_ALL, cidMarketPreTaxAmount);
    }
    // Narrower than the test above: the market price column is redirected for BQ estimates, while
    // the column changes cover the whole 2006 series under AVT.
    if (Utils::is06SeriesBQEstiAVTTaxMethod(bid))
        setMarketRateColumn(setting);
}

void KPFDorvaBidAdjustResSumGridFrameExtension::setMarketRateColumn(WLXGridSetting* setting)
{
    Columns::setColEditField(setting, cidMarketRate, ptnResource, pfnMarketPreTaxRate);
    Columns::setColDisplayExpr(setting, cidMarketRate, ptnResource, pfnMarketPreTaxRate);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidAdjustResSumGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaBidAdjustResSumEventHandler>(getBidService());
}

KPFDorvaBidAdjustResSumEventHandler::KPFDorvaBidAdjustResSumEventHandler(IKPFBidService* bid)
    : m_bid(bid), m_is2006(Utils::is2006SeriesID(bid))
{
}

void KPFDorvaBidAdjustResSumEventHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
    dataSource->editHideListeners().moveToFront(this);
    // This handler also goes first when the grid asks whether a cell can be edited, which the
    // summary handler does not request.
    dataSource->editorModeListeners().moveToFront(this);
}

// Works like the summary grid's rule for supply type, provisional flag and ratio, and adds one for
// the market price.
void KPFDorvaBidAdjustResSumEventHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if ((cell.isField(pfnSupplyTypeID) || cell.isField(pfnIsProvisional)) && Utils::isOwner(m_bid)) {
        editable = false;
        handled = true;
    } else if (cell.isField(pfnTaxRatio) && Utils::isTaxRatioColReadOnly(cell.record)) {
        editable = false;
        handled = true;
    } else if (cell.isField(pfnMarketPreTaxRate) && Utils::is06SeriesBQEstiAVTTaxMethod(m_bid)) {
        // A provisional price stays locked even where the resource otherwise allows its market
        // price to be changed.
        editable = cell.record.asBoolean(ResField::CanModifyMarketRate) && !cell.record.asBoolean(pfnIsProvisional);
        handled = true;
    }
}

// Checks a typed value, restores it on a conflict, and passes factor and price edits on so that
// each updates the other.
void KPFDorvaBidAdjustResSumEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&,
                                                          bool& handled)
{
    if (!cell.field || !cell.record)
        return;
    if (!Utils::isValidResourceInput(cell.field, value)) {
        handled = true;
        return;
    }
    const WLXRecord& row = cell.record;
    const bool isBQEstimate = Utils::isBQEsti(m_bid);
    // This conflict check and the next do not return. The steps below then see the restored value,
    // not the one the user typed.
    if (cell.isField(pfnSupplyTypeID) && SupplyType(value.toInt()) == SupplyType::Owner &&
        row.asBoolean(pfnIsProvisional) && isBQEstimate) {
        value = cell.field.value().toVariant();
        TXRBMessageBox::tip(m_is2006 ? "该材料已被关联暂估材料，请先取消关联，再设置甲供材料."
                                     : "该材料已被关联暂估材料，请先取消关联，再设置发包人材料.");
        handled = true;
    } else if (cell.isField(pfnIsProvisional) && value.toBool() && isBQEstimate && isOwnerSupplied(row)) {
        value = cell.field.value().toVariant();
        TXRBMessageBox::tip(m_is2006 ? "该材料已被关联甲供材料，请先取消关联，再设置暂估材料."
                                     : "该材料已被关联发包人供应材料，请先取消关联，再设置暂估材料.");
        handled = true;
    }
    if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_bid))
        return;
    if (ResourceRows::willHaveFixedRatio(cell, value))
        row.setAsFloat(pfnTaxRatio, 1);
    if (cell.isField(pfnFactor)) {
        // The grid never stores a typed factor itself.
        handled = true;
        editFactor(cell, value);
    } else if (cell.isField(pfnMarketPreTaxRate)) {
        // handled is not set for a price, because the grid has to store it; the method adjusts the
        // factor alone.
        editMarketPrice(cell, value);
    }
}

// Applies a typed factor to the original price. Since it starts from the original and not from the
// current price, factors do not compound: on an original of 100, typing 1.1 and later 1.2 gives
// 110 and then 120, not 132.
void KPFDorvaBidAdjustResSumEventHandler::editFactor(const WLXGridCell& cell, QVariant& value) const
{
    const WLXRecord& row = cell.record;
    const QString text = trim(KPFStrUtils::getEnglishString(value.toString()));
    if (text.isEmpty()) {
        // Clearing the factor undoes the adjustment: both factor fields become null and both
        // market prices return to their originals.
        row.setIsNull(pfnFactor);
        row.setIsNull(pfn_Factor);
        row.setValue(pfnMarketPreTaxRate, row.value(pfnOriginalMarketRate));
        row.setValue(pfnMarketTaxRate, row.value(pfnOriginalTaxMarketRate));
        // Must follow the two price writes, since it takes the market price from the row.
        KPFResourceUtils::setPriceSource(row.asFloat(pfnBudgetRate), row.asFloat(pfnMarketPreTaxRate), row);
        return;
    }
    double factor = 0;
    if (!Utils::tryParseExpression(text, factor)) {
        TXRBMessageBox::tip("请输入大于0的数值，请重新输入!");
    } else if (factor < 0) {
        value = cell.field.value().toVariant();
        TXRBMessageBox::tip("输入的系数小于0！");
    } else if (sameValue(factor, 0, 1e-12)) {
        // Zero is refused here, within a tolerance of 1e-12, although editMarketPrice can store a
        // factor of 0 when the price itself is 0.
        value = cell.field.value().toVariant();
        TXRBMessageBox::tip("请输入大于0的数值，请重新输入!");
    } else if (!sameValue(factor, row.asFloat(pfnFactor), 1e-12)) {
        // Reached when the factor really differs, so leaving the cell unchanged does not rewrite
        // prices that were set another way.
        row.setAsFloat(pfnFactor, factor);
        row.setAsFloat(pfn_Factor, factor);
        const int digits = precision(row.model(), pfnMarketPreTaxRate);
        row.setAsFloat(pfnMarketPreTaxRate, row.asFloat(pfnOriginalMarketRate) * factor);
        // Derived from the price just written, so it has to come second. An original of 100 with
        // factor 1.13 gives 113, and an effective tax ratio of 1.13 brings this field to 100,
        // rounded to the market price precision.
        row.setAsFloat(pfnMarketTaxRate,
                       fRound(row.asFloat(pfnMarketPreTaxRate) / KPFResourceUtils::effectiveTaxRatio(row), digits));
        KPFResourceUtils::setPriceSource(row.asFloat(pfnBudgetRate), row.asFloat(pfnMarketPreTaxRate), row);
    }
}

/// The factor follows a price typed without tax; the host stores the price itself.
void KPFDorvaBidAdjustResSumEventHandler::editMarketPrice(const WLXGridCell& cell, const QVariant& value) const
{
    const WLXRecord& row = cell.record;
    double typed = 0;
    if (!Utils::tryParseExpression(trim(KPFStrUtils::getEnglishString(value.toString())), typed))
        return;
    // Rounded before the comparison, so typing 12.344 over 12.34 counts as no change and leaves
    // the factor alone.
    const double price = fRound(typed, 2);
    if (sameValue(price, cell.field.asFloat()))
        return;
    const double original = row.asFloat(pfnOriginalMarketRate);
    // No factor can be derived from an original of zero, and the division below must not be
    // reached, so the factor becomes 0.
    if (sameValue(original, 0)) {
        row.setAsFloat(pfnFactor, 0);
    } else {
        // Where an original field holds no data of its own, the value it reads as is written into
        // it before the grid stores the new price, so later factors start from a fixed original.
        for (const char* field : {pfnOriginalMarketRate, pfnOriginalTaxMarketRate}) {
            if (row.hasField(field) && row.field(field).dataIsNull())
                row.setValue(field, row.value(field));
        }
        // A price of 110 on an original of 100 gives a factor of 1.1; typing 1.1 as the factor
        // leads back to 110.
        const double factor = price / original;
        if (sameValue(price, 0))
            row.setAsFloat(pfnFactor, 0);
        else if (sameValue(factor, row.asFloat(pfnFactor)))
            return;
        else
            row.setAsFloat(pfnFactor, factor);
    }
    // Copied after the branches so that both factor fields agree; an unchanged factor has already
    // returned above.
    if (row.hasField(pfn_Factor))
        row.setValue(pfn_Factor, row.value(pfnFactor));
}
