// The unit-price analysis of a BQ item of the 2018 sample, with a main material picked in the resource query and
// entered as a line of its own.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Workbench/Tour/KPFTour.h"

#include <cmath>

namespace {

using JobURL = KPFJobFrameURLUtils;

// The first step enters this material and the second looks it up among the main materials, so the
// steps have to run in this order.
constexpr char kFelt[] = "1333A05B01BW";

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("查询人材机 under 砖基础: SBS felt as a line of its own, its quantity typed as 45.2 m2", [&] {
        KPFGridDriver items = tour.grid();
        // The record is kept instead of its row number, because an inserted line can shift the
        // rows. The end of the step asks for its row afresh.
        const WLXRecord item = items.record(items.row("010401001001"));
        // The selected line decides where the material goes: it is expected directly below J2-1.
        items.select(items.row("J2-1"));
        auto* page = tour.jobWindow().getFrameByURL<KPFBQGridFrame>(JobURL::bqGridFrameURL());
        KPFQueryResForm* form = page->showQueryResForm();
        form->search("SBS");
        KPFGridDriver found(*form->grid()->getGrid());
        // A single hit makes row 0 certain to be the felt.
        KPFTour::require(found.rowCount() == 1, "the search finds the SBS felt");
        found.select(0);
        press(*form, "插入");
        const int line = items.row(kFelt);
        KPFTour::require(line == items.row("J2-1") + 1, "the felt comes in after J2-1");
        KPFTour::require(items.text(line, "工程量") == "38.6", "the line takes the item's 38.6 to begin with");
        items.type(line, "工程量", "45.2");
        // 45.2 × 31.00 is 1401.2 on paper, but the product of doubles may miss it by a tiny
        // fraction, hence the 1e-9.
        KPFTour::require(std::abs(items.record(line).asFloat(pfnAmount) - 1401.2) < 1e-9,
                         "45.2 m2 of felt at 31.00 is 1401.20");
        tour.photograph(*form->window());
        form->window()->close();
        // The next step selects no item itself before it reads the analysis, so the selection is
        // put back on the BQ item here.
        items.select(items.row(item));
    });
    tour.step("综合单价分析 of 砖基础 by the m3: J2-1 with its rates, the felt among the main materials", [&] {
        KPFGridDriver items = tour.grid();
        const WLXRecord item = items.record(items.row("010401001001"));
        KPFGridDriver norms = tour.grid(JobURL::unitPriceAnalysisNormFrameURL());
        QStringList codes;
        // Gathers the amounts of the norms and then that of the felt, to be held against the
        // item's rate.
        double sum = 0;
        for (int norm = 0; norm < norms.rowCount(); ++norm) {
            codes << norms.text(norm, "定额编号");
            sum += norms.text(norm, "合价").toDouble();
        }
        KPFTour::require(codes == QStringList({"J2-1"}), "the only norm is J2-1");
        KPFTour::require(norms.text(norms.row("J2-1"), "数量") == "1", "each m3 takes one m3 of J2-1");
        KPFGridDriver materials = tour.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
        const int line = materials.row(kFelt);
        KPFTour::require(line >= 0 && materials.text(line, "合价") == "36.30",
                         "45.2 m2 of felt in 38.6 m3 is 1.1710 m2 a m3, at 31.00 costing 36.30");
        sum += materials.text(line, "合价").toDouble();
        // The amounts are read as displayed, rounded to the cent, so their sum may differ from the
        // rate by 0.01. The 1e-9 keeps a difference of exactly one cent from failing through
        // binary error.
        KPFTour::require(std::abs(sum - item.asFloat(pfnRate)) <= 0.01 + 1e-9,
                         "the norm and the felt make up the unit price, up to rounding");
        materials.select(line);
    });
}

const KPFTour::Chapter chapter(144, walk);

} // namespace
