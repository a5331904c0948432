/*
 * Runs the filing export and import from end to end, through the toolbar action of the bid window,
 * the new-project wizard and the region's classes. The export side follows one path: save the bid,
 * choose a folder, trigger the action, then read the messages and the XML that was written. The
 * import side exports first and builds a new bid from that file, or from a damaged or reworded
 * variant of it. Throughout, the user's bid must come out as it went in: same content, no filing
 * flag, no hook left in the conversion lists and no copy in the temporary folder.
 */
#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Wizard/KPFNewProjectWizard.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Source/Bid/Filing/KPFDorvaBAEBiddingFileGenerateService.h"
#include "Source/Import/Filing/KPFDorvaNewBidByBAXml.h"
#include "Tests/Support/TestProject.h"
#include "Workbench/Kit/KPFOwnTemporaryFolder.h"

#include <QDirIterator>
#include <QXmlStreamReader>

namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr char kFilingExport[] = "ExportDorvaBA";

// Paths are relative to the folder, and sorted because QDirIterator promises no order. Only files
// are listed, so a subfolder without files does not show.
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
    // An element without the attribute adds an empty string. Lists read for different attributes
    // of one element therefore match index by index, which the checks of ids against parent ids
    // rely on.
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
    // Searches the whole temporary path, where files of other runs may lie. Tests therefore
    // compare the list from before an export with the one after it, and do not expect it to be
    // empty.
    QStringList copies;
    for (QDirIterator entries(QDir::tempPath(), QDir::Files, QDirIterator::Subdirectories); entries.hasNext();) {
        if (const QString file = entries.next(); file.endsWith("BAEbidng.KPF5"))
            copies << file;
    }
    return copies;
}

/// What a bid is made of, line by line: its unit projects, their BQ items with price and amount, and the norm items
/// under each with theirs, to the cent.
QStringList contentOf(const IKPFBidService& bid)
{
    // Fixed to two decimals, so that amounts which went through a file compare equal as text. The
    // lines hold no ids either, which lets a bid made anew match the one it came from.
    const auto cents = [](double value) { return QString::number(value, 'f', 2); };
    QStringList lines{"总价 " + cents(bid.total())};
    for (const IKPFJobService* job : bid.jobs()) {
        lines << "单位工程 " + job->bidNode().asString(pfnNodeName) + " " + cents(job->total());
        for (const WLXRecord& item : job->model().table(ptnFBFXBQItem).records()) {
            lines << "清单 " + item.asString(pfnCode) + " " + item.asString(pfnUnit) + " " +
                         cents(item.asFloat(pfnQuantity)) + " " + cents(item.asFloat(pfnRate)) + " " +
                         cents(item.asFloat(pfnAmount));
            // Norm items are reached through their BQ item, so one that belongs to no item is
            // missing from the lines.
            for (const WLXRecord& norm : item.detailRecords(job->model().table(ptnFBFXNormItem), pfnBQItemID))
                lines << "定额 " + norm.asString(pfnCode) + " " + cents(norm.asFloat(pfnQuantity)) + " " +
                             cents(norm.asFloat(pfnRate));
        }
    }
    return lines;
}

/// By kind, the ratios of a template's rows in the written file.
std::map<QString, QString> ratiosIn(const QString& file, int templateID)
{
    // The map sorts the kinds as text, not as numbers: "1000" comes before "600". The expected
    // lists of the tests are written in that order.
    std::map<QString, QString> ratios;
    bool inTemplate = false;
    for (QXmlStreamReader reader(readFile(file)); !reader.atEnd();) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Decided anew at each template element, so the rows that follow count for the template
        // opened last and its end need not be watched.
        if (reader.name() == QLatin1String("Qfmb"))
            inTemplate = reader.attributes().value("Id").toInt() == templateID;
        else if (reader.name() == QLatin1String("QfmbMx") && inTemplate)
            ratios[reader.attributes().value("Fylb").toString()] = reader.attributes().value("Fl").toString();
    }
    return ratios;
}

/// The 2006 business-tax sample, or another, saved where the test may change it, in the bid's window.
struct Filing : TestProject
{
    explicit Filing(const QString& installation = KPFBuildTree::installationPath(), const QString& sample = "2006")
        : TestProject(sample, installation)
    {
        for (const char* name : {ptnProjectInfo, ptnBidderCostView}) {
            // Any text does here; the fields only have to be filled for the export's check to pass
            // over them.
            for (const WLXRecord& row : bid->model().table(name).records())
                row.setAsString(pfnContent, "1");
        }
        // The sample's sections have no codes; coded, the compliance check of the export has nothing to ask.
        for (IKPFJobService* job : bid->jobs()) {
            // Restarts for each unit project, so codes run 1, 2, 3 within a unit and may repeat
            // between units. Titles without a parent are left uncoded.
            int code = 0;
            for (const WLXRecord& title : job->model().table(ptnFBFXBQItemTitle).createRecordList("PID <> NULL"))
                title.setAsString(pfnCode, QString::number(++code));
        }
        // The export refuses a bid with unsaved changes. A test that changes the bid after this
        // point has to save it again before it triggers the action.
        bid->save(path);
    }

    // Gives null when the window has no such frame or its toolbar no such action.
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
    // Reads the flag from the file on disk, which can differ from the open bid: the flag might be
    // cleared in memory and still have been saved.
    int savedFilingFlag() { return saved()->property("EBidding", "IsBAEbidding"); }
    std::unique_ptr<IKPFBidService> saved() { return IKPFBidService::open(application, path); }

    // Members are built from top to bottom and destroyed in reverse. The path can therefore use
    // the scratch folder, and the window closes before the folders and the bid that it shows are
    // gone.
    KPFOwnTemporaryFolder temporaries;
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
    // Taken before the export and compared later with the bid opened again from disk, so a change
    // that slipped into the user's file would show.
    const QStringList content = contentOf(*p.bid);
    p.prompt.willChooseFile(p.target.path());

    const QStringList messages = p.runExport();
    EXPECT_THAT(p.prompt.takeSurprises(), IsEmpty());
    EXPECT_THAT(messages, ElementsAre(Mentions("标书已导出到")));
    EXPECT_THAT(filesIn(p.target.path()), ElementsAre("东岗粮库管理用房_备案接口/东岗粮库管理用房.xml"));
    // The filing mode has to be off in the open bid and in the saved file alike; the generator
    // below must be released as well, or the service would still hold a finished export.
    EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
    EXPECT_EQ(p.savedFilingFlag(), 0);
    EXPECT_EQ(contentOf(*p.saved()), content);
    EXPECT_EQ(leftCopies(), before);
    EXPECT_FALSE(p.bid->service<KPFEBiddingService>().fileGenerator());
    EXPECT_EQ(p.bid->bidOption().asString(pfnBidderDocumentDefaultExt), "xml");

    const QString file = p.target.filePath("东岗粮库管理用房_备案接口/东岗粮库管理用房.xml");
    // The law fees stand under their parent, and the total closes the parent and the tax.
    EXPECT_THAT(attributesOf(file, "GfsjMx", "Mc"), ElementsAre("规费", "工程排污费", "税金", "合计"));
    const QStringList ids = attributesOf(file, "GfsjMx", "Id");
    // A row names its parent by id. The second row points to the first, 规费, and the other three
    // stand at the top level with no parent.
    EXPECT_THAT(attributesOf(file, "GfsjMx", "SjId"), ElementsAre(QString(), ids[0], QString(), QString()));
    const QStringList amounts = attributesOf(file, "GfsjMx", "Je");
    // Row 1 is left out of the sum because it lies under row 0 and would otherwise be counted
    // twice.
    EXPECT_DOUBLE_EQ(amounts[3].toDouble(), amounts[0].toDouble() + amounts[2].toDouble());
    // The fee file of the filing words the labour adjustment as the authority does.
    EXPECT_THAT(attributesOf(file, "FywjMx", "Jsjcsm"), Contains("人工费调整合计（按2013年人工费调整文件计取）"));
    // Its unit-price template lists the risk share, at nothing, beside the bidder's own overhead and profit.
    EXPECT_THAT(ratiosIn(file, 1), ElementsAre(Pair("1000", "0"), Pair("600", "15"), Pair("700", "11")));
    EXPECT_THAT(attributesOf(file, "FbxxMx", "Bm"), ElementsAre("A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"));
    // The sample's items carry no section, and supplementary codes are not among them.
    EXPECT_THAT(attributesOf(file, "FbxxMx", "Je"), Each(QString()));
}

TEST(FilingExport, UnitsOfTonglingAndWuhuTakeTheInstallationsTemplatesOfTheirRegion)
{
    // The first entry spells out its type, and the braced entries after it take theirs from there.
    // Kinds 4 and 7 expect a row of kind 1604 that kind 1 does not get.
    for (const auto& [kind, kinds] : {std::pair{4, std::vector<QString>{"1000", "1604", "600", "700"}},
                                      {7, {"1000", "1604", "600", "700"}},
                                      {1, {"1000", "600", "700"}}}) {
        SCOPED_TRACE(kind);
        Filing p;
        p.job.option().setAsInteger(pfnJobTplTypeID, kind);
        // Without this the new kind would be an unsaved change and the export would stop at its
        // refusal.
        p.bid->save(p.path);
        p.prompt.willChooseFile(p.target.path());
        EXPECT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
        // Only the kinds are compared. The ratios belong to the installation's templates and are
        // of no interest here.
        std::vector<QString> found;
        for (const auto& [type, ratio] :
             ratiosIn(p.target.filePath("东岗粮库管理用房_备案接口/东岗粮库管理用房.xml"), 1))
            found.push_back(type);
        EXPECT_EQ(found, kinds);
    }
}

TEST(FilingExport, AFailureWhileTheCopyIsOpenIsShownAndLeavesNothingBehind)
{
    Filing p;
    // The file has no place for a norm item outside every BQ item, so writing it from the copy throws.
    p.job.model().table(ptnFBFXNormItem).first().setIsNull(pfnBQItemID);
    p.bid->save(p.path);
    const QStringList before = leftCopies();
    p.prompt.willChooseFile(p.target.path());

    // Exactly one message, with the cause: a message of success after it would fail the check too.
    EXPECT_THAT(p.runExport(), ElementsAre(Mentions("不在任何清单项下")));
    EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
    EXPECT_EQ(p.savedFilingFlag(), 0);
    EXPECT_EQ(leftCopies(), before);
    EXPECT_FALSE(p.bid->service<KPFEBiddingService>().fileGenerator());
    // The folder was chosen and the writing had begun, yet not even a partly written file may be
    // left in it.
    EXPECT_THAT(filesIn(p.target.path()), IsEmpty());

    // A generator that outlives its failed export points at the user's bid again, and its copy is already gone.
    KPFDorvaBAEBiddingFileGenerateService generator(p.bid.get());
    p.prompt.willChooseFile(p.target.path());
    // Called directly, the generator lets the exception through; it is the toolbar action that
    // turns it into a message, as checked above.
    EXPECT_THROW(generator.execute(&p.window, nullptr, [](const WLXRecordList&) { return false; }), KPFException);
    EXPECT_EQ(&generator.projectService(), p.bid.get());
    EXPECT_EQ(leftCopies(), before);
}

namespace {

constexpr char kFilingFile[] = "东岗粮库管理用房_备案接口/东岗粮库管理用房.xml";
constexpr char kFilingTemplate[] = "Templates/清单计价/单价构成/备案/通用地区/民用/综合单价.DJ";

/// The first template of the unit names a filing template; the second a name without a folder.
void nameFilingTemplates(Filing& p)
{
    // Kind 1 is one of the kinds whose templates get replaced. Units of kind 0, 3 or 8 would keep
    // their own, and the tests built on this would have nothing to see.
    p.job.option().setAsInteger(pfnJobTplTypeID, 1);
    const WLXTable templates = p.job.model().table(ptnGrossRateTempletDict);
    // For kind 1 this name leads to kFilingTemplate: 模板 gives way to the filing folder of the
    // general region, and 民用\综合单价.DJ stays.
    templates[0].setAsString(pfnTplFileName, "模板\\民用\\综合单价.DJ");
    templates[1].setAsString(pfnTplFileName, "综合单价.DJ");
    p.bid->save(p.path);
}

} // namespace

TEST(FilingExport, WritesTheFilingTemplatesButKeepsTheBiddersOverheadAndProfit)
{
    const TestInstallation installation;
    // The ratios differ from the bidder's 15 and 11, so the written file tells where each came
    // from. 30 and 20 must not appear, 2 comes from this template, and the risk share gets neither
    // this 5 nor a value of the bidder's.
    const QByteArray filingTemplate = R"({"format": "WLX", "tables": [{"name": "TempletDetail", "fields": [
        "Code: text", "Description: text", "GrossRateTypeID: int", "BaseAmount: text", "BaseAmountRemark: text",
        "CostRatio: float"], "rows": [
        {"Code": "D", "Description": "管理费", "GrossRateTypeID": 600, "BaseAmount": "DERGF", "CostRatio": 30},
        {"Code": "E", "Description": "利润", "GrossRateTypeID": 700, "BaseAmount": "DERGF", "CostRatio": 20},
        {"Code": "F", "Description": "风险费", "GrossRateTypeID": 1000, "BaseAmount": "DERGF", "CostRatio": 5},
        {"Code": "G", "Description": "安全文明施工费", "GrossRateTypeID": 1604, "BaseAmount": "DERGF", "CostRatio": 2}]}]})";
    installation.write(kFilingTemplate, filingTemplate);
    // Where a name without its folder would lead, were it taken as it is.
    installation.write("Templates/清单计价/单价构成/备案/通用地区/综合单价.DJ", filingTemplate);
    Filing p(installation.path());
    nameFilingTemplates(p);
    const QStringList content = contentOf(*p.bid);
    p.prompt.willChooseFile(p.target.path());

    EXPECT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    // The filing templates went into the copy only.
    const std::unique_ptr<IKPFBidService> saved = p.saved();
    EXPECT_EQ(contentOf(*saved), content);
    const WLXRecord own = saved->jobs().front()->model().table(ptnGrossRateTempletDict)[0];
    EXPECT_EQ(own.asString(pfnTplFileName), "模板\\民用\\综合单价.DJ");
    EXPECT_EQ(own.asTable(pfnTempletDetail).recordCount(), 2);
    const QString file = p.target.filePath("东岗粮库管理用房_备案接口/东岗粮库管理用房.xml");
    // Overhead and profit keep the bidder's ratios; the risk share, which the old template lacked, gets 0.
    EXPECT_THAT(ratiosIn(file, 1),
                ElementsAre(Pair("1000", "0"), Pair("1604", "2"), Pair("600", "15"), Pair("700", "11")));
    // A template named without its folder keeps its own rows.
    EXPECT_THAT(ratiosIn(file, 2), ElementsAre(Pair("600", "15"), Pair("700", "12")));
    // The bid open in the window is checked too: still two rows, where the filing template has
    // four.
    EXPECT_EQ(p.job.model().table(ptnGrossRateTempletDict)[0].asTable(pfnTempletDetail).recordCount(), 2);
}

TEST(FilingExport, TakesTheFilingTemplatesOfTheUnitsKindAndRegion)
{
    const TestInstallation installation;
    // This template and the next have one row each, of kind 1604 and 1605, so the kind found in
    // the file shows which region's folder was read.
    installation.write(kFilingTemplate, R"({"format": "WLX", "tables": [{"name": "TempletDetail", "fields": [
        "Code: text", "Description: text", "GrossRateTypeID: int", "BaseAmount: text", "CostRatio: float"], "rows": [
        {"Code": "G", "Description": "安全文明施工费", "GrossRateTypeID": 1604, "BaseAmount": "DERGF", "CostRatio": 2}]}]})");
    installation.write("Templates/清单计价/单价构成/备案/铜陵、芜湖地区/民用/综合单价.DJ",
                       R"({"format": "WLX", "tables": [{"name": "TempletDetail", "fields": [
        "Code: text", "Description: text", "GrossRateTypeID: int", "BaseAmount: text", "CostRatio: float"], "rows": [
        {"Code": "H", "Description": "环境保护费", "GrossRateTypeID": 1605, "BaseAmount": "DERGF", "CostRatio": 3}]}]})");
    const struct
    {
        int kind;
        // Null stands for a unit that is not given a filing template.
        const char* filingRow;
    } cases[] = {
        {1, "1604"},
        {17, "1604"},
        {4, "1605"},
        {7, "1605"},
        // Units that were never set up for filing keep their own templates.
        {3, nullptr},
        {8, nullptr},
        {0, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        Filing p(installation.path());
        nameFilingTemplates(p);
        // Has to follow nameFilingTemplates, which sets kind 1 and would overwrite the kind under
        // test, and needs a save of its own.
        p.job.option().setAsInteger(pfnJobTplTypeID, test.kind);
        p.bid->save(p.path);
        p.prompt.willChooseFile(p.target.path());

        EXPECT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
        std::vector<QString> kinds;
        for (const auto& [kind, ratio] : ratiosIn(p.target.filePath(kFilingFile), 1))
            kinds.push_back(kind);
        // A filing template brings its own rows, here without overhead and profit.
        if (test.filingRow)
            EXPECT_THAT(kinds, ElementsAre(test.filingRow));
        else
            EXPECT_THAT(kinds, ElementsAre("600", "700"));
    }
}

TEST(FilingExport, SaysSoWhenAUnitKeepsItsOwnTemplates)
{
    const TestInstallation installation;
    // The file exists but cannot be parsed, which is a different case from a template that is not
    // there.
    installation.write(kFilingTemplate, "{ not a template");
    Filing p(installation.path());
    nameFilingTemplates(p);
    p.prompt.willChooseFile(p.target.path());

    // The warning comes first and the export still completes, so the user gets a file together
    // with the notice that it does not carry all filing templates.
    EXPECT_THAT(p.runExport(), ElementsAre(Mentions("备案模板未能全部应用"), Mentions("标书已导出到")));
    const QString file = p.target.filePath("东岗粮库管理用房_备案接口/东岗粮库管理用房.xml");
    // The bidder's two rows and no risk row of kind 1000: a template that failed to load leaves no
    // half-made replacement behind.
    EXPECT_THAT(ratiosIn(file, 1), ElementsAre(Pair("600", "15"), Pair("700", "11")));
}

TEST(FilingExport, AUnitOnTheFilingTemplatesTakesTheFilingTemplateTypeAndOneThatFailedKeepsItsOwn)
{
    const TestInstallation installation;
    installation.write(kFilingTemplate, "{ not a template");
    Filing p(installation.path());
    nameFilingTemplates(p);
    // Called on the open unit without an export around it, so the failure arrives as an exception.
    // The type must still be null then, which means it is set only once the replacement has
    // worked.
    EXPECT_ANY_THROW(KPFDorvaBAEbidingReplaceTempletSerive(&p.job).replaceTemplet());
    EXPECT_TRUE(p.job.option().isNull("JobTplType"));

    installation.write(kFilingTemplate, R"({"format": "WLX", "tables": [{"name": "TempletDetail", "fields": [
        "Code: text", "Description: text", "GrossRateTypeID: int", "BaseAmount: text", "CostRatio: float"], "rows": [
        {"Code": "D", "Description": "管理费", "GrossRateTypeID": 600, "BaseAmount": "DERGF", "CostRatio": 30}]}]})");
    KPFDorvaBAEbidingReplaceTempletSerive(&p.job).replaceTemplet();
    // Two different fields: this one records that filing templates are in use, while the next one
    // keeps the unit's own kind, 1.
    EXPECT_EQ(p.job.option().asInteger("JobTplType"), 2);
    EXPECT_EQ(p.job.option().asInteger(pfnJobTplTypeID), 1) << "the unit's own kind of templates stays";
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
             // Hangs a title below an existing section and so makes a second level. It saves the
             // bid, since otherwise the export would stop at the refusal of the first case and
             // never look at the sections.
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

namespace {

constexpr char kRefusal[] = "目前仅支持导入2018计价规范工程备案文件，请重新导入！";

/// The hooks that the bid's conversion lists hold.
int conversionHooks(IKPFBidService& bid)
{
    return bid.plugin<IKPFBidBDSBuildServicePlugin>().hookCount();
}

} // namespace

TEST(FilingImport, MakesTheSameBidAgainFromItsFilingFile)
{
    Filing p;
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));

    const std::unique_ptr<IKPFBidService> made =
        createBidFromFile(p.application, "BAFile", p.target.filePath(kFilingFile));
    ASSERT_TRUE(made);
    EXPECT_THAT(p.prompt.takeMessages(), IsEmpty());
    // Compares price by price across the whole round trip from bid to file to new bid.
    EXPECT_EQ(contentOf(*made), contentOf(*p.bid));
    // The comparison above lists norm items only below their BQ items. Counting the table also
    // catches any that the import put elsewhere.
    EXPECT_EQ(made->jobs().front()->model().table(ptnFBFXNormItem).recordCount(), 5) << "the sample's norm items";
    EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(made.get()));
    // The new bid has not been stored anywhere; giving it a file is left to the caller.
    EXPECT_TRUE(made->filePath().isEmpty());
    EXPECT_TRUE(made->bidOption().asBoolean("IsImportBAFile")) << "made from a filing file";
    EXPECT_FALSE(made->bidOption().asBoolean(pfnIsImportBidFile)) << "and from no e-bid";
    EXPECT_FALSE(p.bid->bidOption().asBoolean("IsImportBAFile"));
}

TEST(FilingImport, RefusesABadFileAndMakesNoBid)
{
    Filing p;
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    const QString file = p.target.filePath(kFilingFile);
    const QByteArray good = readFile(file);

    const struct
    {
        const char* name;
        QByteArray content;
        // 0 leaves the file as long as its content. Otherwise it is stretched to this size: 257 <<
        // 20 is 269484032 bytes, or 257 MiB, behind a start that is a good file.
        qint64 size = 0;
    } cases[] = {
        {"truncated", good.left(good.indexOf("<Qdmx") + 40)},
        {"wrong schema", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project Name=\"x\"/>"},
        {"outside entity", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE JingJiBiao [<!ENTITY x "
                                      "SYSTEM \"file:///etc/passwd\">]>") +
                               good.mid(good.indexOf("<JingJiBiao"))},
        // Refused by its size before anything is read; the file is sparse, so the test stays quick.
        {"huge", good, qint64(257) << 20},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        const QString path = folder.filePath("bad.xml");
        writeFile(path, test.content);
        if (test.size)
            QFile(path).resize(test.size);
        // A refusal may be thrown or shown as a message. Both are joined below, and either way the
        // user has to learn the file's name or get the fixed refusal.
        QString refusal;
        try {
            EXPECT_FALSE(createBidFromFile(p.application, "BAFile", path));
        } catch (const KPFException& failure) {
            refusal = failure.message();
        }
        EXPECT_THAT(refusal + p.prompt.takeMessages().join(""), AnyOf(Mentions("bad.xml"), Mentions(kRefusal)));
        EXPECT_FALSE(p.prompt.isProgressOpen());
        if (test.size) {
            EXPECT_THAT(refusal, Mentions("MB"));
        }
        EXPECT_THAT(filesIn(folder.path()), ElementsAre("bad.xml"));

        // The region's own reading refuses it too, and leaves neither a hook nor the filing mode behind.
        const int hooks = conversionHooks(*p.bid);
        const int units = int(p.bid->jobs().size());
        EXPECT_FALSE(KPFDorvaNewBidByBAXml(nullptr, p.bid.get(), &p.prompt).createBidFromFilingFile(path));
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(QString(kRefusal) + "\n文件：bad.xml"));
        EXPECT_EQ(conversionHooks(*p.bid), hooks);
        EXPECT_EQ(int(p.bid->jobs().size()), units);
        EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
    }

    // A control-price file ("…xj") is logged as browsed when the wizard hands it to the region.
    QTemporaryDir folder;
    const QString controlPrice = folder.filePath("控制价.DVxj");
    writeFile(controlPrice, good);
    // The log is shared by the whole process; emptied here, it must hold exactly one entry after
    // the import.
    KPFUserActionLogUtils::clear();
    createBidFromFile(p.application, "BAFile", controlPrice);
    p.prompt.takeMessages();
    ASSERT_EQ(KPFUserActionLogUtils::entries().size(), 1u);
    EXPECT_EQ(KPFUserActionLogUtils::entries().front().key, "Dorva浏览电子招标书--控制价文件-导入成功");
}

TEST(FilingImport, BasesOfMeasuresTakeTheCostCodesOfTheirWords)
{
    // Stands for the file that is read: one measure, and a mapping by which the words 分部分项人工费 mean
    // the code FBFXRGF.
    const auto source = [](bool withMeasures) {
        const WLXModel model = WLXModel::create();
        if (withMeasures)
            model
                .addTable(ptnCSXMMeasureItem,
                          {"_BaseAmountValue: text", "_BaseAmount: text", "_BaseAmountRemark: text"})
                .appendNew({});
        model.addTable("CostBaseMapping", {"TableKind: text", "CostBase: text", "CostCode: text"})
            .appendNew({{"TableKind", "measuretable"}, {"CostBase", "分部分项人工费"}, {"CostCode", "FBFXRGF"}});
        return model;
    };
    // The project's cost codes are its macros.
    const auto project = [](bool withFormulas) {
        const WLXModel model = WLXModel::create();
        if (withFormulas)
            model.addTable(ptnCSXMFormulaEstiItem, {"BaseAmount: text"});
        model.defineMacro("FBFXRGF", "1");
        model.defineMacro("措施项目合计", "2");
        return model;
    };
    // A base is taken over only when each of its words resolves, through the mapping or as a macro
    // of the project. 分部分项人工费*0.5 becomes FBFXRGF*0.5, while 分部分项人工费+XYZ leaves the old base whole
    // and goes into the remark as written. A code in lower case is accepted and keeps its
    // spelling.
    const struct
    {
        bool measures, formulas;
        const char* written;
        const char* base;
        const char* remark;
    } cases[] = {
        {true, true, "分部分项人工费*0.5", "FBFXRGF*0.5", ""},
        {true, true, "fbfxrgf+1", "fbfxrgf+1", ""},
        {true, true, "措施项目合计*0.1", "措施项目合计*0.1", ""},
        {true, true, "", "", ""},
        {true, true, "100", "100", ""},
        {true, true, "未知费用", "OLD", "未知费用"},
        {true, true, "XYZ*0.5", "OLD", "XYZ*0.5"},
        {true, true, "分部分项人工费+XYZ", "OLD", "分部分项人工费+XYZ"},
        // Without the project's formula table the step does nothing.
        {true, false, "分部分项人工费", "OLD", ""},
        {false, true, "分部分项人工费", nullptr, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.written);
        const WLXModel file = source(test.measures);
        if (test.measures) {
            // The words go into one field and a marker into the other, so that OLD in the result
            // shows that the base was not touched.
            file.table(ptnCSXMMeasureItem).first().setAsString("_BaseAmountValue", test.written);
            file.table(ptnCSXMMeasureItem).first().setAsString("_BaseAmount", "OLD");
        }
        KPFDorvaNewBidByBAXml::remapCostBase(file, project(test.formulas));
        // Without a measure table there is no row to compare; the call above only has to return
        // without throwing.
        if (!test.base)
            continue;
        EXPECT_EQ(file.table(ptnCSXMMeasureItem).first().asString("_BaseAmount"), test.base);
        EXPECT_EQ(file.table(ptnCSXMMeasureItem).first().asString("_BaseAmountRemark"), test.remark);
    }
}

TEST(FilingImport, AMeasuresBaseInTheProvincesWordsComesBackOnTheProjectsCostCodes)
{
    Filing p(KPFBuildTree::installationPath(), "2018");
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    // Picks the XML by its ending, so the test depends neither on the name the sample gives it nor
    // on other files beside it.
    const QStringList written = filesIn(p.target.path()).filter(QRegularExpression("\\.xml$"));
    ASSERT_EQ(written.size(), 1);
    const QString file = p.target.filePath(written.front());

    // The measures of the civil-works template stand on the labour and machine costs of the norms, which the province
    // calls by shorter names.
    constexpr char kCodes[] = "分部分项定额人工费+分部分项定额机械费";
    constexpr char kWords[] = "定额人工费+定额机械费";
    // At least one measure has these words, and any other measure has the same words or none. The
    // next line asks the same of the attribute that holds the codes.
    EXPECT_THAT(attributesOf(file, "CsxmMx", "Jsjcz"), AllOf(Contains(kWords), Each(AnyOf(kWords, ""))));
    EXPECT_THAT(attributesOf(file, "CsxmMx", "Jsjc"), AllOf(Contains(kCodes), Each(AnyOf(kCodes, ""))));
    EXPECT_THAT(attributesOf(file, "JcdyMx", "Fydm"), Contains("分部分项定额人工费"));
    EXPECT_THAT(attributesOf(file, "JcdyMx", "Jsjc"), Contains("定额人工费"));

    const WLXRecord night = p.job.model().table(ptnCSXMMeasureItem).locate(pfnCode, "JC-01");
    ASSERT_TRUE(night);
    const WLXRecord nightFormula = p.job.model().table(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, night.id());
    const double base = nightFormula.asFloat(pfnBaseAmount);
    ASSERT_GT(base, 0);
    // 0.5 % of the base, to the cent.
    const double amount = std::round(base * 0.5) / 100;
    EXPECT_DOUBLE_EQ(nightFormula.asFloat(pfnAmount), amount);

    // Another program's file, which words the bases of its measures, and the words of its cost codes, as it likes.
    const QByteArray exported = readFile(file);
    struct Variant
    {
        const char* words;
        bool renamesCodes, withMapping, withBases;
    };
    const auto write = [&](const Variant& variant) {
        QString text = QString::fromUtf8(exported);
        // Replaces a value only where the whole attribute matches, within the tag of the named
        // element. Both element and from are patterns, which lets one call cover two elements or
        // two wordings.
        const auto reword = [&](const QString& element, const QString& from, const QString& to) {
            text.replace(QRegularExpression(QString("(<%1\\b[^>]*\\bJsjcz?=\")(%2)\"").arg(element, from)),
                         QString("\\1%1\"").arg(to));
        };
        // The plus signs are escaped because from is used as a pattern, where a bare plus would
        // mean repetition.
        if (variant.words)
            reword("Csxm(?:Mx|Js)", QString("%1|%2").arg(kCodes, kWords).replace("+", "\\+"), variant.words);
        if (variant.renamesCodes) {
            reword("JcdyMx", "定额人工费", "基价人工费");
            reword("JcdyMx", "定额机械费", "基价机械费");
        }
        // Two removals, since the list may be written with content, over several lines, or as an
        // empty element that closes itself.
        if (!variant.withMapping)
            text.remove(QRegularExpression("<Jcdy\\b.*?</Jcdy>", QRegularExpression::DotMatchesEverythingOption))
                .remove(QRegularExpression("<Jcdy\\s*/>"));
        for (const char* attribute : {"Jsjc", "Jsjcz"}) {
            if (!variant.withBases)
                text.replace(QRegularExpression(QString("(<CsxmMx\\b[^>]*?)\\s+%1=\"[^\"]*\"").arg(attribute)), "\\1");
        }
        const QString path = p.target.filePath("变体.xml");
        writeFile(path, text.toUtf8());
        return path;
    };
    constexpr char kOtherWords[] = "基价人工费+基价机械费";
    const struct
    {
        const char* name;
        Variant variant;
        // The formula expected in the new bid. Null means that the file's amount takes its place
        // as a plain number.
        const char* base;
        bool isTold;
    } cases[] = {
        {"as exported", {nullptr, false, true, true}, kCodes, false},
        {"in the province's words", {kWords, false, true, true}, kCodes, false},
        {"in words that only its own list names", {kOtherWords, true, true, true}, kCodes, false},
        {"of the layout before measure bases", {nullptr, false, false, false}, kCodes, false},
        // A base that cannot be read keeps the file's amount.
        {"in words that nothing names", {kOtherWords, false, false, true}, nullptr, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = write(test.variant);
        const std::unique_ptr<IKPFBidService> made = createBidFromFile(p.application, "BAFile", path);
        ASSERT_TRUE(made);
        const QStringList messages = p.prompt.takeMessages();
        // An unreadable base is reported to the user but does not stop the import, which still
        // returns a bid.
        EXPECT_EQ(messages.size(), test.isTold ? 3 : 0) << messages.join('\n').toStdString();
        const IKPFJobService* unit = made->jobs().front();
        // The new bid shows its unit projects as any bid does, and lists the trades whose ratios they use.
        EXPECT_EQ(unit->bidNode().asInteger(pfnBQEstiStyle), unit->option().asInteger(pfnBQEstiStyle));
        EXPECT_FALSE(unit->bidNode().isNull("UnPriceResAmount"));
        EXPECT_EQ(made->model().table(ptnTradeCostRatios).locateAll(pfnBidNodeID, unit->bidNode().id()).count(),
                  unit->model().table(ptnTradeCostRatios).recordCount());
        const WLXRecord measure = unit->model().table(ptnCSXMMeasureItem).locate(pfnCode, "JC-01");
        ASSERT_TRUE(measure);
        const WLXRecord formula = unit->model().table(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, measure.id());
        EXPECT_EQ(formula.expression(pfnBaseAmount), test.base ? QString(test.base) : QString::number(amount));
        EXPECT_DOUBLE_EQ(formula.asFloat(pfnAmount), amount);
    }
}

TEST(FilingImport, LawFeesTakeTheFilesRatiosAndAMissingNodeOrTableChangesNothing)
{
    Filing p;
    const WLXTable summary = p.job.model().table(ptnSummary);
    // A row that the sample's summary lacks stands last, on a base of its own.
    const auto line = [&](int type, const char* code) {
        // A record that was not found tests as false. The row added in its place gets an
        // expression of its own, as it has no base from the sample to stand on.
        WLXRecord row = summary.locate(pfnGrossRateTypeID, type);
        if (!row) {
            row = summary.appendNew({{pfnCode, code}, {pfnGrossRateTypeID, type}});
            row.setExpression(pfnBaseAmount, "100");
        }
        // A known starting ratio for both rows: 0.5 afterwards means that the step left the row
        // alone.
        row.setAsFloat(pfnCostRatio, 0.5);
        return row;
    };
    const WLXRecord sewage = line(802, "X1");
    const WLXRecord tax = line(GrossRateType::Tax, "X2");
    const QString sewageBase = sewage.asString(pfnBaseAmount);
    const WLXRecord site = p.job.service<IKPFRatioFilesService>().condition("GCSZD");
    const QString siteBefore = site ? site.asString(pfnContent) : QString();

    const KPFInterfaceStandard standard = KPFInterfaceStandard::of(p.application, p.bid->interfaceStandard());
    // Built from the layout of the interface standard, so the tables exist but the one for law
    // fees has no rows yet.
    const WLXModel unit = KPFShareWLXUtils::loadWLXModel(standard.unitLayout);
    KPFDorvaNewBidByBAXml hooks(nullptr, p.bid.get(), nullptr);
    // A bid model without nodes, and a unit without law fees: neither step has anything to do.
    hooks.afterBDS2KPFTransfer(&p.job, unit, WLXModel::create(), 1, nullptr);
    EXPECT_DOUBLE_EQ(sewage.asFloat(pfnCostRatio), 0.5);
    EXPECT_EQ(site ? site.asString(pfnContent) : QString(), siteBefore);

    const WLXTable fees = unit.table("LawfeeAndTaxItem");
    // The sewage fee of ratio 0 keeps the summary's; another kind takes its 0.
    fees.appendNew({{pfnGrossRateTypeID, 802}, {pfnCostRatio, 0}, {pfnAmount, 0}});
    fees.appendNew({{pfnGrossRateTypeID, GrossRateType::Tax}, {pfnCostRatio, 0}});
    hooks.afterBDS2KPFTransfer(&p.job, unit, WLXModel::create(), 1, nullptr);
    EXPECT_DOUBLE_EQ(sewage.asFloat(pfnCostRatio), 0.5);
    EXPECT_EQ(sewage.asString(pfnBaseAmount), sewageBase);
    EXPECT_DOUBLE_EQ(tax.asFloat(pfnCostRatio), 0);

    // The first row is the sewage fee appended above. With a ratio other than 0 both its figures
    // are taken: 1.2 becomes the ratio and the amount of 250 becomes the base.
    fees.first().setAsFloat(pfnCostRatio, 1.2);
    fees.first().setAsFloat(pfnAmount, 250);
    hooks.afterBDS2KPFTransfer(&p.job, unit, WLXModel::create(), 1, nullptr);
    EXPECT_DOUBLE_EQ(sewage.asFloat(pfnCostRatio), 1.2);
    EXPECT_EQ(sewage.asString(pfnBaseAmount), "250");
}

TEST(FilingImport, TheWizardKeepsTheNewBidAndACopyOfItsFilingFileInTheChosenFolder)
{
    Filing p;
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    const QTemporaryDir folder;
    const QString path = folder.filePath("重建.kpf");
    {
        // The inner block ends the wizard's life before the saved bid is opened from the same
        // path.
        KPFNewProjectWizard wizard(p.application, nullptr);
        wizard.choices().name = "重建";
        wizard.choices().hash.insert(kFromFilingFile, p.target.filePath(kFilingFile));
        ASSERT_TRUE(wizard.createBid(path));
    }
    EXPECT_THAT(filesIn(folder.path()), testing::UnorderedElementsAre("重建.kpf", "东岗粮库管理用房.xml"));
    const std::unique_ptr<IKPFBidService> saved = IKPFBidService::open(p.application, path);
    EXPECT_EQ(contentOf(*saved), contentOf(*p.bid));
    EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(saved.get()));

    // A file that the region refuses leaves the folder as it was.
    const QString bad = folder.filePath("其他.xml");
    writeFile(bad, R"(<?xml version="1.0" encoding="UTF-8"?><Project Name="x"/>)");
    KPFNewProjectWizard wizard(p.application, nullptr);
    wizard.choices().name = "其他";
    wizard.choices().hash.insert(kFromFilingFile, bad);
    // Either way of refusing is accepted, a false result or an exception. What counts is the
    // folder, where no 其他.kpf may appear.
    try {
        EXPECT_FALSE(wizard.createBid(folder.filePath("其他.kpf")));
    } catch (const KPFException&) {
        // Refused by the host's first reading, which names the file.
    }
    p.prompt.takeMessages();
    EXPECT_THAT(filesIn(folder.path()), testing::UnorderedElementsAre("重建.kpf", "东岗粮库管理用房.xml", "其他.xml"));
}

TEST(FilingExport, AUserWhoStopsOverTheComplianceFindingsGetsNoFileAndNoCopyIsLeft)
{
    Filing p;
    const QStringList before = leftCopies();
    // Takes away the code of one section, undoing what the fixture did for it. That gives the
    // check exactly one finding, the 1处 in the question below.
    p.bid->jobs()
        .front()
        ->model()
        .table(ptnFBFXBQItemTitle)
        .createRecordList("PID <> NULL")
        .first()
        .setAsString(pfnCode, "");
    p.bid->save(p.path);
    p.prompt.willChooseFile(p.target.path());
    p.prompt.willAnswer(kAnswerNo);
    // The checks ran on the copy that the file is written from; their result screen opens all the same.
    QStringList found;
    // The handler has to be in place before the export starts, and it has to press the closing
    // button, because the export waits for the dialog. The rows are copied out while the form
    // still exists.
    p.prompt.willRun([&](QDialog& dialog) {
        auto* form = dynamic_cast<KPFAccordanceCheckForm*>(&dialog);
        // The form may be the dialog itself or sit inside one, so both are tried.
        if (!form)
            form = dialog.findChild<KPFAccordanceCheckForm*>();
        ASSERT_TRUE(form);
        const KPFGridDriver results(*form->resultFrame()->getGrid());
        for (int row = 0; row < results.rowCount(); ++row)
            found << results.record(row).asString(pfnDescription);
        press(dialog, "关闭");
    });

    EXPECT_THAT(p.runExport(), ElementsAre(AllOf(Mentions("标书不符合接口规范，是否继续导出？"),
                                                 Mentions("检查分部编码是否为空：1处"))));
    EXPECT_THAT(p.prompt.takeSurprises(), IsEmpty());
    EXPECT_THAT(found, Contains("检查分部编码是否为空")) << found.join('|').toStdString();
    EXPECT_THAT(filesIn(p.target.path()), IsEmpty());
    EXPECT_EQ(leftCopies(), before);
    EXPECT_FALSE(p.bid->service<KPFEBiddingService>().fileGenerator());
    EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
    EXPECT_EQ(p.savedFilingFlag(), 0);
}

TEST(FilingImport, AFailureIsRefusedWithTheOneMessageAndOutOfMemoryGoesOnAndBothLeaveNothingBehind)
{
    Filing p;
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    // Something below the region fails, first with a cause the user can act on, then out of memory.
    struct Failing : IKPFAfterExecuteBDSTransferPlugin
    {
        std::function<void()> fail;
        void doAfterExecuteBDSTransfer(IKPFJobService*) override { fail(); }
    } failing;
    auto& lists = p.bid->plugin<IKPFBidBDSBuildServicePlugin>();
    lists.hooks<IKPFAfterExecuteBDSTransferPlugin>().push_back(&failing);
    // Counted with the test's own hook already in the list. The import has to remove its hooks and
    // leave this one.
    const int hooks = conversionHooks(*p.bid);
    const auto import = [&] {
        const QTemporaryDir folder;
        IKPFNewBidWizardInfo info;
        info.projectPath = folder.filePath("重建.kpf");
        IKPFNewBidWizardService wizard(p.application, info);
        // Starts as true, so a call that neither returns false nor throws the awaited exception
        // fails the check.
        bool imported = true;
        QStringList passedOn;
        try {
            imported = KPFDorvaNewBidByBAXml(&wizard, p.bid.get(), &p.prompt)
                           .createBidFromFilingFile(p.target.filePath(kFilingFile));
        } catch (const std::bad_alloc&) {
            // Out of memory is expected to pass through the import. It is turned into text here so
            // that both kinds of failure go through the same checks and come back in one list.
            imported = false;
            passedOn << "out of memory";
        }
        EXPECT_FALSE(imported);
        EXPECT_FALSE(p.prompt.isProgressOpen());
        EXPECT_EQ(conversionHooks(*p.bid), hooks);
        EXPECT_FALSE(KPFDorvaUtils::isBAEbidding(p.bid.get()));
        EXPECT_THAT(filesIn(folder.path()), IsEmpty());
        return p.prompt.takeMessages() + passedOn;
    };
    failing.fail = [] { throw KPFException("单位工程无法建立。"); };
    EXPECT_THAT(import(), ElementsAre(QString(kRefusal) + "\n文件：" + QFileInfo(kFilingFile).fileName()));
    failing.fail = [] { throw std::bad_alloc(); };
    EXPECT_THAT(import(), ElementsAre("out of memory")) << "no refusal that blames the file";
    // The list holds a bare pointer to a local object, which is destroyed before the bid, so it
    // must come out again.
    lists.hooks<IKPFAfterExecuteBDSTransferPlugin>().pop_back();
}

TEST(FilingImport, AFilingFileThatCannotBeKeptBesideTheNewBidIsTold)
{
    Filing p;
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    const QTemporaryDir folder;
    // A folder of the copy's name stands in its way.
    QDir(folder.path()).mkdir("东岗粮库管理用房.xml");
    KPFNewProjectWizard wizard(p.application, nullptr);
    wizard.choices().name = "重建";
    wizard.choices().hash.insert(kFromFilingFile, p.target.filePath(kFilingFile));
    // The copy is an extra: when it cannot be made the wizard still reports success, the bid is
    // kept and the user is told.
    ASSERT_TRUE(wizard.createBid(folder.filePath("重建.kpf")));
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre(AllOf(Mentions("备案文件未能复制到"), Mentions("东岗粮库管理用房.xml"))));
    EXPECT_FALSE(p.prompt.isProgressOpen());
    EXPECT_TRUE(fileExists(folder.filePath("重建.kpf")));
}

TEST(FilingImport, TheWizardShowsTheSpecificationThatTheFileWasMadeUnder)
{
    Filing p;
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    KPFNewProjectWizard wizard(p.application, nullptr);
    // The choice before a file is looked at. It has to differ from the file's specification for
    // the next checks to mean anything.
    ASSERT_EQ(wizard.choices().bqName, "Dorva18清单计价规范-建标[2021]42号新接口");
    wizard.chooseSpecOfFile(p.target.filePath(kFilingFile));
    EXPECT_EQ(wizard.choices().bqName, "Dorva05清单计价规范");
    EXPECT_EQ(wizard.choices().seriesCode, "DV2006");

    const QTemporaryDir folder;
    writeFile(folder.filePath("坏.xml"), "<JingJiBiao");
    EXPECT_THAT(failureOf([&] { wizard.chooseSpecOfFile(folder.filePath("坏.xml")); }), Mentions("坏.xml"));
    // A file that cannot be read leaves the choice that the last good file made, and does not go
    // back to the default.
    EXPECT_EQ(wizard.choices().bqName, "Dorva05清单计价规范");
}

TEST(FilingImport, EachUnitProjectAsksTheWizardForItsNodeAndTakesWhatTheFileDoesNotSay)
{
    Filing p;
    p.prompt.willChooseFile(p.target.path());
    ASSERT_THAT(p.runExport(), ElementsAre(Mentions("标书已导出到")));
    IKPFNewBidWizardInfo info;
    IKPFNewBidWizardService wizard(p.application, info);
    // Another region's answer, which the file's units (stating no BQ database) take.
    struct Completing : IKPFspecialDealWithNewJobWizardInfoPlugin
    {
        void specialDealWithNewJobWizardInfo(const WLXRecord&, IKPFNewJobWizardInfo& node) override
        {
            node.bqDBID = 607;
            ++asked;
        }
        int asked = 0;
    } completing;
    auto& lists = wizard.plugin<IKPFNewBidWizardServicePlugin>();
    lists.hooks<IKPFspecialDealWithNewJobWizardInfoPlugin>().push_back(&completing);
    const int hooks = lists.hookCount();

    const std::unique_ptr<IKPFBidService> bid =
        createBidFromFile(wizard, kFromFilingFile, p.target.filePath(kFilingFile));
    ASSERT_TRUE(bid);
    EXPECT_EQ(completing.asked, int(bid->jobs().size()));
    for (const IKPFJobService* job : bid->jobs())
        EXPECT_EQ(job->option().asInteger(pfnBQDBID), 607);
    // The region adds hooks of its own to the wizard while it works; the same count as before
    // shows that they are gone.
    EXPECT_EQ(lists.hookCount(), hooks);
    EXPECT_EQ(contentOf(*bid), contentOf(*p.bid));

    // The region's own answers: the node of the same databases, and the trade that the file states.
    const WLXModel scratch = WLXModel::create();
    const WLXTable units = scratch.addTable("Unit", {"BQDBID: int", "NormDBID: int", "NormTradeID: int"});
    const WLXRecord unit = units.appendNew({{pfnBQDBID, 607}, {pfnNormDBID, 597}, {pfnNormTradeID, 12}});
    IKPFNewJobWizardInfo other, same;
    // Both nodes share the norm database 597 and differ only in the BQ database. Since the first
    // one alone gives no match, agreement on one of the two is not enough.
    other.bqDBID = 2731, other.normDBID = 597;
    same.bqDBID = 607, same.normDBID = 597;
    KPFDorvaNewBidByBAXml region(&wizard, p.bid.get(), &p.prompt);
    EXPECT_EQ(region.queryNewJobWizardNode(0, unit, {&other, &same}), &same);
    EXPECT_EQ(region.queryNewJobWizardNode(0, unit, {&other}), nullptr);
    region.specialDealWithNewJobWizardInfo(unit, same);
    EXPECT_EQ(same.normTradeID, 12);
    // A row that states no trade must not wipe out the one already there, so 12 remains.
    region.specialDealWithNewJobWizardInfo(units.appendNew({}), same);
    EXPECT_EQ(same.normTradeID, 12);
    EXPECT_TRUE(region.afterAddNode(unit));

    // A unit project of a file that states no norm database starts from that of the bid's standard.
    EXPECT_EQ(KPFDorvaNewBidByBAXml::defaultNormDBID(*p.bid), 597);
    EXPECT_EQ(defaultNormDBOfStandard(p.application, "无此规范"), 0);
}

TEST(FilingImport, ANodesFileGoesIntoTheFolderUnderItsOwnName)
{
    // Only the file name is taken from the path, whichever slash it uses, and the result has
    // backslashes throughout. A folder that already ends in a slash gets no second one: D:/新建/
    // gives D:\新建\单位工程.WLX.
    const struct
    {
        const char* path;
        const char* folder;
        const char* target;
    } cases[] = {
        {"C:/工程/单位工程.WLX", "D:\\新建", "D:\\新建\\单位工程.WLX"},
        {"工程\\单位工程.WLX", "D:/新建/", "D:\\新建\\单位工程.WLX"},
        {"单位工程.WLX", "新建\\", "新建\\单位工程.WLX"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(KPFDorvaNewBidByBAXml::targetPath(test.path, test.folder), test.target) << test.path;
}
