#include "Tests/Conversion/Converting.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"

// A detail can keep the id of a resource that is no longer there, as a file from elsewhere may have it. Such a line is
// not in use: a conversion leaves it alone and converts the item's other lines as usual.
TEST(ConversionGoneResource, ALineOfAMissingResourceIsLeftAloneWhileTheMixConverts)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 10);
    const WLXRecordList all = IKPFNormItemService::details(item);
    const WLXRecord labor = p.resource(kLabor);
    WLXRecord gone;
    for (const WLXRecord& detail : all) {
        if (detail.asInteger(pfnResID) == labor.id())
            gone = detail;
    }
    ASSERT_TRUE(gone);
    gone.setAsInteger(pfnResID, 987654);
    ASSERT_FALSE(p.table(ptnResource).findByID(987654));
    QList<int> expected = idsOf(all);
    expected.removeOne(gone.id());
    EXPECT_EQ(idsOf(IKPFNormConvService::liveDetails(item)), expected);

    const QString before = detailsOf(item);
    convert(p, "砂浆换算", {"8005A03B61BV"}, "DM M7.5");
    EXPECT_EQ(p.prompt.takeSurprises(), QStringList());
    EXPECT_NE(detailsOf(item), before);
    EXPECT_FALSE(detailsOf(item).contains("8005A03B61BV")) << detailsOf(item).toStdString();
    EXPECT_EQ(gone.asInteger(pfnResID), 987654);
}
