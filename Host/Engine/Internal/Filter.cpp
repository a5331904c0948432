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
        for (Row* row : bucket.rows)
            kept.values.emplace_back(row->read(field));
    });
    return &kept;
}

} // namespace

void Filter::select(Table& table, Row* outer, const std::function<bool(Row&)>& visit) const
{
    // A norm item's handful of details is cheaper to look through than a second index is to build and keep.
    constexpr size_t kFewEnough = 32;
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
    // A key that is the same for all rows is worked out at the first row that needs it, as a test would.
    constexpr size_t kMostKeysKept = 4;
    std::optional<WLXValue> keys[kMostKeysKept];
    const bool keepsKeys = conditions.size() <= kMostKeysKept;
    const auto passes = [&](size_t index, const Context& context) {
        const Condition& condition = conditions[index];
        if (!condition.field || !keepsKeys)
            return condition.test(context).asBoolean();
        std::optional<WLXValue>& key = keys[index];
        if (!key)
            key = condition.key(context);
        return WLXValue::compare(context.row->read(*condition.field), *key) == 0;
    };
    const auto passesFrom = [&](size_t first, const Context& context) {
        for (size_t index = first; index < conditions.size(); ++index) {
            if (&conditions[index] != answered && !passes(index, context))
                return false;
        }
        return true;
    };
    const auto step = [&](Row& row) {
        ++looked;
        const Context context{&row, outer, pass};
        model.lookingThrough = testing;
        if (!passesFrom(0, context))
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
        Row& firstRow = **candidates->rows.begin();
        model.lookingThrough = testing;
        const WLXValue& key = *(keys[firstTested] = condition.key({&firstRow, outer, pass}));
        model.lookingThrough = restore.outer;
        if (const BucketField* tested = currentField(table, *bucketScope, *condition.field)) {
            // A group or a kind is an integer, and so is its key: two integers that a double holds exactly compare as
            // they are held, as `WLXValue::compare` compares them.
            constexpr qint64 kExact = qint64(1) << 53;
            const bool isWholeKey = key.isInteger() && -kExact < key.asInt64() && key.asInt64() < kExact;
            const auto matches = [&](const Cell& value) {
                return isWholeKey && value.isInteger() ? value.asInt64() == key.asInt64()
                                                       : WLXValue::compare(value, key) == 0;
            };
            for (size_t at = 0; at < tested->values.size(); ++at) {
                ++looked;
                if (!matches(tested->values[at]))
                    continue;
                Row& row = *candidates->rows.begin()[at];
                model.lookingThrough = testing;
                if (!passesFrom(firstTested + 1, {&row, outer, pass}))
                    continue;
                model.lookingThrough = restore.outer;
                if (!visit(row))
                    break;
            }
            model.spend(looked);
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
    return {test, value.isNull() ? nullptr : &column, [value](const Context&) { return value; },
            value.isNull() ? nullptr : &column};
}

} // namespace wlx
