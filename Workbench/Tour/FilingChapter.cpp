// A bid filed with the cost authority, a cost-index file, and the compliance check before an e-bid.
#include "Host/Base/KPFFiles.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/UI/Grid/WLXTableView.h"
#include "Workbench/Kit/KPFOwnTemporaryFolder.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QXmlStreamReader>

namespace {

// Exports samples as filing and cost-index files, makes a new bid from a filing file, and drives
// the compliance check both alone and within an e-bid export that it stops. The helpers fill in
// and save a sample, press an export button and read the XML back; walk combines them into steps.
// Each step but the second opens its own sample: the second needs the first's exported file and
// the bid that is still open. Bids and exports go to scratch paths, while kept copies go to output
// paths.
constexpr char kCostIndexStandard[] = "Dorva18清单计价规范-指标接口";
// Only the beginning of the question, which goes on with the findings; it is therefore compared
// with startsWith.
constexpr char kAccordanceQuestion[] = "标书不符合接口规范，是否继续导出？";

// Searches subfolders too, so an empty list means no file at any depth. A folder that does not
// exist also gives an empty list.
QStringList filesIn(const QString& folder)
{
    QStringList files;
    for (QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories); entries.hasNext();)
        files << entries.next();
    return files;
}

// Looks for the working copy by its file name in the whole temporary folder. Copies from elsewhere
// may lie there already, so the caller compares the lists before and after an export and does not
// expect an empty one.
QStringList copiesLeft()
{
    QStringList copies;
    for (QDirIterator entries(QDir::tempPath(), {"BAEbidng.KPF5"}, QDir::Files, QDirIterator::Subdirectories);
         entries.hasNext();)
        copies << entries.next();
    return copies;
}

// Returns one entry for each matching element, in document order. A missing attribute gives an
// empty string, so the size of the list is the number of elements. Malformed XML ends the loop
// early with the values read so far.
QStringList valuesOf(const QByteArray& content, const QString& element, const QString& attribute)
{
    QStringList values;
    for (QXmlStreamReader reader(content); !reader.atEnd();) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            values << reader.attributes().value(attribute).toString();
    }
    return values;
}

/// The names of the elements that hold elements of that name.
QSet<QString> parentsOf(const QByteArray& content, const QString& element)
{
    QSet<QString> parents;
    // The names of the elements open at the reader's position, outermost first. For c in <a><b><c>
    // the stack holds a and b, so the parent is b.
    QStringList open;
    for (QXmlStreamReader reader(content); !reader.atEnd();) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Tested before the element's own name is pushed, as the last name would otherwise be
            // the element itself. The root has no parent and is left out.
            if (reader.name() == element && !open.isEmpty())
                parents << open.last();
            open << reader.name().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            // The reader reports an end only for an element it has reported as started, so the
            // stack is not empty here.
            open.removeLast();
        }
    }
    return parents;
}

/// The sample as the user keeps it: information filled in, saved in a folder of the user's.
QString saveForExport(KPFTour& tour, const QString& name)
{
    // Values for the codes that take a number; any other empty entry gets the default text below.
    const QMap<QString, QString> entries{{"BidderDuration", "360"}, {"BidderDeposit", "20000"}};
    for (const char* table : {ptnProjectInfo, ptnBidderCostView}) {
        for (const WLXRecord& row : tour.bid().model().table(table).records()) {
            // Only empty entries are filled, so what the sample already holds stays as it is.
            if (row.asString(pfnContent).isEmpty())
                row.setAsString(pfnContent, entries.value(row.asString(pfnCode), "王明"));
        }
    }
    const QString path = tour.scratchPath(name);
    // Saved after the filling, so the file on disk holds the same information as the open bid.
    tour.bid().save(path);
    return path;
}

/// Exports through the workspace's ribbon, and keeps the file and its schema beside the pictures.
QByteArray exportThrough(KPFTour& tour, const QString& action, const QString& folder, const QString& keptAs)
{
    tour.prompt().willChooseFile(folder);
    // What the compliance check finds in a sample, the user exports all the same.
    QStringList findings;
    // The answer is given when the question comes up and not queued ahead, because a sample
    // without findings does not raise it and an unused answer could reach a later question.
    tour.prompt().onMessage = [&](const KPFMessage& message) {
        if (message.text.startsWith(kAccordanceQuestion)) {
            findings << message.text;
            tour.prompt().willAnswer(kAnswerYes);
        }
    };
    tour.press(action);
    // The callback refers to the local list of findings, so it has to be removed before this
    // function returns.
    tour.prompt().onMessage = nullptr;
    QStringList messages = tour.prompt().takeMessages();
    // The questions answered above are among the messages as well. Each is taken out once, and
    // what remains must be the single report of success.
    for (const QString& finding : findings)
        messages.removeOne(finding);
    KPFTour::require(messages.size() == 1 && messages[0].startsWith("标书已导出到"),
                     "the file is written: " + messages.join(" | "));
    const QStringList files = filesIn(folder);
    KPFTour::require(files.size() == 1 && files[0].endsWith(".xml"), "one XML file, in the folder itself");
    const QByteArray content = readFile(files[0]);
    writeFile(tour.outputPath(keptAs + ".xml"), content);
    return content;
}

// Takes the named schema from the folder in which the schema of the bid's own standard lies, so
// the file kept may be a different one from that standard's.
void keepSchema(KPFTour& tour, const QString& name, const QString& keptAs)
{
    const QString standard = KPFInterfaceStandard::of(tour.bid().context(), tour.bid().interfaceStandard()).xsdFile;
    writeFile(tour.outputPath(keptAs), readFile(extractFilePath(standard) + name));
}

void walk(KPFTour& tour)
{
    tour.step("Export a filing file of the 2006 business-tax sample through the workspace's ribbon", [&] {
        tour.openSample("2006");
        const QString path = saveForExport(tour, "粮库.kpf");
        // Lives until the end of the step and so spans the export and both searches for copies.
        const KPFOwnTemporaryFolder temporary;
        const QStringList copiesBefore = copiesLeft();
        const QByteArray content = exportThrough(tour, "导出备案接口", tour.scratchPath("filing"), "filing");
        keepSchema(tour, "Dorva省2018计价接口_备案.xsd", "filing.xsd");
        // The last name in the list has to be exactly the total's, as endsWith on a list compares
        // its last entry and not the end of a text.
        KPFTour::require(valuesOf(content, "GfsjMx", "Mc").endsWith("合计"), "the law fees close with their total");
        KPFTour::require(valuesOf(content, "FbxxMx", "Bm").size() == 8, "eight sections of the building trade");
        // Opens the saved file anew, so that this check covers the user's file and the next one
        // the bid in the window.
        KPFTour::require(IKPFBidService::open(tour.bid().context(), path)->property("EBidding", "IsBAEbidding") == 0,
                         "the user's file is not left in the filing mode");
        KPFTour::require(tour.bid().property("EBidding", "IsBAEbidding") == 0, "nor the open bid");
        KPFTour::require(copiesLeft() == copiesBefore, "the temporary copy is gone");
    });
    tour.step("Make a new bid of that filing file: the same unit projects, items, prices and total", [&] {
        const QStringList files = filesIn(tour.scratchPath("filing"));
        KPFTour::require(files.size() == 1, "the filing file of the step before");
        // Totals are compared as text with two decimals, so a difference in the last bits of a
        // double does not count.
        const auto cents = [](double value) { return QString::number(value, 'f', 2); };
        const QString total = cents(tour.bid().total());
        // One text for each unit project, made of its name, its total and its number of norm
        // items. The list is built before the new bid replaces the open one, and comparing the
        // lists also compares the order of the unit projects.
        QStringList items;
        for (const IKPFJobService* job : tour.bid().jobs())
            items << job->bidNode().asString(pfnNodeName) + cents(job->total()) +
                         QString::number(job->model().table(ptnFBFXNormItem).recordCount());
        // The exported bid stays open with its changes unsaved; the user drops them.
        tour.prompt().willAnswer(kAnswerNo);
        tour.window().setProjectFolder(tour.scratchPath("由备案文件"));
        tour.prompt().willRun([&](QDialog& dialog) {
            // Queued inside the handler, for the file chooser that the button in this dialog
            // opens.
            tour.prompt().willChooseFile(files[0]);
            press(dialog, "选择...");
            tour.photograph(dialog);
            press(dialog, "下一步");
            press(dialog, "下一步");
            dialog.findChild<QLineEdit*>("name")->setText("东岗粮库管理用房（由备案文件）");
            press(dialog, "完成");
        });
        tour.press("新建项目");
        QStringList messages = tour.prompt().takeMessages();
        // The question about saving was answered with no and is expected; any message left after
        // this would be a remark on the file.
        messages.removeAll("工程已修改，是否保存？");
        KPFTour::require(messages.isEmpty(), "the file is taken without a word: " + messages.join(" | "));
        KPFTour::require(cents(tour.bid().total()) == total, "the total to the cent: " + total);
        QStringList made;
        for (const IKPFJobService* job : tour.bid().jobs())
            made << job->bidNode().asString(pfnNodeName) + cents(job->total()) +
                        QString::number(job->model().table(ptnFBFXNormItem).recordCount());
        KPFTour::require(made == items, "the same unit projects with their norm items: " + made.join(" | "));
        const QString saved = tour.bid().filePath();
        // The copy keeps the filing file's own name and is looked for in the folder of the new
        // bid.
        KPFTour::require(!saved.isEmpty() && fileExists(extractFilePath(saved) + extractFileName(files[0])),
                         "the new bid is saved beside a copy of its filing file");
        KPFTour::require(IKPFBidService::open(tour.bid().context(), saved)->property("EBidding", "IsBAEbidding") == 0,
                         "and not in the filing mode");
        tour.showJob(0);
    });
    tour.step("A 2018 filing file hangs every item below its section and breaks down its unit prices", [&] {
        tour.openSample("2018");
        saveForExport(tour, "社区中心.kpf");
        const QByteArray content = exportThrough(tour, "导出备案接口", tour.scratchPath("filing2018"), "filing2018");
        KPFTour::require(!valuesOf(content, "QdZhdjMx", "Mc").isEmpty(), "the unit prices are broken down");
        // The set holds each parent's name once, so being equal to this single name means that no
        // item hangs anywhere else.
        KPFTour::require(parentsOf(content, "Qdmx") == QSet<QString>{"Qdxm"}, "every item hangs below the whole works");
    });
    tour.step("Export the cost-index file of the 2018 cost-index sample", [&] {
        tour.openSample("2018");
        // Set before saving, so that the copy opened below carries the standard and the export
        // works on a bid read from a file.
        tour.bid().bidOption().setAsString(pfnBidClassificationID, kCostIndexStandard);
        saveForExport(tour, "指标.kpf");
        tour.window().openCopyOf(tour.scratchPath("指标.kpf"));
        tour.showJob(0);
        exportThrough(tour, "导出指标接口", tour.scratchPath("index"), "index");
        keepSchema(tour, "Dorva省2018计价接口_淮南指标.xsd", "index.xsd");
    });
    tour.step("The compliance check lists what an e-bid may not hold; its link renumbers the sections", [&] {
        tour.openSample("2018");
        const WLXTable titles = tour.job().model().table(ptnFBFXBQItemTitle);
        // Takes the first title that has a parent, so a section and not a top title loses its
        // code. This is the finding that the link repairs later.
        titles.createRecordList("PID <> NULL").first().setIsNull(pfnCode);
        const WLXTable items = tour.job().model().table(ptnFBFXBQItem);
        const WLXRecord first = items.first();
        // The new item shares the code of the first but for the last three characters, and takes
        // the other unit. A code 010101001001, for example, gives 010101001009. The check has to
        // treat both as one code with two units and so count 2.
        items.appendNew({{pfnBQItemTitleID, first.value(pfnBQItemTitleID)},
                         {pfnCode, first.asString(pfnCode).chopped(3) + "009"},
                         {pfnDescription, first.value(pfnDescription)},
                         {pfnUnit, first.asString(pfnUnit) == "m3" ? "m2" : "m3"},
                         {pfnQuantityExpr, "1"}});
        // This code does not have the form the check accepts, and it has to be the only one
        // counted there.
        items.appendNew({{pfnBQItemTitleID, first.value(pfnBQItemTitleID)},
                         {pfnCode, "01B补001"},
                         {pfnDescription, "补充项目"},
                         {pfnUnit, "项"},
                         {pfnQuantityExpr, "1"}});
        tour.prompt().willRun([&](QDialog& dialog) {
            // The results are in the first table view of the dialog.
            KPFGridDriver results(*dialog.findChildren<WLXTableView*>().at(0));
            const int row = results.row("检查分部编码是否为空");
            KPFTour::require(results.text(results.row("检查清单编码不符合电子标规范"), "问题数") == "1",
                             "the malformed code is found");
            KPFTour::require(results.text(results.row("检查清单编码相同但计量单位不同"), "问题数") == "2",
                             "both items of the code are found");
            // The link lies in the remarks column of the row for empty section codes; after the
            // click the same cell reports the result.
            results.click(row, "备注");
            KPFTour::require(results.text(row, "备注") == "调整成功", "the link says that it is done");
            QStringList codes;
            // The sections are read again because the link has changed them. value() gives an
            // empty text where a section is missing, which fails the check.
            for (const WLXRecord& title : titles.createRecordList("PID <> NULL"))
                codes << title.asString(pfnCode);
            KPFTour::require(codes.value(0) == "1" && codes.value(1) == "2", "the sections are 1, 2, …");
            tour.photograph(dialog);
            press(dialog, "关闭");
        });
        tour.press("符合性检查");
    });
    tour.step("An e-bid export stopped over what the check found shows it, a page for each interface table", [&] {
        tour.openSample("2018");
        // Saved before the fee loses its name below, so the file keeps the complete data and only
        // the open bid is spoilt.
        saveForExport(tour, "社区中心.kpf");
        // A fee without its name, as the interface data of the file would carry it.
        tour.job().model().table(ptnSummary).first().setAsString(pfnDescription, "");
        tour.prompt().willChooseFile(tour.scratchPath("stopped"));
        tour.prompt().willRun([](QDialog& dialog) {
            press(dialog, "...");
            press(dialog, "确定");
        });
        // Declining to go on is what stops the export and brings up the dialog of findings, whose
        // handler is therefore queued next.
        tour.prompt().willAnswer(kAnswerNo);
        tour.prompt().willRun([&](QDialog& dialog) {
            const auto* pages = dialog.findChild<QTabWidget*>();
            // Exactly one page beside the first, since a fee summary line is the only interface
            // data that was spoilt.
            KPFTour::require(pages && pages->count() == 2 && pages->tabText(1) == "接口数据：单位工程费用汇总",
                             "the fee summary has a page of its own");
            pages->findChild<QTabBar*>()->setCurrentIndex(1);
            tour.photograph(dialog);
            press(dialog, "关闭");
        });
        tour.press("导出标书");
        // value(0) is empty when no message came, so a question that was not asked fails the check
        // instead of being read out of range.
        const QStringList messages = tour.prompt().takeMessages();
        KPFTour::require(messages.value(0).startsWith(kAccordanceQuestion) &&
                             messages.value(0).contains("检查接口数据的编码和名称是否为空：1处"),
                         "the user is asked, knowing what was found: " + messages.join(" | "));
        KPFTour::require(filesIn(tour.scratchPath("stopped")).isEmpty(), "and nothing is written");
    });
}

const KPFTour::Chapter chapter(112, walk);

} // namespace
