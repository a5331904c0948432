/*
 * Replaces the host's page of calculation options and answers one question for the display page.
 * The extension gives the host a factory, the factory builds the frame on request, and the frame
 * passes a change of style to its base class only once maySwitch agrees. The display extension
 * works out its answer when it is constructed and just repeats it afterwards.
 */
#include "Source/Entry/Options/KPFDorvaOptionPages.h"

#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Options/KPFOptionForm.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

/// The 2018 rules prescribe the usual styles, so leaving them takes a confirmation.
class KPFDorvaBudgetBookOptionCalculationFrame : public KPFBudgetBookOptionCalculationFrame
{
protected:
    void dealAmountCalStyleByNormItem(KPFAmountCalcStyle& style) override
    {
        // After a refusal the base class is not called, and style keeps the value it came with.
        if (maySwitch())
            KPFBudgetBookOptionCalculationFrame::dealAmountCalStyleByNormItem(style);
    }

    void dealGrossRateCalcStyleByBQRate(KPFGrossRateCalcStyle& style) override
    {
        if (maySwitch())
            KPFBudgetBookOptionCalculationFrame::dealGrossRateCalcStyleByBQRate(style);
    }

private:
    bool maySwitch() const
    {
        // The order keeps the question away from other series: the message box opens only when the
        // 2018 test holds. Any reply but yes counts as a refusal.
        return !KPFDorvaUtils::is2018SeriesID(uiService()->getService()) ||
               TXRBMessageBox::confirm("切换后，综合单价算法将不符合定额站规定及电子评标检查，是否继续？") ==
                   kAnswerYes;
    }
};

class KPFDorvaBudgetBookOptionCalculationFrameFactory : public IZKRFrameFactory
{
public:
    KPFDorvaBudgetBookOptionCalculationFrameFactory()
        : IZKRFrameFactory({fnCalOption, "计算选项", KPFJobFrameURLUtils::jobOptionFrameURL()})
    {
    }

    std::unique_ptr<ZKRFrame> createFrame() override
    {
        return std::make_unique<KPFDorvaBudgetBookOptionCalculationFrame>();
    }
};

} // namespace

void KPFDorvaOptionFrameExtension::customFrameFactory(IZKRFrameFactories* factories)
{
    factories->replace(std::make_unique<KPFDorvaBudgetBookOptionCalculationFrameFactory>());
}

KPFDorvaBudgetBookOptionDisplayFrameExtension::KPFDorvaBudgetBookOptionDisplayFrameExtension(IZKRUIService* uiService)
    : KPFGridFrameExtension(uiService)
{
    // The bid is looked at only when there is no project; with neither, the flag stays false. A
    // pricing mode changed later is not noticed by this object.
    if (const IKPFJobService* job = getJobService())
        m_showLMMDetail = KPFDorvaUtils::is2000SeriesAndNormEsti(job);
    else if (const IKPFBidService* bid = getBidService())
        m_showLMMDetail = KPFDorvaUtils::is2000SeriesID(bid) && bid->pricingMode() != PricingMode::BQ;
}

QVariant KPFDorvaBudgetBookOptionDisplayFrameExtension::queryOption(const QString& key, const QString&)
{
    // An invalid QVariant means no answer, which is not the same as answering false.
    return m_showLMMDetail && sameText(key, c_sShowLMMDetail) ? QVariant(true) : QVariant();
}
