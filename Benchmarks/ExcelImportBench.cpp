#include "Benchmarks/Bench.h"
#include "Host/Screens/Import/KPFImportExcelForm.h"

#include <QElapsedTimer>

namespace {

/// A BQ workbook of 2,000 or 20,000 rows read, recognised and imported into a new unit project. The counter tells
/// how much of it the reading took.
void importExcel(benchmark::State& state)
{
    const QString path = KPFBuildTree::workbookPath(QString("清单%1行.xlsx").arg(state.range()));
    double readSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<KPFSandbox>(KPFProjectOptions(NormDB::Building2018));
        KPFImportExcelFrame frame(&project->job, KPFImportCatalogType::BQList, nullptr, nullptr);
        frame.initialize();
        state.ResumeTiming();

        QElapsedTimer reading;
        reading.start();
        TVNExcelWorkbook workbook = readExcelWorkbook(path);
        readSeconds += reading.nsecsElapsed() / 1e9;
        frame.setSheet(&workbook.sheets.at(0));
        if (!frame.importSheet() || project->table(ptnFBFXBQItem).recordCount() != state.range())
            state.SkipWithError("not every row came in");

        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["read_ms"] = benchmark::Counter(readSeconds * 1000, benchmark::Counter::kAvgIterations);
}

} // namespace

DORVA_BENCHMARK("ExcelImport", importExcel);
