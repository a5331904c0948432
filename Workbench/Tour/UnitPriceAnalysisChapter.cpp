// The unit-price analysis of a BQ item of the 2018 sample, with a main material and a material entered as lines.

#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Workbench/Tour/KPFTour.h"

#include <cmath>

namespace {

using JobURL = KPFJobFrameURLUtils;

/// A resource of the estimator's own, entered under the BQ item as a line of its own.
struct OwnLine
{
    const char* code;
    const char* name;
    const char* spec;
    const char* unit;
    CostType type;
    double price;
    double quantity;
};

void addResourceLine(KPFTour& tour, const WLXRecord& item, const OwnLine& own)
{
    const WLXModel model = tour.job().model();
    const WLXRecord resource = model.table(ptnResource)
                                   .appendNew({{pfnCode, own.code},
                                               {pfnDescription, own.name},
                                               {pfnSpec, own.spec},
                                               {pfnUnit, own.unit},
                                               {pfnCostTypeID, own.type},
                                               {pfn_BudgetRate, own.price},
                                               {pfn_MarketRate, own.price}});
    const WLXRecord line =
        model.table(ptnFBFXNormItem).appendNew({{pfnBQItemID, item.id()}, {pfnQuantityExpr, own.quantity}});
    KPFNormLibrary(tour.job()).fillFromResource(line, *tour.job().mainNormDB(), resource);
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("综合单价分析 of 砖基础 by the m3: J2-1 with its rates; 主-01 among the main materials, 12-3 kept a norm "
              "line",
              [&] {
                  KPFGridDriver items = tour.grid();
                  const int row = items.row("010401001001");
                  const WLXRecord item = items.record(row);
                  addResourceLine(tour, item,
                                  {"主-01", "SBS改性沥青防水卷材", "3mm", "m2", CostType::PrimaryMaterial, 28.5, 45.2});
                  addResourceLine(tour, item, {"12-3", "防潮层砂浆", "1:2", "m2", CostType::Material, 6.8, 12.5});
                  items.select(items.row(item));
                  KPFGridDriver norms = tour.grid(JobURL::unitPriceAnalysisNormFrameURL());
                  QStringList codes;
                  double sum = 0;
                  for (int norm = 0; norm < norms.rowCount(); ++norm) {
                      codes << norms.text(norm, "定额编号");
                      sum += norms.text(norm, "合价").toDouble();
                  }
                  KPFTour::require(codes == QStringList({"J2-1", "12-3"}), "the norms are J2-1 and 12-3");
                  KPFTour::require(norms.text(norms.row("J2-1"), "数量") == "1", "each m3 takes one m3 of J2-1");
                  KPFTour::require(norms.text(norms.row("12-3"), "合价") == "2.20",
                                   "12.5 m2 of mortar in 38.6 m3 is 0.3238 m2 a m3, at 6.80 costing 2.20");
                  KPFGridDriver materials = tour.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
                  const int line = materials.row("主-01");
                  KPFTour::require(line >= 0 && materials.text(line, "合价") == "33.37",
                                   "45.2 m2 of felt in 38.6 m3 is 1.1710 m2 a m3, at 28.50 costing 33.37");
                  sum += materials.text(line, "合价").toDouble();
                  KPFTour::require(std::abs(sum - item.asFloat(pfnRate)) <= 0.01 + 1e-9,
                                   "the norms and the felt make up the unit price, up to rounding");
                  materials.select(line);
              });
}

const KPFTour::Chapter chapter(144, walk);

} // namespace
