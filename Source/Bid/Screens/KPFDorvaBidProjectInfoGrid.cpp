#include "Source/Bid/Screens/KPFDorvaBidProjectInfoGrid.h"

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/UI/Grid/WLXGridDataSource.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QColor>

namespace {

constexpr char kCalcTypeCode[] = "CalcType";
/// The row kind whose content is one of a fixed list.
constexpr int kListedRowType = 4;
/// The unit "t": a floor area priced by weight is kept to the kilogram.
constexpr char kUnitTonne[] = "2";
constexpr int kTonneDecimals = 3;
constexpr int kDefaultDecimals = 2;

struct KPFDorvaCalcUnit
{
    const char* shown;
    const char* stored;
};

constexpr KPFDorvaCalcUnit kCalcUnits[] = {{"m2", "0"}, {"m", "1"}, {"t", "2"}, {"其他", "3"}};

struct KPFDorvaInfoExample
{
    const char* caption;
    const char* example;
};

/// What the filing expects in the items that estimators most often leave empty.
constexpr KPFDorvaInfoExample kExamples[] = {
    {"项目所在地", "示例:Dorva省淮南市田家庵区"},
    {"材料价格依据", "示例:淮南市2022年3月信息价"},
    {"人工费依据", "示例:淮南市2022年1季度人工价"},
};

class KPFDorvaBidProjectInfoGridFramePluginEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaBidProjectInfoGridFramePluginEventHandler(IKPFBidService* bid)
        : m_projectInfo(bid ? bid->model().findTable(ptnProjectInfo) : WLXTable())
    {
    }

    /// The examples must answer before any other handler shows the empty content.
    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
        dataSource->listeners().moveToFront(this);
    }

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override
    {
        if (!cell.field || !cell.record || !cell.record.hasField(pfnType))
            return;
        if (cell.record.asInteger(pfnType) != kListedRowType)
            return;
        style = ZKREditStyle::DropDownList;
        handled = true;
    }

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override
    {
        if (!cell.field || !cell.record || !sameText(cell.record.asString(pfnCode), kCalcTypeCode))
            return;
        items.clear();
        values.clear();
        for (const KPFDorvaCalcUnit& unit : kCalcUnits) {
            items << unit.shown;
            values << unit.stored;
        }
        handled = true;
    }

    /// Whatever is typed is stored as a number, so an empty or non-numeric area becomes "0". A later change of the
    /// unit leaves the stored area as it is.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& /*accept*/, bool& handled) override
    {
        if (!cell.field || !cell.record || !cell.isField(pfnContent))
            return;
        if (!sameText(cell.record.asString(pfnCode), CFloorAreaID))
            return;
        const WLXRecord unit = m_projectInfo.locateEx(wlxFilter("Code = '%1'", QString(kCalcTypeCode)));
        const int decimals = unit && unit.asString(pfnContent) == kUnitTonne ? kTonneDecimals : kDefaultDecimals;
        cell.field.setAsString(floatToStr(fRound(strToFloat(value.toString()), decimals, kTolerance)));
        handled = true;
    }

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        if (const char* example = exampleFor(cell)) {
            value = QString(example);
            handled = true;
        }
    }

    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override
    {
        if (role == Qt::ForegroundRole && exampleFor(cell)) {
            value = QColor(Qt::lightGray);
            handled = true;
        }
    }

private:
    /// The example of an empty content cell, or null.
    static const char* exampleFor(const WLXGridCell& cell)
    {
        if (!cell.field || !cell.record || !cell.isField(pfnContent) || !cell.record.asString(pfnContent).isEmpty())
            return nullptr;
        const QString caption = cell.record.asString(pfnDescription);
        for (const KPFDorvaInfoExample& row : kExamples)
            if (sameText(caption, row.caption))
                return row.example;
        return nullptr;
    }

    WLXTable m_projectInfo;
};

} // namespace

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidProjectInfoGridFrameExtension::createHandler()
{
    if (!KPFDorvaUtils::is18Index(uiService()->getService()))
        return nullptr;
    return std::make_unique<KPFDorvaBidProjectInfoGridFramePluginEventHandler>(getBidService());
}
