/*
 * Checks how the dust-control dialog edits base quantities and how the resulting fee reaches the
 * summary. Opening the form for a trade type fills the rows from a text on the cost-condition
 * record, and confirming writes both the rows and that type's part of the text. Without a record
 * the rows are used as they stand, and trade type -1 lists the modifiable rows of each type.
 * Because the dialog blocks, the tests queue what to do in it before they run the form. The last
 * cases use a sample project with known totals.
 */
#include "Source/CostRatio/Summary/KPFDorvaDustControlForm.h"
#include "Tests/CostRatio/FeeProject.h"

namespace {

// Holds parts of the form "type:base,base;", for example "1:7;2:5,6;", where the bases follow the
// order of that type's listed rows.
constexpr char kSegments[] = "YCZLCostRatios";

/// A bid's dust-control rows: A of trade type 1, B and C of type 2, and D of type 2 that has a fixed base.
struct DustBid : FeeProject
{
    DustBid()
    {
        // D must stay out of the dialog because its base is fixed. E has type 12, which a careless
        // text search for type 1 or type 2 would also hit.
        const WLXTable rows = bid->model().table(ptnDustControl);
        for (const auto& [name, type, modifiable] :
             {std::tuple{"A", 1, true}, {"B", 2, true}, {"C", 2, true}, {"D", 2, false}, {"E", 12, true}})
            rows.appendNew({{pfnDescription, name}, {pfnTradeType, type}, {"CanModifyBaseQuantity", modifiable}});
        node = bid->rootNode();
    }

    WLXRecord row(const QString& name) const { return bid->model().table(ptnDustControl).locate(pfnDescription, name); }
    QString base(const QString& name) const { return row(name).expression("BaseQuantity"); }
    /// Opens the dialog for the trade type, types the base quantities into its rows from the top and confirms.
    QStringList confirm(int tradeType, const QStringList& typed, const WLXRecord& record)
    {
        QStringList listed;
        prompt.willRun([&](QDialog& dialog) {
            // The rows are read before anything is typed, so the returned list shows what the form
            // had filled in on opening.
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            for (int i = 0; i < grid.rowCount(); ++i)
                listed << grid.record(i).asString(pfnDescription) + '=' + grid.record(i).expression("BaseQuantity");
            for (int i = 0; i < typed.size(); ++i)
                grid.type(i, "计算基数", typed[i]);
            ::press(dialog, "确定");
        });
        // The action is already queued at this point; run() returns once the dialog is closed.
        KPFDorvaDustControlForm form(nullptr, &window(), bid.get(), tradeType, record);
        KPFCustomTitleDialog::run(form);
        return listed;
    }

    WLXRecord node;
};

/// A unit project's two fees: fencing and spraying at 1.5 % of the labour, and washing at 80 for each set.
WLXRecord addDustFees(FeeProject& p)
{
    const WLXTable rows = p.table(ptnDustControl);
    // This row's base is fixed, so the dialog leaves it out and the washing row becomes row 0
    // there.
    rows.appendNew({{pfnDescription, "施工现场围挡喷淋"},
                    {"CanModifyBaseQuantity", false},
                    {"CalculationType", 1},
                    {pfnCostRatio, 1.5}})
        .setExpression("BaseQuantity", "分部分项定额人工费");
    return rows.appendNew({{pfnDescription, "车辆冲洗设施"},
                           {"CanModifyBaseQuantity", true},
                           {"CalculationType", 2},
                           {pfnCostRatio, 80}});
}

} // namespace

TEST(DustControl, BaseQuantitiesOfATradeTypeAreKeptInTheCostCondition)
{
    DustBid p;
    p.node.setAsString(kSegments, "1:A1,A2;2:X;12:Y;");
    // Type 2 has one stored base for two rows: B takes X and C stays empty.
    EXPECT_EQ(p.confirm(2, {"5", "6"}, p.node), QStringList({"B=X", "C="})) << "the stored ones, and none beyond";
    // Just the part of type 2 is rewritten; its neighbours keep their text and their place.
    EXPECT_EQ(p.node.asString(kSegments), "1:A1,A2;2:5,6;12:Y;");
    // D ends up without a base although it is of the same type, as it was not listed.
    EXPECT_EQ(p.base("B") + ' ' + p.base("C") + ' ' + p.base("D"), "5 6 ");

    // Type 1 has one listed row, so A takes A1 and the second stored base, A2, is gone once the
    // part is written again as "1:7;".
    EXPECT_EQ(p.confirm(1, {"7"}, p.node), QStringList({"A=A1"})) << "not the part of trade type 12";
    EXPECT_EQ(p.node.asString(kSegments), "1:7;2:5,6;12:Y;");
}

TEST(DustControl, FirstBaseQuantitiesOfATradeTypeAreRecordedToo)
{
    DustBid p;
    p.node.setAsString(kSegments, "1:A1;");
    p.confirm(2, {"5", "6"}, p.node);
    // A type without a part so far gets one added after the existing ones.
    EXPECT_EQ(p.node.asString(kSegments), "1:A1;2:5,6;");
    // Nothing is typed this time, so the list shows purely what was read back from the stored
    // text.
    EXPECT_EQ(p.confirm(2, {}, p.node), QStringList({"B=5", "C=6"})) << "they are there when it is opened again";

    // Cancelling still leaves the rows as the cost condition has them.
    p.row("B").setExpression("BaseQuantity", "9");
    p.prompt.willRun([](QDialog& dialog) { press(dialog, "取消"); });
    KPFDorvaDustControlForm form(nullptr, &p.window(), p.bid.get(), 2, p.node);
    KPFCustomTitleDialog::run(form);
    // Opening the form replaced the 9 with the stored 5, and cancelling does not bring the 9 back.
    EXPECT_EQ(p.base("B"), "5");
}

TEST(DustControl, WithoutACostConditionTheRowsAreListedAsTheyAre)
{
    DustBid p;
    p.row("B").setExpression("BaseQuantity", "4");
    // With an empty record there is no text to fill from, so B keeps its own 4.
    EXPECT_EQ(p.confirm(2, {}, {}), QStringList({"B=4", "C="}));
    EXPECT_EQ(p.base("B"), "4");
    // D is missing even here, because its base cannot be modified.
    EXPECT_EQ(p.confirm(-1, {}, {}), QStringList({"A=", "B=4", "C=", "E="})) << "every trade type";
}

TEST(DustControl, OnlyANumberNotBelowZeroIsTaken)
{
    FeeProject p;
    // The cases share one project, so each starts from the base that the one before it left.
    const WLXRecord washing = addDustFees(p);
    // An empty cell counts as 0, a full-width digit is turned into a plain one, and a negative
    // number or a formula is refused with a message.
    for (const auto& [typed, stored, refused] : {std::tuple{"3", "3", false},
                                                 {"0", "0", false},
                                                 {"", "0", false},
                                                 {"-1", "0", true},
                                                 {"分部分项定额人工费", "0", true},
                                                 {"２", "2", false}}) {
        // The copy made in the capture is needed because C++17 does not let a lambda capture a
        // structured binding itself; it also turns the text into a QString.
        p.prompt.willRun([&, typed = QString(typed)](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            EXPECT_FALSE(grid.isEditable(0, "费用名称"));
            grid.type(0, "计算基数", typed);
            press(dialog, "确定");
        });
        KPFDorvaDustControlForm form(nullptr, &p.window(), &p.job, -1, {});
        KPFCustomTitleDialog::run(form);
        EXPECT_EQ(washing.expression("BaseQuantity"), stored) << typed;
        EXPECT_EQ(p.prompt.takeMessages(), refused ? QStringList{"输入不合法，请输入大于零的数字"} : QStringList())
            << typed;
    }
}

// Fencing and spraying is 1.5 % of the labour of 1000; washing is 80 for each of 3 sets.
TEST(DustControl, FeeReachesTheSummary)
{
    FeeProject p;
    // Looked up before the fees exist: the line comes from the template, and its amount has to
    // follow the rows added later.
    const WLXRecord line = p.table(ptnSummary).locate(pfnDescription, "扬尘治理费");
    ASSERT_TRUE(line) << "the trade's summary template has the line";
    const WLXRecord washing = addDustFees(p);
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver::in(dialog).type(0, "计算基数", "3");
        press(dialog, "确定");
    });
    KPFDorvaDustControlForm form(nullptr, &p.window(), &p.job, -1, {});
    KPFCustomTitleDialog::run(form);
    // Washing gives 3 * 80 = 240. The other fee adds 1.5 % of 1000 = 15, so the line shows 255.
    EXPECT_EQ(washing.asFloat(pfnAmount), 240);
    EXPECT_EQ(line.asFloat(pfnAmount), 255);
}

TEST(DustControl, MissingFileIsNamedAndNothingChanges)
{
    const TestInstallation installation;
    installation.remove("Regions/Dorva/WLXFiles/Job/DustControlModel.WLX");
    FeeProject p{Options(NormDB::Building2018), installation.path()};
    const WLXTable rows = p.bid->model().table(ptnDustControl);
    rows.appendNew({{pfnDescription, "B"}, {pfnTradeType, 2}, {"CanModifyBaseQuantity", true}});
    // With its file present, the form would put X into row B on opening. The unchanged snapshot
    // therefore shows that a failed opening leaves the rows alone.
    p.bid->rootNode().setAsString(kSegments, "2:X;");
    const std::string before = snapshot(p.bid->model());
    // Building the form is enough to raise the error; it is never run.
    EXPECT_THAT(failureOf([&] { KPFDorvaDustControlForm(nullptr, &p.window(), p.bid.get(), 2, p.bid->rootNode()); }),
                Mentions("DustControlModel.WLX"));
    EXPECT_EQ(snapshot(p.bid->model()), before);
}

TEST(DustControl, SampleBidKeepsItsTradeTypesApart)
{
    TestProject p{"2018"};
    const WLXRecord node = p.bid->rootNode();
    p.prompt.willRun([](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        EXPECT_EQ(grid.rowCount(), 1);
        grid.type(0, "计算基数", "3");
        press(dialog, "确定");
    });
    KPFDorvaDustControlForm form(nullptr, &p.window(), p.bid.get(), 2, node);
    KPFCustomTitleDialog::run(form);
    // Type 1 keeps its bases 2 and 120; only the part of type 2 takes the typed 3.
    EXPECT_EQ(node.asString(kSegments), "1:2,120;2:3;");
    EXPECT_EQ(valuesOf(p.bid->model().table(ptnDustControl).records(), pfnAmount), QStringList({"160", "1440", "240"}));
}

// The sample's building unit: fencing and spraying at 1.5 % of the works' norm labour of 214063.80 (3210.96), and two
// washing sets at 80. The fee bears the 9 % tax, so the unit project costs 3370.96 * 1.09 = 3674.35 more than the
// 1146087.27 it would without the fee; the decoration unit project has no dust-control rows.
TEST(DustControl, SampleTotalsCarryTheFee)
{
    TestProject p{"2018"};
    const IKPFJobService& building = *p.bid->jobs()[0];
    EXPECT_NEAR(building.option().record().evalExpr("分部分项定额人工费"), 214063.80, 1e-6);
    const WLXTable summary = building.model().table(ptnSummary);
    EXPECT_EQ(summary.locate(pfnDescription, "扬尘治理费").asFloat(pfnAmount), 3370.96);
    EXPECT_EQ(summary.locate(pfnDescription, "税金").expression(pfnBaseAmount), "A+B+C+D+E-税后独立费_ZJF");
    // Half a cent of tolerance, as the expected totals are given to two decimals.
    EXPECT_NEAR(building.total(), 1149761.62, 0.005);
    // The bid's total is the sum of its building and decoration unit projects.
    EXPECT_NEAR(p.bid->total(), 1149761.62 + 701608.77, 0.005);
}
