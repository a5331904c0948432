/*
 * Times a conversion dialog from the button press to the converted items, for mortar and for
 * concrete. One routine drives both: it builds the project, arranges the dialog's answers ahead of
 * the press, and afterwards looks for items that stayed as they were.
 */
#include "Benchmarks/Bench.h"

#include <QDialog>

namespace {

/// Opens the dialog on a project of one norm, fills the first row's target down, and converts every item.
void convertAll(benchmark::State& state, const QString& button, const QString& norm, const QString& target)
{
    constexpr int kItemsPerBQItem = 4;
    constexpr int kFirstMixRow = 3;
    constexpr char kTargetColumn[] = "预拌砂浆";
    KPFSandbox project{KPFProjectOptions(NormDB::Building2018)};
    for (int i = 0; i < state.range(); ++i) {
        // Items 0, 4, 8 and so on open a new BQ item, so 2000 norm items stand under 500 of them.
        if (i % kItemsPerBQItem == 0)
            project.add.bqItem(intToStr(i), 10);
        project.add.normItem(norm);
    }
    project.window();

    for (auto _ : state) {
        project.prompt.willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            grid.choose(kFirstMixRow, kTargetColumn, target);
            const int column = grid.index(kFirstMixRow, kTargetColumn).column();
            grid.view().dataSource()->fillDown({kFirstMixRow, column, grid.rowCount() - 1, column});
            press(dialog, "确定");
        });
        project.press(button);
    }
    if (project.table(ptnFBFXNormItem).locateEx("Description = OriginalDescription"))
        state.SkipWithError("an item was not converted");
}

void convertMortar(benchmark::State& state)
{
    convertAll(state, "砂浆换算", "J2-1", "DM M7.5");
}

void convertConcrete(benchmark::State& state)
{
    convertAll(state, "混凝土换算", "J3-10", "C30");
}

} // namespace

// Rounds share one project, so a second one would meet items already converted; hence the single
// iteration.
DORVA_BENCHMARK("Mortar", convertMortar)->Iterations(1);
DORVA_BENCHMARK("Concrete", convertConcrete)->Iterations(1);
