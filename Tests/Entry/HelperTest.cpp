/*
 * Runs the KPFDorvaUtils helpers, and at the end KPFWLXDebugHelper, on small inputs whose answers
 * are worked out by hand. A test that needs only a row makes a bare WLXModel table, and one that
 * needs norm data, a bid or prompts builds a TestProject from options or a named sample. Helpers
 * that write are checked by reading the records and options back afterwards. Two things outlive a
 * single project: the user action log, of which only the newest entry is read, and Qt's message
 * handler, which has to be put back.
 */
#include "Host/Base/KPFUserActionLog.h"
#include "Source/Entry/Common/KPFWLXDebugHelper.h"
#include "Tests/Support/TestProject.h"

using U = KPFDorvaUtils;

TEST(ResourceRules, TaxRatioIsModifiedWhenItLeavesItsTable)
{
    const WLXTable resources = WLXModel::create().addTable(ptnResource, {"Code: text", "TaxRatio: float"});
    // Neighbouring cases differ in few inputs, to show which one decides. For kind 11 a ratio of
    // 0.8547 counts as modified while 0.885 against the same reference does not, so equality with
    // the reference is not the test. With the fuel flag set, 0.8621 passes as kind 11 and is
    // modified as kind 10. The last two cases differ in the code alone, and only "X" is reported.
    const struct
    {
        const char* code;
        double ratio;
        double reference;
        int kind;
        bool isFuel;
        bool modified;
    } cases[] = {
        {"X", 0.885, 0.8547, 11, false, false},       {"X", 0.9174, 0.885, 11, false, false},
        {"X", 0.8547, 0.8547, 11, false, true},       {"X", 0.97, 0.97, 9, false, false},
        {"X", 0.8547, 0.8547, 9, false, true},        {"X", 0.5, 0.8547, -1, false, false},
        {"X", 0.8621, 0.8547, 11, true, false},       {"X", 0.8621, 0.8547, 10, true, true},
        {"jz13651@2", 0.8849, 0.885, 8, true, false}, {"X", 0.8849, 0.885, 8, true, true},
    };
    for (const auto& c : cases) {
        const WLXRecord resource = resources.appendNew({{pfnCode, c.code}, {pfnTaxRatio, c.ratio}});
        // The code "X" is shared by nearly all the cases, so a failure is named by the row's id.
        EXPECT_EQ(U::isModifyTaxRatio06(resource, c.reference, c.kind, 8, c.isFuel), c.modified) << resource.id();
    }
}

TEST(ResourceRules, TaxRatioIsEditableOnlyForStandardMaterials)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.normItem("J2-1");
    // With the default arguments this material is editable, which makes it the baseline for the
    // loop below, where one changed field at a time must turn the answer round.
    const WLXRecord brick = p.resource("0413A09B01BN");
    EXPECT_FALSE(U::isTaxRatioColReadOnly(brick));
    EXPECT_TRUE(U::isTaxRatioColReadOnly(brick, true, CMoneyUnit, 2));
    EXPECT_TRUE(U::isTaxRatioColReadOnly(p.resource("0001A01B01BC")));
    for (const auto& [field, value] : WLXFieldValues{{pfnDBItemID, 1000001},
                                                     {pfnDBID, {}},
                                                     {pfnIsProvisional, true},
                                                     {pfnUnPriceableRes, 0},
                                                     {pfnCostTypeID, 5}}) {
        // The guard is never committed, so the write is taken back at the end of each pass.
        // Without that the first field would keep the row read-only and the later ones would prove
        // nothing.
        const WLXTransactionGuard undone(p.job.model());
        brick.setValue(field, value);
        EXPECT_TRUE(U::isTaxRatioColReadOnly(brick)) << field.toStdString();
    }
}

TEST(ResourceRules, RangeIsTrueOutsideTheBand)
{
    // Limit and Rate both start as null, since the row is appended without values.
    const WLXRecord row = WLXModel::create().addTable("Item", {"Limit: float", "Rate: float"}).appendNew({});
    const auto isOutside = [&](double rate, double upper, double lower) {
        row.setAsFloat("Rate", rate);
        return U::isRange(row.field("Limit"), upper, lower, row.field("Rate"));
    };
    EXPECT_FALSE(isOutside(5, 0, 0));
    row.setAsFloat("Limit", 100);
    // With a limit of 100 and bounds of 10 and -10 the band runs from 90 to 110: 111 and 89 lie
    // outside, while 110 and 90 themselves still count as inside. When both bounds are 0 only the
    // upper side is checked here: 101 is outside, 1 is not.
    EXPECT_TRUE(isOutside(111, 10, -10) && isOutside(89, 10, -10) && isOutside(101, 0, 0));
    EXPECT_FALSE(isOutside(110, 10, -10) || isOutside(90, 10, -10) || isOutside(1, 0, 0));
}

TEST(ResourceRules, LongTextsAreCutOrRefused)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXField description = p.add.resource("C", CostType::Material, 1).field(pfnDescription);
    QString text(256, 'x'), message;
    // Takes its own copy of the 256 characters, so that the calls which shorten the text later do
    // not touch it.
    QVariant value = text;
    EXPECT_FALSE(U::isValidResourceInput(description, value));
    // Refusing the input also overwrites it: the caller gets back "C", the text the resource was
    // added with, instead of the long one.
    EXPECT_EQ(value, "C");
    EXPECT_TRUE(U::isValidResourceInput(text, pfnSpec, message, {}, 3));
    EXPECT_EQ(text.size(), 256);
    // Given the description field, the helper cuts the caller's string from 256 to 255 characters
    // and answers true. The call before it, for the specification, left all 256 in place.
    EXPECT_TRUE(U::isValidResourceInput(text, {}, message, description, -1));
    EXPECT_EQ(text.size(), 255);
    // Works on the string the previous call shortened. At 255 characters there is nothing left to
    // cut, and the answer turns to false.
    EXPECT_FALSE(U::isValidResourceInput(text, {}, message, description, -1));
    // One prompt is all that the calls above may leave behind, and its text is the one handed back
    // in the message argument.
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{message});
}

TEST(ResourceRules, BackupPricesAndUsagesComeFromTheOtherProject)
{
    TestProject source{Options(NormDB::Building2018)}, target{Options(NormDB::Building2018)};
    // Adds a mixture, one component and the row that links them, and returns the link row, which
    // is where the usage is kept. The component's code contains a quote, which a look-up that
    // pastes codes into a filter text has to cope with.
    const auto addMix = [](TestProject& p, const QString& suffix) {
        const WLXRecord mix = p.add.resource("P1" + suffix, CostType::Material, 1);
        return p.table(ptnMixResLMMDetail)
            .appendNew(
                {{pfnMasterResID, mix.id()}, {pfnResID, p.add.resource("1/2'" + suffix, CostType::Material, 1).id()}});
    };
    addMix(source, "").setAsFloat(pfnPreTaxUsage, 0.7);
    source.resource("P1").setAsFloat(kBackupBudgetRate, 117);
    // The target's codes carry the suffix "@1" and the source's do not, so "P1@1" has to be
    // matched with "P1", and the component likewise.
    const WLXRecord component = addMix(target, "@1");

    // The flag goes in as true: a successful call leaves it so, and the call with the older model
    // below has to clear it.
    bool ok = true;
    U::fillingDiffTaxField(source.job.model(), target.resource("P1@1"), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(target.resource("P1@1").asFloat(kBackupBudgetRate), 117);
    EXPECT_EQ(component.asFloat(pfnPreTaxUsage), 0.7);

    // A backup whose resource table has a code but no price or usage fields. The resource is there
    // to be found, yet the call must report failure through the flag.
    const WLXTable older = WLXModel::create().addTable(ptnResource, {"Code: text"});
    older.appendNew({{pfnCode, "P1"}});
    U::fillingDiffTaxField(older.model(), target.resource("P1@1"), ok);
    EXPECT_FALSE(ok);
}

TEST(ResourceRules, HuangshanPaysLabourAtItsOwnRate)
{
    for (const auto& [city, rate] : {std::pair{"黄山市", 31.0}, {"芜湖市", 39.0}}) {
        TestProject p{Options(NormDB::Building2006).inCity(city)};
        // The norm item is created while the arguments are evaluated, so its resources are in the
        // project before the helper looks for the labour row.
        U::setHSMarketRate(&p.job, p.add.normItem("A3-1"));
        EXPECT_EQ(p.resource("JZ0002").asFloat(pfnMarketRate), rate);
    }
}

TEST(RiskScope, LivesInTheBiddersBidAndIsCopiedToItsJobs)
{
    TestProject owner{Options(NormDB::Building2018).with(ProductRole::Owner)};
    U::setAllRiskScope(&owner.job, 5, -10);
    // For an owner's project the call changes nothing: the option still reads 0, not 5.
    EXPECT_EQ(owner.job.option().asFloat(kRiskScopeHigh), 0);

    TestProject p{"2018"};
    // Needs a sample whose bid has at least two jobs, since the scope is set through one job and
    // read through another.
    IKPFJobService* other = p.bid->jobs()[1];
    U::setAllRiskScope(&p.job, 5, -10);
    // The second job already answers -10 before any sync. Its own option is checked for the 5 only
    // after syncAllRiskScope has run.
    EXPECT_EQ(U::getRiskScope(other, kRiskScopeLow), -10);
    U::syncAllRiskScope(other);
    EXPECT_EQ(other->option().asFloat(kRiskScopeHigh), 5);
}

TEST(ItemRules, OnlyBorrowedItemsFollowTheirBQItemsFilterType)
{
    TestProject p{Options(NormDB::Building2006)};
    const WLXRecord bqItem = p.add.bqItem("010301001001", 1);
    const WLXRecord own = p.add.normItem("A3-1"), borrowed = p.add.normItem("A3-1");
    // Both items come from the same norm. The database id written here is what makes this one
    // borrowed, and so the only one to change from 1 to the BQ item's 2.
    borrowed.setAsInteger(pfnDBID, NormDB::Decoration2006);
    bqItem.setAsInteger(pfnOverHighFilterType, 2);
    own.setAsInteger(pfnOverHighFilterType, 1);
    borrowed.setAsInteger(pfnOverHighFilterType, 1);

    U::setBQItemOverHighFilterType(&p.job, p.job.model());
    EXPECT_EQ(own.asInteger(pfnOverHighFilterType), 1);
    EXPECT_EQ(borrowed.asInteger(pfnOverHighFilterType), 2);
    // The helper must hand the model back in normal mode, whatever it does while it writes.
    EXPECT_EQ(p.job.model().mode(), WLXModelMode::Normal);
}

TEST(Values, OnlyNumbersAndArithmeticParse)
{
    double value = -1;
    for (const char* bad : {" ", "3*", "x+1", "1/0", "'text'"})
        EXPECT_FALSE(U::tryParseExpression(bad, value)) << bad;
    // None of the refused texts may touch the output, so it still holds the -1 it started with.
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(U::tryParseExpression(" 3*4+1 ", value));
    EXPECT_EQ(value, 13);
}

TEST(Logs, NameTheCostRatioWayWhereItHasAName)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXField way = p.job.option().findField(pfnRateTypeID);
    const auto logged = [] {
        // The fallback "(none)" tells an entry that lacks the key from one that holds an empty
        // text.
        return KPFUserActionLogUtils::entries().back().content.value(pfnRateTypeID).toString("(none)");
    };
    U::dealRateTypeIDChangeUserLog(way, "全费用模式");
    EXPECT_EQ(logged(), "取费方式|从[标准取费模式]修改为[全费用模式]");
    U::dealNewKPFUserLog(&p.job);
    EXPECT_EQ(logged(), "标准取费模式");

    const WLXEventPause alone(p.job.model());
    // 3 is a value without a name. The change entry then shows empty brackets for the old way, and
    // the entry for a new project leaves the key out altogether.
    way.setAsInteger(3);
    U::dealRateTypeIDChangeUserLog(way, "全费用模式");
    EXPECT_EQ(logged(), "取费方式|从[]修改为[全费用模式]");
    U::dealNewKPFUserLog(&p.job);
    EXPECT_EQ(logged(), "(none)");
}

TEST(DebugHelper, PrintsWhatItFindsAndWhatItDoesNot)
{
    // Static because the handler below must convert to a plain function pointer: a lambda that
    // captured a local list could not.
    static QStringList printed;
    const QtMessageHandler usual =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { printed << text; });
    WLXRecord row = WLXModel::create().addTable("T", {"Code: text"}).appendNew({});
    WLXModel model = row.model();
    KPFWLXDebugHelper::attachAfterFieldUpdate(model, pdnDB, "T", "Nope");
    // The digits after the underscore are not part of the name: "T_123456" reaches table T, as the
    // line printed by the next write proves, and "Code_123456" reaches Code.
    KPFWLXDebugHelper::attachAfterFieldUpdate(model, pdnDB, "T_123456", "Code");
    row.setAsString("Code", "A");
    KPFWLXDebugHelper::getValueOnRecord(row, "Code_123456");
    KPFWLXDebugHelper::getValueOnRecordByIndex(row, 2);
    KPFWLXDebugHelper::showTrigger(row);
    KPFWLXDebugHelper::stFieldOfRecord(row, "Code");
    // Restored before the checks, so that messages from here on go their usual way and the list
    // stays as the helpers left it.
    qInstallMessageHandler(usual);
    // Only the first five lines are compared word for word. The sixth has to name the attached
    // handler, and anything after it is left open.
    EXPECT_EQ(printed.mid(0, 5), (QStringList{"can not find fieldSchema", "afterUpdateField:Code", "A", "字段不存在",
                                              "WLXAfterUpdateFieldEvents : "}));
    EXPECT_THAT(printed.value(5), Mentions("KPFAfterUpdateFieldForDebugHelper"));
}
