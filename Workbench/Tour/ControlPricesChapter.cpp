// The owner's control prices in the bidder's copy, from the owner's e-bid file and from a workbook; BQ workbooks and
// quantity calculations taken into unit projects.

#include "Host/Base/KPFNumbers.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/Excel/KPFCalculationImport.h"
#include "Host/Project/KPFProjectFactory.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Tour/KPFTour.h"

#include <QRegularExpression>

namespace {

/// Each sub-item works BQ item of the bid, with its composite unit price.
std::vector<std::pair<WLXRecord, double>> itemsAndRates(const IKPFBidService& bid)
{
    // Each pair joins a live record with a copy of its rate as it was at the call. Later changes
    // show through the record but leave the number alone, so the two can be compared after an
    // import.
    std::vector<std::pair<WLXRecord, double>> items;
    for (const IKPFJobService* job : bid.jobs()) {
        for (const WLXRecord& item : job->model().table(ptnFBFXBQItem).records())
            items.emplace_back(item, item.asFloat(pfnRate));
    }
    return items;
}

// One bid plays both parts. It first exports the owner's file into memory, then has its control
// prices cleared and takes them back from that file. The second step alters an item of the same
// bid to suit a workbook, so it must come after the checks of the first.
void walkControlPrices(KPFTour& tour)
{
    tour.openSample("2018");
    const auto items = itemsAndRates(tour.bid());
    tour.step("The bidder's copy takes the control prices of the owner's e-bid file", [&] {
        // The owner's copy exports its control-price file; the bidder's copy starts without control prices.
        KPFEBiddingGenerateExecutor executor(tour.bid());
        // The export must come before the control prices are cleared. If no document is made,
        // value() throws and the walk ends here.
        const QByteArray file = executor.generate(executor.convert(), KPFBidType::ControlPrice).value();
        // With the control prices empty, whatever the checks find later can only have come from
        // the import.
        for (const auto& [item, rate] : items)
            item.setIsNull(pfnLimitingRate);
        const double total = tour.total();

        tour.window().bidWindow()->showSummary();
        tour.prompt().willRun([&](QDialog& dialog) {
            // A cancelled choice first, which tells the file kinds that the dialog takes.
            tour.prompt().willChooseFile({});
            press(dialog, "浏览...");
            // The extension is the first one named in the latest file filter: from "(*.abc *.xyz)"
            // the pattern captures "abc". The file can therefore be named only after the first
            // choice has been opened and cancelled.
            const QString extension =
                QRegularExpression(R"(\*\.(\w+))").match(tour.prompt().fileFilters.back()).captured(1);
            const QString path = tour.scratchPath("招标控制价." + extension);
            writeFile(path, file);
            // Each press of the browse button uses up one prepared choice, so a second is
            // prepared, this time with the real path.
            tour.prompt().willChooseFile(path);
            press(dialog, "浏览...");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("导入控制价");
        KPFTour::require(tour.prompt().takeMessages() == QStringList{"导入成功！"}, "the import says it is done");
        // The import keeps two decimals, so the rate is rounded before it is compared: a rate of
        // 3.456 must be held as 3.46.
        for (const auto& [item, rate] : items)
            KPFTour::require(item.asFloat(pfnLimitingRate) == fRound(rate, 2),
                             item.asString(pfnCode) + " holds its composite unit price");
        KPFTour::require(tour.total() == total, "nothing else changes");
    });
    tour.step("The 招标控制价 column of the sub-item works", [&] { tour.grid(); });

    tour.step("The same from a control-price workbook, through the import's pages", [&] {
        // The first item is rewritten in code, name, unit and specification so that one row of the
        // workbook finds a match. The other three rows are left without one, to bring out the
        // explanation in the message.
        IKPFJobService& job = tour.job();
        const WLXRecord site = job.model().table(ptnFBFXBQItem).first();
        site.setAsString(pfnCode, "010101001001");
        site.setAsString(pfnDescription, "平整场地");
        site.setAsString(pfnUnit, "m2");
        site.setAsString(pfnSpec, "1.土壤类别：三类土");
        site.setExpression(pfnQuantityExpr, "100");
        // The item is made to agree with the workbook's first row; from here on the import changes no figure.
        const double total = tour.total();
        tour.prompt().willChooseFile(KPFBuildTree::workbookPath("控制价清单.xlsx"));
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.resize(1100, 640);
            tour.photograph(dialog);
            // The form is accepted directly, without going through a button, and only after the
            // photograph, since accepting it ends the dialog.
            dialog.findChild<KPFImportExcelForm*>()->accept();
        });
        tour.press("导入Excel控制价文件");
        const QStringList told = tour.prompt().takeMessages();
        // The size is tested first, so the message is not indexed when there is none. The text
        // must count 1 of 4 rows as written and also give the reason for the rest.
        KPFTour::require(told.size() == 1 && told[0].startsWith("已为表中 4 行清单中的 1 行写入控制价。") &&
                             told[0].contains("工程中没有这个编码的清单项"),
                         "the import says which rows found no item and why");
        KPFTour::require(site.asFloat(pfnLimitingRate) == 3.46, "平整场地 takes 3.456 rounded");
        KPFTour::require(tour.total() == total, "nothing else changes");
    });
}

// The first step adds a unit project at the end of the bid, and the second imports into that same
// one. The later steps go back to the sample's first unit project, where the measures, day work
// and material lists are counted before and after each import.
void walkWorkbooks(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("A BQ workbook of the province's layout, recognised column by column and row by row", [&] {
        IKPFJobService& job = tour.job();
        // The unit project is placed under the first building found and uses the same main norm
        // library as the sample's job.
        tour.bid().addUnitProject(
            tour.bid().model().table(ptnBidNode).locate(pfnNodeType, int(NodeType::Building)), "导入的清单",
            KPFProjectFactory::newJobModel(tour.bid().context(), KPFProjectOptions(job.mainNormDBID())));
        // Fetched after the addition, because only then is the last job the new one.
        IKPFJobService& empty = *tour.bid().jobs().back();
        IKPFJobUIService ui(empty);
        // The three formats go into the same unit project one after another without clearing it,
        // so the items pile up by four each time.
        for (const char* file : {"控制价清单.xlsx", "控制价清单.xls", "控制价清单.ods"}) {
            QString path, sheets;
            KPFImportExcelForm form(&empty, KPFImportCatalogType::BQList, {}, &ui, nullptr, path, sheets, false);
            form.init();
            tour.prompt().willChooseFile(KPFBuildTree::workbookPath(file));
            KPFTour::require(form.on_Excel_Clicked(), QString(file) + " opens");
            // One format is enough for the picture; with the other two the form works without
            // being shown.
            if (QString(file).endsWith("xlsx")) {
                form.resize(1100, 620);
                form.show();
                tour.photograph(form);
            }
            // Counted anew for each file, because the items of the files before it are still
            // there.
            const int before = empty.model().table(ptnFBFXBQItem).recordCount();
            form.accept();
            KPFTour::require(empty.model().table(ptnFBFXBQItem).recordCount() == before + 4,
                             QString(file) + " gives the same four BQ items");
        }
        KPFTour::require(empty.model().table(ptnFBFXBQItem).locate(pfnCode, "010101002001").asFloat(pfnQuantity) ==
                             12.5,
                         "quantities come in");
    });
    tour.step("A quantity calculation enters without measure flags and without WB", [&] {
        // The last job is still the unit project that the step before added, so the two steps
        // cannot change places.
        IKPFJobService& job = *tour.bid().jobs().back();
        KPFCalculationImport::importCalculation(job, KPFBuildTree::workbookPath("工程量计算结果.WLX"));
        const WLXTable items = job.model().table(ptnFBFXBQItem);
        KPFTour::require(bool(items.locate(pfnCode, "010101001001")) && !items.locate(pfnCode, "WB010101001001"),
                         "WB is stripped");
        // The measure's code is looked up in the table of sub-item works, not in that of the
        // measures, which is where an import without measure flags must put it.
        KPFTour::require(bool(items.locate(pfnCode, "011702001001")), "the measure comes in as a sub-item");
        // The job is shown by its index, counted from 0, so the last one is the size less one.
        tour.showJob(int(tour.bid().jobs().size()) - 1);
        tour.grid();
    });
    // The measures and the day work of a tender arrive as sheets of one workbook; each page ticks its own sheet.
    const auto importFrom = [&](const QString& frameURL, const char* table,
                                const char* workbook = "措施与计日工.xlsx") {
        // The quantity calculation left the last unit project on show, so the first is brought
        // back before its page is opened.
        tour.showJob(0);
        tour.grid(frameURL);
        const int before = tour.job().model().table(table).recordCount();
        tour.prompt().willChooseFile(KPFBuildTree::workbookPath(workbook));
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.resize(1100, 560);
            tour.photograph(dialog);
            dialog.findChild<KPFImportExcelForm*>()->accept();
        });
        tour.press("导入Excel");
        // The page is opened again after the import so that the step ends on the grid that was
        // filled.
        tour.grid(frameURL);
        return tour.job().model().table(table).recordCount() - before;
    };
    tour.step("A measures sheet enters the measures of the 2018 sample", [&] {
        // Parent rows count as well as the measures below them: 2 and 3 make the 5 new rows.
        KPFTour::require(importFrom(KPFJobFrameURLUtils::measureGridFrameURL(), ptnCSXMMeasureItem) == 5,
                         "two parents and their three measures");
    });
    tour.step("The imported measures in the measures grid, the safety measure worked out from the sample's works", [&] {
        KPFGridDriver grid = tour.grid(KPFJobFrameURLUtils::measureGridFrameURL());
        grid.select(grid.row("安全文明施工"));
        // The sheet words the base "分部分项工程费" and states 2680.25; the project prices it at 3.5 % of its works.
        const WLXRecord safety = tour.job().model().table(ptnCSXMMeasureItem).locate(pfnDescription, "安全文明施工");
        // The base is evaluated from the project as it stands, so the expected amount follows the
        // sample. Works of 1234.56, for instance, would give 43.2096 and so 43.21.
        const double works = tour.job().option().record().evalExpr("分部分项合计");
        KPFTour::require(std::abs(safety.asFloat(pfnAmount) - fRound(works * 0.035, 2)) < 0.005, "3.5 % of the works");
    });
    tour.step("A day-work sheet enters its day work, labour, material and machines", [&] {
        KPFTour::require(importFrom(KPFJobFrameURLUtils::dayWorkGridFrameFrameURL(), ptnDayWork) == 3,
                         "three rows of day work");
    });
    tour.step("The imported day work after that of the sample", [&] {
        KPFGridDriver grid = tour.grid(KPFJobFrameURLUtils::dayWorkGridFrameFrameURL());
        // This compares the text that the grid displays, not the stored number, so the two
        // decimals of "1150.50" are part of the check.
        KPFTour::require(grid.text(grid.row("挖掘机"), cidTotal) == "1150.50", "one shift at 1150.5");
    });
    tour.step("A workbook of three material lists fills each list from the sheet named after it", [&] {
        const WLXModel model = tour.job().model();
        // The import helper counts only the table it is given, here the owner-supplied materials.
        // The other two lists are filled by the same press, so their counts are taken beforehand.
        const int provisional = model.table(ptnProvisionalResource).recordCount();
        const int evaluation = model.table(ptnMaterialForEvaluation).recordCount();
        KPFTour::require(importFrom(KPFJobFrameURLUtils::OSMModuleGridFrameURL(), ptnOSMRes, "材料表.xlsx") == 1,
                         "one owner-supplied material");
        KPFTour::require(model.table(ptnProvisionalResource).recordCount() == provisional + 1 &&
                             model.table(ptnMaterialForEvaluation).recordCount() == evaluation + 1,
                         "one provisional and one evaluation material");
    });
    tour.step("The provisional stone among the provisional materials", [&] {
        KPFGridDriver grid = tour.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
        grid.select(grid.row("石材"));
    });
}

// Each walk opens its own sample first, so neither depends on what the other leaves behind.
const KPFTour::Chapter chapter(130, walkControlPrices);
const KPFTour::Chapter workbooks(131, walkWorkbooks);

} // namespace
