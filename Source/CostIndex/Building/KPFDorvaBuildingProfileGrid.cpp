#include "Source/CostIndex/Building/KPFDorvaBuildingProfileGrid.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/UI/Grid/WLXTableView.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingNames.h"
#include "Source/Entry/Common/KPFDorvaDropSelectMultiGridFrame.h"

#include <QColor>

namespace {

using namespace KPFDorvaBuilding;

/// How an item's value is typed and checked.
enum class ProfileType { Integer = 2, Decimal = 3, List = 4, Date = 5, MultiSelect = 6, Fixed = 7 };

constexpr char kTotalArea[] = "建筑面积";
constexpr char kAboveGroundArea[] = "地上建筑面积";
constexpr char kUndergroundArea[] = "地下建筑面积";
/// An amount in ten-thousands of yuan is kept to the yuan.
constexpr char kTenThousandYuan[] = "万元";
constexpr int kAmountDecimals = 4;
constexpr int kDecimals = 2;
constexpr double kRoundingTolerance = 1e-12;
/// The cell attribute that marks a required item.
constexpr int kRequiredMark = Qt::ForegroundRole;

ProfileType typeOf(const WLXRecord& row)
{
    return ProfileType(row.asInteger(pfnType));
}

bool isRequired(const WLXRecord& row)
{
    return row.hasField(pfnRequired) && row.asBoolean(pfnRequired);
}

WLXRecord sibling(const WLXRecord& row, const QString& description)
{
    return row.table().locateEx(
        wlxFilter("(Description = '%1') and (BidNodeID = %2)", description, row.asInteger(pfnBidNodeID)));
}

/// The total floor area follows each of its two parts; without a total row there is nothing to keep.
void sumAreas(const WLXRecord& row, const QString& typed)
{
    const QString description = row.asString(pfnDescription);
    if (description != kAboveGroundArea && description != kUndergroundArea)
        return;
    const WLXRecord total = sibling(row, kTotalArea);
    if (!total)
        return;
    const WLXRecord other = sibling(row, description == kAboveGroundArea ? kUndergroundArea : kAboveGroundArea);
    double sum = strToFloat(typed);
    if (other && !other.asString(pfnContent).isEmpty())
        sum += strToFloat(other.asString(pfnContent));
    total.setAsString(pfnContent, floatToStr(fRound(sum, kDecimals, kRoundingTolerance)));
}

} // namespace

bool KPFDorvaBuildingProfileGridFrame::isShown(const WLXRecord& row)
{
    const QString condition = row.asString(fnRequiredFilter);
    const QStringList parts = condition.split('=');
    // A condition without "=" names no value, so it holds nothing back.
    if (condition.isEmpty() || parts.size() < 2)
        return true;
    const QStringList values = parts.at(1).split(kPathSeparator);
    const WLXRecord named =
        row.table().locateEx(wlxFilter("(%1 = %2) and (%3 = '%4')", WLXName{pfnBidNodeID}, row.asInteger(pfnBidNodeID),
                                       WLXName{pfnDescription}, parts.at(0)));
    return named && !named.asString(pfnContent).isEmpty() && values.contains(named.asString(pfnContent));
}

KPFDorvaBuildingProfileGridFrame::~KPFDorvaBuildingProfileGridFrame()
{
    if (m_view)
        m_view.setFilterEvent({});
    detachContentTrigger();
}

void KPFDorvaBuildingProfileGridFrame::initialize()
{
    if (!m_bid)
        m_bid = dynamic_cast<IKPFBidService*>(uiService()->getService());
    m_node = m_bid->currentNode();
    m_model = m_bid->model();
    KPFGridFrame::initialize();
    attachContentTrigger();
}

std::vector<WLXView> KPFDorvaBuildingProfileGridFrame::createViews()
{
    const WLXTable profile = m_model.findTable(tnBuildingProfile);
    if (!profile || !m_node)
        return {};
    m_view = profile.createView(wlxFilter("(%1 = %2)", WLXName{pfnBidNodeID}, m_node.id()));
    m_view.setFilterEvent(&KPFDorvaBuildingProfileGridFrame::isShown);
    return {m_view};
}

QString KPFDorvaBuildingProfileGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(m_bid->context()) + "Building/BuildingProjectProfile.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBuildingProfileGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaBuildingProfileGridEventHandler>(this, m_bid);
}

void KPFDorvaBuildingProfileGridFrame::attachContentTrigger()
{
    m_triggers = std::make_unique<WLXTriggerSet>(m_model);
    m_triggers->afterUpdate(tnBuildingProfile, pfnContent, *this);
}

void KPFDorvaBuildingProfileGridFrame::detachContentTrigger()
{
    m_triggers.reset();
}

void KPFDorvaBuildingProfileGridFrame::afterUpdateField(WLXField& field, bool /*derived*/)
{
    // A value can show or hide the items whose condition names it.
    if (field && m_view)
        m_view.refresh();
}

void KPFDorvaBuildingProfileGridEventHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style,
                                                               bool& handled)
{
    if (!cell.record || !cell.isField(pfnContent) || !cell.record.hasField(pfnType))
        return;
    switch (typeOf(cell.record)) {
    case ProfileType::Integer:
    case ProfileType::Decimal:
        style = ZKREditStyle::Number;
        break;
    case ProfileType::List:
        style = ZKREditStyle::DropDownList;
        break;
    case ProfileType::Date:
        style = ZKREditStyle::Date;
        break;
    case ProfileType::MultiSelect:
        style = ZKREditStyle::DropDownWindow;
        break;
    default:
        style = ZKREditStyle::Text;
        break;
    }
    handled = true;
}

void KPFDorvaBuildingProfileGridEventHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items,
                                                                QStringList& /*values*/, bool& handled)
{
    if (!cell.record || !cell.isField(pfnContent) || !cell.record.hasField(fnDropDownList) ||
        cell.record.isNull(fnDropDownList))
        return;
    items = cell.record.asString(fnDropDownList).split(kPathSeparator);
    handled = true;
}

void KPFDorvaBuildingProfileGridEventHandler::onGetDropDownWindow(const WLXGridCell& cell, ZKRWindowComboBoxEx* box,
                                                                  bool& /*handled*/)
{
    // The list is made only where it can be shown.
    if (!cell.record || !cell.isField(pfnContent) || !uiService() || !box)
        return;
    popupMultiSelectFrame(uiService(), box, cell.record, std::make_unique<KPFDorvaDropSelectMultiGridFrame>());
}

void KPFDorvaBuildingProfileGridEventHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value,
                                                               bool& /*handled*/)
{
    if (!cell.record || !cell.isField(pfnDescription) || !isRequired(cell.record))
        return;
    const QString text = cell.field.asString();
    if (!text.endsWith('*'))
        value = text + '*';
}

void KPFDorvaBuildingProfileGridEventHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if (!cell.record)
        return;
    const bool heading = cell.record.hasField(fnIsTitle) && cell.record.asBoolean(fnIsTitle);
    const bool total = cell.isField(pfnContent) && cell.record.asString(pfnDescription) == kTotalArea;
    if (heading || typeOf(cell.record) == ProfileType::Fixed || total) {
        editable = false;
        handled = true;
    }
}

void KPFDorvaBuildingProfileGridEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value,
                                                              bool& /*accept*/, bool& handled)
{
    if (!cell.record || !cell.isField(pfnContent))
        return;
    handled = true;
    const QString text = value.toString();
    switch (typeOf(cell.record)) {
    case ProfileType::Integer:
        if (!text.isEmpty() && !isInt(text)) {
            TXRBMessageBox::tip("请输入合法整数");
            return;
        }
        cell.field.setAsString(trim(text));
        break;
    case ProfileType::Decimal: {
        if (!text.isEmpty() && !isNumeric(text)) {
            TXRBMessageBox::tip("请输入合法小数");
            return;
        }
        const int decimals =
            cell.record.asString(pfnDescription).contains(kTenThousandYuan) ? kAmountDecimals : kDecimals;
        cell.field.setAsString(floatToStr(fRound(strToFloat(text), decimals, kRoundingTolerance)));
        break;
    }
    default:
        cell.field.setAsString(trim(text));
        break;
    }
    sumAreas(cell.record, text);
}

void KPFDorvaBuildingProfileGridEventHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value,
                                                                   bool& /*handled*/)
{
    if (role == kRequiredMark && cell.record && cell.isField(pfnDescription) && isRequired(cell.record))
        value = QColor(Qt::red);
}
