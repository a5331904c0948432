/*
 * Turns the remark cell of one row of the check results into a link that can be pressed.
 * isFixLinkCell picks the cell by the row's description and the column, and the remark text itself
 * carries the state: kFixLink before the repair, kFixed after it. Hovering and pressing react to
 * the link text alone, while painting also styles other remarks in that cell.
 */
#include "Source/Bid/Screens/KPFDorvaAccordanceCheckFrameExtension.h"

#include "Host/UI/Grid/WLXTableView.h"
#include "Source/ProjectHooks/BQCodes/KPFDorvaBidBQTitleCodeAdjuster.h"

#include <QFont>

namespace {

constexpr char kEmptyTitleCodeItem[] = "检查分部编码是否为空";
constexpr char kFixLink[] = "点此统一调整";
constexpr char kFixed[] = "调整成功";

QString remarkOf(const WLXGridCell& cell)
{
    return cell.record.hasField(pfnRemark) ? cell.record.asString(pfnRemark) : QString();
}

} // namespace

std::unique_ptr<ZKRGridEventHandler> KPFDorvaAccordanceCheckFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaAccordanceCheckFrameEventHandler>(getBidService(), getJobService());
}

bool KPFDorvaAccordanceCheckFrameEventHandler::isFixLinkCell(const WLXGridCell& cell)
{
    return cell.record && cell.record.hasField(pfnDescription) &&
           sameText(cell.record.asString(pfnDescription), kEmptyTitleCodeItem) && cell.isColumn(cidRemark);
}

void KPFDorvaAccordanceCheckFrameEventHandler::onMouseMove(const WLXGridCell& cell, bool& handled)
{
    if (!isFixLinkCell(cell) || remarkOf(cell) != kFixLink)
        return;
    if (ZKRGridFrame* grid = getOwnerGrid())
        grid->getGrid()->viewport()->setCursor(Qt::PointingHandCursor);
    handled = true;
}

void KPFDorvaAccordanceCheckFrameEventHandler::onMousePress(const WLXGridCell& cell, bool& handled)
{
    // After a successful repair the remark reads kFixed, so this test fails and a further press
    // does not renumber the sections again.
    if (!isFixLinkCell(cell) || remarkOf(cell) != kFixLink)
        return;
    // When a unit project could not be renumbered the link stays, so that the user can try again.
    if (KPFDorvaBidBQTitleCodeAdjuster::adjustTitleCodes(m_bid, m_job))
        cell.record.setAsString(pfnRemark, kFixed);
    else
        TXRBMessageBox::warn("部分单位工程的分部编码未能调整，请检查后重试。");
    handled = true;
}

void KPFDorvaAccordanceCheckFrameEventHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value,
                                                                    bool& handled)
{
    const QString remark = remarkOf(cell);
    if (!isFixLinkCell(cell) || remark.isEmpty())
        return;
    if (role == Qt::ForegroundRole) {
        // The pending link is blue; another remark in this cell, such as kFixed, turns green.
        value = remark == kFixLink ? QColor(Qt::blue) : QColor(51, 153, 102, 255);
        handled = true;
    } else if (role == Qt::FontRole) {
        if (remark == kFixLink) {
            // Starts from the font already in value, so that the underline is added without losing
            // its other settings.
            QFont font = value.canConvert<QFont>() ? value.value<QFont>() : QFont();
            font.setUnderline(true);
            value = font;
        }
        handled = true;
    }
}
