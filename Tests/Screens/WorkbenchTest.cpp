#include "Tests/Support/TestProject.h"
#include "Workbench/App/KPFWorkbenchWindow.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Kit/KPFDrivers.h"

#include "Host/UI/KPFDesktop.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

TEST(Workbench, SaveAsAddsTheExtensionAndOpenKnowsABidByItsContent)
{
    TestProject p{"2018"};
    const QTemporaryDir folder;
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));

    // A name with an extension of its own is kept as typed.
    for (const auto& [typed, written] : {std::pair{"报价", "报价.kpf"}, {"报价.v2", "报价.v2"}}) {
        p.prompt.willChooseFile(folder.path() + '/' + typed);
        press(window, "另存为");
        EXPECT_TRUE(QFile::exists(folder.path() + '/' + written)) << typed;
        EXPECT_FALSE(window.isWindowModified());
    }

    // A bid renamed to no extension opens as a bid, not as an e-bid.
    const QString bare = folder.path() + "/报价";
    ASSERT_TRUE(QFile::copy(folder.path() + "/报价.v2", bare));
    const IKPFBidService* before = window.bid();
    p.prompt.willChooseFile(bare);
    press(window, "打开");
    EXPECT_NE(window.bid(), before);
    EXPECT_EQ(window.bid()->filePath(), bare);
    EXPECT_EQ(p.prompt.fileSuggestions.last(), folder.path() + '/');
}

TEST(Workbench, OpenBeginsAmongTheSamples)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    p.prompt.willChooseFile(KPFBuildTree::samplePath("2009"));
    press(window, "打开工程");
    ASSERT_TRUE(window.bid());
    EXPECT_EQ(window.bid()->filePath(), KPFBuildTree::samplePath("2009"));
    EXPECT_EQ(p.prompt.fileSuggestions, QStringList{KPFBuildTree::sampleFolder()});
}

TEST(Workbench, FileDialogsSpeakChinese)
{
    KPFDesktopPrompt desktop;
    QStringList labels;
    QTimer look;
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
    EXPECT_THAT(labels, testing::IsSupersetOf({"查找范围：", "文件名称(&N)："}));
}
