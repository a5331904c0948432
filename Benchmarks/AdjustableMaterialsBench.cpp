/*
 * Times the automatic choice of adjustable materials together with the pricing that follows it.
 * The project and its rules are set up once; each round first drops the calculated values with the
 * clock stopped, so the choice starts from an unpriced project.
 */
#include "Benchmarks/Bench.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"

namespace {

/// Both rules of the automatic choice over a freshly calculated project, then its price.
void chooseAdjustableMaterials(benchmark::State& state)
{
    const LargeProject project(state.range());
    const WLXTable params = project.table("AdjustableEvaluationMaterialParam");
    for (const WLXRecord& rule : params.records())
        rule.setAsBoolean("Selected", true);
    params.locate("QueryStyle", 1).setAsFloat("Parameter", 50);
    project.job.total();
    for (auto _ : state) {
        state.PauseTiming();
        project.job.model().recalculate();
        state.ResumeTiming();
        autoSetAdjustableEvaluationMaterials(&project.job, project.job.model(), params);
        benchmark::DoNotOptimize(project.job.total());
    }
    // Read after the loop, so it counts the table as the last round left it.
    state.counters["listed"] = project.table("AdjustableEvaluationMaterial").recordCount();
}

} // namespace

DORVA_BENCHMARK("AdjustableMaterials", chooseAdjustableMaterials);
