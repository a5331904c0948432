#include "Host/Engine/Internal/KeptSum.h"
#include "Host/Engine/Internal/Store.h"

namespace wlx {

namespace {

/// Filters of a bucket with fewer rows gain nothing from reading a field once for all of them.
constexpr size_t kFewestKept = 2;

/// Puts back the look that was in progress, on every way out.
struct Restore
{
    ~Restore() { model.lookingThrough = outer; }
    Model& model;
    const LookingThrough* outer;
};

/// The field of every row of the bucket, up to date, for the running computation, which then depends on it. Null
/// while it is being worked out: a formula that tests its own filter's field then reads the rows itself, and meets its
/// cycle there as it would without it.
const BucketField* currentField(Table& table, const LookingThrough& scope, Column& field)
{
    Model& model = table.model;
    Graph& graph = model.graph;
    Bucket& bucket = *scope.bucket;
    BucketField& kept = bucket.field(graph, field.index);
    if (kept.state == Computation::State::Running)
        return nullptr;
    graph.track(kept.dependents);
    if (kept.state == Computation::State::Current)
        return &kept;

    graph.run(kept, [&] {
        const LookingThrough reading(&kept, &table, scope.column, &bucket, scope.key);
        const Restore restore{model, std::exchange(model.lookingThrough, &reading)};
        graph.track(bucket.dependents);
        kept.values.clear();
        kept.values.reserve(bucket.rows.size());
        kept.isAllIntegers = false;
        bool isAllIntegers = true;
        for (Row* row : bucket.rows)
            isAllIntegers = kept.values.emplace_back(row->read(field)).isInteger() && isAllIntegers;
        kept.isAllIntegers = isAllIntegers;
    });
    return &kept;
}

/// Tests a row against the conditions of a filter but the one its bucket answers. A key that is the same for all rows
/// is worked out at the first row that needs it, as a test would, and kept for the rest of the look.
struct Tests
{
    static constexpr size_t kMostKeysKept = Shares::kMostKeys;

    bool passes(size_t index, const Context& context) const
    {
        const Condition& condition = filter.conditions[index];
        if (!condition.field || !keepsKeys())
            return condition.test(context).asBoolean();
        std::optional<WLXValue>& key = keys[index];
        if (!key) {
            // A kept look holds the key for every row, so whatever the key read tells the whole look.
            if (whole)
                whole->runWhole([&] { key = condition.key(context); });
            else
                key = condition.key(context);
        }
        return WLXValue::compare(context.row->read(*condition.field), *key) == 0;
    }
    bool passesFrom(size_t first, const Context& context) const
    {
        for (size_t index = first; index < filter.conditions.size(); ++index) {
            if (&filter.conditions[index] != answered && !passes(index, context))
                return false;
        }
        return true;
    }
    bool keepsKeys() const { return filter.conditions.size() <= kMostKeysKept; }

    const Filter& filter;
    const Condition* answered;
    std::optional<WLXValue>* keys;
    Graph* whole = nullptr;
};

} // namespace

template<class Visit>
void Filter::look(Table& table, Row* outer, Visit&& visit) const
{
    Model& model = table.model;
    std::optional<Budget> budget;
    if (!model.work.text)
        budget.emplace(model, text);
    const quint64 pass = ++model.lastPass;

    Bucket* candidates = nullptr;
    const Condition* answered = nullptr;
    WLXValue answeredKey;
    for (const Condition& condition : conditions) {
        if (!condition.column || (candidates && candidates->rows.size() <= kFewEnough))
            continue;
        WLXValue key = condition.key({nullptr, outer, pass});
        Bucket* bucket = table.bucket(*condition.column, key);
        if (bucket && (!candidates || bucket->rows.size() < candidates->rows.size())) {
            candidates = bucket;
            answered = &condition;
            answeredKey = std::move(key);
        }
    }

    // The rows are charged when the look is done: a look is as long as its table, and what runs away is the number of
    // looks that filters nested in filters make.
    qint64 looked = 0;
    // What the conditions read of the rows of a bucket is noted for the bucket; what the caller reads of the rows that
    // pass stays noted for each row, so that a change of a summed value tells only the sums that took it.
    std::optional<LookingThrough> bucketScope;
    if (candidates && model.graph.isComputing())
        bucketScope.emplace(model.graph.running(), &table, answered->column, candidates, answeredKey);
    const Restore restore{model, model.lookingThrough};
    const LookingThrough* const testing = bucketScope ? &*bucketScope : restore.outer;
    std::optional<WLXValue> keys[Tests::kMostKeysKept];
    const Tests tests{*this, answered, keys};
    const bool keepsKeys = tests.keepsKeys();
    const auto step = [&](Row& row) {
        ++looked;
        const Context context{&row, outer, pass};
        model.lookingThrough = testing;
        if (!tests.passesFrom(0, context))
            return true;
        model.lookingThrough = restore.outer;
        return visit(row);
    };

    // Sums of one bucket that differ in the value that one more field must have test that field of the bucket's rows
    // from one reading of it.
    const size_t firstTested = conditions.size() > 0 && &conditions[0] == answered ? 1 : 0;
    if (bucketScope && keepsKeys && candidates->rows.size() >= kFewestKept && firstTested < conditions.size() &&
        conditions[firstTested].field) {
        const Condition& condition = conditions[firstTested];
        const bool isFixed = condition.fixedKey.has_value();
        if (!isFixed) {
            Row& firstRow = **candidates->rows.begin();
            model.lookingThrough = testing;
            keys[firstTested] = condition.key({&firstRow, outer, pass});
            model.lookingThrough = restore.outer;
        }
        const WLXValue& key = isFixed ? *condition.fixedKey : *keys[firstTested];
        if (const BucketField* tested = currentField(table, *bucketScope, *condition.field)) {
            // A group or a kind is an integer, and so is its key.
            const bool isWhole = isWholeKey(key);
            Cell heldHere;
            if (!isFixed && isWhole)
                heldHere = Cell(key);
            const Cell& heldKey = isFixed ? condition.heldFixedKey : heldHere;
            const bool comparesHeld = heldKey.isInteger();
            const auto matches = [&](const Cell& value) {
                if (comparesHeld && value.isInteger())
                    return value.isIntegerAs(heldKey);
                return isWhole && value.isInteger() ? value.asInt64() == key.asInt64()
                                                    : WLXValue::compare(value, key) == 0;
            };
            // Nothing that a visit reads can change the bucket or its kept field: a calculation writes nothing.
            const Cell* const values = tested->values.data();
            const size_t count = tested->values.size();
            Row* const* const rows = candidates->rows.begin();
            const bool testsFurther = firstTested + 1 < conditions.size();
            size_t at = 0;
            if (comparesHeld && tested->isAllIntegers && !testsFurther) {
                while (at < count) {
                    const size_t place = at++;
                    if (values[place].isIntegerAs(heldKey) && !visit(*rows[place]))
                        break;
                }
                model.spend(qint64(at));
                return;
            }
            while (at < count) {
                const size_t place = at++;
                if (!matches(values[place]))
                    continue;
                Row& row = *rows[place];
                if (testsFurther) {
                    model.lookingThrough = testing;
                    const bool passes = tests.passesFrom(firstTested + 1, {&row, outer, pass});
                    model.lookingThrough = restore.outer;
                    if (!passes)
                        continue;
                }
                if (!visit(row))
                    break;
            }
            model.spend(qint64(at));
            return;
        }
    }

    model.graph.track(candidates ? candidates->dependents : table.membership);
    if (!candidates) {
        table.rows.visit(step);
    } else {
        for (Row* row : candidates->rows) {
            if (!step(*row))
                break;
        }
    }
    model.spend(looked);
}

void Filter::select(Table& table, Row* outer, const std::function<bool(Row&)>& visit) const
{
    look(table, outer, visit);
}

double Filter::sum(Table& table, Row* outer, Column& summed) const
{
    double total = 0;
    look(table, outer, [&](Row& row) {
        total += row.readFloat(summed);
        return true;
    });
    return total;
}

Row* Filter::first(Table& table, Row* outer) const
{
    Row* found = nullptr;
    select(table, outer, [&](Row& row) {
        found = &row;
        return false;
    });
    return found;
}

qint64 Filter::count(Table& table, Row* outer) const
{
    // A resource's details are counted after every detail an import appends. The bucket holds exactly the rows with
    // the key, and whoever reads it is told when a row enters or leaves it, so its size is the count.
    if (conditions.size() == 1 && conditions.front().column) {
        const Condition& only = conditions.front();
        Model& model = table.model;
        std::optional<Budget> budget;
        if (!model.work.text)
            budget.emplace(model, text);
        const quint64 pass = ++model.lastPass;
        if (Bucket* bucket = table.bucket(*only.column, only.key({nullptr, outer, pass}))) {
            const qint64 size = qint64(bucket->rows.size());
            model.graph.track(bucket->dependents);
            model.spend(size);
            return size;
        }
    }
    qint64 found = 0;
    select(table, outer, [&found](Row&) {
        ++found;
        return true;
    });
    return found;
}

std::vector<Row*> Filter::all(Table& table) const
{
    std::vector<Row*> found;
    select(table, nullptr, [&](Row& row) {
        found.push_back(&row);
        return true;
    });
    return found;
}

Condition equals(Column& column, const WLXValue& value)
{
    const auto test = [&column, value](const Context& context) -> WLXValue {
        const WLXValue& own = context.row->read(column);
        return value.isNull() ? own.isNull() : WLXValue::compare(own, value) == 0;
    };
    Condition condition{test, value.isNull() ? nullptr : &column, [value](const Context&) { return value; },
                        value.isNull() ? nullptr : &column};
    if (!value.isNull())
        fixKey(condition, value);
    return condition;
}

namespace {

/// What one row adds to a kept sum: nothing when it fails the filter. A sum starts from +0 and never reaches -0, so
/// adding +0 for such a row leaves it exactly as skipping the row would.
double shareOf(const Tests& tests, Row& row, Column& summed, Row* outer, quint64 pass)
{
    return tests.passesFrom(0, {&row, outer, pass}) ? row.readFloat(summed) : 0.0;
}

/// Adds the shares up from the block of `place` on, as a full look adds them: from 0, one row after the other.
double addUp(Shares& shares, size_t place)
{
    const size_t block = place / Shares::kBlock;
    double total = block < shares.startOfBlock.size() ? shares.startOfBlock[block] : 0.0;
    shares.startOfBlock.resize(block);
    const size_t count = shares.values.size();
    for (size_t at = block * Shares::kBlock; at < count; ++at) {
        if (at % Shares::kBlock == 0)
            shares.startOfBlock.push_back(total);
        total += shares.values[at];
    }
    return total;
}

/// The links that stale places may leave behind or add before a full look takes them all away again.
quint32 mostSpentLinks(size_t places)
{
    return quint32(64 + places / 8);
}

void lookThrough(SharedResult& total, Shares& shares, Table& table, Column& summed, const Filter& filter, Row* outer)
{
    Model& model = table.model;
    Graph& graph = model.graph;
    std::optional<Budget> budget;
    if (!model.work.text)
        budget.emplace(model, filter.text);
    shares.pass = ++model.lastPass;
    for (std::optional<WLXValue>& key : shares.keys)
        key.reset();
    shares.rows.clear();
    shares.values.clear();
    shares.startOfBlock.clear();

    graph.track(table.membership);
    const Tests tests{filter, nullptr, shares.keys, &graph};
    table.rows.visit([&](Row& row) {
        const size_t place = shares.rows.size();
        shares.rows.push_back(&row);
        shares.values.push_back(0.0);
        graph.runShare(total, place, [&] { shares.values[place] = shareOf(tests, row, summed, outer, shares.pass); });
        return true;
    });
    model.spend(qint64(shares.rows.size()));
    total.value = WLXValue(addUp(shares, 0));
    total.isPatchable = true;
}

void patchShares(SharedResult& total, Shares& shares, Table& table, Column& summed, const Filter& filter, Row* outer)
{
    Model& model = table.model;
    Graph& graph = model.graph;
    // Should a place fail, the next look starts afresh.
    total.isPatchable = false;
    std::vector<quint32> stale = std::exchange(total.stalePlaces, {});
    std::sort(stale.begin(), stale.end());
    stale.erase(std::unique(stale.begin(), stale.end()), stale.end());
    std::optional<Budget> budget;
    if (!model.work.text)
        budget.emplace(model, filter.text);

    const Tests tests{filter, nullptr, shares.keys, &graph};
    for (const quint32 place : stale) {
        Row& row = *shares.rows[place];
        graph.runShare(total, place, [&] { shares.values[place] = shareOf(tests, row, summed, outer, shares.pass); });
    }
    model.spend(qint64(stale.size()));
    total.value = WLXValue(addUp(shares, stale.front()));
    total.isPatchable = true;
}

} // namespace

void sumByShares(SharedResult& total, Shares& shares, Table& table, Column& summed, const Filter& filter, Row* outer)
{
    Graph& graph = table.model.graph;
    if (total.isPatchable && !total.stalePlaces.empty() && total.spentLinks <= mostSpentLinks(shares.rows.size())) {
        graph.patch(total, [&] { patchShares(total, shares, table, summed, filter, outer); });
        return;
    }
    // A filter that an index may answer looks through a bucket, whose rows come and go with their key.
    const bool readsEveryRow = std::none_of(filter.conditions.begin(), filter.conditions.end(),
                                            [](const Condition& condition) { return condition.column; });
    graph.run(total, [&] {
        if (readsEveryRow && graph.shareRows(total, table.rows.size())) {
            lookThrough(total, shares, table, summed, filter, outer);
            return;
        }
        double sum = 0;
        filter.select(table, outer, [&](Row& row) {
            sum += row.readFloat(summed);
            return true;
        });
        total.value = WLXValue(sum);
    });
}

} // namespace wlx
