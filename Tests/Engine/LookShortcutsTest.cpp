#include "Tests/Engine/Shop.h"

// Inside a calculation, a look through one item's details by a group reads the group of the bucket's rows from one
// kept reading and may meet a spelled key by its bits; outside one, each row is tested on its own. Both must pick the
// same rows, whatever the groups hold: integers too long to be held in place, nulls, and keys that are no integers.
// Evaluate keeps the formula it compiled last, and must still meet a cycle and a bad text as it did.

namespace {

// 2^50 is held boxed rather than in place; past 2^53 a double no longer tells neighbours apart.
struct GroupCase
{
    const char* groups; // of the first item's two details, "-" for null
    const char* key;
};

const GroupCase kGroupCases[] = {
    {"1 1", "1"},
    {"1 1", "0"},
    {"0 -", "0"},
    {"- -", "NULL"},
    {"1125899906842624 1", "1125899906842624"},
    {"1125899906842624 1125899906842625", "1125899906842625"},
    {"9007199254740992 9007199254740993", "9007199254740993"},
    {"9007199254740992 9007199254740993", "9007199254740992"},
    {"3 1125899906842624", "3"},
    {"3 -", "'3'"},
};

} // namespace

TEST_F(Shop, KeptGroupLooksPickTheRowsThatRowTestsPick)
{
    details.tableSchema().addField("Group: int");
    int field = 0;
    for (const auto& [groups, key] : kGroupCases) {
        const QStringList held = QString(groups).split(' ');
        for (int at = 0; at < 2; ++at) {
            if (held[at] == "-")
                details[at].setIsNull("Group");
            else
                details[at].setAsInteger("Group", held[at].toLongLong());
        }
        const QString condition = QString("Group = %1").arg(key);
        const QString name = QString("S%1").arg(++field);
        items.tableSchema().addField(
            QString("%1: float = Sum(Detail.Usage[ItemID = ?ItemID and %2])").arg(name, condition));
        items.tableSchema().addField(
            QString("F%1: float = Detail.Usage[ItemID = ?ItemID and %2]").arg(field).arg(condition));
        items.tableSchema().addField(
            QString("N%1: int = Detail.Usage[ItemID = ?ItemID and %2].Count").arg(field).arg(condition));

        double sum = 0;
        WLXValue first;
        const WLXRecordList picked = details.createRecordList("ItemID = 1 and " + condition);
        for (const WLXRecord& detail : picked) {
            sum += detail.asFloat("Usage");
            if (first.isNull())
                first = detail.asFloat("Usage");
        }
        const QString context = QString("%1 with groups %2").arg(condition, groups);
        EXPECT_EQ(items[0].asFloat(name), sum) << context.toStdString();
        EXPECT_EQ(items[0].value(QString("F%1").arg(field)).asString(), first.asString()) << context.toStdString();
        EXPECT_EQ(items[0].asInteger(QString("N%1").arg(field)), picked.count()) << context.toStdString();
    }
}

TEST_F(Shop, EvaluatedFormulasStillMeetCyclesAndBadTexts)
{
    items.tableSchema().addField("Formula: text");
    items.tableSchema().addField("E: float = Evaluate(Formula)");
    items[0].setAsString("Formula", "E + 1");
    items[1].setAsString("Formula", "E + 1");
    EXPECT_THROW(items[0].asFloat("E"), WLXGraphCircularRefException);
    EXPECT_THROW(items[1].asFloat("E"), WLXGraphCircularRefException);

    items[0].setAsString("Formula", "Rate + Nowhere");
    const QString failure = failureOf([&] { items[0].asFloat("E"); });
    EXPECT_THAT(failure, Mentions("Nowhere"));
    EXPECT_EQ(failureOf([&] { items[0].asFloat("E"); }), failure);

    // Once the field that the text names is added, the same text reads it.
    items.tableSchema().addField("Nowhere: float");
    items[0].setAsFloat("Nowhere", 1);
    EXPECT_EQ(items[0].asFloat("E"), 11);
    EXPECT_THROW(items[1].asFloat("E"), WLXGraphCircularRefException);

    // A macro redefined inside a transaction that is rolled back comes back for the text that names it.
    model.defineMacro("加倍", "Rate * 2");
    items[1].setAsString("Formula", "加倍");
    EXPECT_EQ(items[1].asFloat("E"), 20);
    model.beginTransaction();
    model.defineMacro("加倍", "Rate * 3");
    EXPECT_EQ(items[1].asFloat("E"), 30);
    model.rollback();
    EXPECT_EQ(items[1].asFloat("E"), 20);
}
