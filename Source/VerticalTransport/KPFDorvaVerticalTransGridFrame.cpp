/*
 * Lists titles, BQ items and norm items of the temporary model and lets the user class them. The
 * event handler treats only the two type columns specially: it offers a drop-down list, translates
 * stored keys into dictionary texts and passes what was entered to the controller. Since the
 * controller resets the rows below an edited one, a single edit can change the text of many cells.
 */
#include "Source/VerticalTransport/KPFDorvaVerticalTransGridFrame.h"

#include <QHeaderView>

namespace {

/// Lighting surcharges take no transport.
constexpr char kLightingSurchargeCode[] = "ZMZJF";

bool isTypeCell(const WLXGridCell& cell)
{
    return (cell.isField(pfnCZYSStatType) || cell.isField(pfnCZYSFilterType)) &&
           cell.record.table().nameSpace() == pnsFBFX;
}

// Looks the key up in the dictionary column that has the field's own name, and shows the bare key
// if there is no entry. dataIsNull() tells that the value is inherited: a type described as "A"
// shows as "A" on the row that holds it and as "[A]" on rows below. The controller reads the
// bracket as "inherit", so leaving such a cell unchanged keeps it inheriting.
QString typeText(const WLXField& field, const QString& dictionaryName)
{
    const WLXTable dictionary = field.record().model().findTable(dictionaryName);
    if (!dictionary.hasField(field.fieldName()) || !dictionary.hasField(pfnDescription) || field.isNull())
        return {};
    const WLXRecord entry = dictionary.locate(field.fieldName(), field.value());
    const QString text = entry ? entry.asString(pfnDescription) : field.asString();
    return field.dataIsNull() && !text.isEmpty() && !text.contains('[') ? QString("[%1]").arg(text) : text;
}

QString displayText(const WLXGridCell& cell)
{
    const bool isNormItem = cell.isTable(ptnNormItem);
    if (cell.isField(pfnCZYSStatType))
        return isNormItem && !cell.record.isNull(pfnPID) ? QString() : typeText(cell.field, ptnCZYSStatTypeDict);
    // This query also writes: the item gets 0 as a value of its own, so it stops inheriting, and
    // another type set on it lasts only until the cell is next queried.
    if (isNormItem && cell.record.asString(pfnCode).contains(kLightingSurchargeCode))
        cell.field.setAsInteger(0);
    return typeText(cell.field, ptnCZYSFilterTypeDict);
}

} // namespace

void KPFDorvaVerticalTransGridFrame::initialize()
{
    KPFGridFrame::initialize();
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    getGrid()->verticalHeader()->hide();
}

std::vector<WLXView> KPFDorvaVerticalTransGridFrame::createViews()
{
    const WLXModel model = m_controller->getTempModel();
    // Surcharges, additional costs and items marked IsCZYSNormItem are not offered for classing.
    const QString entered = wlxFilter("(NormItemType<>%1) and (NormItemType<>%2) and (IsCZYSNormItem <> 1)",
                                      NormItemType::Surcharge, NormItemType::AdditionalCost);
    return {directTitleTable(model).createView(), model.findTable(ptnFBFXBQItem).createView(),
            model.findTable(ptnFBFXNormItem).createView(entered)};
}

QString KPFDorvaVerticalTransGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(getJobService()->context()) +
           (KPFDorvaUtils::isBQEsti(m_project) ? "Job/Common/VerticalTrans/KPF_VerticalTrans_Setting.WLF"
                                               : "Job/Common/VerticalTrans/HJX_VerticalTrans_Setting.WLF");
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaVerticalTransGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaVerticalTransGridFrameEventHandler>(m_controller);
}

void KPFDorvaVerticalTransGridFrameEventHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style,
                                                                  bool& handled)
{
    handled = isTypeCell(cell);
    if (handled)
        style = ZKREditStyle::DropDownList;
}

void KPFDorvaVerticalTransGridFrameEventHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value,
                                                                  bool& handled)
{
    onGetEditText(cell, value, handled);
    // An item tied to a resource shows its cost type instead, from the two fields that copyItems
    // took over from the resource.
    if (cell.isField(pfnNormItemType) && !cell.record.isNull(pfnResID))
        value = costTypeName(cell.record.as<CostType>(pfnCostTypeID), cell.record.as<MixResType>(pfnMixResTypeID));
}

void KPFDorvaVerticalTransGridFrameEventHandler::onGetEditText(const WLXGridCell& cell, QVariant& value, bool& handled)
{
    handled = isTypeCell(cell);
    if (handled)
        value = displayText(cell);
}

void KPFDorvaVerticalTransGridFrameEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&,
                                                                 bool& handled)
{
    handled = isTypeCell(cell);
    if (handled && cell.isField(pfnCZYSStatType))
        m_controller->setStatType(cell.record, value.toString());
    else if (handled)
        m_controller->setFilterType(cell.record, value.toString());
}

void KPFDorvaVerticalTransGridFrameEventHandler::onQueryCanFill(const WLXGridRect& range, bool& canFill, bool& handled)
{
    // A fill must stay within one of the two type columns; handled is set only to refuse.
    canFill = range.left == range.right &&
              isOneOf(getDataSource()->columnIdentity(range.left), {cidOverHighStatType, cidOverHighFilterType});
    handled = !canFill;
}

void KPFDorvaVerticalTransGridFrameEventHandler::onRangeFill(const WLXGridRect& source, const WLXGridRect& target,
                                                             bool& handled)
{
    const WLXGridCell from = getDataSource()->cell(source.top, source.left);
    // Read before the loop, because setting a title in the target clears the values below it,
    // possibly the source's own.
    const QString filterType = from.record.asString(pfnCZYSFilterType);
    // The target may run upwards, and both ends are filled: top 5 and bottom 3 give rows 5, 4, 3
    // and stop at 2. A single row takes step -1 and runs once.
    const int step = target.top < target.bottom ? 1 : -1;
    for (int row = target.top; row != target.bottom + step; row += step) {
        const WLXRecord record = getDataSource()->recordAt(row);
        // The statistic type is set on the row alone, while the filter type goes through the
        // controller and resets the rows below.
        if (from.isColumn(cidOverHighStatType))
            record.setValue(pfnCZYSStatType, from.record.value(pfnCZYSStatType));
        else
            m_controller->setFilterType(record, filterType);
    }
    handled = true;
}
