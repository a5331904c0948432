#include "Host/Engine/WLXPersistent.h"
#include "Host/Engine/WLXView.h"
#include "Tests/Support/Checks.h"

namespace {

/// Lines priced by the options of their project: a scale and the digits that amounts are rounded to.
struct PricedLines : testing::Test
{
    WLXModel model = WLXModel::create();
    WLXTable options = model.addTable("Option", {"Digits: int", "Scale: float", "Unit: int"});
    WLXRecord option = options.appendNew({{"Digits", 2}, {"Scale", 1.5}, {"Unit", 1}});
    WLXTable lines =
        model.addTable("Line", {"Price: float", "Amount: float = FRound(Price * Option.Scale, Option.Digits)",
                                "Share: float ?= Price * Option.Scale", "Large: int = Option.Unit * 100000000000000"});
    WLXRecord cheap = lines.appendNew({{"Price", 1.25}});
    WLXRecord dear = lines.appendNew({{"Price", 2.5}});
    WLXTable sheets = model.addTable("Sheet", {"Total: float = Line.Amount[Price > 0].Sum"});
    WLXRecord sheet = sheets.appendNew({});

    QString amounts() const { return QString("%1 %2").arg(cheap.asFloat("Amount")).arg(dear.asFloat("Amount")); }
};

struct Refreshes : WLXEvaluatorRefreshValueImpl
{
    void onEvaluatorRefreshValue() override { ++count; }
    int count = 0;
};

} // namespace

// The options' only row goes and comes back, another takes its place, and a second one joins: whichever row the lines
// read, a change of it reaches every line, the lines' total, a watch over a line and a line that has been deleted.
TEST_F(PricedLines, EveryLineFollowsTheOptionRowItReads)
{
    EXPECT_EQ(amounts(), "1.88 3.75"); // 1.875 and 3.75
    EXPECT_DOUBLE_EQ(sheet.asFloat("Total"), 5.63);
    Refreshes refreshes;
    const WLXExprEvaluator watch = dear.registerExpr("Amount");
    watch.attathRefreshValueEvent(&refreshes);

    model.beginTransaction();
    option.Delete();
    EXPECT_EQ(amounts(), "0 0");
    model.rollback();
    EXPECT_EQ(amounts(), "1.88 3.75");
    option.setAsInteger("Digits", 1);
    EXPECT_EQ(amounts(), "1.9 3.8");
    EXPECT_DOUBLE_EQ(sheet.asFloat("Total"), 5.7);
    EXPECT_GE(refreshes.count, 1);

    option.Delete();
    EXPECT_EQ(amounts(), "0 0");
    const WLXRecord next = options.appendNew({{"Digits", 0}, {"Scale", 4}});
    EXPECT_EQ(amounts(), "5 10");
    next.setAsFloat("Scale", 2.4);
    EXPECT_EQ(amounts(), "3 6");
    EXPECT_DOUBLE_EQ(sheet.asFloat("Total"), 9);

    // With two rows the lines still read the first; once it goes they read the other.
    const WLXRecord second = options.appendNew({{"Digits", 3}, {"Scale", 100}});
    EXPECT_EQ(amounts(), "3 6");
    next.Delete();
    EXPECT_EQ(amounts(), "125 250");
    refreshes.count = 0;
    second.setAsFloat("Scale", 0.1);
    EXPECT_EQ(amounts(), "0.125 0.25");
    EXPECT_DOUBLE_EQ(sheet.asFloat("Total"), 0.375);
    EXPECT_GE(refreshes.count, 1);

    // A deleted line stays readable, and current.
    cheap.Delete();
    second.setAsFloat("Scale", 2);
    EXPECT_EQ(cheap.asFloat("Amount"), 2.5);
    EXPECT_DOUBLE_EQ(sheet.asFloat("Total"), 5);
}

// A pinned share keeps its value while the option changes, and follows the option again once released; fields added
// later to either table are read and followed like the others.
TEST_F(PricedLines, PinsAndFieldsAddedLaterFollowTheOption)
{
    EXPECT_EQ(cheap.asFloat("Share"), 1.875);
    cheap.setAsFloat("Share", 7);
    option.setAsFloat("Scale", 2);
    EXPECT_EQ(cheap.asFloat("Share"), 7);
    EXPECT_EQ(dear.asFloat("Share"), 5);
    cheap.setIsNull("Share");
    EXPECT_EQ(cheap.asFloat("Share"), 2.5);

    options.tableSchema().addField("Bonus: float default 3");
    lines.tableSchema().addField("Extra: float = Price * Option.Bonus");
    EXPECT_EQ(dear.asFloat("Extra"), 7.5);
    option.setAsFloat("Bonus", 4);
    EXPECT_EQ(dear.asFloat("Extra"), 10);
    EXPECT_EQ(cheap.asFloat("Extra"), 5);
    option.setAsFloat("Scale", 1);
    EXPECT_EQ(amounts(), "1.25 2.5");
}

// A copy of the model follows its own options, and the original keeps its figures.
TEST_F(PricedLines, ACopyFollowsItsOwnOptions)
{
    EXPECT_EQ(amounts(), "1.88 3.75");
    const WLXModel copy = WLXModelPersistent::clone(model);
    const WLXTable copiedLines = copy.table("Line");
    EXPECT_EQ(copiedLines[1].asFloat("Amount"), 3.75);
    copy.table("Option")[0].setAsFloat("Scale", 2);
    EXPECT_EQ(copiedLines[0].asFloat("Amount"), 2.5);
    EXPECT_EQ(copiedLines[1].asFloat("Amount"), 5);
    EXPECT_EQ(amounts(), "1.88 3.75");
    option.setAsInteger("Digits", 0);
    EXPECT_EQ(amounts(), "2 4");
    EXPECT_EQ(copiedLines[0].asFloat("Amount"), 2.5);
}

// Calculated integers beyond the compact range come back exactly as they change into and out of it, also through a
// rollback and a copy.
TEST_F(PricedLines, LargeCalculatedIntegersComeBackExactly)
{
    constexpr qint64 kUnit = 100'000'000'000'000;
    const auto large = [&](const WLXRecord& line) { return line.value("Large"); };
    EXPECT_TRUE(large(cheap).isInteger());
    EXPECT_EQ(large(cheap).asInt64(), kUnit);
    for (const int unit : {2, -3, 0, 90, 1}) {
        option.setAsInteger("Unit", unit);
        EXPECT_EQ(large(dear).asInt64(), unit * kUnit) << unit;
    }
    model.beginTransaction();
    option.setAsInteger("Unit", -90);
    EXPECT_EQ(large(cheap).asInt64(), -90 * kUnit);
    model.rollback();
    EXPECT_EQ(large(cheap).asInt64(), kUnit);
    option.setAsInteger("Unit", 5);
    EXPECT_EQ(WLXModelPersistent::clone(model).table("Line")[0].value("Large").asInt64(), 5 * kUnit);
}

// Ids come along from another model wherever they lie, and later rows go on after the largest, never taking a deleted
// one's.
TEST(RowsByID, IdsTakenFromAnotherModelAreFoundAndNeverReused)
{
    const WLXModel source = WLXModel::create();
    const WLXTable from = source.addTable("Line", {"Price: float"});
    const WLXModel target = WLXModel::create();
    const WLXTable to = target.addTable("Line", {"Price: float"});
    constexpr int kFar = 1'900'000'000;
    const std::vector<int> ids{-4, 0, 7, kFar};
    for (const int id : ids)
        from.appendNew({{"LineID", id}, {"Price", id / 2.0}});
    const WLXRecord first = to.appendNew({{"Price", 9}});
    first.assign(from[3]);
    EXPECT_EQ(first.id(), kFar);
    EXPECT_FALSE(to.findByID(1));
    to.appendFrom({from[0], from[1], from[2]});
    for (const int id : ids)
        EXPECT_EQ(to.findByID(id).asFloat("Price"), id / 2.0) << id;

    to.findByID(kFar).Delete();
    const WLXRecord later = to.appendNew({});
    EXPECT_GT(later.id(), kFar);
    EXPECT_EQ(to.findByID(later.id()), later);
    EXPECT_FALSE(to.findByID(kFar));
    to.findByID(7).setValue("LineID", 3);
    EXPECT_FALSE(to.findByID(7));
    EXPECT_EQ(to.findByID(3).asFloat("Price"), 3.5);
}

// A price list that held one resource when the first line read it grows: an edit of another resource then prices
// again only the lines that use that one, as it would in a list that never held a single row.
TEST(OneRowReads, AnEditAfterTheTableHasGrownRepricesOnlyItsReaders)
{
    const WLXModel model = WLXModel::create();
    int priced = 0;
    model.registerFunction("Priced", [&priced](const WLXRecord&, const std::vector<WLXValue>& arguments) {
        ++priced;
        return arguments[0];
    });
    const WLXTable resources = model.addTable("Resource", {"Rate: float"});
    const WLXTable lines =
        model.addTable("Line", {"ResID: ref Resource", "Usage: float", "Cost: float = Priced(Usage * ~ResID.Rate)"});
    const WLXRecord first = resources.appendNew({{"Rate", 2}});
    const WLXRecord early = lines.appendNew({{"ResID", first.id()}, {"Usage", 3}});
    EXPECT_EQ(early.asFloat("Cost"), 6);

    const WLXRecord second = resources.appendNew({{"Rate", 5}});
    std::vector<WLXRecord> later;
    for (int usage = 1; usage <= 4; ++usage)
        later.push_back(lines.appendNew({{"ResID", second.id()}, {"Usage", usage}}));
    const auto costs = [&] {
        QStringList figures;
        for (int row = 0; row < lines.recordCount(); ++row)
            figures << QString::number(lines[row].asFloat("Cost"));
        return figures.join(' ');
    };
    EXPECT_EQ(costs(), "6 5 10 15 20");

    priced = 0;
    second.setAsFloat("Rate", 1);
    EXPECT_EQ(costs(), "6 1 2 3 4");
    EXPECT_EQ(priced, 4);
    priced = 0;
    first.setAsFloat("Rate", 10);
    EXPECT_EQ(costs(), "30 1 2 3 4");
    EXPECT_EQ(priced, 1);

    // Back to one row, and to two again, through a rollback.
    model.beginTransaction();
    second.Delete();
    EXPECT_EQ(costs(), "30 0 0 0 0");
    first.setAsFloat("Rate", 1);
    EXPECT_EQ(costs(), "3 0 0 0 0");
    model.rollback();
    EXPECT_EQ(costs(), "30 1 2 3 4");
    priced = 0;
    second.setAsFloat("Rate", 2);
    EXPECT_EQ(costs(), "30 2 4 6 8");
    EXPECT_EQ(priced, 4);
}
