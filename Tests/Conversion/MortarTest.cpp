/*
 * Converts the mortar of norm items through the scripted dialog and checks the resulting details,
 * descriptions and prices for several norm books. Most tests build a project, call convert() with
 * the mix codes to change and a target, and compare detailsOf() with "code=usage" strings worked
 * out by hand. Cancelling must bring back the details from before the conversion, including what
 * was typed by hand. The last tests make a run fail, at a chosen record or at a chosen write, and
 * compare snapshots of the model.
 */
#include "Tests/Conversion/Converting.h"
#include "Tests/Support/FailingWrites.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <random>
#include <set>

using testing::ElementsAre;

namespace {

constexpr char kMortar[] = "砂浆换算";
constexpr char kSite[] = "8005A03B61BV";
constexpr char kDry[] = "8001A19B69BT";
constexpr char kWet[] = "8005A11B63BV";

// Options for a book with the norm selection set to the state before revision.
Options old(int normDB)
{
    return Options(normDB).with(NormDBSelection::BeforeRevision);
}

// The name is the Qt object name of the line edit; it must exist in the dialog, as the result of
// the search is used directly.
void enter(QDialog& dialog, const char* name, const QString& text)
{
    dialog.findChild<QLineEdit*>(name)->setText(text);
}

} // namespace

TEST(Mortar, DryThenWetThenCancelLeavesTheOriginal)
{
    for (const PricingMode mode : {PricingMode::BQ, PricingMode::Norm}) {
        TestProject p{Options(NormDB::Building2018).with(mode)};
        // Added first so that its mortar row stands above the one of J2-1, which the fill down
        // below needs.
        p.add.normItem("J2-6", 10);
        const WLXRecord item = p.add.normItem("J2-1", 10);
        const QString original = detailsOf(item);
        const double total = p.job.total();

        convert(p, kMortar, {kSite}, "DM M7.5");
        // Labour goes from 1.05 to 1.05 - 0.17 x 0.24 = 1.0092, the mixer from 0.04 to 0, and the
        // silo mixer comes with 0.167 x 0.24 = 0.0401.
        EXPECT_EQ(
            detailsOf(item),
            "0001A01B01BC=1.0092 0413A09B01BN=5.24 8001A19B69BT=0.24 3411A13B01BV=0.1 990610010=0 990611010=0.0401");
        EXPECT_EQ(descriptionOf(item), "砖基础|【换为干混预拌砂浆】");
        EXPECT_EQ(p.resource(kDry).asFloat(pfnMarketRate), 249.29); // The price of the mortar that it replaces.
        // Makes sure that the conversion moves the total at all; otherwise the equality after the
        // cancel would prove nothing.
        EXPECT_NE(p.job.total(), total);

        // The list keeps a converted row to its own kind, so wet mortar reaches it by filling down from the row above.
        convert(p, kMortar, {"8005A03B51BV"}, "WM M7.5", [](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            EXPECT_THAT(grid.choices(grid.row(kDry), kTarget), testing::Not(testing::Contains(Mentions("湿拌"))));
            // convert() has already picked the wet target in the upper row when this script runs,
            // so filling down copies that target into the dry row.
            grid.selectRange(grid.row("8005A03B51BV"), grid.row(kDry), kTarget);
            grid.view().fillDown();
        });
        // The wet deduction starts from the original usage, not from the dry result: 1.05 - 0.55 x
        // 0.24 = 0.918. The silo mixer that the dry mortar brought is gone again.
        EXPECT_EQ(detailsOf(item),
                  "0001A01B01BC=0.918 0413A09B01BN=5.24 8005A11B63BV=0.24 3411A13B01BV=0.1 990610010=0");
        EXPECT_EQ(descriptionOf(item), "砖基础|【换为湿拌预拌砂浆】");

        // J2-6 was converted to the same wet mortar, so this code picks the rows of both items and
        // the table of conversion records ends up empty.
        convert(p, kMortar, {kWet}, "取消换算");
        EXPECT_EQ(detailsOf(item), original);
        EXPECT_EQ(item.asString(pfnDescription), "砖基础");
        EXPECT_EQ(p.job.total(), total);
        EXPECT_EQ(p.table(ptnFBFXConvInfo).recordCount(), 0);
    }
}

TEST(Mortar, EachBookDeductsByItsOwnRule)
{
    const struct
    {
        Options options;
        const char* norm;
        const char* button;
        const char* mix;
        const char* target;
        const char* details;
        // Begins with '|' because descriptionOf() puts that sign in place of the separator before
        // the remark.
        const char* suffix;
    } cases[] = {
        // 0.17 x 0.24; the mixer goes, and a silo mixer of 0.167 x 0.24 comes.
        {old(NormDB::Building2018), "J2-1", kMortar, kSite, "DM M7.5",
         "0001A01B01BC=1.0092 0413A09B01BN=5.24 8001A19B69BT=0.24 3411A13B01BV=0.1 990610010=0 990611010=0.0401",
         "|【换为干混预拌砂浆】"},
        // 0.07 x 10 more labour.
        {old(NormDB::Prefabricated2018), "ZP1-17", kMortar, kDry, "灌浆料", "0001A01B01BC=13.2 GH0001=0.1 990611010=0",
         "|【换为灌浆砂浆】"},
        // 0.17 x 0.3 more labour, and a mixer of 0.167 x 0.3.
        {old(NormDB::RepairBuilding2021), "X-3-9", kMortar, "8001A19B77BT", "混合砂浆",
         "0001A01B01BC=2.651 0413A09B01BN=5.3 8005A03B51BV=0.3 9905A18B010=0 990610010=0.0501", "|【换为现拌砂浆】"},
        {old(NormDB::RepairBuilding2021).with(PricingMode::Norm), "X-3-9", kMortar, "8001A19B77BT", "WM M5",
         "0001A01B01BC=2.57 0413A09B01BN=5.3 8005A11B61BV=0.3 9905A18B010=0", "|【换为湿拌预拌砂浆】"},
        // 0.309 x 0.24 and 0.167 x 0.24.
        {Options(NormDB::Building2009), "3-7", kMortar, "GJP001", "M5",
         "R0001=1.4258 GJC010=5.35 09YB001=0.24 J0107=0.0099", "|【换为预拌砂浆】"},
        {Options(NormDB::Building2006), "A3-7", kMortar, "JZP001", "M5",
         "JZ0002=1.4258 JZC010=5.35 C00001=0.24 JX06016=0.0099", "|【换为预拌砂浆】"},
        {Options(NormDB::Building2000).with(PricingMode::Norm), "3-7", "砂浆换算(合肥)", "P001", "M5",
         "0001=1.4258 C010=5.35 C00001=0.24 J1090=0.0099", "|【换为预拌砂浆】"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.details);
        TestProject p{each.options};
        const WLXRecord item = p.add.normItem(each.norm, 10);
        const QString original = detailsOf(item);
        convert(p, each.button, {each.mix}, each.target);
        EXPECT_EQ(detailsOf(item), each.details);
        EXPECT_EQ(descriptionOf(item), item.asString(pfnOriginalDescription) + each.suffix);
        // Rebuilding the item from its records alone must give the same lines, which shows that
        // the records hold the whole conversion. The cancel after it goes through the service,
        // without the dialog.
        p.job.service<IKPFNormConvService>().reExecute(item, IKPFNormConvService::getConvInfos(item));
        EXPECT_EQ(detailsOf(item), each.details);
        p.job.service<IKPFNormConvService>().cancelAll(item);
        EXPECT_EQ(detailsOf(item), original);
    }
}

TEST(Mortar, ChuzhouNeedsAPriceAndAddsElectricity)
{
    TestProject p{Options(NormDB::Building2006).with(TaxMethod::BusinessTax).fromTemplate("Dorva省")};
    const WLXRecord item = p.add.normItem("A3-7", 10);
    const QString original = detailsOf(item);
    convert(p, "砂浆换算(滁州)", {"JZP001"}, "M5", [&](QDialog& dialog) {
        // The first press comes before a price is entered and is refused with a message; the
        // dialog stays open, and convert() confirms it again after the script.
        press(dialog, "确定");
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("请输入实际电费")));
        enter(dialog, "PowerFare", "0.85");
    });
    // Labour is 1.5 - 3 x 0.24 = 0.78 and electricity 2 x 0.24 = 0.48. The price typed in the
    // dialog becomes the market rate of the electricity.
    EXPECT_EQ(detailsOf(item), "JZ0002=0.78 JZC010=5.35 C00012=0.24 JX06016=0 08BCL0011=0.48");
    EXPECT_EQ(p.resource("08BCL0011").asFloat(pfnMarketRate), 0.85);

    convert(p, "砂浆换算(滁州)", {"C00012"}, "取消换算");
    EXPECT_EQ(detailsOf(item), original);
}

TEST(Mortar, The2009DialogConvertsByItsInputsAndRemembersThem)
{
    const Options options = Options(NormDB::Building2009).with(PricingMode::Norm);
    const auto offered = [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("CZMachineDec")->currentText(), "100");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("LaborDec")->text(), "0.5");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("ElectricAdd")->text(), "2");
    };
    {
        TestProject p{options};
        const WLXRecord item = p.add.normItem("3-7", 10);
        convert(p, kMortar, {"GJP001"}, "M5", [](QDialog& dialog) {
            enter(dialog, "LaborDec", "0.5");
            enter(dialog, "ElectricAdd", "2");
            dialog.findChild<QComboBox*>("CZMachineDec")->setCurrentText("100");
        });
        // The inputs count per unit of mortar: labour is 1.5 - 0.5 x 0.24 = 1.38 and electricity 2
        // x 0.24 = 0.48, while 100 takes the mixer down to 0.
        EXPECT_EQ(detailsOf(item), "R0001=1.38 GJC010=5.35 09YB001=0.24 J0107=0 09JX9001=0.48");
        convert(p, kMortar, {}, {}, offered);
    }
    // A new project knows nothing of the first one, so the values offered here must have been kept
    // outside the project.
    TestProject restarted{options};
    restarted.add.normItem("3-7", 10);
    convert(restarted, kMortar, {}, {}, offered);
}

TEST(Mortar, DeductionsSpillOverAndSkipWhatIsNotThere)
{
    TestProject p{Options(NormDB::Installation2018)};
    const WLXRecord item = p.add.customNormItem("O'1", 1);
    item.setAsInteger(pfnDBID, NormDB::Installation2018);
    p.table(ptnFBFXLMMDetail).appendNew({{pfnNormItemID, item.id()}});
    // A labour line set aside must not take up the deduction, although its usage of 9 could cover
    // it; nor may the line without a resource above disturb the run.
    p.add.detail(kLabor, 9).setAsBoolean(pfnIsPreDeleted, true);
    for (const auto& [code, usage] :
         {std::pair(kLabor, 0.1), {kLabor, 1.0}, {"8001A09B53BV", 0.4}, {"8001A09B53BV", 0.6}, {"991218050", 40.0}})
        p.add.detail(code, usage);
    convert(p, kMortar, {}, {}); // The counterpart is proposed.
    // The two mortar lines add up to 1, so 0.17 of labour comes off: the first line gives its
    // whole 0.1, and the second the remaining 0.07, which leaves 0.93.
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0 0001A01B01BC=0.93 8001A23B71BT=0.4 8001A23B71BT=0.6 991218050=4.05");
}

TEST(Mortar, SwitchingSplitsMergedMortarsAndKeepsWhatWasTyped)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.normItem("J2-6", 1);
    const WLXRecord item = p.add.normItem("J2-1", 1);
    p.add.detail("8005A03B51BV", 0.76);
    IKPFNormConvService::liveDetails(item)[0].setAsFloat(pfnUsage, 2);
    // Both mixes go to the same target, so the item now holds two details of one resource, which a
    // later cancel has to tell apart.
    convert(p, kMortar, {kSite, "8005A03B51BV"}, "WM M5");
    IKPFNormConvService::liveDetails(item)[1].setAsFloat(pfnUsage, 6);
    convert(p, kMortar, {"8005A11B61BV"}, "WM M7.5");
    // The deduction counts from the typed 2 and covers both mortar lines: 2 - 0.55 x (0.24 + 0.76)
    // = 1.45. The 6 typed between the two conversions stays.
    EXPECT_EQ(detailsOf(item),
              "0001A01B01BC=1.45 0413A09B01BN=6 8005A11B63BV=0.24 3411A13B01BV=0.1 990610010=0 8005A11B63BV=0.76");
    convert(p, kMortar, {kWet}, "取消换算");
    EXPECT_EQ(detailsOf(item),
              "0001A01B01BC=2 0413A09B01BN=6 8005A03B61BV=0.24 3411A13B01BV=0.1 990610010=0.04 8005A03B51BV=0.76");
}

TEST(Mortar, CancellingWithoutMarksAsksFirst)
{
    TestProject p{old(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 1);
    convert(p, kMortar, {kSite}, "DM M7.5");
    // The refusal comes first, since it leaves the dry mortar in place for the second round to
    // cancel.
    for (const KPFAnswer answer : {kAnswerNo, kAnswerYes}) {
        p.prompt.willAnswer(answer);
        convert(p, kMortar, {kDry}, "取消换算");
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("将取消全部换算")));
        EXPECT_EQ(detailsOf(item).contains(kDry), answer == kAnswerNo);
    }
}

TEST(Mortar, AddedMixerJoinsTheItemsOwnAndGoesWithACancel)
{
    TestProject p{Options(NormDB::Maintenance2022)};
    const WLXRecord item = p.add.normItem("SY2-14", 1);
    p.add.detail("990610010", 0.02);
    const QString original = detailsOf(item);
    p.prompt.willAnswer(kAnswerYes);
    convert(p, kMortar, {kDry}, "水泥砂浆");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("【当前换算中】")));
    // The added mixer joins the line of 0.02 that the item has already: 0.02 + 0.167 x 0.3 =
    // 0.0701. A cancel must take off just the added share and keep that line.
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=2.251 0413A09B01BN=5.2 8005A03B61BV=0.3 990610010=0.0701");
    convert(p, kMortar, {kSite}, "取消换算");
    EXPECT_EQ(detailsOf(item), original);
}

TEST(Mortar, TheRangeIsTheSelectedNormItems)
{
    TestProject p{"2018"};
    p.grid().select(p.grid().row("J2-6"));
    convert(p, kMortar, {"8005A03B51BV"}, "DM M5", [](QDialog& dialog) {
        // convert() has picked the targets with the whole project listed; narrowing the range
        // afterwards must keep the conversion to the selected item.
        press(dialog, "选中行");
        EXPECT_EQ(KPFGridDriver::in(dialog).rowCount(), 4);
    });
    EXPECT_THAT(valuesOf(p.table(ptnFBFXNormItem).createRecordList("Description like '%换为%'"), pfnCode),
                ElementsAre("J2-6"));
    EXPECT_THAT(p.prompt.progressLog, ElementsAre(kMortar, "正在换算：J2-6 0"));
}

TEST(Mortar, AnEmptyRangeSaysWhyItIsEmpty)
{
    // The 2006 dialog opens on the selected rows; a BQ item alone holds nothing to convert.
    TestProject p{Options(NormDB::Building2006)};
    p.add.normItem("A3-7", 10);
    p.grid().select(0);
    std::vector<std::pair<int, QString>> shown;
    p.prompt.willRun([&](QDialog& dialog) {
        // Notes the row count and the hint before and after the range is widened. convert() would
        // not do here, as it switches to the whole project at once. isVisibleTo() asks whether the
        // hint would show along with its dialog, whether or not the dialog is on screen.
        const auto look = [&] {
            const auto* hint = dialog.findChild<QLabel*>("emptyHint");
            shown.emplace_back(KPFGridDriver::in(dialog).rowCount(), hint->isVisibleTo(&dialog) ? hint->text() : "");
        };
        look();
        press(dialog, "整个项目");
        look();
        press(dialog, "取消");
    });
    p.press(kMortar);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, 0);
    EXPECT_THAT(shown[0].second, Mentions("选中的行中没有可以换算的子目"));
    EXPECT_EQ(shown[1].first, 4) << "the title, the BQ item, A3-7 and its mortar";
    EXPECT_EQ(shown[1].second, "");
}

TEST(Mortar, AFailureLeavesTheProjectAsItWas)
{
    const TestInstallation installation;
    TestProject p{"2018", installation.path()};
    const std::string before = snapshot(p.job.model());
    const FailureAt failure(p.table(ptnFBFXConvInfo), [](const WLXRecord& record) {
        return record.masterRecord(pfnNormItemID).asString(pfnCode) == "J5-30";
    });
    convert(p, kMortar, {kSite, "8005A03B51BV", "8001A09B57BV"}, "DM M5");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("injected"));
    EXPECT_FALSE(p.prompt.isProgressOpen());

    // The second failure is a missing file of the installation that the project was opened from.
    // The snapshot comparison at the end covers both failures.
    installation.remove("Regions/Dorva/WLXFiles/Conv/MortarCorvert.WLX");
    p.press(kMortar);
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("MortarCorvert.WLX")));
    EXPECT_EQ(snapshot(p.job.model()), before);
}

TEST(Mortar, ProbeAFailureAtAnyWriteLeavesTheProjectAsItWas)
{
    int writes = 0;
    {
        TestProject p{"2018"};
        // With 0 no write fails; this run only counts the writes that a full conversion makes.
        const FailingWrites counter({p.job.model()}, 0);
        convert(p, kMortar, {kSite, "8005A03B51BV", "8001A09B57BV"}, "DM M5");
        writes = counter.count();
    }
    ASSERT_GT(writes, 10);
    // A seeded handful of the writes, the first and the last among them.
    std::mt19937 random(16);
    // The set drops repeated picks, and the size limit below keeps the loop finite when there are
    // fewer than 12 writes to choose from. With a fixed seed and a plain remainder, the same
    // writes are picked in each run, numbered from 1 to `writes`.
    std::set<int> failing{1, writes};
    while (failing.size() < std::min<size_t>(12, size_t(writes)))
        failing.insert(1 + int(random() % unsigned(writes)));
    for (const int write : failing) {
        TestProject p{"2018"};
        const std::string before = snapshot(p.job.model());
        {
            // Lives only for the conversion, so the failing write is no longer armed when the
            // snapshot is taken. Each write gets a fresh project, so one failure cannot affect the
            // next.
            const FailingWrites failure({p.job.model()}, write);
            convert(p, kMortar, {kSite, "8005A03B51BV", "8001A09B57BV"}, "DM M5");
        }
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("写入失败"))) << write << " of " << writes;
        EXPECT_EQ(snapshot(p.job.model()), before) << write << " of " << writes;
        EXPECT_FALSE(p.prompt.isProgressOpen());
    }
}
