/*
 * Checks how the screens and the service for BQ item codes hand out numbers: replacing an item by
 * one of the library, adding a supplementary item and proposing a region's first code. A test
 * fills in a form, clicks OK and reads the records back. The expected numbers depend on the codes
 * already in the project, so the order of the steps within a test matters.
 */
#include "Host/Features/Items/KPFSupplementaryBQItems.h"
#include "Host/Screens/Job/KPFBQItemCodeForms.h"
#include "Tests/Support/TestProject.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEST(BQItemCodeForms, ReplacingAnItemTakesTheLibrarysItemAndKeepsItsNormItems)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord site = p.add.bqItem("010101001001", 100, "平整场地", "m2");
    p.add.normItem("J1-1");
    site.setAsFloat(pfnLimitingRate, 3.46);
    const WLXRecord dig = p.add.bqItem("010101002001", 12.5, "挖一般土方", "m3");
    // History starts after the set-up, so the two undo steps below take back the two replacements
    // and nothing earlier.
    p.bid->keepHistory();

    KPFReplaceBQItemForm form(p.job, site, nullptr, nullptr);
    form.search("挖一般");
    EXPECT_FALSE(form.choose("010101001")) << "the search narrows the library";
    ASSERT_TRUE(form.choose("010101002"));
    // dig already holds 010101002001, so the replaced item goes on to 010101002002. The record
    // itself stays, which is why its norm item still matches by id.
    form.okButton()->click();
    // The region keeps the number, unless another item of the new code has it already.
    EXPECT_EQ(site.evaluate("Concat(Code, ' ', Description, ' ', Unit)").asString(), "010101002002 挖一般土方 m3");
    EXPECT_TRUE(site.isNull(pfnLimitingRate)) << "the limit of the item before is not the new one's";
    EXPECT_EQ(p.job.model().table(ptnFBFXNormItem).locateAll(pfnBQItemID, site.id()).count(), 1);
    // J1-1 at 255.78 for 100 m2: a rate of 2.56.
    EXPECT_EQ(site.asFloat(pfnAmount), 256);

    KPFReplaceBQItemForm again(p.job, dig, nullptr, nullptr);
    ASSERT_TRUE(again.choose("010101001"));
    again.okButton()->click();
    EXPECT_EQ(dig.asString(pfnCode), "010101001001") << "its own number is free under the new code";

    p.bid->history().undo();
    EXPECT_EQ(dig.asString(pfnCode), "010101002001") << "a replacement is one step back";
    p.bid->history().undo();
    // The cleared limit of 3.46 comes back in the same step as the code and the description.
    EXPECT_EQ(site.evaluate("Concat(Code, ' ', Description, ' ', LimitingRate)").asString(),
              "010101001001 平整场地 3.46");
}

TEST(BQItemCodeForms, ASupplementaryItemTakesTheRegionsCodeAndItsCheck)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord title = p.job.model().table(ptnFBFXBQItemTitle).first();
    // The empty record says that there is no item before, so numbering starts at 001; the next
    // form gets flue and goes on to 002.
    KPFSupplementaryBQItemForm form(p.job, {}, title, nullptr, nullptr);
    EXPECT_EQ(form.codeEdit()->text(), "ZB010101001001") << "the region's prefix before the first national code";
    EXPECT_THAT(form.findChild<QLabel*>("tip")->text(), Mentions("补充清单应以“ZB”开头"));
    EXPECT_FALSE(form.nameEdit()->isReadOnly());
    form.nameEdit()->setText("成品烟道");
    form.unitEdit()->setText("m");
    form.specEdit()->setText("不锈钢 φ200");
    form.okButton()->click();
    const WLXRecord flue = form.added();
    ASSERT_TRUE(flue);
    EXPECT_EQ(flue.evaluate("Concat(Code, ' ', Description, ' ', Unit, ' ', Spec)").asString(),
              "ZB010101001001 成品烟道 m 不锈钢 φ200");

    // A code that names a standard item behind the region's prefix is named by the library.
    KPFSupplementaryBQItemForm next(p.job, flue, title, nullptr, nullptr);
    EXPECT_EQ(next.codeEdit()->text(), "ZB010101001002") << "numbered on after the item before";
    next.codeEdit()->setText("WB010101002001");
    EXPECT_TRUE(next.nameEdit()->isReadOnly());
    EXPECT_EQ(next.nameEdit()->text() + next.unitEdit()->text(), "挖一般土方m3");
    next.okButton()->click();
    // The WB prefix goes to AddiCode and the twelve digits to Code, whereas the ZB item above
    // keeps its prefix inside Code.
    EXPECT_EQ(next.added().evaluate("Concat(AddiCode, '|', Code, ' ', Description)").asString(),
              "WB|010101002001 挖一般土方");

    // The region lets a ZB code of fourteen characters pass the host's check of digits; in 2009 it does not.
    const auto write = [](TestProject& project, const QString& code) {
        // Each call writes to a fresh item, so a clash comes from another one: flue holds
        // ZB010101001001 in p, while older has no such item.
        const WLXRecord item = project.add.bqItem({}, 1);
        return failureOf([&] {
            project.job.service<KPFSupplementaryBQItems>().write(item, {code, "防火门", "樘", {}});
        });
    };
    EXPECT_EQ(write(p, "ZB01A101001001"), "(no failure)");
    EXPECT_THAT(write(p, "ZB010101001001"), Mentions("已有编码为“ZB010101001001”的清单"));
    TestProject older{Options(NormDB::Building2009)};
    EXPECT_THAT(write(older, "ZB01A101001001"), Mentions("补充清单编码应为“ZB”加12位数字"));
    EXPECT_EQ(write(older, "ZB010101001001"), "(no failure)");
}

TEST(BQItemCodeForms, TheRegionProposesTheFirstCodeOfItsOwnList)
{
    // The first entry spells out std::pair because the braced ones after it take their type from
    // it.
    for (const auto& [normDB, code] : {std::pair(int(NormDB::RepairBuilding2021), "ZB390101001001"),
                                       {int(NormDB::RailCivil2020), "ZB080101001001"},
                                       {int(NormDB::Building2018), "ZB010101001001"}}) {
        TestProject p{Options(normDB)};
        EXPECT_EQ(p.job.service<KPFSupplementaryBQItems>().proposedCode({}), code) << normDB;
    }
}
