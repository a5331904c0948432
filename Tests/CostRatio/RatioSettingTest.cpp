#include "Tests/CostRatio/FeeProject.h"

namespace {

/// A project whose main trade, fee summary and gross-rate template all carry the simple tax adjustment at 3 %.
struct AdjustedProject : FeeProject
{
    explicit AdjustedProject(const Options& options) : FeeProject(options)
    {
        summaryLine =
            table(ptnSummary)
                .appendNew({{pfnCode, "TZ"}, {pfnGrossRateTypeID, 1204}, {pfnBaseAmount, "100"}, {pfnCostRatio, 3}});
        templateLine = mainTrade()
                           .masterRecord(pfnGrossRateTempletID)
                           .asTable(pfnTempletDetail)
                           .appendNew({{pfnGrossRateTypeID, 1204}, {pfnCostRatio, 3}});
        tradeRatios().setAsString(pfnCostRatios, "Ratio1204=3,Ratio600=15");
    }

    WLXRecord mainTrade() const { return table(ptnTradeSummary).findByID(job.option().asInteger(pfnTradeSummaryID)); }
    WLXRecord tradeRatios() const
    {
        return table(ptnTradeCostRatios).locate(pfnTradeSummaryID, job.option().value(pfnTradeSummaryID));
    }
    /// The ratios of the trade, the fee summary's line and the template's line.
    QStringList state() const
    {
        return {tradeRatios().asString(pfnCostRatios), summaryLine.asString(pfnCostRatio),
                templateLine.asString(pfnCostRatio)};
    }

    WLXRecord summaryLine;
    WLXRecord templateLine;
};

} // namespace

// Under VAT shown as simple the tax adjustment typed into the fee summary stays on its line, and a trade's adjustment
// is not written into the fee summary, nor into the templates of a norm estimate.
TEST(RatioSetting, TaxAdjustmentsOfVatShownAsSimpleStayApart)
{
    const Options bq = Options(NormDB::Building2018).with(TaxMethod::VatShownAsSimple);
    struct Case
    {
        Options options;
        QStringList afterTyping;
        QStringList afterTradeChange;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {bq, {"Ratio1204=3,Ratio600=15", "5", "3"}, {"Ratio1204=7,Ratio600=15", "5", "7"}},
        {Options(bq).with(PricingMode::Norm), {"Ratio1204=3,Ratio600=15", "5", "3"}, {"Ratio1204=7,Ratio600=15", "5", "3"}},
        {Options(bq).with(BQEstiStyle::Estimate2019), {"Ratio1204=5,Ratio600=15", "5", "5"}, {"Ratio1204=7,Ratio600=15", "7", "7"}},
        {Options(NormDB::Building2018), {"Ratio1204=5,Ratio600=15", "5", "5"}, {"Ratio1204=7,Ratio600=15", "7", "7"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.options.pricingMode) << int(c.options.estiStyle)
                                        << int(c.options.taxMethod));
        AdjustedProject p{c.options};
        p.summary().type(p.summary().row(p.summaryLine), cidCostRatio, "5");
        EXPECT_EQ(p.state(), c.afterTyping);

        KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(p.table(ptnTradeCostRatios), p.mainTrade().id(),
                                                           "Ratio1204=7");
        p.job.service<IKPFRatioFilesService>().applyTradeRatios({"Ratio1204"});
        EXPECT_EQ(p.state(), c.afterTradeChange);
    }
}

TEST(RatioSetting, OnlyTheExactRatioNameIsExempted)
{
    AdjustedProject p{Options(NormDB::Building2018).with(TaxMethod::VatShownAsSimple)};
    auto& hooks = p.job.plugin<IKPFCostRatioSettingServicePlugin>();
    bool needSwitch = true;
    QString name = "ratio1204";
    hooks.call(&IKPFQueryNeedSwitchRatioByFieldPlugin::doQueryNeedSwitchRatioByField, p.table(ptnSummary), WLXRecord(),
               name, needSwitch);
    EXPECT_TRUE(needSwitch);
    name = "Ratio1200";
    hooks.call(&IKPFQueryNeedSwitchRatioByFieldPlugin::doQueryNeedSwitchRatioByField, p.table(ptnSummary), WLXRecord(),
               name, needSwitch);
    EXPECT_FALSE(needSwitch);
}
