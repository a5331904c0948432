#include "Benchmarks/Bench.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"

namespace {

/// A measure item priced by norm items for every hundred norm items of the sub-item works, each with five of its own.
constexpr int kWorksPerMeasure = 100;
constexpr int kNormItemsPerMeasure = 5;
constexpr int kDetailsPerItem = 4;

void measures(benchmark::State& state)
{
    LargeProject project(state.range());
    const WLXRecordList resources = project.table(ptnResource).records();
    auto& normItems = project.job.service<IKPFNormItemService>();
    for (int i = 0; i < state.range() / kWorksPerMeasure; ++i) {
        project.add.measure(QString("0117%1").arg(i, 8, 10, QChar('0')), 10 + i % 50, "单价措施");
        for (int n = 0; n < kNormItemsPerMeasure; ++n) {
            const WLXRecord normItem = project.add.customNormItem(QString("C-%1-%2").arg(i).arg(n));
            for (int d = 0; d < kDetailsPerItem; ++d)
                normItems.addResource(normItem, resources[(i * 11 + n * 7 + d * 17) % resources.count()],
                                      0.1 * (1 + d));
        }
    }
    auto& templates = project.job.service<IKPFTemplateService>();
    const QString path = templates.templatePath("民用建筑", CSX);
    const WLXTable items = project.table(ptnCSXMMeasureItem);
    // The sub-item works are priced once, as in an open project; what is measured is the measures' part.
    project.job.total();
    for (auto _ : state) {
        templates.loadMeasureTemplate(path);
        double sum = 0;
        for (const WLXRecord& item : items.records())
            sum += item.asFloat(pfnAmount);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(project.job.total());
    }
}

} // namespace

DORVA_BENCHMARK("Measures", measures);
