// The project-file transfer hands on a quantity that the formwork link works out as the figure it is, since the link
// stays behind in the file; every other quantity expression comes as it stands.

#include "Host/Features/ProjectFile/KPFProjectFileImport.h"
#include "Tests/Support/TestProject.h"

#include <QComboBox>
#include <QDialog>

namespace {

/// Concrete columns of 10 m3 and 5 m3 whose formwork, 84 m2 and 46 m2, went to a BQ item of its own: a norm item
/// typed under that BQ item as "mbgcl" measures the 130 m2, one beside it "2*3" measures 6, and one "mbgcl*2", which is
/// more than the formwork link alone, 260. Saved to the path.
void writeFormworkFile(const QString& path)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("010502001001", 10);
    p.add.normItem("J3-10");
    p.add.normItem("J3-10", 5);
    p.prompt.willAnswer(kAnswerYes);
    p.prompt.willRun([](QDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>();
        types->setCurrentIndex(types->findText("指定的清单项", Qt::MatchContains));
        KPFGridDriver::in(dialog).choose(1, "提取子目", "J8-11");
        ::press(dialog, "确定");
    });
    p.press("提取模板项目");
    p.prompt.takeMessages();
    const WLXRecord formwork = p.table(ptnFBFXBQItem).locate(pfnCode, "011702002001");
    for (const auto& [code, expression] : {std::pair{"B-1", "mbgcl"}, {"B-2", "2*3"}, {"B-3", "mbgcl*2"}})
        p.table(ptnFBFXNormItem)
            .appendNew({{pfnBQItemID, formwork.id()}, {pfnCode, code}, {pfnUnit, "m2"}, {pfnQuantityExpr, expression}});
    ASSERT_DOUBLE_EQ(p.table(ptnFBFXNormItem).locate(pfnCode, "B-1").asFloat(pfnQuantityExpr), 130);
    p.bid->save(path);
}

} // namespace

TEST(TransferQuantity, AFormworkQuantityComesAsItsFigureAndAnOrdinaryExpressionAsItStands)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("模板.kpf");
    writeFormworkFile(path);

    TestProject p{Options(NormDB::Building2018)};
    KPFProjectFileImporter::transferProjectFile(p.job, path, {0});
    const WLXTable items = p.table(ptnFBFXNormItem);
    const WLXRecord measured = items.locate(pfnCode, "B-1");
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured.expression(pfnQuantityExpr), "130");
    EXPECT_DOUBLE_EQ(measured.asFloat(pfnQuantityExpr), 130);
    EXPECT_EQ(items.locate(pfnCode, "B-2").expression(pfnQuantityExpr), "2*3");
    EXPECT_DOUBLE_EQ(items.locate(pfnCode, "B-2").asFloat(pfnQuantityExpr), 6);
    EXPECT_EQ(items.locate(pfnCode, "B-3").expression(pfnQuantityExpr), "mbgcl*2");
}
