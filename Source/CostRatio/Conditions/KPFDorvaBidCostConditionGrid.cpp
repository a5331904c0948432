/*
 * Watches the cost-ratio way in the bid's grid of conditions, logging a new choice and locking the
 * cell of an imported bid. Both events first ask isCostRatioWay, so other cells keep the host's
 * behaviour. For the 2006 series the frame also narrows two columns.
 */
#include "Source/CostRatio/Conditions/KPFDorvaBidCostConditionGrid.h"

#include "Host/Features/Fees/KPFFeeNames.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr int kNarrowWidth = 78;

bool isCostRatioWay(const WLXGridCell& cell)
{
    // The table name is read from the record behind the cell's field; the cell's own record only
    // has to exist.
    return cell.record && cell.field && sameText(cell.field.record().asString(pfnTableName), ptnCostRatioWayDict);
}

class KPFDorvaBidCostConditionEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaBidCostConditionEventHandler(IKPFBidService* bid) : m_bid(bid) {}

    /// The host goes on to take the choice.
    void onItemViewListSelected(const WLXGridCell& cell, const QString& item, const QString&, bool&) override
    {
        if (!isCostRatioWay(cell))
            return;
        // Logged before the host stores the choice, so the field and the new item are passed
        // separately.
        if (const WLXField way = m_bid->option().findField(pfnRateTypeID))
            KPFDorvaUtils::dealRateTypeIDChangeUserLog(way, item);
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        if (!isCostRatioWay(cell))
            return;
        const WLXField imported = m_bid->bidOption().findField(pfnIsImportBidFile);
        // If the bid has no such option the cell stays as the host decides.
        if (imported && imported.asBoolean()) {
            editable = false;
            handled = true;
        }
    }

private:
    IKPFBidService* m_bid;
};

} // namespace

void KPFDorvaBidCostConditionGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    if (!KPFDorvaUtils::is2006SeriesID(getBidService()))
        return;
    KPFBaseGridSettingUtils::setColWidth(setting, 1, kNarrowWidth);
    KPFBaseGridSettingUtils::setColWidth(setting, 2, kNarrowWidth);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidCostConditionGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaBidCostConditionEventHandler>(getBidService());
}
