/*
 * Types, pastes, fills and deletes in the grids as a user would, and checks cell texts, records
 * and messages. Tests of refused input compare a snapshot of the model from before with one from
 * after, so that a side effect anywhere in it shows. Messages pile up in the scripted prompt until
 * takeMessages() empties it, so each step takes its own before the next. Answers and dialog
 * scripts are queued before the action that needs them. The last tests cover how dialogs report
 * failures and how the workbench guards unsaved changes.
 */
#include "Host/UI/ZKRDialog.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Tests/Support/TestProject.h"
#include "Workbench/App/KPFWorkbenchWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// Doubles a typed quantity as its editor closes, so the result tells how often the handler ran: 5
// becomes 10 after one run and 20 after two.
struct Doubler : ZKRGridEventHandler
{
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&) override
    {
        if (cell.isColumn(cidQuantity))
            value = value.toDouble() * 2;
    }
};

struct DoublerExtension : KPFGridFrameExtension
{
    using KPFGridFrameExtension::KPFGridFrameExtension;
    std::unique_ptr<ZKRGridEventHandler> createHandler() override { return std::make_unique<Doubler>(); }
};

} // namespace

TEST(Grid, BadInputGetsATipAndLeavesTheCell)
{
    TestProject p{"2018"};
    KPFGridDriver grid = p.grid();
    const int item = grid.row("J2-1");
    const std::string before = snapshot(p.job.model());
    // A formula that cannot be worked out gets a warning in plain words, not the calculator's.
    std::vector<KPFMessage::Kind> kinds;
    // The texts are taken per formula below, while the kinds are gathered here over all four. The
    // callback refers to a local vector and is cleared once that has been checked.
    p.prompt.onMessage = [&](const KPFMessage& message) { kinds.push_back(message.kind); };
    const std::pair<const char*, const char*> formulas[] = {
        {"3*(", "算式不完整"},
        {"abc", "其中的“abc”既不是数字，也不是可以使用的变量"},
        {"1/0", "除以零"},
        {"Quantity+1", "无法计算“Quantity+1”：这样“砖基础”一行的计算会用到它自己的结果"}};
    for (const auto& [quantity, says] : formulas) {
        grid.type(item, cidQuantity, quantity);
        const QStringList messages = p.prompt.takeMessages();
        // ElementsAre with a single matcher also demands that there is exactly one message.
        EXPECT_THAT(messages, testing::ElementsAre(Mentions(says))) << quantity;
        EXPECT_THAT(messages.join(""), testing::Not(testing::AnyOf(Mentions("表达式"), Mentions("未知的名称"))));
    }
    EXPECT_EQ(kinds, std::vector<KPFMessage::Kind>(4, KPFMessage::Kind::Warning));
    p.prompt.onMessage = nullptr;
    grid.type(item, cidCode, "J99-9");
    p.grid(KPFJobFrameURLUtils::bqLMMDetailGridFrameURL()).type(0, cidUsage, "很多");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("J99-9"), Mentions("很多")));
    EXPECT_EQ(snapshot(p.job.model()), before);
    // A refused entry must not mark the bid as changed either, which the snapshot alone would not
    // show.
    EXPECT_FALSE(p.bid->isModified());
}

TEST(Grid, RefusesNumbersThatCannotBeCarriedToTheFen)
{
    TestProject p{"2018"};
    KPFGridDriver grid = p.grid();
    const int item = grid.row("J2-1");
    grid.select(item);
    KPFGridDriver details = p.grid(KPFJobFrameURLUtils::bqLMMDetailGridFrameURL());
    const std::string before = snapshot(p.job.model());
    // Pointers, so that the loop can tell by address which grid it is in and choose the row and
    // the question to expect.
    const std::pair<KPFGridDriver*, const char*> cells[] = {{&grid, cidQuantity}, {&details, cidMarketPreTaxRate}};
    for (const auto& [driver, column] : cells) {
        // The product comes to 1e13 from two factors that are harmless alone, so the limit has to
        // be applied to the result of the formula.
        for (const char* typed : {"1e20", "-10000000000000", "100000000*100000"}) {
            // A negative price is asked about first.
            const bool isNegativePrice = driver == &details && typed[0] == '-';
            if (isNegativePrice)
                p.prompt.willAnswer(kAnswerYes);
            driver->type(driver == &grid ? item : 0, column, typed);
            const QStringList told = p.prompt.takeMessages();
            // For a negative price the first message is the question, so it is skipped to reach
            // the refusal.
            EXPECT_THAT(told.mid(isNegativePrice ? 1 : 0), testing::ElementsAre(Mentions("无法精确到分")))
                << column << typed;
        }
    }
    // Nor may two numbers that fit multiply past what the row's amount carries.
    grid.type(item, cidQuantity, "90000000000");
    // 9e10 is accepted as a number, so the message speaks of the row's amount and not of the
    // quantity.
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("本行的金额为")));
    EXPECT_EQ(snapshot(p.job.model()), before);

    // Deductions are real, and a large quantity whose amount still fits is taken.
    for (const char* typed : {"-5", "9999999999"}) {
        grid.type(item, cidQuantity, typed);
        EXPECT_EQ(grid.text(item, cidQuantity), typed);
    }
    grid.select(item); // Enter went on to the row below
    p.prompt.willAnswer(kAnswerYes);
    details.type(0, cidMarketPreTaxRate, "-3");
    EXPECT_EQ(details.text(0, cidMarketPreTaxRate), "-3.00");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("是负数"))) << "taken once confirmed";

    // What a file brings in beyond that is still written out in full.
    grid.record(item).setAsFloat(pfnQuantity, 1e20);
    settle();
    // All 21 digits are expected, not an exponent.
    EXPECT_EQ(grid.text(item, cidQuantity), "100000000000000000000");
}

TEST(Grid, RefusesAPriceThatTakesTheUnitProjectBeyondTheFen)
{
    // Bricks are 202.264 hundreds in the brick footing alone: at 1e11 each, the unit project costs more than 1e13.
    TestProject p{"2018"};
    KPFGridDriver resources = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    const int bricks = resources.row("0413A09B01BN");
    const std::string before = snapshot(p.job.model());
    resources.type(bricks, cidMarketPreTaxRate, "100000000000");
    // At 1e11 the bricks alone come to about 2.02e13.
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("本工程的造价为")));
    EXPECT_EQ(snapshot(p.job.model()), before);

    // A cost that a file brought in beyond the fen may be brought down, step by step, but not raised.
    resources.record(bricks).setAsFloat(pfnMarketPreTaxRate, 1e12);
    // 2e11 still costs about 4e13 in the footing, far over the limit, but it is less than the 1e12
    // in place and so it is taken.
    resources.type(bricks, cidMarketPreTaxRate, "200000000000");
    EXPECT_EQ(resources.record(bricks).asFloat(pfnMarketPreTaxRate), 2e11);
    // Higher than the 2e11 now in place, so the limit applies again and the price stays.
    resources.type(bricks, cidMarketPreTaxRate, "300000000000");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("本工程的造价为")));
    EXPECT_EQ(resources.record(bricks).asFloat(pfnMarketPreTaxRate), 2e11);
}

TEST(Grid, KeysWorkAsInEveryGrid)
{
    TestProject p{"2018"};
    KPFGridDriver grid = p.grid();
    WLXTableView& view = grid.view();
    const int item = grid.row("J2-1");
    // The record is kept because its row number is no use once rows have been deleted.
    const WLXRecord norm = grid.record(item);

    // Enter goes on to the cell below, after an edit as without one; a refused edit stays where it was.
    grid.type(item, cidQuantity, "5");
    EXPECT_EQ(view.currentIndex(), grid.index(item + 1, cidQuantity));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.currentIndex(), grid.index(item + 2, cidQuantity));
    grid.type(item, cidQuantity, "1e20");
    // Takes the refusal's message away, so that the check after the paste finds just its own.
    p.prompt.takeMessages();
    EXPECT_EQ(view.currentIndex(), grid.index(item, cidQuantity));

    // A value copied from one cell, or from a spreadsheet, pastes into the current cell as if typed there.
    grid.select(item, cidQuantity);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    grid.select(item + 1, cidQuantity);
    const WLXRecord next = grid.record(item + 1);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(next.asFloat(pfnQuantity), 5);
    // Two lines of two tab-separated fields, as a spreadsheet copies them; the current cell takes
    // the first field, 12.5.
    QApplication::clipboard()->setText("12.5\t米\n7\t米\n");
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(next.asFloat(pfnQuantity), 12.5);
    QApplication::clipboard()->setText("1e20");
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("无法精确到分")));
    EXPECT_EQ(next.asFloat(pfnQuantity), 12.5);

    // Delete asks what the ribbon's delete asks, and only "Yes" deletes.
    for (const KPFAnswer answer : {kAnswerNo, kAnswerYes}) {
        // The row is looked up by its record in each round, and after "No" it must still be there
        // to be found.
        grid.select(grid.row(norm), cidCode);
        p.prompt.willAnswer(answer);
        QTest::keyClick(&view, Qt::Key_Delete);
        EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre("确定要删除选中的 1 行及其下级内容吗？"));
        EXPECT_EQ(bool(p.table(ptnFBFXNormItem).findByID(norm.id())), answer != kAnswerYes);
    }
}

TEST(Grid, ItemsAreInsertedEnteredAndDeleted)
{
    TestProject p{Options(NormDB::Building2018)};
    KPFGridDriver grid = p.grid();
    // A norm item needs something to hang under, so in an empty project its button is disabled.
    EXPECT_THAT(failureOf([&] { p.press("插入子目"); }), Mentions("no enabled button"));
    // The order matters: section, BQ item, then norm item, which land on rows 1, 2 and 3 below the
    // total on row 0.
    for (const char* button : {"插入分部", "插入清单", "插入子目"})
        p.press(button);
    grid.type(3, cidCode, "J1-9");
    // Full-width digits, brackets and plus sign are read like plain ones: (4+6) gives 10.
    grid.type(2, cidQuantity, "（４＋６）");
    EXPECT_EQ(grid.text(0, cidAmount), "564.50"); // 10 x (44.80 + 6.72 + 4.93)

    grid.select(3);
    KPFGridDriver details = p.grid(KPFJobFrameURLUtils::bqLMMDetailGridFrameURL());
    EXPECT_EQ(details.text(0, cidDescription), "综合工日");
    details.type(0, cidMarketPreTaxRate, "150");
    // The dearer labor adds 3.20 to each unit, from 56.45 to 59.65, and ten units make 596.50.
    EXPECT_EQ(grid.text(0, cidAmount), "596.50");

    grid.selectRange(0, 1, cidCode);
    // NoUpdate moves the current cell to the section without undoing the selection of both rows.
    grid.view().selectionModel()->setCurrentIndex(grid.index(1, cidCode), QItemSelectionModel::NoUpdate);
    p.prompt.willAnswer(kAnswerYes);
    p.press("删除");
    p.prompt.takeMessages();
    // The total row was selected too but stays, while the section takes the items below it along.
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(details.rowCount(), 0);
}

TEST(Grid, ACodeThatTheLibraryLacksIsRefusedAtOnceAndLeavesNoEmptyRow)
{
    TestProject p{Options(NormDB::Building2018)};
    KPFGridDriver grid = p.grid();
    for (const char* button : {"插入分部", "插入清单"})
        p.press(button);
    grid.type(2, cidCode, "010199001");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("清单库中没有编码为“010199001”的清单")));
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 0) << "the inserted row goes";

    p.press("插入清单");
    // Nine digits are enough to find the item; its code is then completed to twelve, as the check
    // further down shows.
    grid.type(2, cidCode, "010101001");
    EXPECT_EQ(grid.text(2, cidDescription), "平整场地");
    p.press("插入子目");
    grid.type(3, cidCode, "J9-999");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("J9-999")));
    EXPECT_EQ(p.table(ptnFBFXNormItem).recordCount(), 0);

    // Unlike the freshly inserted row above, this one has content, so a refused code must not
    // remove it.
    grid.type(2, cidCode, "010199001");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("清单库中没有")));
    EXPECT_EQ(grid.text(2, cidCode), "010101001001") << "a filled item keeps its code";
    grid.type(2, cidCode, "ZB010101001001");
    EXPECT_EQ(p.prompt.takeMessages(), QStringList()) << "a supplementary code is the user's own";
}

TEST(Grid, FillsDownChoosesFromListsAndKeepsItsPlace)
{
    TestProject p{"2018"};
    const WLXRecord other = p.table(ptnGrossRateTempletDict).appendNew({{pfnDescription, "不取费"}});
    KPFGridDriver grid = p.grid();
    const int first = grid.row("010401001001");
    // Three rows are selected and Ctrl+D fills from the topmost.
    grid.selectRange(first, first + 2, cidQuantity);
    QTest::keyClick(&grid.view(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(grid.text(first + 2, cidQuantity), "38.6");
    // The expression is checked and not the number shown, since the row must hold its formula and
    // not a copied figure.
    EXPECT_EQ(grid.record(first + 1).expression(pfnQuantityExpr), "QDL");

    const WLXRecord item = grid.record(first + 1);
    grid.choose(first + 1, cidGrossRateTempletID, "不取费");
    EXPECT_EQ(item.masterRecord(pfnGrossRateTempletID), other);
    // The template has a description and no rates, so nothing is added to the norm's own rate.
    EXPECT_EQ(item.asFloat(pfnRate), item.asFloat(pfnNormRate));

    grid.view().dataSource()->setExpanded(grid.record(1), false);
    EXPECT_EQ(grid.view().currentRecord(), item);
    // Collapsing the row above hides ten others, so the same record moves up by ten and stays
    // current.
    EXPECT_EQ(grid.row(item), first + 1 - 10);
}

TEST(Grid, HandlerAttachedTwiceActsOnceAndLeavesNothingBehind)
{
    TestProject p{"2018"};
    KPFGridDriver grid = p.grid();
    ZKRGridEventHandler* chain =
        p.window().getFrameByURL<KPFGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL())->getEventHandler();
    DoublerExtension extension(&p.window());
    extension.attachGridEvent(chain);
    // A second attachment must not add a second handler, or the 5 typed next would become 20.
    extension.attachGridEvent(chain);
    grid.type(2, cidQuantity, "5");
    EXPECT_EQ(grid.text(2, cidQuantity), "10");
    // One detachment has to be enough although attach was called twice.
    extension.detachGridEvent(chain);
    grid.type(2, cidQuantity, "5");
    EXPECT_EQ(grid.text(2, cidQuantity), "5");
}

TEST(Dialog, ExceptionFromAcceptIsShownAndTheFormStaysOpen)
{
    struct Form : ZKRDialog
    {
        using ZKRDialog::ZKRDialog;
        // The first attempt throws and later ones go on to the base class, so the form closes on
        // the second press.
        void accept() override { ++attempts == 1 ? throw KPFException("not yet") : ZKRDialog::accept(); }
        int attempts = 0;
    };

    KPFScriptedPrompt prompt;
    Form form(nullptr, nullptr);
    // Both presses are in one script because the dialog has to stay open between them.
    prompt.willRun([](QDialog& dialog) {
        press(dialog, "确定");
        EXPECT_TRUE(dialog.isVisible());
        press(dialog, "确定");
    });
    EXPECT_TRUE(KPFCustomTitleDialog::run(form));
    EXPECT_EQ(prompt.takeMessages(), QStringList{"not yet"});
    // Closing the form without accepting it makes run() return false.
    prompt.willRun([](QDialog& dialog) { dialog.close(); });
    EXPECT_FALSE(KPFCustomTitleDialog::run(form));
}

TEST(Dialog, AFailureIsShownInTheUsersWordsAndOnlyAMessageOfOurOwnAsItStands)
{
    KPFScriptedPrompt prompt;
    // Three ways to report: a KPFException by its own text, a lack of memory by name, and any
    // other standard exception as an internal error.
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[] { throw KPFException("工程量不能为负数。"); }, "工程量不能为负数。"},
        {[] { throw std::bad_alloc(); }, "内存不足"},
        {[] { throw std::out_of_range("vector::_M_range_check"); }, "程序内部出错"},
    };
    for (const auto& [work, shown] : cases) {
        EXPECT_FALSE(runShowingErrors(work));
        const QStringList messages = prompt.takeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_THAT(messages.first(), Mentions(shown));
        // The library's own wording must not reach the user, not even next to the translated
        // message.
        EXPECT_THAT(messages.first(), testing::Not(testing::AnyOf(Mentions("bad_alloc"), Mentions("vector"))));
    }
}

TEST(Workbench, NeverDropsChangesUnasked)
{
    // The test removes a file from the installation, so it works on one of its own.
    const TestInstallation installation;
    TestProject p{"2000", installation.path()};
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2009")));
    const IKPFBidService* opened = window.bid();
    // Changed straight in the model, which is enough to make the window ask before it closes.
    opened->jobs()[0]->model().table(ptnFBFXBQItem)[0].setAsFloat(pfnQuantity, 1);

    // Dismissing the question is not consent, so the window stays open.
    p.prompt.willAnswer(kAnswerClosed);
    EXPECT_FALSE(window.close());
    p.prompt.takeMessages();

    // "Yes" means to save first; the folder does not exist, so saving fails and closing has to be
    // called off.
    p.prompt.willAnswer(kAnswerYes);
    p.prompt.willChooseFile("/absent/bid.kpf");
    EXPECT_FALSE(window.close());
    EXPECT_THAT(p.prompt.takeMessages().last(), Mentions("/absent/bid.kpf"));

    // Without this screen file the next bid cannot be shown, so opening fails after the user has
    // agreed to drop the changes.
    installation.remove("Screens/BQItems.WLF");
    p.prompt.willAnswer(kAnswerNo);
    EXPECT_FALSE(window.openCopyOf(KPFBuildTree::samplePath("2018")));
    EXPECT_THAT(p.prompt.takeMessages().last(), Mentions("BQItems.WLF"));
    // Compares addresses: the very same bid must still be open, not one loaded again, and still
    // count as modified.
    EXPECT_EQ(window.bid(), opened);
    EXPECT_TRUE(window.isWindowModified());
}
