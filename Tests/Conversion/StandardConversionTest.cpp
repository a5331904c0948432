/*
 * Checks norm conversions through the job's services: the resources, usages and conversion strings
 * an item ends up with. Each test builds its own project, converts an item and reads the result
 * from its records. Replaying conversions must reproduce a result, and a refused string must leave
 * it unchanged.
 */
#include "Source/Conversion/Hooks/KPFDorvaNormConvPlugins.h"
#include "Tests/Conversion/Converting.h"

TEST(StandardConversion, NewConcreteIsACopyAtTheOldBasePrice)
{
    TestProject p{Options(NormDB::HefeiBuilding2000).with(PricingMode::Norm).with(TaxMethod::BusinessTax)};
    auto& host = p.job.plugin<IKPFNormStdConvServicePlugin>();
    auto& service = p.job.service<IKPFNormStdConvService>();
    const int hookCount = host.hookCount();
    const WLXRecord other = p.add.customNormItem("B-1", 1);
    p.add.detail("P011", 1);
    const WLXRecord item = p.add.normItem("4-21", 1);
    item.setAsString(pfnDescription, "柱[18MortarConv]");
    // Empty before the plugin registers, so the condition executed below comes from the plugin.
    EXPECT_TRUE(service.conditions(item).isEmpty());

    KPFDorvaNormStdConvPlugin plugin(&host, &p.job);
    plugin.doRegister();
    service.execute(item, service.conditions(item).first());
    // The series changes while the hooks are in place, so unRegister must bring the count back
    // whatever the option says by then.
    p.job.option().setAsString(pfnNormDBSeriesID, NormSeries::DV2018);
    plugin.unRegister();

    EXPECT_EQ(host.hookCount(), hookCount);
    EXPECT_THAT(detailsOf(item), Mentions("P011@1=1.015"));
    EXPECT_EQ(detailsOf(other), "P011=1");
    EXPECT_EQ(descriptionOf(item), "柱|换为【现浇混凝土C30】");
    EXPECT_EQ(IKPFNormConvService::records(item).first().asString(pfnConvString), "HP010 P011@1");
    EXPECT_NEAR(p.table(ptnMixResLMMDetail).locate(pfnResID, p.resource("CLFBC").id()).asFloat(pfnUsage), -21,
                1e-9); // 100 kg of cement
    EXPECT_EQ(p.resource("P011@1").asFloat(pfnBudgetRate), p.resource("P010").asFloat(pfnBudgetRate));
}

TEST(ConversionStrings, AreReplayedOrRefusedWhole)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J1-9", 1);
    auto& conversions = p.job.service<IKPFNormConvService>();
    conversions.execute(item, {"*2", {}, {}});
    conversions.execute(item, KPFNormConvStrBuilder().addModResUsgConv(kLabor, {}, 0.54, 0.64).toInfo());
    conversions.reExecute(item, {IKPFNormConvService::getConvInfos(item).back()});
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.22");
    // The first string starts with a valid *2, so unchanged details show that its good line is not
    // applied either.
    for (const char* faulty : {"*2\nIns NONE 1", "*x", "Do it 3"})
        EXPECT_THROW(conversions.execute(item, {faulty, {}, {}}), KPFException);
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.22");
}

TEST(ConversionStrings, TwoResourcesSwappedByHandKeepTheirUsagesThroughARerun)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J1-12", 1);
    const WLXRecordList details = IKPFNormConvService::liveDetails(item);
    // Only the resource ids trade places; the usages stay with their rows.
    details[0].setAsInteger(pfnResID, p.resource("990123010").id());
    details[1].setAsInteger(pfnResID, p.resource(kLabor).id());
    const double rate = item.asFloat(pfnRate);

    auto& conversions = p.job.service<IKPFNormConvService>();
    conversions.recordManualChanges(item);
    // The infos are read after recordManualChanges, so that what it records can be replayed.
    conversions.reExecute(item, IKPFNormConvService::getConvInfos(item));
    EXPECT_EQ(item.asFloat(pfnRate), rate);
}
