/*
 * Checks surcharges end to end: the service's rules become norm items charged on labour, which can
 * be generated again or removed, and some plugin hooks are also called directly with hand-made
 * records. A project is built for each test, or for each pass of a loop, so its records start
 * fresh. The dictionary table of rules is filled by asking the service for its rules, so the tests
 * that read that table call rules() first.
 */
#include "Host/Features/Surcharges/KPFAddiCostService.h"
#include "Tests/Support/TestProject.h"

namespace {

// Asks the service again on each call, so the ids passed to generate() belong to the rules as they
// are at that moment.
QList<int> allRules(KPFAddiCostService& service)
{
    QList<int> ids;
    for (const WLXRecord& rule : service.rules())
        ids << rule.id();
    return ids;
}

} // namespace

TEST(AddiCost, GeneratesChargesOnTheLabourAndTakesThemAway)
{
    TestProject p{Options(NormDB::Installation2018)};
    const WLXRecord pipes = p.add.bqItem("031001006001", 120, "塑料管", "m");
    const WLXRecord norm = p.add.normItem("A10-5", "QDL/10");
    // These figures must be read before generate(), because the end of the test compares the state
    // after remove() with them.
    const double total = p.job.total();
    const int bqItems = p.table(ptnFBFXBQItem).recordCount();
    const double labor = norm.asFloat(pfnLaborAmount);
    const double budgetLabor = norm.asFloat("BudgetLaborAmount");
    // 1.05 x 140 = 147, and 147 x 1.2 = 176.40. The surcharges below are shares of this amount, so
    // the test stops here if it is off.
    ASSERT_NEAR(labor, 176.40, 0.005) << "1.05 days at 140 on 1.2 (10 m)";

    auto& service = p.job.service<KPFAddiCostService>();
    service.generate(allRules(service));
    const WLXTable normItems = p.table(ptnFBFXNormItem);
    const WLXRecord scaffold = normItems.locate(pfnCode, "BM1");
    const WLXRecord adjustment = normItems.locate(pfnCode, "BM2");
    const WLXRecord height = normItems.locate(pfnCode, "BM3");
    // The records are read right below, so a missing one has to end the test.
    ASSERT_TRUE(scaffold && adjustment && height);

    const WLXRecord collector = scaffold.masterRecord(pfnBQItemID);
    // The code is spread over two fields and is compared joined.
    EXPECT_EQ(collector.asString(pfnAddiCode) + collector.asString(pfnCode), "WB031301017");
    EXPECT_EQ(collector.asString(pfnDescription), "脚手架搭拆费") << "the scaffolding is collected in a BQ item";
    EXPECT_EQ(adjustment.masterRecord(pfnBQItemID), pipes) << "the adjustment stays with its item";
    // The charge is labour of its own, on which the item's fees follow.
    EXPECT_DOUBLE_EQ(scaffold.asFloat(pfnLaborAmount), fRound(labor * 0.05, 2));
    // From 176.40, 5 % gives 8.82 for the scaffolding and 10 % gives 17.64 here, both rounded to
    // two places.
    EXPECT_DOUBLE_EQ(adjustment.asFloat(pfnLaborAmount), fRound(labor * 0.10, 2));
    EXPECT_EQ(height.asString(pfnDescription), "建筑物超高增加费(檐高40m以内(12层以内(地下1层)");
    EXPECT_EQ(scaffold.asInteger(pfnDBID), NormDB::Installation2018);

    const WLXRecord detail = p.table(ptnFBFXLMMDetail).locate(pfnNormItemID, adjustment.id());
    EXPECT_EQ(detail.expression(pfnBudgetBaseQuantity), "AZFY_RGF_DE") << "the 2018 rules charge the budget labour";
    // The base is the budget labour, not the labour amount used above, and the product is not
    // rounded.
    EXPECT_DOUBLE_EQ(detail.asFloat("BudgetAmount"), 0.10 * budgetLabor);
    EXPECT_GT(p.job.total(), total);

    // There is no remove() in between, so generate() itself has to replace the earlier charges.
    service.generate(allRules(service));
    EXPECT_EQ(normItems.locateAll(pfnCode, "BM1").count(), 1) << "generated anew, not twice";
    service.remove();
    EXPECT_FALSE(service.hasGenerated());
    // The count only returns to its old value if the collecting BQ item goes along with the
    // charges in it.
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), bqItems);
    EXPECT_DOUBLE_EQ(p.job.total(), total);
}

TEST(AddiCost, WBItemsAreFoundByTheirCodeAsAValue)
{
    TestProject p{Options(NormDB::Installation2018)};
    const WLXRecord quoted = p.add.bqItem("0313'01017001", 1);
    quoted.setAsString(pfnAddiCode, "WB");
    const WLXRecord plain = p.add.bqItem("031301017001", 1);
    auto& hooks = p.job.plugin<IKPFAddiCostServicePlugin>();

    WLXRecordList found;
    // The hook receives both variables to fill; only the list is checked.
    int title = -1;
    hooks.call(&IKPFDealParentBQItemIDOfEachTitlePlugin::dealParentBQItemIDOfEachTitle, p.table(ptnFBFXBQItem),
               QString("WB0313'01017"), title, found);
    // The search text leaves out the last three digits: WB0313'01017 finds the item with WB and
    // 0313'01017001. The plain item must not match.
    EXPECT_EQ(found.count(), 1) << "an apostrophe is part of the code";
    EXPECT_EQ(found.first(), quoted);

    const WLXModel rules = WLXModel::create();
    const WLXTable dictionary = rules.addTable("Rules", {"KeyWord: text"});
    // The hook drops entries from this hash in place. Entry 1 goes because the quoted item matches
    // it, while 2 and 3 stay, although the plain item's code begins with the digits of both.
    QHash<int, WLXRecord> candidates{{1, dictionary.appendNew({{pfnKeyWord, "WB0313'01017"}})},
                                     {2, dictionary.appendNew({{pfnKeyWord, "WB031301017"}})},
                                     {3, dictionary.appendNew({{pfnKeyWord, "031301017"}})}};
    hooks.call(&IKPFQueryNeedCreateBQItemAddiCostsPlugin::queryNeedCreateBQItemAddiCosts, candidates);
    EXPECT_EQ(candidates.keys().size(), 2);
    EXPECT_FALSE(candidates.contains(1)) << "its WB item exists";
    EXPECT_TRUE(candidates.contains(2)) << "the matching item has no additional code";
    EXPECT_TRUE(plain);
}

TEST(AddiCost, BorrowedDatabasesBringTheirRulesWhenTheOptionSaysSo)
{
    for (const bool load : {false, true}) {
        TestProject p{Options(NormDB::Building2018)};
        p.add.bqItem("031001006001", 10);
        const WLXRecord borrowed = p.add.customNormItem("A10-5");
        // The norm item is marked as coming from another database than the project's own, which
        // makes it a borrowed one.
        borrowed.setAsInteger(pfnDBID, NormDB::Installation2018);
        p.job.option().setAsBoolean(pfnLoadAddiCostRule, load);
        const QStringList dbs = valuesOf(p.table(ptnAddiCostDict).records(), pfnDBID);
        EXPECT_TRUE(dbs.isEmpty());
        // Called for its effect on the table; the returned rules are not needed.
        p.job.service<KPFAddiCostService>().rules();
        // With the option off there are no rows at all, so the three rows come from the borrowed
        // database.
        EXPECT_EQ(p.table(ptnAddiCostDict).recordCount(), load ? 3 : 0) << load;
    }
}

TEST(AddiCost, TheHeightSurchargeIsNamedBySeries)
{
    for (const auto& [normDB, expected] : {std::pair{int(NormDB::Building2009), "高层增加费"},
                                           {int(NormDB::RailCivil2020), "建筑物超高增加费"},
                                           {int(NormDB::Maintenance2022), "建筑物超高增加费"}}) {
        TestProject p{Options(normDB)};
        const WLXRecord rule = WLXModel::create().addTable("Rule", {"Description: text"}).appendNew({});
        // A starting value that is none of the expected names, so a hook that leaves it untouched
        // fails the test.
        QString name = "host";
        p.job.plugin<IKPFAddiCostServicePlugin>().call(
            &IKPFGetCustomHeightAddiCostNamePlugin::getCustomHeightAddiCostName, rule, name);
        EXPECT_EQ(name, expected) << normDB;
    }
}

TEST(AddiCost, BorrowedTemplatesPreferTheFileOfTheirBQDatabase)
{
    const TestInstallation installation;
    // The single row has a description of its own, which shows later whether this file was the one
    // loaded.
    installation.write("NormLibrary/DV2018/清单安装费用_2731.WLX",
                       R"({"format": "WLX", "extends": ["../../Templates/AddiCostLayouts.WLX"], "tables": [
                           {"name": "AddiCostDict", "rows": [{"Description": "清单库的脚手架搭拆费", "DBID": 2707}]}]})");
    // The order matters: the file is written once before the loop and deleted in the second pass,
    // so the pass that needs it must come first.
    for (const bool withBQFile : {true, false}) {
        if (!withBQFile)
            installation.remove("NormLibrary/DV2018/清单安装费用_2731.WLX");
        TestProject p{Options(NormDB::Building2018), installation.path()};
        p.add.bqItem("031001006001", 10);
        p.add.customNormItem("A10-5").setAsInteger(pfnDBID, NormDB::Installation2018);
        p.job.option().setAsBoolean(pfnLoadAddiCostRule, true);
        p.job.service<KPFAddiCostService>().rules();
        // Without the file, the three general rules are loaded instead, and the comparison also
        // fixes their order.
        EXPECT_EQ(valuesOf(p.table(ptnAddiCostDict).records(), pfnDescription),
                  withBQFile ? QStringList({"清单库的脚手架搭拆费"})
                             : QStringList({"脚手架搭拆费", "系统调整费", "超高增加费"}))
            << withBQFile;
    }
}
