/*
 * Checks how BQ items get their codes: splitting off a prefix, continuing a sequence, numbering
 * supplementary items and looking codes up. Most expectations go through enterCode, while some
 * call the job's hooks directly and read the answers from reference arguments. Items entered in a
 * test stay in its project and count for the codes entered after them, so the order of the lines
 * matters. The last test covers the control price of a replaced item.
 */
#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/Items/KPFBQLibrary.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Tests/Support/TestProject.h"

namespace {

/// Enters the text as a user types it into a new BQ item's code, and gives the stored additional code and code.
QString entered(TestProject& p, const QString& text)
{
    // A new item for each call, which remains in the project afterwards.
    const WLXRecord item = p.add.bqItem({}, 1);
    p.job.service<IKPFBQItemService>().enterCode(item, text);
    // Without an additional code the text starts with the bar, as in "|010101001009".
    return item.asString(pfnAddiCode) + '|' + item.asString(pfnCode);
}

template<class Hook>
Hook& hookOf(TestProject& p)
{
    // The first hook registered for the type, so the job needs to have at least one.
    return *p.job.plugin<IKPFBQItemServicePlugin>().hooks<Hook>().at(0);
}

} // namespace

TEST(BQCodes, AdditionalCodesSplitBySeries)
{
    TestProject p{Options(NormDB::Building2018)};
    EXPECT_EQ(entered(p, "WB010101001001"), "WB|010101001001");
    EXPECT_EQ(entered(p, "wb010101002001"), "WB|010101002001") << "tested in upper case, stored as WB";
    EXPECT_EQ(entered(p, "W010101001001"), "|W010101001001") << "the 2018 family's prefix is WB";
    EXPECT_EQ(entered(p, "01'0101001001"), "|01'0101001001") << "an apostrophe is part of the code";
    // Blanks alone are refused like an empty code.
    EXPECT_THAT(failureOf([&] { entered(p, "  "); }), Mentions("编码不允许为空"));

    bool need = false;
    QString code, addiCode;
    // Asked with nothing behind the prefix, the hook says yes but leaves the additional code empty
    // and gives WB back as the code.
    hookOf<IKPFQueryNeedIdentifyBQWithAddiCode>(p).queryNeedIdentifyBQWithAddiCode(need, code, addiCode, "WB", {});
    EXPECT_TRUE(need);
    EXPECT_EQ(addiCode + '|' + code, "|WB") << "WB alone is a code";

    TestProject old{Options(NormDB::Building2006)};
    EXPECT_EQ(entered(old, "W010101001001"), "W|010101001001");
    // In the 2006 family the prefix is W, so the split comes after the first letter and the B
    // stays with the code.
    EXPECT_EQ(entered(old, "WB010101001001"), "W|B010101001001");
}

TEST(BQCodes, SmartInputContinuesTheHighestSequenceOfItsSystemCode)
{
    TestProject p{Options(NormDB::Building2018)};
    // The last of these has another system code, 010101002, so its 7 does not count for 010101001.
    for (const char* code : {"010101001001", "010101001002", "010101001005", "010101002007"})
        p.add.bqItem(code, 1);
    // The highest number among the items with the prefix WB. Those without a prefix do not see it,
    // or the first code below would end in 010.
    p.add.bqItem("010101001009", 1).setAsString(pfnAddiCode, "WB");
    p.add.measure("010101001008", 1).setAsBoolean(pfnIsQuantifiableBill, false);
    // The items without a prefix reach 005 and the measure 008, so the next is 009.
    EXPECT_EQ(entered(p, "010101001"), "|010101001009") << "the measure item counts too";
    // The item entered by the line above now holds 009.
    EXPECT_EQ(entered(p, "010101001"), "|010101001010");
    // Follows the one WB item, 009, and not the 010 just given without a prefix.
    EXPECT_EQ(entered(p, "WB010101001"), "WB|010101001010") << "numbered among the items with its prefix";
    // No item has this system code yet, so the sequence starts at 001.
    EXPECT_EQ(entered(p, "010401001"), "|010401001001");
}

TEST(BQCodes, SupplementaryItemsAreZBAndTwelveCharacters)
{
    TestProject p{Options(NormDB::Building2018)};
    auto& items = p.job.service<IKPFBQItemService>();
    const WLXRecord first = p.add.bqItem({}, 1);
    items.makeSupplementary(first);
    // Added after the first has its code, so the second one has a number to continue from.
    const WLXRecord second = p.add.bqItem({}, 1);
    items.makeSupplementary(second);
    EXPECT_EQ(first.asString(pfnCode), "ZB000000000001");
    EXPECT_EQ(second.asString(pfnCode), "ZB000000000002");

    const KPFBQCodeRules& rules = items.codeRules();
    EXPECT_TRUE(rules.isSpecial("ZB010101001001"));
    // ZB and eleven digits. The rule asks for ZB and twelve, fourteen characters in all, as in the
    // line above.
    EXPECT_FALSE(rules.isSpecial("ZB01010100100")) << "thirteen characters";
    EXPECT_EQ(rules.specialLength("ZB01010100100"), 13) << "but its layout is answered";
    EXPECT_FALSE(rules.isSpecial("zb010101001001")) << "the test is case-sensitive";
}

TEST(BQCodes, InstallationCodesComeFromTheFamilysBQDatabases)
{
    TestProject p{Options(NormDB::Installation2018)};
    const WLXRecord item = p.add.bqItem({}, 1);
    // Entering the code also fills in the description and the unit.
    p.job.service<IKPFBQItemService>().enterCode(item, "392001001");
    EXPECT_EQ(item.asString(pfnDescription), "通风空调系统调试");
    EXPECT_EQ(item.asString(pfnUnit), "系统");
    const WLXRecord unknown = p.add.bqItem({}, 1);
    EXPECT_THAT(failureOf([&] { p.job.service<IKPFBQItemService>().enterCode(unknown, "392009001"); }),
                Mentions("清单库中没有编码为“392009001”的清单"))
        << "only the nine codes are looked up elsewhere";
    // The refused code is not stored: the item stays without one.
    EXPECT_EQ(unknown.asString(pfnCode), "");

    TestProject building{Options(NormDB::Building2018)};
    // A building project has no such hook, so it does not take part in this lookup.
    EXPECT_TRUE(building.job.plugin<IKPFBQItemServicePlugin>().hooks<IKPFQueryPreBQItemCodePlugin>().empty());
}

TEST(BQCodes, SystemItemsBehindTheirPrefix)
{
    TestProject p{Options(NormDB::Building2018)};
    auto& hooks = p.job.plugin<IKPFBQItemServicePlugin>();
    const KPFBQLibrary* library = &p.job.service<KPFBQLibrary>();
    // A prefix in lower case is recognized and given back as WB. The second code has the prefix
    // but no system item behind it, and the third has no prefix; both leave the two texts empty.
    const struct
    {
        QString code;
        bool isSystem;
        QString prefixAndSystemCode;
    } cases[] = {
        {"wb010101001001", true, "WB|010101001001"}, {"WB999999999001", false, "|"}, {"010101001001", false, "|"}};
    for (const auto& c : cases) {
        // Set before each call, so an answer the hook does not give reads as false or empty.
        bool isSystem = false, handled = false;
        QString prefix, systemCode;
        hooks.call(&IKPFCheckBQCodeIsSysItemPlugin::checkBQCodeIsSysItem, library, c.code, isSystem, prefix, systemCode,
                   handled);
        EXPECT_EQ(isSystem, c.isSystem) << c.code.toStdString();
        // The hook claims a code as handled only when it is a system item, and leaves the others
        // open.
        EXPECT_EQ(handled, c.isSystem) << c.code.toStdString();
        EXPECT_EQ(prefix + '|' + systemCode, c.prefixAndSystemCode) << c.code.toStdString();
    }
}

namespace {

/// The host's option that only quantifiable measure items number BQ codes, switched on.
class QuantifiableOnly : public IQueryJobOptionPlugin
{
public:
    void doQueryJobOption(const QString& key, const QString& /*argument*/, bool& value, bool& handled) override
    {
        // For other keys value and handled stay as they came, so this hook does not answer for
        // them.
        if (key == joIsQuantifiableBillCalcSeqCodeOnly)
            value = handled = true;
    }
};

} // namespace

TEST(BQCodes, OnlyQuantifiableMeasuresNumberWhenTheOptionSaysSo)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("010101001002", 1);
    const WLXRecord measure = p.add.measure("010101001008", 1);
    // With the option on, this takes the measure's 008 out of the numbering until the flag is set
    // again below.
    measure.setAsBoolean(pfnIsQuantifiableBill, false);
    QuantifiableOnly option;
    auto& options = p.job.plugin<IKPFJobOptionPlugin>().hooks<IQueryJobOptionPlugin>();
    // Put at the front so that it is asked ahead of the hooks already there. The list holds a
    // plain pointer to this local.
    options.insert(options.begin(), &option);
    // Only the BQ item's 002 counts, so the next is 003.
    EXPECT_EQ(entered(p, "010101001"), "|010101001003");
    measure.setAsBoolean(pfnIsQuantifiableBill, true);
    // The measure counts again, and its 008 is higher than the 003 entered above.
    EXPECT_EQ(entered(p, "010101001"), "|010101001009");
    // The local option is destroyed before the project, so its pointer is taken out of the list
    // while both still exist.
    options.erase(options.begin());
}

TEST(BQCodes, ReplacingAnItemDropsTheControlPriceOfTheOneBefore)
{
    // A replaced item keeps the limit only when it kept its own norm items and did not come from the library.
    struct Case
    {
        int normDB;
        bool keptNorms;
        bool fromLibrary;
        bool keepsLimit;
    };
    // The first three cases change one condition at a time. The 2009 project keeps the limit with
    // both conditions against it, so there the rule does not apply.
    for (const auto& [normDB, keptNorms, fromLibrary, keepsLimit] : {
             Case{NormDB::Building2018, true, false, true},
             Case{NormDB::Building2018, false, false, false},
             Case{NormDB::Building2018, true, true, false},
             Case{NormDB::Building2009, false, true, true},
         }) {
        TestProject p{Options(normDB)};
        const WLXRecord item = p.add.bqItem("010101001001", 1);
        item.setAsFloat(pfnLimitingRate, 90);
        IKPFBQItemServicePlugin& lists = p.job.plugin<IKPFBQItemServicePlugin>();
        // Starts as true, so that a false afterwards can only have been set by the hook.
        bool recode = true;
        lists.call(&IKPFCustomBQCodeAfterReplaceBQItemsPlugin::customBQCodeAfterReplaceBQItems, recode);
        // The two calls stand for a replacement: the item announced beforehand is also the one
        // handed over afterwards, and nothing is exchanged in between.
        lists.call(&IKPFAfterReplaceBQItemPlugin::doBeforeReplaceBQItem, item);
        lists.call(&IKPFAfterReplaceBQItemPlugin::doAfterReplaceBQItem, 0, item, keptNorms, p.job.model(), fromLibrary);
        EXPECT_FALSE(recode) << "the host keeps the codes";
        // A dropped limit is null, not 0, so the field is tested for null instead of being read as
        // a number.
        EXPECT_EQ(item.isNull(pfnLimitingRate), !keepsLimit) << normDB << keptNorms << fromLibrary;
    }
}
