/*
 * Times generating vertical transport items on a repair project priced beforehand. Each round
 * makes a new controller, writes the settings into its temporary model and picks the statistic
 * type before it lets the controller run.
 */
#include "Benchmarks/Bench.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransController.h"

namespace {

/// The hardest case: a transport item under every BQ item.
void openAndGenerate(benchmark::State& state)
{
    LargeProject project(state.range(), NormDB::RepairBuilding2021);
    project.job.total();
    for (auto _ : state) {
        KPFDorvaVerticalTransController controller(&project.job, nullptr);
        const WLXModel settings = controller.getTempModel();
        settings.table(ptnCZYSOption).first().setValue(pfnNormItemLocation, NormItemLocation::OwnParent);
        controller.setStatType(settings.table(ptnFBFXBQItemTitle).first(), "2");
        controller.executeVerticalTrans();
    }
}

} // namespace

DORVA_BENCHMARK("VerticalTransport", openAndGenerate);
