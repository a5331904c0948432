#include "Benchmarks/Bench.h"
#include "Host/Features/Wizard/KPFNewProjectWizard.h"

#include <QTemporaryDir>

namespace {

/// The wizard's finish for one 2018 unit project: from the choices to a saved bid whose job is priced.
void finishWizard(benchmark::State& state)
{
    KPFScriptedPrompt prompt;
    KPFApplication application(KPFBuildTree::libraryPath(), KPFBuildTree::installationPath());
    const std::unique_ptr<IKPFNewWizardUIPlugin> ui(application.newWizardFacade()->createNewWizardUIPlugin());
    const QTemporaryDir folder;
    int count = 0;
    for (auto _ : state) {
        KPFNewProjectWizard wizard(application, ui.get());
        wizard.choices().name = QString("工程%1").arg(++count);
        wizard.units = {{"建筑工程", NormDB::Building2018}};
        const auto bid = wizard.createBid(folder.filePath(wizard.choices().name + ".kpf"));
        benchmark::DoNotOptimize(bid->jobs().front()->total());
    }
}

} // namespace

BENCHMARK(finishWizard)->Name("NewJob")->Unit(benchmark::kMillisecond);
