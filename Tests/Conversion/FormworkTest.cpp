/*
 * Runs the formwork extraction dialog by script and reads back the norm items that it adds. Each
 * test builds a project, lets extract() queue the dialog's script and press the button, then
 * compares extracted(), which starts from the index table, with "parent/norm=quantity" strings.
 * Where an extraction is refused, fails or repeats an earlier one, a snapshot of the model taken
 * beforehand must still match afterwards.
 */
#include "Host/Features/Items/KPFBQItemService.h"
#include "Tests/Conversion/Converting.h"

#include <QComboBox>

using testing::ElementsAre;

namespace {

// Parts of the location texts: extract() looks them up with Qt::MatchContains, so each has to
// occur in one entry of the combo box.
constexpr char kBeside[] = "混凝土子目旁";
constexpr char kOwnBQItems[] = "指定的清单项";

void extract(TestProject& p, const QString& location, const KPFScriptedPrompt::DialogScript& prepare = {},
             const QString& button = "提取模板项目")
{
    // The script is queued before the button is pressed, because the press is what opens the
    // dialog. `prepare` runs once the location is set and before the confirming press, so it can
    // still change rows or provoke a refusal.
    p.prompt.willRun([=](QDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>();
        EXPECT_EQ(types->count(), 2);
        types->setCurrentIndex(types->findText(location, Qt::MatchContains));
        if (prepare)
            prepare(dialog);
        press(dialog, "确定");
    });
    p.press(button);
}

/// "parent/norm=quantity" for each extracted item.
QStringList extracted(const TestProject& p)
{
    QStringList items;
    for (const WLXRecord& entry : p.table(ptnFBFXFormboardIndex).records()) {
        // The index entry leads to the extracted item, and that item to its BQ item. Without a BQ
        // item the part before the slash stays empty, as in "/J8-35=0.5".
        const WLXRecord item = entry.masterRecord(pfnRelatedNormItemID);
        const WLXRecord parent = item.masterRecord(pfnBQItemID);
        items << (parent ? parent.asString(pfnCode) : "") + '/' + item.asString(pfnCode) + '=' +
                     item.asString(pfnQuantity);
    }
    return items;
}

} // namespace

TEST(Formwork, GoesBesideItsConcreteOrToABQItemOfItsOwn)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("010502001001", 10);
    p.add.normItem("J3-10");
    p.add.normItem("J3-10", 5);
    extract(p, kBeside);
    EXPECT_THAT(extracted(p), ElementsAre("010502001001/J8-10=0.92", "010502001001/J8-10=0.46"));

    p.prompt.willAnswer(kAnswerYes);
    // Only row 1 is switched to J8-11; the other row keeps the proposed J8-10. The two entries
    // expected below also show that this extraction replaces the earlier one instead of adding to
    // it.
    extract(p, kOwnBQItems, [](QDialog& dialog) { KPFGridDriver::in(dialog).choose(1, "提取子目", "J8-11"); });
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("是否自动生成")));
    EXPECT_THAT(extracted(p), ElementsAre("011702002001/J8-11=0.84", "011702002001/J8-10=0.46"));
    const WLXRecord bqItem = p.table(ptnFBFXBQItem)[1];
    EXPECT_EQ(bqItem.asString(pfnDescription), "矩形柱模板");
    EXPECT_EQ(bqItem.asFloat(pfnQuantity), 130);
    // J8-11 on 0.84 (100 m2) at 5701.40 and J8-10 on 0.46 at 4643.00 (labour at 140 a day, boards at 38, and 15 % and
    // 11 % of the labour): 4789.18 + 2135.78, a rate of 53.27 over 130 m2.
    EXPECT_NEAR(bqItem.asFloat(pfnAmount), 6925.10, 0.005);

    const std::string before = snapshot(p.job.model());
    // Nothing is chosen this time, so an unchanged model means that the dialog took up the earlier
    // choice of J8-11 by itself.
    extract(p, kOwnBQItems);
    EXPECT_EQ(snapshot(p.job.model()), before);
}

TEST(Formwork, RefusalsAndFailuresLeaveTheEarlierExtraction)
{
    TestProject p{"2018"};
    extract(p, kBeside);
    p.job.option().setAsBoolean(pfnBQLocked, true);
    // Taken after the lock is set, so that the option itself does not count as a difference; for
    // the same reason it is taken again once the lock is off.
    std::string before = snapshot(p.job.model());
    p.prompt.willAnswer(kAnswerYes);
    extract(p, kOwnBQItems);
    EXPECT_EQ(p.prompt.takeMessages().last(), SIsBQLocked);

    p.prompt.willAnswer(kAnswerYes);
    extract(p, kBeside, [](QDialog& dialog) { KPFGridDriver::in(dialog).choose(1, "提取子目", "不提取"); });
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("是否继续选择")));
    EXPECT_EQ(snapshot(p.job.model()), before);

    p.job.option().setAsBoolean(pfnBQLocked, false);
    before = snapshot(p.job.model());
    const size_t logged = p.job.operationLog().size();
    // The entry's pfnNormItemID leads to the concrete item, so the exception comes when the
    // formwork of J3-35 is entered. The model, the operation log and the progress window must then
    // show no trace of the run.
    const FailureAt failure(p.table(ptnFBFXFormboardIndex), [](const WLXRecord& entry) {
        return entry.masterRecord(pfnNormItemID).asString(pfnCode) == "J3-35";
    });
    p.prompt.willAnswer(kAnswerYes);
    extract(p, kOwnBQItems);
    EXPECT_EQ(p.prompt.takeMessages().last(), "injected");
    EXPECT_EQ(snapshot(p.job.model()), before);
    EXPECT_EQ(p.job.operationLog().size(), logged);
    EXPECT_FALSE(p.prompt.isProgressOpen());
}

TEST(Formwork, The2006LinkTakesRebarAlongAndNeedsAPlace)
{
    TestProject p{Options(NormDB::Building2006)};
    const WLXRecord place = p.add.bqItem("010416001001", 1);
    p.add.bqItem("010402001001", 10);
    p.add.normItem("A4-21");
    // This second A4-21 is assigned to the 2018 book, and the 2006 link passes it over: one
    // formwork item and one rebar item come out, not two of each.
    p.add.normItem("A4-21").setAsInteger(pfnDBID, NormDB::Building2018);
    extract(
        p, kOwnBQItems,
        [&](QDialog& dialog) {
            // Confirming without a place is refused and leaves the dialog open. The script for the
            // list of places must be queued before the browse button opens it; extract() then
            // confirms the outer dialog again.
            press(dialog, "确定");
            EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("没有选择具体位置")));
            p.prompt.willRun([](QDialog& locations) { press(locations, "确定"); });
            press(dialog, "浏览…");
        },
        "提取模板/钢筋子目");
    EXPECT_THAT(extracted(p), ElementsAre("010416001001/A10-21=0.92", "010416001001/A4-180=1.2"));
    EXPECT_EQ(p.job.option().asInteger(pfnConcreteLinkLocation), place.id());
}

TEST(Formwork, StaysUnderItsTitleInNormPricing)
{
    TestProject p{Options(NormDB::Building2018).with(PricingMode::Norm)};
    const WLXRecord title = p.add.title("主体");
    p.add.normItem("J3-35", 50);
    extract(p, kBeside);
    EXPECT_THAT(extracted(p), ElementsAre("/J8-35=0.5"));
    EXPECT_EQ(p.table(ptnFBFXNormItem)[1].masterRecord(pfnNormItemTitleID), title);
}
