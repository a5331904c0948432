/*
 * Checks the concrete conversion from its dialog down to the details, description and conversion
 * records of each norm item. Most tests build a small project, convert through the dialog and
 * compare all details as one text, so an unexpected change to labour or mixer fails too. Repeated,
 * cancelled and failing conversions are covered because each has to start from, or return to, the
 * right earlier state. One test leaves the dialog aside and checks how dictionary rows are matched
 * to a norm database.
 */
#include "Host/Engine/WLXPersistent.h"
#include "Source/Conversion/Common/KPFDorvaConvNames.h"
#include "Tests/Conversion/Converting.h"

#include <QJsonDocument>

namespace {

constexpr char kConcrete[] = "混凝土换算";
// In the results below, the 8021A01 codes go with the site-mixed suffix and the 8021A03 codes with
// the ready-mixed one.
constexpr char kSiteC30[] = "8021A01B59BV";
constexpr char kReadyC30[] = "8021A03B59BV";

} // namespace

TEST(Concrete, EachBookFollowsItsOwnRule)
{
    // Usages show rounded to four places: 0.063 x 1.02 = 0.06426 reads 0.0643, and 0.052 x 1.02 =
    // 0.05304 reads 0.053. A mixer that would fall below zero stops at 0 and stays in the list.
    const struct
    {
        Options options;
        const char* norm;
        const char* details;
        const char* suffix;
    } cases[] = {
        // 0.18 x 1.015 less labour; 0.063 x 1.015 is more than the mixer has.
        {Options(NormDB::Building2018), "J3-10",
         "0001A01B01BC=1.1373 8021A03B59BV=1.015 0227A01B01BW=1.2 3411A13B01BV=0.9 9905A18B010=0", "|【换为商砼】"},
        // 0.8 and 0.052, then 0.18 and 0.063, for 1.02 m3.
        {Options(NormDB::RailCivil2020), "CGJ4-012", "0001A01B01BC=1.316 8021A01B59BV=1.02 990619010=0.053",
         "|【换为现浇砼】"},
        {Options(NormDB::RepairBuilding2021).with(PricingMode::Norm), "X-4-5",
         "0001A01B01BC=3.2836 8021A01B59BV=1.02 990602020=0.0643", "|【换为现浇砼】"},
        {Options(NormDB::Maintenance2022), "SY1-31", "0001A01B01BC=1.5836 8021A01B59BV=1.02 990602020=0.0643",
         "|【换为现浇砼】"},
    };
    for (const auto& each : cases) {
        TestProject p{each.options};
        const WLXRecord item = p.add.normItem(each.norm, 10);
        convert(p, kConcrete, {kSiteC30, kReadyC30}, "C30");
        EXPECT_EQ(detailsOf(item), each.details);
        // The suffix is added to the original description, which itself stays unchanged.
        EXPECT_EQ(descriptionOf(item), item.asString(pfnOriginalDescription) + each.suffix);
    }
}

TEST(Concrete, ASecondConversionReplacesTheFirstEvenWithoutMarks)
{
    for (const bool isMarked : {true, false}) {
        TestProject p{Options(NormDB::Building2018)};
        p.add.normItem("J3-35", 1);
        const WLXRecord item = p.add.normItem("J3-10", 1);
        convert(p, kConcrete, {kSiteC30}, "C30");
        // Emptying ExtData takes the marks off the first conversion's records, so the second has
        // to recognise them without that help.
        if (!isMarked)
            p.job.model().executeSQL("update FBFX:ConvInfo set ExtData = ''");
        convert(p, kConcrete, {kReadyC30}, "C35");
        // Labour is reduced once by 0.18 x 1.015 = 0.1827. Had the second conversion started from
        // the first one's result, it would read 1.1373 - 0.1827 = 0.9546.
        EXPECT_EQ(detailsOf(item),
                  "0001A01B01BC=1.1373 8021A03B61BV=1.015 0227A01B01BW=1.2 3411A13B01BV=0.9 9905A18B010=0");
        EXPECT_EQ(descriptionOf(item), "现浇混凝土 矩形柱|【换为商砼】");
        // The records of the first conversion are replaced and do not add up with the new ones.
        EXPECT_EQ(IKPFNormConvService::records(item).count(), 3);
    }
}

TEST(Concrete, StandsWhenTheMortarBesideItIsCancelled)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 1);
    p.add.detail(kSiteC30, 0.5);
    p.add.detail("9905A18B010", 0.05);
    convert(p, "砂浆换算", {"8005A03B61BV"}, "DM M7.5");
    convert(p, kConcrete, {kSiteC30}, "C30");
    convert(p, "砂浆换算", {"8001A19B69BT"}, "取消换算");
    // The mortar and its mixer are back, while the concrete's effect stays: 0.05 - 0.063 x 0.5 =
    // 0.0185 for the concrete mixer.
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.96 0413A09B01BN=5.24 8005A03B61BV=0.24 3411A13B01BV=0.1 990610010=0.04 "
                               "8021A03B59BV=0.5 9905A18B010=0.0185");
    EXPECT_EQ(descriptionOf(item), "砖基础|【换为商砼】");
}

TEST(Concrete, RefusesAnotherBooksConcreteAndSurvivesAFailure)
{
    TestProject p{"2018"};
    const std::string before = snapshot(p.job.model());
    // The failure strikes when the record for J3-35 is written, in the middle of the run, so there
    // may be earlier changes to undo.
    const FailureAt failure(p.table(ptnFBFXConvInfo), [](const WLXRecord& record) {
        return record.masterRecord(pfnNormItemID).asString(pfnCode) == "J3-35";
    });
    convert(p, kConcrete, {kSiteC30}, "C30", [](QDialog& dialog) {
        const KPFGridDriver grid = KPFGridDriver::in(dialog);
        // A typed target that is not in the list is refused with a message, and the run then goes
        // on with C30.
        grid.view().model()->setData(grid.index(grid.row(kSiteC30), kTarget), "现浇混凝土 C20");
    });
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre("[现浇混凝土 C20]不在列表", "injected"));
    EXPECT_FALSE(p.prompt.isProgressOpen());
    // The whole model is compared, so a single change left behind by the failed run would show.
    EXPECT_EQ(snapshot(p.job.model()), before);
}

TEST(Concrete, DictionaryRowsListWholeNormDatabases)
{
    const WLXModel model = WLXModelPersistent::fromJson(
        QJsonDocument::fromJson(
            R"({"format": "WLX", "tables": [{"name": "Dictionary", "fields": ["Code: text", "DBID: text"]}]})")
            .object(),
        "dictionary");
    const WLXTable dictionary = model.table("Dictionary");
    // The rows put a number at the start, in the middle and at the end of a list, and alone. The
    // empty list must match no database.
    for (const char* listed : {"2705,3331", "333", "2921,333,3126", ""})
        dictionary.appendNew({{pfnCode, "C20"}, {pfnDBID, listed}});
    // Numbers match whole: 333 is not found inside 3331, and 33 matches nothing although it begins
    // several entries.
    const std::pair<int, QStringList> cases[] = {
        {333, {"333", "2921,333,3126"}},
        {3331, {"2705,3331"}},
        {2705, {"2705,3331"}},
        {33, {}},
    };
    for (const auto& [normDB, rows] : cases) {
        EXPECT_EQ(valuesOf(dictionary.createRecordList(listsNormDB(intToStr(normDB))), pfnDBID), rows) << normDB;
        const WLXRecord found = findListedFor(dictionary, "C20", normDB);
        // With several matching rows the first one in table order is expected; value(0) gives an
        // empty text when there is none.
        EXPECT_EQ(found ? found.asString(pfnDBID) : QString(), rows.value(0)) << normDB;
    }
}

// Cancelling the mortar rebuilds the item from the concrete's records; a second concrete conversion must still find
// all of them, and come out as it does on an item whose mortar was never touched.
TEST(Concrete, IsReplacedWholeAfterTheMortarBesideItIsCancelled)
{
    // Returns details and description as one text. The run without mortar supplies the expected
    // value, so no usages need to be written out here.
    const auto run = [](bool withMortar) {
        TestProject p{Options(NormDB::Building2018)};
        const WLXRecord item = p.add.normItem("J2-1", 1);
        p.add.detail(kSiteC30, 0.5);
        p.add.detail("9905A18B010", 0.05);
        if (withMortar)
            convert(p, "砂浆换算", {"8005A03B61BV"}, "DM M7.5");
        convert(p, kConcrete, {kSiteC30}, "C30");
        if (withMortar)
            convert(p, "砂浆换算", {"8001A19B69BT"}, "取消换算");
        convert(p, kConcrete, {kReadyC30}, "C35");
        return detailsOf(item) + " / " + descriptionOf(item);
    };
    EXPECT_EQ(run(true), run(false));
}
