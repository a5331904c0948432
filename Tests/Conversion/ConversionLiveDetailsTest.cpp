#include "Tests/Conversion/Converting.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"

// A detail set aside for deletion, or one whose resource is gone, takes no part in a conversion, wherever it stands
// among the item's details; the others keep their order.
TEST(ConversionLiveDetails, LeaveOutWhatIsSetAsideWhereverItStands)
{
    enum class Aside { PreDeleted, NoResource };
    const struct
    {
        const char* name;
        std::vector<std::pair<int, Aside>> aside; // by position; -1 is the last detail
    } cases[] = {
        {"none", {}},
        {"first", {{0, Aside::PreDeleted}}},
        {"second", {{1, Aside::NoResource}}},
        {"last", {{-1, Aside::PreDeleted}}},
        {"first and last", {{0, Aside::NoResource}, {-1, Aside::PreDeleted}}},
        {"two in a row", {{1, Aside::PreDeleted}, {2, Aside::NoResource}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TestProject p{Options(NormDB::Building2018)};
        const WLXRecord item = p.add.normItem("J1-9", 1);
        for (const char* code : {kLabor, "990123010", "9905A18B010"})
            p.add.detail(code, 0.5);
        const WLXRecordList all = IKPFNormItemService::details(item);
        ASSERT_GE(all.count(), 4);
        QList<int> expected = idsOf(all);
        for (const auto& [position, kind] : each.aside) {
            const WLXRecord detail = all[position < 0 ? all.count() - 1 : position];
            expected.removeOne(detail.id());
            if (kind == Aside::PreDeleted)
                detail.setAsBoolean(pfnIsPreDeleted, true);
            else
                detail.setIsNull(pfnResID);
        }
        EXPECT_EQ(idsOf(IKPFNormConvService::liveDetails(item)), expected);
    }
}
