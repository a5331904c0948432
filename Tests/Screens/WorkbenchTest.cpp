/*
 * Plays the user at the main window: most tests open a sample bid in a KPFWorkbenchWindow, press
 * commands by their captions and compare the bid's model with what the window shows. The window's
 * dialogs, file choosers and questions are served by the TestProject's prompt, so their handling
 * has to be queued with willRun, willChooseFile or willAnswer before the press that brings them
 * up. Messages gather in the same prompt until takeMessages, and a leftover one would be read as
 * belonging to the next step. The tests of real file choosers use KPFDesktopPrompt instead and
 * work the dialog from a timer, because chooseFile returns after the dialog has closed.
 */
#include "Tests/Support/TestProject.h"
#include "Workbench/App/KPFWorkbenchWindow.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Kit/KPFDrivers.h"

#include "Host/UI/KPFDesktop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <optional>

TEST(Workbench, SaveAsAddsTheExtensionAndOpenKnowsABidByItsContent)
{
    TestProject p{"2018"};
    const QTemporaryDir folder;
    // The window is built on the application that p owns or refers to, so it is declared after p
    // and is destroyed before it.
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));

    // A name with an extension of its own is kept as typed.
    for (const auto& [typed, written] : {std::pair{"报价", "报价.kpf"}, {"报价.v2", "报价.v2"}}) {
        // The queued name is what the user typed. "报价" has no extension and becomes "报价.kpf",
        // while "报价.v2" already has one and gets no second.
        p.prompt.willChooseFile(folder.path() + '/' + typed);
        press(window, "另存为");
        EXPECT_TRUE(QFile::exists(folder.path() + '/' + written)) << typed;
        EXPECT_FALSE(window.isWindowModified());
    }

    // A bid renamed to no extension opens as a bid, not as an e-bid.
    const QString bare = folder.path() + "/报价";
    ASSERT_TRUE(QFile::copy(folder.path() + "/报价.v2", bare));
    // This pointer is kept for comparison alone and is not dereferenced after the press, since
    // opening another bid replaces the one it points to.
    const IKPFBidService* before = window.bid();
    p.prompt.willChooseFile(bare);
    press(window, "打开");
    EXPECT_NE(window.bid(), before);
    EXPECT_EQ(window.bid()->filePath(), bare);
    // The chooser was given the folder of the bid last saved, with a closing slash and no file
    // name after it.
    EXPECT_EQ(p.prompt.fileSuggestions.last(), folder.path() + '/');
}

TEST(Workbench, TheEmptyWindowSaysHowToBeginAndOpenStartsAmongTheSamples)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    // The empty window tells how to begin, naming the buttons that it offers.
    const QString hint = window.findChild<QLabel*>("startHint")->text();
    for (const QString caption : {"新建项目", "打开工程"}) {
        EXPECT_TRUE(hint.contains("“" + caption + "”")) << caption.toStdString();
        // The search starts at the central widget, so a button of the same caption elsewhere in
        // the window does not count as an offer of the empty page.
        const QList<QPushButton*> buttons = window.centralWidget()->findChildren<QPushButton*>();
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                                [&](const QPushButton* button) { return button->text() == caption; }));
    }
    p.prompt.willChooseFile(KPFBuildTree::samplePath("2009"));
    press(window, "打开工程");
    ASSERT_TRUE(window.bid());
    EXPECT_EQ(window.bid()->filePath(), KPFBuildTree::samplePath("2009"));
    // Comparing the whole list also shows that one chooser was opened, and that it began at the
    // samples although no bid had been opened before.
    EXPECT_EQ(p.prompt.fileSuggestions, QStringList{KPFBuildTree::sampleFolder()});
}

TEST(Workbench, FileDialogsSpeakChinese)
{
    KPFDesktopPrompt desktop;
    QStringList labels;
    QTimer look;
    // chooseFile blocks in the dialog's own event loop, so the labels can be read just from
    // something that this loop runs. The timer ticks there until the dialog is visible, and then
    // closes it so that chooseFile can return.
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    labels << label->text();
                look.stop();
                dialog->reject();
            }
        }
    });
    look.start(10);
    desktop.chooseFile({KPFFileRequest::Kind::Open, "打开工程", {}, "计价工程(*.kpf)", nullptr});
    // The dialog has other labels too, so a superset is asked for. The "&N" is part of the label's
    // text: Qt shows it as an underlined shortcut letter.
    EXPECT_THAT(labels, testing::IsSupersetOf({"查找范围：", "文件名称(&N)："}));
}

TEST(Workbench, ExportingAgainAsksBeforeReplacingAndLeavesTheBidUnchanged)
{
    TestProject p{"2018"};
    const QTemporaryDir home;
    const QTemporaryDir folder;
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));
    // "1" passes both as a text and as a whole number. Any text would not do: the table of terms
    // holds rows such as BidderDuration, which refuses what is not a whole number of days.
    for (const char* name : {ptnProjectInfo, ptnBidderCostView}) {
        for (const WLXRecord& row : window.bid()->model().table(name).records())
            row.setAsString(pfnContent, "1");
    }
    p.prompt.willChooseFile(home.filePath("报价.kpf"));
    // Saving first makes the bid unmodified, so a modified mark seen after an export could come
    // from that export alone.
    press(window, "保存");
    ASSERT_FALSE(window.isWindowModified());

    // The sample passes its checks, so the only question is whether to replace an earlier file.
    const auto exportInto = [&](std::optional<KPFAnswer> replace = {}) {
        // The folder is queued before the form runs, because the press on "..." inside the form
        // opens the chooser that takes it.
        p.prompt.willChooseFile(folder.path());
        p.prompt.willRun([](QDialog& form) {
            press(form, "...");
            press(form, "确定");
        });
        // An answer is queued when a question is expected. The first export queues none; the check
        // for isUsedUp further down then proves that the later answers were really asked for.
        if (replace)
            p.prompt.willAnswer(*replace);
        press(window, "导出标书");
    };
    exportInto();
    QStringList files;
    // The export decides on the file's name and subfolder, so the test looks through the whole
    // tree and takes the one file it finds.
    for (QDirIterator entries(folder.path(), QDir::Files, QDirIterator::Subdirectories); entries.hasNext();)
        files << entries.next();
    ASSERT_EQ(files.size(), 1) << p.prompt.takeSurprises().join('\n').toStdString();
    // The bid keeps the region that it was exported for, and is no more in need of saving than before.
    EXPECT_FALSE(window.bid()->isModified());
    // The messages of the first export are dropped here, so that value(0) in the loop is the
    // question of that round.
    p.prompt.takeMessages();

    // Neither "No" nor closing the question touches the earlier file; "Yes" replaces it.
    writeFile(files[0], "earlier");
    // Yes has to come last, as it overwrites the marker text. No and closing leave "earlier" in
    // place, so writing the marker once is enough for the three rounds.
    for (const KPFAnswer answer : {kAnswerNo, kAnswerClosed, kAnswerYes}) {
        exportInto(answer);
        // Two truth values are compared: for No and for closing, the file must still read
        // "earlier"; for Yes, it must not.
        EXPECT_EQ(readFile(files[0]) == "earlier", answer != kAnswerYes) << answer;
        EXPECT_THAT(p.prompt.takeMessages().value(0).toStdString(), testing::HasSubstr("已有导出的标书，是否替换？"));
        EXPECT_FALSE(window.isWindowModified()) << answer;
    }
    EXPECT_TRUE(p.prompt.isUsedUp());

    // A bid made of the exported file is saved beside that file, not in the program's folder.
    exportInto(kAnswerYes);
    p.prompt.takeMessages();
    p.prompt.willChooseFile(files[0]);
    p.prompt.willAnswer(kAnswerYes);
    press(window, "打开");
    // Lets the work that the opening has queued finish before the bid is looked at.
    settle();
    p.prompt.takeMessages();
    // The bid made from the exported file has no path of its own yet, so the suggestion checked
    // below cannot come from filePath.
    ASSERT_TRUE(window.bid() && window.bid()->filePath().isEmpty());
    // An empty choice closes the chooser without a name. Nothing is saved; just the suggested path
    // matters here.
    p.prompt.willChooseFile({});
    press(window, "另存为");
    EXPECT_EQ(QFileInfo(p.prompt.fileSuggestions.value(p.prompt.fileSuggestions.size() - 1)).absolutePath(),
              QFileInfo(files[0]).absolutePath());
}

TEST(Workbench, AFolderCanBeTypedAndTheNextChooserStartsThere)
{
    KPFDesktopPrompt desktop;
    const QTemporaryDir folder;
    const QString typed = folder.filePath("bids");
    ASSERT_TRUE(QDir().mkpath(typed));
    // The request names the home folder each time it is used, so a different starting folder can
    // come only from what the prompt remembers.
    const KPFFileRequest request{KPFFileRequest::Kind::Folder, "选择文件夹", QDir::homePath(), {}, nullptr};
    QStringList startedIn;
    // The timer's function captures this by reference, so assigning a new path further down
    // changes what the next dialog is given.
    QString toType = typed;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
                // Stopped before typing, so that a further tick cannot type into the same dialog
                // again. Each later chooseFile therefore needs its own start.
                answer.stop();
                startedIn << dialog->directory().absolutePath();
                auto* line = dialog->findChild<QLineEdit*>("fileNameEdit");
                line->setFocus();
                QTest::keyClicks(line, toType);
                QTest::keyClick(line, Qt::Key_Return);
            }
        }
    });
    for (int time = 0; time < 2; ++time) {
        answer.start(10);
        EXPECT_EQ(desktop.chooseFile(request), typed);
    }
    // The first round starts where the request says, at home; the second starts in the folder
    // typed in the first, although the request is the same.
    EXPECT_EQ(startedIn, QStringList({QDir::homePath(), typed}));

    // A folder that has gone since is not offered.
    ASSERT_TRUE(QDir(typed).removeRecursively());
    // The dialog needs an existing folder to accept, so the third round types the parent, which is
    // still there. Its start, index 2 of the list, falls back to the request's home folder.
    toType = folder.path();
    answer.start(10);
    EXPECT_EQ(desktop.chooseFile(request), folder.path());
    EXPECT_EQ(startedIn.value(2), QDir::homePath());
}

TEST(Workbench, TheBidInformationIsCheckedAndCanBeEditedAgain)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));
    const WLXTable terms = window.bid()->model().table(ptnBidderCostView);

    QString standard;
    QStringList refusals;
    // One run of the form covers three presses of "确定". With "三个月" the duration is refused; with
    // "180" it passes and the deposit of -500 is refused; with 50000 the form is accepted. The
    // form must stay open after a refusal for the later steps to reach its fields.
    p.prompt.willRun([&](QDialog& form) {
        standard = form.findChild<QLabel*>("interface")->text();
        const auto type = [&](const char* code, const QString& text) {
            auto* line = form.findChild<QLineEdit*>(code);
            // insert replaces the selected text and validates the result, so the old content has
            // to be selected first or the new text would be added to it.
            line->selectAll();
            line->insert(text); // as typed; the test's keyboard knows no Chinese
        };
        type("Owner", "水务局");
        type("Bidder", "青禾建设有限公司");
        type("BidderDuration", "三个月");
        type("BidderDeposit", "-500");
        press(form, "确定");
        type("BidderDuration", "180");
        press(form, "确定");
        type("BidderDeposit", "50000");
        // Taken before the last press, so the list holds the two refusals and nothing that
        // accepting the form might report.
        refusals = p.prompt.takeMessages();
        press(form, "确定");
    });
    press(window, "标书信息");
    EXPECT_EQ(standard, "Dorva18清单计价规范（不带组价）");
    // The region refuses a period that is not a whole number before the file's own rule is asked.
    EXPECT_THAT(refusals, testing::ElementsAre(Mentions("应填写整天数，如 180；“三个月”不是天数"),
                                               Mentions("“-500”不是这样的金额")));
    EXPECT_EQ(terms.locate(pfnCode, "BidderDuration").asString(pfnContent), "180");
    EXPECT_EQ(terms.locate(pfnCode, "BidderDeposit").asString(pfnContent), "50000");
    // The form writes to two tables: the duration and the deposit to the terms, the bidder's name
    // to the project information.
    EXPECT_EQ(window.bid()->model().table(ptnProjectInfo).locate(pfnCode, "Bidder").asString(pfnContent),
              "青禾建设有限公司");
    EXPECT_TRUE(window.isWindowModified());

    // Opened again, it shows what was written, and cancelling keeps it.
    QString shown;
    // The form is changed to "9" and cancelled, so the stored "180" proves that the fields are not
    // written through while the user types.
    p.prompt.willRun([&](QDialog& form) {
        shown = form.findChild<QLineEdit*>("BidderDuration")->text();
        form.findChild<QLineEdit*>("BidderDuration")->setText("9");
        press(form, "取消");
    });
    press(window, "标书信息");
    EXPECT_EQ(shown, "180");
    EXPECT_EQ(terms.locate(pfnCode, "BidderDuration").asString(pfnContent), "180");
}

TEST(Workbench, TheOptionsWindowKeepsOneSizeBetweenItsPages)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));
    // The bid's options from the window's bar, a unit project's from its ribbon.
    for (QWidget* from :
         {static_cast<QWidget*>(&window),
          static_cast<QWidget*>(window.bidWindow()->showJob(*window.bid()->jobs().at(0)).rootFrame())}) {
        // A fresh list for each of the two windows: the pages of one are compared with each other,
        // not with those of the other window.
        QList<QSize> sizes;
        p.prompt.willRun([&](QDialog& form) {
            auto* tabs = form.findChild<QTabWidget*>();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                // A change of page may resize the window through queued layout events. Without
                // handling them here, the old size would be read and the check would pass for the
                // wrong reason.
                QApplication::processEvents();
                sizes << form.window()->size();
            }
            press(form, "取消");
        });
        press(*from, from == &window ? "项目选项" : "选项");
        // With a single page the comparison below would hold trivially, so at least two are
        // required.
        ASSERT_GT(sizes.size(), 1);
        // The sizes are equal exactly when the first one occurs as often as there are entries.
        EXPECT_EQ(sizes.count(sizes.first()), sizes.size());
    }
}

namespace {

/// The 2018 sample in the window, shown and active as the user has it, so that keys reach it.
bool openSampleActive(KPFWorkbenchWindow& window)
{
    window.show();
    if (!window.openCopyOf(KPFBuildTree::samplePath("2018")))
        return false;
    // Showing a window does not make it active at once, and Qt gives keyboard focus within the
    // active window. The wait ends in false if activation does not come, which the callers assert
    // on.
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

TEST(Workbench, AfterADialogTheGridHasTheFocusAgain)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    ASSERT_TRUE(openSampleActive(window));
    KPFGridDriver grid = KPFGridDriver::at(window.bidWindow()->showJob(*window.bid()->jobs().at(0)),
                                           KPFJobFrameURLUtils::bqGridFrameURL());
    const int item = grid.row("J2-1");
    grid.select(item, cidQuantity);
    auto& editor = grid.edit<QLineEdit>(item, cidQuantity);
    editor.setFocus();
    // The "7" replaces the old quantity and is left in the open editor without Return, so the
    // command pressed next meets an unfinished edit.
    editor.selectAll();
    QTest::keyClicks(&editor, "7");
    ASSERT_EQ(QApplication::focusWidget(), &editor);
    p.prompt.willRun([](QDialog& form) {
        // Moves the focus into the dialog, so that it has really left the grid before the dialog
        // closes.
        form.findChild<QLineEdit*>("Owner")->setFocus();
        press(form, "取消");
    });
    // Afterwards the window is asked for its own focus widget. QApplication::focusWidget would
    // depend on the window being active again already, which the window system may do later.
    press(window, "标书信息");
    // The window hands the focus to the grid as soon as it is active again.
    EXPECT_EQ(window.focusWidget(), &grid.view());
    EXPECT_EQ(grid.record(item).asFloat(pfnQuantity), 7) << "the open edit was finished first";
}

TEST(Workbench, TheWizardShowsTheInterfaceThatTheSpecificationBrings)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    const QTemporaryDir folder;
    window.setProjectFolder(folder.path());
    window.show();
    QStringList shown;
    p.prompt.willRun([&](QDialog& dialog) {
        auto* specs = dialog.findChild<QComboBox*>("spec");
        for (const QString spec : {"Dorva省建设工程工程量清单(2018)", "Dorva省建设工程工程量清单(2018，新接口)"}) {
            // Choosing the specification is enough to change the label, with no further step. The
            // plain 2018 entry brings the interface without pricing, the one marked "新接口" the
            // interface with it.
            specs->setCurrentIndex(specs->findText(spec));
            shown << dialog.findChild<QLabel*>("interface")->text();
        }
        press(dialog, "取消");
    });
    press(window, "新建项目");
    EXPECT_EQ(shown,
              QStringList({"Dorva18清单计价规范（不带组价）", "Dorva18清单计价规范-建标[2021]42号新接口（带组价）"}));
}

TEST(Workbench, StatusBarShowsTheMeasuresOtherItemsAndDayWorkOfTheWholeBid)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));
    double measures = 0;
    double others = 0;
    double dayWork = 0;
    for (const IKPFJobService* job : window.bid()->jobs()) {
        // Amounts of rows whose parent ID is 0 are added; a row below another one adds 0 to the
        // sum.
        for (const WLXRecord& item : job->model().table(ptnCSXMMeasureItem).records())
            measures += item.asInteger(pfnPID) == 0 ? item.asFloat(pfnAmount) : 0;
        others += job->model().table(ptnSummary).locate(pfnGrossRateTypeID, 1300).asFloat(pfnAmount);
        for (const WLXRecord& row : job->model().table(ptnDayWork).records())
            dayWork += row.asFloat(pfnAmount);
    }
    // The sample's building measures, and its day work: 20 × 152 + 1.5 × 465.3 + 2 × 528.64.
    ASSERT_NEAR(measures, 38354.61, 0.005);
    // The three products are 3040, 697.95 and 1057.28, together 4795.23. The tolerance of 0.005 is
    // half a unit of the second decimal, the precision that the status bar shows.
    ASSERT_NEAR(dayWork, 4795.23, 0.005);
    // The bar's figures are grouped as in the Chinese locale, so 38354.61 has to be looked for as
    // "38,354.61".
    const auto money = [](double amount) { return QLocale(QLocale::Chinese).toString(amount, 'f', 2); };
    QStringList shown;
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>())
        shown << label->text();
    // Joined into one text, so the check does not depend on which label carries which figure.
    const QString status = shown.join(' ');
    EXPECT_THAT(status.toStdString(), testing::HasSubstr(("措施项目：" + money(measures)).toStdString()));
    EXPECT_THAT(status.toStdString(), testing::HasSubstr(("其他项目：" + money(others)).toStdString()));
    EXPECT_THAT(status.toStdString(), testing::HasSubstr(("计日工：" + money(dayWork)).toStdString()));
}

TEST(Workbench, CtrlZTakesBackATypedPriceAndAPriceFileWhole)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    ASSERT_TRUE(openSampleActive(window));
    const auto action = [&](const QString& text) {
        for (QAction* found : window.findChildren<QAction*>()) {
            if (found->text() == text)
                return found;
        }
        // The cast gives both returns the type QAction*; a bare nullptr would keep the lambda's
        // return type from being deduced.
        return static_cast<QAction*>(nullptr);
    };
    QAction* undo = action("撤销");
    QAction* redo = action("恢复");
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->isEnabled()) << "loading is no step";
    EXPECT_FALSE(window.bid()->isModified());

    IKPFJobService& job = *window.bid()->jobs().at(0);
    const WLXTable resources = job.model().table(ptnResource);
    // The state as opened is the measure for both undos below: each has to bring the model back to
    // this very snapshot, not just the price that was typed.
    const std::string opened = snapshot(job.model());
    const double total = window.bid()->total();
    KPFGridDriver grid = KPFGridDriver::at(window.bidWindow()->showJob(job), KPFJobFrameURLUtils::resSumGridFrameURL());
    const int bricks = grid.row("0413A09B01BN");
    const QString shown = grid.text(bricks, cidMarketPreTaxRate);
    grid.type(bricks, cidMarketPreTaxRate, "68.5");
    // Runs the events already queued, so that the new total and the state of the undo action are
    // in place before they are read.
    QTest::qWait(0);
    ASSERT_NE(window.bid()->total(), total);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->toolTip(), QString("撤销：修改") + cidMarketPreTaxRate);

    grid.view().setFocus();
    QTest::keyClick(&grid.view(), Qt::Key_Z, Qt::ControlModifier);
    // The totals are compared exactly, without a tolerance: undoing has to give back the same
    // number, not a nearly equal one.
    EXPECT_EQ(window.bid()->total(), total);
    EXPECT_EQ(grid.text(bricks, cidMarketPreTaxRate), shown) << "the grid shows the restored price";
    EXPECT_EQ(snapshot(job.model()), opened);
    EXPECT_TRUE(window.bid()->isModified()) << "an undo is a change as an edit is";
    EXPECT_FALSE(undo->isEnabled());
    ASSERT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->toolTip(), QString("恢复：修改") + cidMarketPreTaxRate);
    QTest::keyClick(&grid.view(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(resources.locate(pfnCode, "0413A09B01BN").asFloat(pfnMarketPreTaxRate), 68.5);
    // Takes the redone price back, so that the price file below is loaded onto the opened state
    // and its undo can be held against the same snapshot.
    ASSERT_TRUE(window.undo());

    // A price file is one step, whatever it changed.
    const QTemporaryDir folder;
    const QString path = folder.filePath("信息价.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("编码,市场价\n0413A09B01BN,51.5\n");
    // Up to five resources get the price 77 besides the brick's 51.5, so the load changes more
    // than one row can account for, and a single undo has to restore them together.
    for (int row = 0; row < resources.recordCount() && row < 5; ++row)
        file.write(resources[row].asString(pfnCode).toUtf8() + ",77\n");
    file.close();
    p.prompt.willChooseFile(path);
    press(window, "载价");
    ASSERT_NE(snapshot(job.model()), opened);
    EXPECT_EQ(undo->toolTip(), "撤销：载价");
    ASSERT_TRUE(window.undo());
    EXPECT_EQ(snapshot(job.model()), opened);
    EXPECT_EQ(window.bid()->total(), total);
    EXPECT_EQ(redo->toolTip(), "恢复：载价");

    // A new edit leaves nothing to redo.
    grid.type(bricks, cidMarketPreTaxRate, "60");
    QTest::qWait(0);
    EXPECT_FALSE(redo->isEnabled());
}

TEST(Workbench, ReportsPreviewTheNodeChosenInTheTreeAndAskForWhatTheyNeed)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018-index")));
    const WLXRecord house = window.bid()->model().table(ptnBidNode).locate(pfnNodeName, "3号住宅楼");
    // The building is shown before the reports are opened, because the report window is expected
    // to start at the node chosen in the bid's tree.
    window.bidWindow()->showBuilding(house);
    press(window, "报表");
    ASSERT_TRUE(window.reportWindow());
    EXPECT_EQ(window.reportWindow()->navigator().getNodeID(), house.id());

    QStringList listed;
    // Selecting the report opens this dialog, so it is queued before selectReport. It notes the
    // unit projects listed and types an area that cancelling must discard.
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        for (int row = 0; row < grid.rowCount(); ++row)
            listed << grid.text(row, "单位工程");
        grid.type(0, "建筑面积(m2)", "999");
        press(dialog, "取消");
    });
    EXPECT_TRUE(window.reportWindow()->navigator().selectReport("单位工程指标汇总表"));
    settle();
    // Asserted rather than expected, since listed[0] is read next and an empty list has no such
    // element.
    ASSERT_FALSE(listed.isEmpty()) << "the index summary asks for the areas of the building's unit projects";
    EXPECT_NE(window.bid()->model().table(ptnBidNode).locate(pfnNodeName, listed[0]).asFloat("BuildArea"), 999)
        << "cancel changes nothing";
}

TEST(Workbench, TheQuickJobMenuAddsAUnitProjectOfAnOfferedNormDatabase)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));
    auto* menu = window.findChild<QMenu*>("quickJobs");
    ASSERT_TRUE(menu);
    // Sends the signal that a real opening of the menu would send first, so the entries can be
    // read without a popup on the screen.
    emit menu->aboutToShow();
    QStringList offered;
    for (const QAction* action : menu->actions())
        offered << action->text();
    EXPECT_TRUE(offered.contains("安装工程计价定额(2018)")) << offered.join(',').toStdString();
    EXPECT_FALSE(offered.contains("建筑工程消耗量定额(2006)")) << "the region refuses the 2006 series";

    const std::size_t before = window.bid()->jobs().size();
    // The second trigger meets a name already in use: the first unit project takes the database's
    // name, the second gets "(2)" after it, and neither raises a message.
    for (int twice = 0; twice < 2; ++twice) {
        for (QAction* action : menu->actions()) {
            if (action->text() == "安装工程计价定额(2018)")
                action->trigger();
        }
    }
    EXPECT_EQ(p.prompt.takeMessages(), QStringList());
    ASSERT_EQ(window.bid()->jobs().size(), before + 2);
    EXPECT_EQ(window.bid()->jobs().back()->bidNode().asString(pfnNodeName), "安装工程计价定额(2018)(2)");
    EXPECT_EQ(window.bid()->jobs().back()->mainNormDBID(), int(NormDB::Installation2018));
}

TEST(Workbench, TheEBidCommandsAreOfferedOnlyForBidsWhoseFilesTheProvinceTakes)
{
    // Whether the commands are enabled is read after the sample is open, as it depends on the bid:
    // disabled for 2006, enabled for 2018.
    for (const auto& [sample, isOffered] : {std::pair{"2006", false}, std::pair{"2018", true}}) {
        TestProject p{sample};
        KPFWorkbenchWindow window(p.application);
        window.show();
        ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath(sample)));
        for (const char* text : {"导出标书", "更新招标文件"}) {
            for (const QAction* action : window.findChildren<QAction*>()) {
                if (action->text() == text) {
                    EXPECT_EQ(action->isEnabled(), isOffered) << sample << ' ' << text;
                }
            }
        }
    }
}

TEST(Workbench, TheUnitProjectWizardOfAnOpenBidProposesANameItTakes)
{
    for (const char* sample : {"2006", "2018"}) {
        TestProject p{sample};
        KPFWorkbenchWindow window(p.application);
        window.show();
        ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath(sample)));
        QStringList names;
        // The names are collected before the wizard runs, since it adds a unit project and the
        // proposal has to differ from those that were there.
        for (const IKPFJobService* job : window.bid()->jobs())
            names << job->bidNode().asString(pfnNodeName);
        QString proposed;
        p.prompt.willRun([&](QDialog& form) {
            // The first cell holds the proposed name. It is accepted unchanged, so the absence of
            // messages shows that the bid takes its own proposal.
            proposed = form.findChild<QTableWidget*>()->item(0, 0)->text();
            press(form, "完成");
        });
        press(window, "新建单位工程");
        EXPECT_THAT(p.prompt.takeMessages(), testing::IsEmpty()) << sample;
        EXPECT_FALSE(names.contains(proposed)) << sample << ": " << proposed.toStdString();
        ASSERT_EQ(window.bid()->jobs().size(), size_t(names.size() + 1)) << sample;
        EXPECT_EQ(window.bid()->jobs().back()->bidNode().asString(pfnNodeName), proposed);
    }
}

TEST(Workbench, TheOpenDialogShowsFileSizesWhole)
{
    const QTemporaryDir folder;
    // Bids of the sizes of the samples.
    for (const auto& [name, size] :
         {std::pair{"东岗粮库管理用房.kpf", 16 * 1024 + 300}, {"滨湖花园.kpf", 198055}, {"校园.kpf", 380183}})
        writeFile(folder.filePath(name), QByteArray(size, 'x'));
    KPFDesktopPrompt desktop;
    // These starting values fail both expectations at the end if the dialog was closed without
    // being measured.
    int shown = -1;
    int needed = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            auto* list = dialog && dialog->isVisible() ? dialog->findChild<QTreeView*>("treeView") : nullptr;
            // The file system model fills in the background. Until the three files are listed this
            // tick does nothing, and a later one tries again.
            if (!list || list->model()->rowCount(list->rootIndex()) < 3)
                continue;
            // Lets the column adjust to the rows that have just arrived before its width is read.
            QApplication::processEvents();
            shown = list->columnWidth(1);
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QString size = list->model()->index(row, 1, list->rootIndex()).data().toString();
                // Keeps the widest of the size texts in the font of the list; column 1 is the size
                // column of Qt's file model.
                needed = std::max(needed, list->fontMetrics().horizontalAdvance(size));
            }
            // A cell keeps a margin on either side of its text.
            needed += 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            look.stop();
            dialog->reject();
        }
    });
    look.start(10);
    desktop.chooseFile({KPFFileRequest::Kind::Open, "打开工程", folder.path(), "计价工程(*.kpf)", nullptr});
    EXPECT_GT(needed, 0) << "the list showed the files";
    EXPECT_GE(shown, needed) << "the size column is as wide as its texts";
}
