/*
 * Rounds a ratio typed into the fee breakdown and lets the ratio lookup offer a choice of trade.
 * The handler works on the value in place as the editor closes, so the grid's later listeners
 * receive the rounded number.
 */
#include "Source/CostRatio/Catalog/KPFDorvaRateDetailGrids.h"

#include "Host/Screens/Fees/KPFRateDetailFrames.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr int kRatioDecimals = 6;

class KPFDorvaRateDetailGridFrameEventHandler : public KPFGridEventHandler
{
public:
    explicit KPFDorvaRateDetailGridFrameEventHandler(IKPFJobService* job) : m_job(job) {}

    /// Rounds before any other handler of the grid checks or stores the value.
    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFGridEventHandler::attachGridEvent(uiService, dataSource);
        dataSource->editHideListeners().moveToFront(this);
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&) override
    {
        if (!cell.field || !sameText(cell.field.fieldName(), pfnCostRatio) || m_job->estiType() != KPFEstiType::BQ ||
            !KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(m_job))
            return;
        const QString text = value.toString();
        const QString trimmed = text.trimmed();
        // Blank or non-numeric text is left as typed for the listeners that follow.
        if (trimmed.isEmpty() || !isNumeric(text))
            return;
        // With six decimals 12.34567891 becomes 12.345679; the value goes back as text, not as a
        // number.
        value = floatToStr(fRound(strToFloatDef(trimmed, 0), kRatioDecimals, 1e-12));
    }

private:
    IKPFJobService* m_job;
};

} // namespace

std::unique_ptr<ZKRGridEventHandler> KPFDorvaRateDetailGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaRateDetailGridFrameEventHandler>(getJobService());
}

QVariant KPFDorvaQueryCostRatioFrameExtension::queryOption(const QString& key, const QString&)
{
    // Other keys get an invalid QVariant, not false.
    return sameText(key, joCostRatioIsAllowSetTradeName) ? QVariant(true) : QVariant();
}
