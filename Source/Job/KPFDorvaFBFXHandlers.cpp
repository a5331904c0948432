/*
 * Answers the grid's questions about a cell: its value, its colour, whether it can be edited, its
 * edit text, and what an input or a double click leads to. The answer is chosen by the row's table
 * and the column, then narrowed by the job's series and file type through KPFDorvaUtils. Some
 * answers also set handled, while cells that are merely blanked leave it as it came. The two
 * risk-scope bounds feed both the accuracy range text and the red or black price colour.
 */
#include "Source/Job/KPFDorvaFBFXHandlers.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/Surcharges/KPFSurcharges.h"
#include "Source/Job/Features/KPFDorvaTitleSpecGridFrame.h"

namespace {

using Utils = KPFDorvaUtils;

// A norm item that carries a resource ID counts as a resource too; one whose ID is null does not.
bool isResourceField(const WLXField& field)
{
    const WLXRecord owner = field.record();
    return owner.isSelfName(ptnResource) || (owner.isSelfName(ptnNormItem) && !owner.isNull(pfnResID));
}

} // namespace

void KPFDorvaFBFXGridFrameExtensionHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
    // Puts this handler ahead of the other edit-hide listeners, so that its check of resource
    // input comes before theirs.
    dataSource->editHideListeners().moveToFront(this);
}

void KPFDorvaFBFXGridFrameExtensionHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled)
{
    const bool isDivision = cell.isTable(ptnFBFXBQItemTitle);
    const bool isBQItem = cell.isTable(ptnFBFXBQItem);
    // The tests from here on do not exclude each other, so their order matters: a later one can
    // still replace the value set here.
    if (isDivision && Utils::is18Index(m_job))
        queryTitleSpecCellValue(cell.identity, cell.record, value, handled);
    if (isDivision && cell.isColumn(cidTradeSummary))
        value = QString();
    if ((isDivision || isBQItem) && (cell.isColumn("税前独立费单价") || cell.isColumn("税后独立费单价")))
        value = QString();
    if (cell.isTable(ptnFBFXNormItem) && cell.isField(pfnNormItemType))
        value = Utils::getVerticalTransShowType(m_option, cell.record, value.toString(), handled);
    if (isDivision && cell.isColumn(kPrecisionRangeColumn) && cell.record.asString(pfnDescription) == "整个项目")
        onAccuracyRangeCellValue(cell, value, handled);
    if (isBQItem && cell.isColumn(kRatioColumn))
        onRatioCellValue(cell, value, handled);
    if (cell.isField(pfnOverHighStatType) && Utils::is2006SeriesID(m_job) && Utils::isAvgOverHigh(m_job))
        value = QString();
}

void KPFDorvaFBFXGridFrameExtensionHandler::onAccuracyRangeCellValue(const WLXGridCell&, QVariant& value, bool& handled)
{
    value = QString("(%1,%2)").arg(floatToStr(riskScope(kRiskScopeLow)), floatToStr(riskScope(kRiskScopeHigh)));
    handled = true;
}

void KPFDorvaFBFXGridFrameExtensionHandler::onRatioCellValue(const WLXGridCell& cell, QVariant& value, bool& handled)
{
    const double controlPrice = cell.record.asFloat(pfnLimitingRate);
    if (sameValue(controlPrice, 0)) {
        value = QString();
        return;
    }
    // The deviation from the control price in percent: a rate of 190 against a price of 200 gives
    // (0.95 - 1) * 100 = -5. The zero check above keeps the division defined and leaves the cell
    // blank.
    value = fRound((cell.record.asFloat(pfnRate) / controlPrice - 1) * 100, 2);
    handled = true;
}

void KPFDorvaFBFXGridFrameExtensionHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value,
                                                                 bool& handled)
{
    if (role != Qt::ForegroundRole || !cell.isTable(ptnFBFXBQItem))
        return;
    // The rate is judged only in a bidder's file, the ratio column in other files as well. Both
    // need the 2018 series or a 2019 bill estimate.
    const bool isJudged = (cell.isField(pfnRate) && Utils::isTBFileService(m_job)) || cell.isColumn(kRatioColumn);
    if (!isJudged || !Utils::is2018SeriesIDOr2019BQEsti(m_job))
        return;
    const bool isOutside = Utils::isRange(cell.record.field(pfnLimitingRate), riskScope(kRiskScopeHigh),
                                          riskScope(kRiskScopeLow), cell.record.field(pfnRate));
    value = QBrush(isOutside ? Qt::red : Qt::black);
    handled = true;
}

bool KPFDorvaFBFXGridFrameExtensionHandler::isReadOnly(const WLXGridCell& cell) const
{
    // Rows other than norm items are settled here, so the five rate fields listed below are locked
    // on norm items only.
    if (!cell.isTable(ptnFBFXNormItem))
        return cell.isField(pfnCZYSFilterType) || (cell.isField(pfnLimitingRate) && Utils::isTBFileService(m_job));
    if (cell.isField(pfnAutoPrecQuantity))
        return isVerticalTransItem(cell.record);
    return cell.field && isOneOf(cell.field.fieldName(), {pfnLaborRate, pfnMaterialRate, pfnMachineRate,
                                                          pfnEquipmentRate, pfnPrimaryMaterialRate});
}

void KPFDorvaFBFXGridFrameExtensionHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if (isReadOnly(cell)) {
        // This handler only forbids editing; for a cell that isReadOnly does not name, the
        // incoming answer stands.
        editable = false;
        handled = true;
    }
}

void KPFDorvaFBFXGridFrameExtensionHandler::onGetEditText(const WLXGridCell& cell, QVariant& value, bool&)
{
    if (cell.isTable(ptnFBFXBQItemTitle) && cell.isColumn(cidTradeSummary)) {
        if (const WLXRecord trade = cell.record.masterRecord(pfnTradeSummaryID))
            value = trade.asString(pfnDescription);
    } else if (cell.isTable(ptnFBFXBQItem) && cell.isColumn(cidCode)) {
        // The code is edited together with its prefix: a prefix of "A" and a code of "0101" open
        // as "A0101".
        value = cell.record.asString(pfnAddiCode) + cell.record.asString(pfnCode);
    }
}

void KPFDorvaFBFXGridFrameExtensionHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&,
                                                            bool& handled)
{
    if (cell.field && isResourceField(cell.field) && !Utils::isValidResourceInput(cell.field, value))
        handled = true;
}

void KPFDorvaFBFXGridFrameExtensionHandler::onMouseDoubleClick(const WLXGridCell& cell, bool& handled)
{
    // Only a division without a parent opens the band for editing, and only in the full edition
    // outside standard estimates.
    if (!cell.isTable(ptnFBFXBQItemTitle) || !cell.record.isNull(pfnPID) || !cell.isColumn(kPrecisionRangeColumn) ||
        m_job->context().productEdition() != ProductEdition::Full || m_job->jobMode() == JobMode::StandardEsti)
        return;
    // Taken before the editing starts, so that the log entry spans the time spent in it.
    const QDateTime start = QDateTime::currentDateTime();
    m_extension->onTableDoubleClick();
    KPFUserActionLogUtils::dologAction(start, QDateTime::currentDateTime(),
                                       "Job|BQGroupFrame|BQModuleFrame|Master|EditRiskScope");
    handled = true;
}
