#include "Host/Engine/WLXPersistent.h"
#include "Host/Engine/WLXView.h"
#include "Tests/Support/Checks.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr int kItems = 22;
constexpr int kLevels = 7;

/// A bill of 22 items of quantity 1, the size of a small unit project.
struct Bill : testing::Test
{
    static WLXModel make()
    {
        QJsonArray rows;
        for (int i = 0; i < kItems; ++i)
            rows.append(QJsonObject{{"Quantity", 1}});
        const QJsonObject table{
            {"name", "FBFX:NormItem"}, {"fields", QJsonArray{"Quantity: float", "Note: text"}}, {"rows", rows}};
        return WLXModelPersistent::fromJson({{"format", "WLX"}, {"tables", QJsonArray{table}}}, "bill");
    }

    /// The expression nested `levels` deep, with the innermost one in the place of "%1".
    static QString nested(const QString& level, const QString& innermost, int levels = kLevels)
    {
        QString text = innermost;
        for (int i = 0; i < levels; ++i)
            text = QString(level).replace("%1", text);
        return text;
    }

    WLXModel model = make();
    WLXTable items = model.table("FBFX:NormItem");
};

} // namespace

TEST_F(Bill, AggregatesNestedInFiltersAreWorkedOutOncePerLook)
{
    // An inner total that does not name the outer row is the same for every row the outer one looks at.
    const std::pair<QString, double> cases[] = {
        {nested("Sum(FBFX:NormItem.Quantity[%1])", "Sum(FBFX:NormItem.Quantity)"), kItems},
        {nested("Sum(FBFX:NormItem.Quantity[Quantity < %1])", "2"), kItems},
        {nested("FBFX:NormItem.Quantity[NormItemID = %1].Count", "3"), 1},
        {nested("Sum(FBFX:NormItem.Quantity[(NormItemID > 20) and (%1 > 0)])", "1"), 2},
    };
    for (const auto& [text, expected] : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(items[0].evaluate(text).asFloat(), expected) << text.toStdString();
        EXPECT_LT(timer.elapsed(), 1000) << text.toStdString();
        EXPECT_EQ(items.createRecordList(text + " > 1").count(), expected > 1 ? kItems : 0);
    }
}

TEST_F(Bill, WorkWithoutBoundFailsQuicklyNamingTheText)
{
    const std::string before = snapshot(model);
    // Each level names the row of the level around it, so nothing can be worked out once: 22^7 rows to look at.
    const QString everyRow = nested("FBFX:NormItem.Quantity[?Quantity <= Quantity + %1].Count", "0");
    QElapsedTimer timer;
    timer.start();
    EXPECT_THAT(failureOf([&] { items[0].evaluate(everyRow); }), Mentions("计算量过大"));
    EXPECT_THAT(failureOf([&] { items.createRecordList(everyRow + " > 0"); }), Mentions(everyRow.left(100)));
    // Well within the time that a sanitized build takes; without a bound it would be hours.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(snapshot(model), before);
    EXPECT_EQ(items[0].evaluate(nested("FBFX:NormItem.Quantity[?Quantity <= Quantity + %1].Count", "0", 2)), kItems);
}

TEST_F(Bill, MacrosThatDoubleAtEachLevelAreRefusedNamingOne)
{
    model.defineMacro("M0", "Quantity");
    for (int i = 1; i <= 30; ++i)
        model.defineMacro(QString("M%1").arg(i), QString("M%1+M%1").arg(i - 1));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(items[0].evaluate("M10").asFloat(), 1024);
    const QString message = failureOf([&] { items[0].evaluate("M30"); });
    EXPECT_THAT(message.toStdString(), testing::MatchesRegex(".*宏“M[0-9]+”展开后过大.*"));
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(Bill, ATotalThatEveryRowReadsIsWorkedOutOnceAndFollowsItsRows)
{
    // Each row's share of the whole: without a kept total, 20 000 rows would look at 20 000 rows each.
    constexpr int kRows = 20000;
    items.clear();
    for (int i = 0; i < kRows; ++i)
        items.appendNew({{"Quantity", 1}});
    items.tableSchema().addField("Share: float = Quantity / Sum(FBFX:NormItem.Quantity)");
    const auto shares = [&] {
        double sum = 0;
        for (const WLXRecord& item : items.records())
            sum += item.asFloat("Share");
        return sum;
    };
    QElapsedTimer timer;
    timer.start();
    EXPECT_NEAR(shares(), 1, 1e-9);
    EXPECT_LT(timer.elapsed(), 5000);

    items[0].setAsFloat("Quantity", kRows - 1);
    EXPECT_DOUBLE_EQ(items[0].asFloat("Share"), 0.5);
    model.beginTransaction();
    items[1].Delete();
    EXPECT_DOUBLE_EQ(items[1].asFloat("Share"), 1.0 / (2 * kRows - 3));
    model.rollback();
    EXPECT_DOUBLE_EQ(items[1].asFloat("Share"), 1.0 / (2 * kRows - 2));
    EXPECT_NEAR(shares(), 1, 1e-9);
}

TEST_F(Bill, ATotalStillFollowsItsRowsWhenKeptTotalsAreDroppedWhileItIsWorkedOut)
{
    // Typed quantities are many and different, so formulas are dropped in the middle of a long total; one of them
    // keeps a total of its own, and dropping it must not make the long total forget what it had read so far.
    const WLXModel bill = WLXModel::create();
    const WLXTable rates = bill.addTable("Rate", {"Value: float"});
    rates.appendNew({{"Value", 2}});
    const WLXTable lines = bill.addTable("Line", {"Quantity: expression"});
    constexpr int kLines = 5000;
    lines.appendNew({{"Quantity", "Sum(Rate.Value)"}});
    for (int i = 1; i < kLines; ++i)
        lines.appendNew({{"Quantity", QString("%1+0.5").arg(i)}});
    const WLXTable totals = bill.addTable("Total", {"Lines: float = Sum(Line.Quantity)"});
    totals.appendNew({});
    const double first = 2 + (kLines - 1) * kLines / 2.0 + (kLines - 1) * 0.5;
    ASSERT_DOUBLE_EQ(totals[0].asFloat("Lines"), first);

    lines[10].setExpression("Quantity", "0");
    EXPECT_DOUBLE_EQ(totals[0].asFloat("Lines"), first - 10.5);
    rates[0].setAsFloat("Value", 3);
    EXPECT_DOUBLE_EQ(totals[0].asFloat("Lines"), first - 10.5 + 1);
}

TEST_F(Bill, AKeptTotalHearsOfTheModelItFollowsAndOfCyclesMended)
{
    const WLXModel job = WLXModel::create();
    const WLXTable option = job.addTable("Option", {"Kind: text"});
    option.appendNew({{"Kind", "A"}});
    const WLXModel bid = WLXModel::create();
    const WLXTable lines = bid.addTable("Line", {"Kind: text", "Quantity: expression"});
    lines.appendNew({{"Kind", "A"}, {"Quantity", "1"}});
    lines.appendNew({{"Kind", "B"}, {"Quantity", "2"}});
    bid.registerFunction("Wanted", [&option](const WLXRecord&, const auto&) { return option[0].value("Kind"); });
    bid.functionFollows("Wanted", job);
    const WLXRecord total = bid.addTable("Total", {"Wanted: float = Sum(Line.Quantity[Kind = Wanted])"}).appendNew({});
    const auto asked = [&] { return lines.evaluate("Sum(Line.Quantity[Kind = Wanted])").asFloat(); };
    const WLXTable ownOption = bid.addTable("Option", {"Kind: text"});
    ownOption.appendNew({{"Kind", "A"}});
    const auto byOwnOption = [&] { return lines.evaluate("Sum(Line.Quantity[Kind = Option.Kind])").asFloat(); };

    EXPECT_EQ(total.asFloat("Wanted"), 1);
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(byOwnOption(), 1);
    option[0].setAsString("Kind", "B");
    ownOption[0].setAsString("Kind", "B");
    EXPECT_EQ(total.asFloat("Wanted"), 2);
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(byOwnOption(), 2);

    // A row that reads the total it is part of fails each time it is read, until it is mended.
    lines[1].setExpression("Quantity", "Sum(Line.Quantity)");
    EXPECT_THROW(total.asFloat("Wanted"), WLXGraphCircularRefException);
    EXPECT_THROW(asked(), WLXGraphCircularRefException);
    lines[1].setExpression("Quantity", "5");
    EXPECT_EQ(total.asFloat("Wanted"), 5);

    bid.beginTransaction();
    bid.beginUpdate();
    lines.insert(0, lines.newRecord());
    lines[0].setAsString("Kind", "B");
    lines[0].setExpression("Quantity", "3");
    EXPECT_EQ(total.asFloat("Wanted"), 8);
    bid.cancelUpdate();
    EXPECT_EQ(asked(), 5);
    lines[1].Delete();
    EXPECT_EQ(total.asFloat("Wanted"), 0);
    bid.rollback();
    EXPECT_EQ(total.asFloat("Wanted"), 5);
    EXPECT_EQ(asked(), 5);
}

TEST_F(Bill, AWatchedFilterWithATotalIsCurrentUntilARowItReadChanges)
{
    const WLXModel bill = WLXModel::create();
    const WLXTable lines = bill.addTable("Line", {"Quantity: float"});
    for (const double quantity : {1, 2, 7})
        lines.appendNew({{"Quantity", quantity}});
    WLXWatch watch(bill);
    int large = 0;
    const auto look = [&] {
        watch.refresh([&] { large = lines.createRecordList("Quantity > Sum(Line.Quantity) / 4").count(); });
    };
    look();
    EXPECT_EQ(large, 1);
    EXPECT_FALSE(watch.isStale());
    lines[0].setAsFloat("Quantity", 30);
    EXPECT_TRUE(watch.isStale());
    look();
    EXPECT_EQ(large, 1);
}

TEST_F(Bill, AWatchThatComesAfterAnotherHearsOnlyOfWhatItRead)
{
    // Watches that go and come, as windows do, are told apart by number; a later one may take an earlier one's.
    const WLXModel bill = WLXModel::create();
    const WLXTable lines = bill.addTable("Line", {"Quantity: float", "Rate: float"});
    const WLXRecord line = lines.appendNew({{"Quantity", 2}, {"Rate", 3}});
    auto first = std::make_unique<WLXWatch>(bill);
    first->refresh([&] { line.asFloat("Quantity"); });
    first.reset();
    WLXWatch second(bill);
    second.refresh([&] { line.asFloat("Rate"); });
    line.setAsFloat("Quantity", 5);
    EXPECT_FALSE(second.isStale());
    line.setAsFloat("Rate", 4);
    EXPECT_TRUE(second.isStale());
}

TEST_F(Bill, ModelsThatKeepTotalsGoInEitherOrder)
{
    // A unit project keeps a total of its lines; the bid, which follows it, keeps one of its own.
    for (const bool jobFirst : {true, false}) {
        auto job = std::make_unique<WLXModel>(WLXModel::create());
        auto lines = std::make_unique<WLXTable>(job->addTable("Line", {"Quantity: float"}));
        lines->appendNew({{"Quantity", 2}});
        auto jobTotal = std::make_unique<WLXRecord>(
            job->addTable("Total", {"Lines: float = Sum(Line.Quantity) * 2"}).appendNew({}));
        EXPECT_EQ(jobTotal->asFloat("Lines"), 4);
        auto bid = std::make_unique<WLXModel>(WLXModel::create());
        bid->addTable("Node", {"Amount: float"}).appendNew({{"Amount", 1}});
        bid->registerFunction("JobTotal", [](const WLXRecord&, const auto&) { return 4.0; });
        bid->functionFollows("JobTotal", *job);
        auto bidTotal = std::make_unique<WLXRecord>(
            bid->addTable("Total", {"All: float = Sum(Node.Amount[Amount > 0]) + JobTotal"}).appendNew({}));
        EXPECT_EQ(bidTotal->asFloat("All"), 5);
        lines->first().setAsFloat("Quantity", 3);
        EXPECT_EQ(bidTotal->asFloat("All"), 5);
        if (jobFirst) {
            lines.reset();
            jobTotal.reset();
            job.reset();
            EXPECT_EQ(bidTotal->asFloat("All"), 5);
        } else {
            bidTotal.reset();
            bid.reset();
            lines->first().setAsFloat("Quantity", 1);
            EXPECT_EQ(jobTotal->asFloat("Lines"), 2);
        }
    }
}
