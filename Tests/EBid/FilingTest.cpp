#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Tests/Support/TestProject.h"

#include <QDirIterator>
#include <QXmlStreamReader>

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kFilingExport[] = "ExportDorvaBA";

QStringList filesIn(const QString& folder)
{
    QStringList files;
    for (QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories); entries.hasNext();)
        files << QDir(folder).relativeFilePath(entries.next());
    files.sort();
    return files;
}

/// The values of one attribute of the elements of that name, in the file's order.
QStringList attributesOf(const QString& file, const QString& element, const QString& attribute)
{
    QStringList values;
    for (QXmlStreamReader reader(readFile(file)); !reader.atEnd();) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            values << reader.attributes().value(attribute).toString();
    }
    return values;
}

/// The temporary folders that filing exports leave behind.
QStringList leftCopies()
{
    QStringList copies;
    for (QDirIterator entries(QDir::tempPath(), QDir::Files, QDirIterator::Subdirectories); entries.hasNext();) {
        if (const QString file = entries.next(); file.endsWith("BAEbidng.KPF5"))
            copies << file;
    }
    return copies;
}

/// The 2006 business-tax sample, saved where the test may change it, in the bid's window.
struct Filing : TestProject
{
    Filing() : TestProject("2006")
    {
        for (const char* name : {ptnProjectInfo, ptnBidderCostView}) {
            for (const WLXRecord& row : bid->model().table(name).records())
                row.setAsString(pfnContent, "1");
        }
        bid->save(path);
    }

    ZKRAction* exportAction() const
    {
        ZKRFrame* frame = window.getFrameByURL(KPFBidFrameURLUtils::unifiedNavWorkSpaceFrameURL());
        return frame ? frame->getToolBar()->getActionContainer()->find(kFilingExport) : nullptr;
    }
    /// The messages that the user saw.
    QStringList runExport()
    {
        exportAction()->trigger();
        settle();
        return prompt.takeMessages();
    }
    int savedFilingFlag() { return IKPFBidService::open(application, path)->property("EBidding", "IsBAEbidding"); }

    QTemporaryDir scratch;
    QString path = scratch.filePath("粮库.kpf");
    QTemporaryDir target;
    KPFBidWindow window{*bid, application.uiFacade()};
};

} // namespace

TEST(FilingExport, WritesTheFileFromACopyAndLeavesTheUsersFileOutOfTheFilingMode)
{
    Filing p;
    ASSERT_TRUE(p.exportAction());
    EXPECT_EQ(p.exportAction()->text(), "导出备案接口");
    const QStringList before = leftCopies();
    p.prompt.willChooseFile(p.target.path());

    const QStringList messages = p.runExport();
    EXPECT_THAT(p.prompt.takeSurprises(), IsEmpty());
    EXPECT_THAT(messages, ElementsAre(Mentions("标书已导出到")));
    EXPECT_THAT(filesIn(p.target.path()), ElementsAre("东岗粮库管理用房_备案接口/东岗粮库管理用房.xml"));
    EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
    EXPECT_EQ(p.savedFilingFlag(), 0);
    EXPECT_EQ(leftCopies(), before);
    EXPECT_FALSE(p.bid->service<KPFEBiddingService>().fileGenerator());
    EXPECT_EQ(p.bid->bidOption().asString(pfnBidderDocumentDefaultExt), "xml");

    const QString file = p.target.filePath("东岗粮库管理用房_备案接口/东岗粮库管理用房.xml");
    EXPECT_THAT(attributesOf(file, "GfsjMx", "Mc"), ElementsAre("税金", "合计"));
    EXPECT_THAT(attributesOf(file, "FbxxMx", "Bm"), ElementsAre("A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"));
    // The sample's items carry no section, and supplementary codes are not among them.
    EXPECT_THAT(attributesOf(file, "FbxxMx", "Je"), Each(QString()));
}

TEST(FilingExport, AFailureWhileTheCopyIsOpenIsShownAndLeavesNothingBehind)
{
    Filing p;
    // The file has no place for a norm item outside every BQ item, so writing it from the copy throws.
    p.job.model().table(ptnFBFXNormItem).first().setIsNull(pfnBQItemID);
    p.bid->save(p.path);
    const QStringList before = leftCopies();
    p.prompt.willChooseFile(p.target.path());

    EXPECT_THAT(p.runExport(), ElementsAre(Mentions("不在任何清单项下")));
    EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
    EXPECT_EQ(p.savedFilingFlag(), 0);
    EXPECT_EQ(leftCopies(), before);
    EXPECT_FALSE(p.bid->service<KPFEBiddingService>().fileGenerator());
    EXPECT_THAT(filesIn(p.target.path()), IsEmpty());
}

TEST(FilingExport, RefusesABidOfTheWrongStructure)
{
    const struct
    {
        std::function<void(Filing&)> change;
        const char* refusal;
    } cases[] = {
        {[](Filing& p) { p.bid->model().table(ptnBidNode).locate(pfnNodeType, 1).setAsString(pfnNodeName, "x"); },
         "导出前请先保存文件"},
        {[](Filing& p) {
             const WLXRecord title = p.job.model().table(ptnFBFXBQItemTitle).locate(pfnDescription, "土方及砌筑工程");
             p.add.title("子分部").setValue(pfnPID, title.id());
             p.bid->save(p.path);
         },
         "单位工程[建筑工程]有且只能有一级分部"},
    };
    for (const auto& test : cases) {
        Filing p;
        test.change(p);
        EXPECT_THAT(p.runExport(), ElementsAre(Mentions(test.refusal)));
        EXPECT_THAT(filesIn(p.target.path()), IsEmpty());
        EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
    }
}
