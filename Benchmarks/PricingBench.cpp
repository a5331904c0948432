/*
 * Measures the engine's pricing and filtering, with SQLite as the yardstick. The full price is
 * taken after the calculated values are forgotten, the edit price after one changed usage, with
 * and without kept history. For SQLite, the project is copied into tables before the timed loop,
 * then priced by one query or filtered by the same conditions as in the engine.
 */
#include "Benchmarks/Bench.h"

#include <QElapsedTimer>

#include <sqlite3.h>

namespace {

constexpr int kDetailsPerItem = 8;

/// The same project in an indexed in-memory database.
class Yardstick
{
public:
    // Copies what it needs during construction and keeps no reference to the project, so a
    // temporary LargeProject may be passed.
    explicit Yardstick(const KPFSandbox& project)
    {
        sqlite3_open(":memory:", &m_database);
        copy(project.table(ptnResource), "Resource", {pfnResID, pfnCode, pfnCostTypeID, pfnMarketRate, pfnBudgetRate});
        copy(project.table(ptnFBFXBQItem), "BQItem", {pfnBQItemID, pfnQuantity});
        copy(project.table(ptnFBFXNormItem), "NormItem", {pfnNormItemID, pfnBQItemID, pfnQuantity});
        copy(project.table(ptnFBFXLMMDetail), "Detail",
             {pfnLMMDetailID, pfnNormItemID, pfnResID, pfnOriginalUsage, pfnIsPreDeleted});
        query("create index ByItem on Detail(NormItemID)");
        query("analyze");
    }
    ~Yardstick() { sqlite3_close(m_database); }

    /// The sum of the first column.
    double query(const QString& text)
    {
        // Also runs statements that return no rows, such as create and insert: the first step ends
        // the loop and the sum is 0. When preparing fails, SQLite leaves the statement null, so
        // the throw has nothing to finalize.
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_database, text.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw KPFException(sqlite3_errmsg(m_database));
        double sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            sum += sqlite3_column_double(statement, 0);
        sqlite3_finalize(statement);
        return sum;
    }

private:
    void copy(const WLXTable& table, const QString& name, const QStringList& fields)
    {
        // The first field becomes the integer primary key, which SQLite uses as the row's own
        // number, so joins on it need no further index. BQItem gets (BQItemID integer primary key,
        // Quantity numeric).
        query("create table " + name + '(' + fields.first() + " integer primary key, " +
              fields.mid(1).join(" numeric, ") + " numeric)");
        for (const WLXRecord& record : table.records()) {
            std::vector<WLXValue> values;
            for (const QString& field : fields)
                values.push_back(record.value(field));
            query(wlxFilter("insert into %1 values (%2)", WLXName{name}, values));
        }
    }

    sqlite3* m_database = nullptr;
};

/// Visits all norm items, in an order that no cache can foresee.
int nextItem(int item, int count)
{
    // The remainder runs from 0 to count - 1 and the + 1 makes it an ID from 1 to count: with
    // 20000 items, 0 leads to 7920, then 15840, then 3760.
    return (item + 7919) % count + 1;
}

void filterByEngine(benchmark::State& state)
{
    // The argument counts details, at eight to a norm item: 160000 stands for 20000 norm items.
    const int count = int(state.range()) / kDetailsPerItem;
    const LargeProject project(count);
    const WLXTable details = project.table(ptnFBFXLMMDetail);
    const QString pattern = "(NormItemID = %1) and (pos('%2', ~ResID.Code) > 0) and (not IsPreDeleted)";
    details.locate(pfnNormItemID, 1);
    int item = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(details.createRecordList(wlxFilter(pattern, item = nextItem(item, count), "A1")));
}

void filterBySQLite(benchmark::State& state)
{
    const int count = int(state.range()) / kDetailsPerItem;
    Yardstick database{LargeProject(count)};
    // The join stands for the engine's ~ResID.Code and instr for its pos. Summing the IDs makes
    // the query step through every row it finds.
    const QString pattern = "select LMMDetailID from Detail join Resource using (ResID) where NormItemID = %1 and "
                            "instr(Code, '%2') > 0 and not IsPreDeleted";
    int item = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(database.query(wlxFilter(pattern, item = nextItem(item, count), "A1")));
}

void priceInFull(benchmark::State& state)
{
    const LargeProject project(state.range());
    // The very first calculation also builds the indexes and takes its memory from the system.
    QElapsedTimer first;
    first.start();
    project.job.total();
    state.counters["firstMs"] = double(first.elapsed());
    // What a user waits for includes forgetting every calculated value, which the yardstick has no need to do.
    for (auto _ : state) {
        project.job.model().recalculate();
        benchmark::DoNotOptimize(project.job.total());
    }
    // Price/SQLite reports its result under the same name, so the two sums can be compared.
    state.counters["works"] = project.table(ptnFBFXBQItemTitle).first().asFloat(pfnAmount);
}

void priceBySQLite(benchmark::State& state)
{
    Yardstick database{LargeProject(state.range())};
    // Rounding at each level is part of the result, so the steps cannot be merged. With Direct
    // 100, Base 80 and Quantity 3, a norm item gives (100 + 12 + 8.8) * 3 = 362.40. Under a BQ
    // item of quantity 7 the unit price is 51.77, and the amount becomes 362.39. total() gives 0
    // where sum() would give null, so a cost type without details does not blank the whole
    // addition.
    const QString rollUp = R"(
        with Cost as (
            select NormItemID,
                round(total(Usage * MarketRate) filter (where CostTypeID = 1), 2)
                + round(total(Usage * MarketRate) filter (where CostTypeID = 2), 2)
                + round(total(Usage * MarketRate) filter (where CostTypeID = 3), 2)
                + round(total(Usage * MarketRate) filter (where CostTypeID = 4), 2)
                + round(total(Usage * MarketRate) filter (where CostTypeID = 5), 2) as Direct,
                round(total(Usage * BudgetRate) filter (where CostTypeID = 1), 2)
                + round(total(Usage * BudgetRate) filter (where CostTypeID = 3), 2) as Base
            from (select *, round(OriginalUsage, 4) as Usage from Detail) join Resource using (ResID)
            where not IsPreDeleted group by NormItemID),
        Item as (
            select BQItemID, total(round((Direct + round(Base * 0.15, 2) + round(Base * 0.11, 2)) * Quantity, 2)) as Amount
            from Cost join NormItem using (NormItemID) group by BQItemID)
        select total(round(round(Amount / Quantity, 2) * Quantity, 2)) from Item join BQItem using (BQItemID))";
    double works = 0;
    for (auto _ : state)
        works = database.query(rollUp);
    state.counters["works"] = works;
}

void priceAfterEdit(benchmark::State& state, bool keepsHistory)
{
    const LargeProject project(state.range());
    const WLXTable details = project.table(ptnFBFXLMMDetail);
    project.job.total();
    // As the workbench does with a project that it opens: each edit is then a step that the user can undo.
    if (keepsHistory)
        project.job.model().keepHistory();
    int detail = 0;
    for (auto _ : state) {
        // Relies on detail IDs that run from 1 to the record count.
        const WLXRecord edited = details.findByID(detail = nextItem(detail, details.recordCount()));
        edited.setAsFloat(pfnUsage, edited.asFloat(pfnUsage) + 0.01);
        benchmark::DoNotOptimize(project.job.total());
    }
}

// The overload that can be registered, since the library calls a benchmark with the state alone.
void priceAfterEdit(benchmark::State& state)
{
    priceAfterEdit(state, false);
}

void priceAfterKeptEdit(benchmark::State& state)
{
    priceAfterEdit(state, true);
}

} // namespace

DORVA_BENCHMARK("Price/Full", priceInFull);
DORVA_BENCHMARK("Price/Edit", priceAfterEdit);
DORVA_BENCHMARK("Price/EditKept", priceAfterKeptEdit);
DORVA_BENCHMARK("Price/SQLite", priceBySQLite);
// Registered without the macro, as these sizes count details, not norm items, and the times are in
// microseconds.
BENCHMARK(filterByEngine)->Name("Filter/Engine")->Arg(16000)->Arg(160000)->Unit(benchmark::kMicrosecond);
BENCHMARK(filterBySQLite)->Name("Filter/SQLite")->Arg(160000)->Unit(benchmark::kMicrosecond);
