#include "Tests/Engine/Shop.h"

#include <random>

namespace {

const std::pair<const char*, const char*> kExamples[] = {
    {"1+2*3-4/8", "6.5"},
    {"-(2)- -3", "1"},
    {"1e+06+.5", "1000000.5"},
    {"'it''s'+'!'", "it's!"},
    {"1=1 && 2==2 and 1<>2 and 1!=2 and 1<2 and 2<=2 and 3>2 and 3>=3", "true"},
    {"not 1=2 and !false or false", "true"},
    {"0.1+0.2=0.3", "true"},
    {"ItemID in ['1', 7,]", "true"},
    {"ItemID in []", "false"},
    {"名称 like '%墙'and(name='墙')", "true"},
    {"'A_1' like 'A_%'", "true"},
    {"'AB1' like 'A_%'", "false"},
    {"'aba' like 'ab%ba'", "false"},
    {"PID is null and PID = NULL and not (PID <> NULL) and PID = 0 and PID = '' and ItemID is not null", "true"},
    {"0 = NULL", "false"},
    {"'abc' = 0", "false"},
    {"'10' > 9", "true"},
    {"Pos('b', 'abc') * 10 + pos('x', 'abc')", "20"},
    {"IIF(IsNull(~PID.名称), 'top', 1/0)", "top"},
    {"FRound(1.005, Option.Digits)", "1.01"},
    {"SameText('ab', 'AB')", "true"},
    {"Concat(名称, 1, '-')", "墙1-"},
    {"Integer(-2.7)", "-2"},
    {"ExtractNumeric('100m2')", "100"},
    {"AsExpression(Quantity)", "2*3"},
    {"Dummy(Rate)", "0"},
    {"Coalesce(PID, 5)", "5"},
    {"Evaluate('Quantity+1')", "7"},
    {"Detail.Usage[ItemID=?ItemID].Count", "2"},
    {"A:Detail.Usage[~ResID.Code='B2'].SUM", "6"},
    {"Sum(Detail.Usage[~ItemID.~PID.名称=?名称])", "4"},
    {"Resource.Rate[Code='B2']", "2.5"},
    {"合计", "70"},
};

} // namespace

TEST_F(Shop, ExpressionsEvaluate)
{
    for (const auto& [text, result] : kExamples)
        EXPECT_EQ(items[0].evaluate(text).asString(), result) << text;
}

TEST_F(Shop, BadExpressionsNameTheTextAndThePlace)
{
    const std::pair<QString, int> cases[] = {
        {"1+", 3},
        {"(1", 3},
        {"1 2", 3},
        {"'open", 1},
        {"1+Nope", 3},
        {"~PID.Nope", 6},
        {"Nope(1)", 1},
        {"Nope.Rate", 1},
        {"IIF(1)", 1},
        {"4/(2-2)", 2},
        {"1e308*10", 6},
        {"?ItemID", 2},
        {QString(10000, '(') + "1", 65},
        {QString(10000, '-') + "1", 65},
        {QString("1+").repeated(10000) + "1", 1002},
    };
    for (const auto& [text, place] : cases) {
        const QString message = failureOf([&, &text = text] { items[0].evaluate(text); });
        EXPECT_THAT(message, Mentions(text.left(100)));
        EXPECT_THAT(message, Mentions(QString("第 %1 个字符").arg(place)));
    }
}

TEST_F(Shop, EndlessDefinitionsThrowInsteadOfOverflowingTheStack)
{
    model.defineMacro("Loop", "Loop+1");
    EXPECT_THROW(items[0].evaluate("Loop"), WLXException);
    items[0].setAsString("名称", "Evaluate(名称)");
    EXPECT_THROW(items[0].evaluate("Evaluate(名称)"), WLXException);

    WLXRecord deepest = items[1];
    for (int i = 0; i < 10000; ++i)
        deepest = items.appendNew({{"PID", deepest.id()}});
    EXPECT_THROW(deepest.asInteger("Band"), WLXException);
}

TEST_F(Shop, MutatedExpressionsEvaluateOrThrow)
{
    const QString alphabet = "()[]'~?.,:%=<>!&|+-*/ 019e墙";
    std::mt19937 random(1);
    for (int round = 0; round < 5000; ++round) {
        QString text = kExamples[random() % std::size(kExamples)].first;
        for (unsigned edits = 1 + random() % 3; edits > 0 && !text.isEmpty(); --edits)
            text.replace(int(random() % unsigned(text.size())), int(random() % 3),
                         alphabet[int(random() % unsigned(alphabet.size()))]);
        failureOf([&] { items[0].evaluate(text); });
        failureOf([&] { items.createRecordList(text); });
    }
    EXPECT_EQ(total(), 70);
}

TEST_F(Shop, FilterHelperSelectsExactlyTheRowOfAnAwkwardValue)
{
    const QStringList codes{"a'b", "') or (1=1", "%2", "x%", "x%y", "[x]", "x\\", "x\\%", "''"};
    for (const QString& code : codes)
        resources.appendNew({{"Code", code}});
    for (const char* pattern : {"Code = '%1' and %2", "Code = %1 and %2", "Code like '%1' and %2",
                                "Code like %1 and %2", "Code in [%1] and %2"}) {
        for (const QString& code : codes)
            EXPECT_EQ(valuesOf(resources.createRecordList(wlxFilter(pattern, code, true)), "Code"), QStringList{code})
                << pattern;
    }

    EXPECT_EQ(wlxFilter("%1 in [%2] and Rate = %3", WLXName{"~ResID.Code"}, QStringList{"a", "b'"}, 123456.789012),
              "~ResID.Code in ['a', 'b'''] and Rate = 123456.789012");
    EXPECT_EQ(wlxFilter("DBID like '%%1%'", 597), "DBID like '%597%'");
    EXPECT_THROW(wlxFilter("%1 = 1", WLXName{"1=1 or Code"}), WLXException);
}

TEST_F(Shop, SqlUpdatesAndDeletesAllOrNothing)
{
    model.executeSQL("update A:Detail set Usage = ResID, ResID = Usage where ItemID == 2");
    EXPECT_EQ(details[2].asFloat("Usage"), 2);
    EXPECT_EQ(details[2].asInteger("ResID"), 4);

    const std::string before = snapshot(model);
    for (const char* statement :
         {"update A:Detail set Usage = 1 / (DetailID - 3)", "delete from A:Detail wher 1", "drop table Fee"})
        EXPECT_THROW(model.executeSQL(statement), WLXException) << statement;
    EXPECT_EQ(snapshot(model), before);

    model.executeSQL("delete from A:Detail where ItemID = 1");
    EXPECT_EQ(details.recordCount(), 1);
}
