// The unpriceable resources, steel, timber and cement, and the merge of similar resources on the resource summary.

#include "Host/Project/KPFProjectFactory.h"
#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Workbench/Kit/KPFJobBuilder.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QLineEdit>

namespace {

using JobURL = KPFJobFrameURLUtils;

/// A bid of one empty unit project, saved in the tour's scratch folder and shown.
void openEmpty(KPFTour& tour, const QString& name, const KPFProjectOptions& options)
{
    // The bid is built in memory from the context of the bid now open, then saved and opened by
    // its path, so what the tour shows has passed through a file.
    const std::unique_ptr<IKPFBidService> made = KPFProjectFactory::newBid(tour.bid().context(), name, options);
    made->addUnitProject(made->addBuilding("单项工程"), "建筑工程",
                         KPFProjectFactory::newJobModel(tour.bid().context(), options));
    const QString path = tour.scratchPath(name + ".kpf");
    made->save(path);
    // The answer No has to be waiting before the open, and is queued just when the current bid has
    // changes; an answer with no question to take it would be left for a later one.
    if (tour.bid().isModified())
        tour.prompt().willAnswer(kAnswerNo);
    KPFTour::require(tour.window().open(path), "the new bid opens");
    // Messages from the opening are taken away here, so they cannot be counted among those of a
    // later step.
    tour.prompt().takeMessages();
    tour.showJob(0);
}

// The first two steps build small bids of their own through openEmpty, and the last two work on
// samples. The handlers given to willRun capture locals by reference, so they must run while their
// step is still on the stack, which the press that follows sees to.
void walk(KPFTour& tour)
{
    // The 2000 and 2006 samples are opened here just to read the ids of their main norm databases;
    // the new bids below are then made for the same norms.
    tour.openSample("2000");
    const int normDB2000 = tour.job().mainNormDBID();
    tour.openSample("2006");
    const int normDB2006 = tour.job().mainNormDBID();
    tour.step("A 2006 BQ project under value-added tax prices its drainage pipes as unpriceable resources", [&] {
        openEmpty(tour, "排水改造", KPFProjectOptions(normDB2006).with(TaxMethod::GeneralVat));
        // The BQ quantity of 36 is the base of the amount checked at the end of this step: the
        // pipe row comes to 36.72, which is 36 × 1.02.
        tour.enterBQItem("010101001001", "36", "A8-12");
        KPFGridDriver grid = tour.grid(JobURL::unPriceableResGridFrame_FBFX_URL());
        const QStringList captions = grid.captions();
        KPFTour::require(captions.contains(cidMarketPreTaxRate) && !captions.contains(cidMarketRate),
                         "the price is the one without tax");
        KPFTour::require(grid.rowCount() == 2, "pipes and fittings");
        // Read before any price is typed, so the rise checked below can come from nothing but the
        // two prices.
        const double total = tour.total();
        grid.type(grid.row("JZZ001"), cidMarketPreTaxRate, "38.5");
        grid.type(grid.row("JZZ002"), cidMarketPreTaxRate, "12");
        KPFTour::require(tour.total() > total, "the prices reach the total");
        // 36.72 × 38.5 = 1413.72. The cell is compared as text, so its two decimals and the lack
        // of a thousands separator count as well.
        KPFTour::require(grid.text(grid.row("JZZ001"), "合价") == "1413.72", "36.72 m at 38.50");
    });

    tour.step("Steel, timber and cement of a 2000 project under value-added tax", [&] {
        openEmpty(tour, "值班室三材", KPFProjectOptions(normDB2000).with(TaxMethod::GeneralVat));
        // Columns of the duty room and their rebar, as its estimator entered them.
        KPFJobBuilder add(tour.job());
        // The order of the calls matters: a norm item follows the BQ item it belongs to, so 4-21
        // goes with the column and 4-180 with the rebar.
        add.bqItem("010402001001", 6.4, "矩形柱");
        add.normItem("4-21");
        add.bqItem("010416001001", 2.35, "现浇混凝土钢筋", "t");
        add.normItem("4-180");
        KPFGridDriver grid = tour.grid(JobURL::SWCGridFrameURL());
        const QStringList captions = grid.captions();
        KPFTour::require(captions.contains("综合系数") && !captions.contains(cidMarketTaxRate), "the older columns");
        // indexOf gives -1 for a missing caption, so without a balance column this check fails: -1
        // cannot equal an index plus one.
        KPFTour::require(captions.indexOf(cidBalance) == captions.indexOf(c_sSWCFactor_ALL) + 1,
                         "the balance follows the factor");
        KPFTour::require(grid.text(grid.row("C001"), "三材类别") == "水泥", "cement is named");
        // The counted quantity must read the same as the plain one, which means that a tonne of
        // steel counts as one tonne, with no conversion.
        KPFTour::require(grid.text(grid.row("C020"), "三材数量") == grid.text(grid.row("C020"), cidQuantity2),
                         "steel counts by the tonne");
    });

    tour.step("Merge two alike cements of the 2018 sample into one", [&] {
        tour.openSample("2018");
        const WLXTable resources = tour.job().model().table(ptnResource);
        const WLXRecord cement = resources.locate(pfnCode, "0401A13B52BT");
        KPFTour::require(bool(cement), "the sample uses cement");
        // A second code for the same cement at the same price, as a price file from another supplier brings it.
        const WLXTable components = tour.job().model().table(ptnMixResLMMDetail);
        // Taken before one use is moved to the twin, so its count is the number that must point at
        // the first cement again after the merge. At least two are needed: one moves and one
        // stays, which leaves both codes in use.
        const WLXRecordList uses = components.locateAll(pfnResID, cement.id());
        KPFTour::require(uses.count() >= 2, "two mixes use the cement");
        // The code alone is set apart; the loop below copies the description, specification, unit,
        // cost type, tax ratio and prices, so that the merge finds the two alike.
        const WLXRecord twin = resources.appendNew({{pfnCode, "0401A13B52BT-1"}});
        for (const char* field : {pfnDescription, pfnSpec, pfnUnit, pfnCostTypeID, pfnTaxRatio, pfn_BudgetRate,
                                  pfn_MarketRate, pfn_MarketPreTaxRate})
            twin.setValue(field, cement.value(field));
        uses.first().setAsInteger(pfnResID, twin.id());
        // Read after the twin is in use and before the merge, so the comparison below covers the
        // merge alone.
        const double total = tour.total();

        tour.grid(JobURL::resSumGridFrameURL());
        // The handler is queued before the press because the dialog opens, and must be answered,
        // while the press is still running.
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver groups = KPFGridDriver::in(dialog);
            // Three rows are the least that can show the case: one for the group and one for each
            // of the two cements.
            KPFTour::require(groups.rowCount() >= 3, "a group above the two cements");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("合并相似材料");
        KPFTour::require(!resources.locate(pfnCode, "0401A13B52BT-1"), "the second code is gone");
        KPFTour::require(components.locateAll(pfnResID, cement.id()).count() == uses.count(), "all mixes use one");
        // The total is summed anew from other records, so it is compared within half a hundredth
        // instead of exactly.
        KPFTour::require(qAbs(tour.total() - total) < 0.005, "equal prices leave the total");
    });

    tour.step("Type a new resource into the measures' new-norm-item dialog of the 2009 sample", [&] {
        tour.openSample("2009");
        KPFGridDriver measures = tour.grid(JobURL::measureGridFrameURL());
        tour.press("插入 措施项");
        // The inserted row is the current one after the press; its index is read at once, before
        // typing can move the selection.
        const int row = measures.view().currentIndex().row();
        measures.type(row, "名称", "安全文明施工防护");
        const WLXRecord measure = measures.record(row);
        KPFTour::require(measure.isSelfName(ptnCSXMMeasureItem), "a measure is entered");
        const double total = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            KPFTour::require(!grid.captions().contains(cidTaxRatio), "the older series show no tax columns");
            // A row taken from a list that gives the composite coefficient in per cent.
            const WLXRecord row = grid.record(0);
            // Set on the record because the grid has no tax column to type into, as checked above.
            // The edits that follow must bring it to 1, since 100 per cent is 100 / 100.
            row.setAsFloat(pfnTaxRatio, 100);
            grid.type(0, cidCode, "CS-补1");
            grid.type(0, "名称", "安全防护网");
            grid.type(0, "单位", "m2");
            grid.type(0, "含量", "1.05");
            grid.type(0, "预算价", "12.5");
            grid.type(0, cidMarketPreTaxRate, "12.5");
            KPFTour::require(row.asFloat(pfnTaxRatio) == 1, "the coefficient of 100 is stored as 1");
            // At a coefficient of 1 both prices are equal, so 12.5 typed without tax gives 12.5
            // with tax; a coefficient left at 100 would put them a hundredfold apart.
            KPFTour::require(row.asFloat(pfn_MarketRate) == 12.5, "the price with tax follows unrounded");
            // The fields are told apart by their order among the dialog's children: code, name,
            // unit. A field added in front of them would shift all three texts.
            const QList<QLineEdit*> heading = dialog.findChildren<QLineEdit*>();
            KPFTour::require(heading.size() >= 3, "the dialog asks for a code, a name and a unit");
            heading[0]->setText("补措1");
            heading[1]->setText("安全防护网铺设");
            heading[2]->setText("m2");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("补充子目");
        KPFTour::require(bool(tour.job().model().table(ptnResource).locate(pfnCode, "CS-补1")), "the resource joins");
        // An unchanged total passes too; the check rules out a fall.
        KPFTour::require(tour.total() >= total, "the measure is priced with it");
    });
}

const KPFTour::Chapter chapter(93, walk);

} // namespace
