/*
 * Compiles the text of formulas and filters into callables and runs them. Parser descends through
 * the levels of precedence and returns a Term for each piece: its value in one or more forms (a
 * closure, a plain number, a list of conditions), with what it depends on and how large it is. An
 * enclosing operator moves out the form that suits it, so each form of a Term is spent once. Names
 * are resolved to columns, tables and functions while parsing; rows are read at evaluation,
 * through the Context. Program keeps the compiled result and limits the depth and work of each
 * run.
 */
#include "Host/Engine/Internal/KeptSum.h"
#include "Host/Engine/Internal/Store.h"
#include "Host/Engine/Internal/Term.h"

#include <QScopedValueRollback>

#include <cmath>

namespace wlx {

// Moves out the value in its general form, built from whichever form the term holds. Only the
// closure, number or conditions are spent; the flags, height, size, column and literal can still
// be read afterwards.
Closure Term::takeClosure()
{
    if (closure)
        return std::move(closure);
    if (number)
        return [number = std::move(number)](const Context& context) -> WLXValue { return number(context); };
    if (conditions.size() == 1)
        return std::move(conditions.front().test);
    // Stops at the first condition that fails, so the later ones are not evaluated for that row.
    return [all = std::move(conditions)](const Context& context) -> WLXValue {
        return std::all_of(all.begin(), all.end(),
                           [&](const Condition& each) { return each.test(context).asBoolean(); });
    };
}

// Gives the term as conditions that all have to hold. Anything but an "and" or a keyed equality
// becomes one condition without a column, which can only be tested by running it.
std::vector<Condition> Term::takeConditions()
{
    if (closure || number)
        conditions.push_back({takeClosure(), nullptr, {}});
    return std::move(conditions);
}

// Tries the forms from cheapest to dearest, so that a WLXValue is made and converted only when
// nothing else is at hand.
Number Term::takeNumber()
{
    if (number)
        return std::move(number);
    if (numberBeside)
        return std::move(numberBeside);
    // A literal is converted here, once, and not at each evaluation.
    if (literal) {
        const double value = literal->asFloat();
        return [value](const Context&) { return value; };
    }
    if (column) {
        return [field = column](const Context& context) { return context.row ? context.row->readFloat(*field) : 0.0; };
    }
    return [value = takeClosure()](const Context& context) { return value(context).asFloat(); };
}

// Spends the terms but leaves them in the vector; the closures keep their order.
std::vector<Closure> takeClosures(std::vector<Term>& terms)
{
    std::vector<Closure> closures;
    closures.reserve(terms.size());
    for (Term& term : terms)
        closures.push_back(term.takeClosure());
    return closures;
}

namespace {

// Limits that keep the parser and the evaluation within the stack, whatever a file or the user supplies.
constexpr int kDeepestNesting = 64;
// The nesting limit bounds recursion while parsing, this one recursion while evaluating.
// "1+1+1+..." is parsed in a loop without any nesting, yet each "+" puts one more call above the
// earlier ones.
constexpr int kTallestExpression = 500;
// Bounds the total as well, because macros that each name the next one twice double the size at
// every level and would grow huge within the nesting limit.
constexpr int kLargestExpression = 50'000;

enum class Aggregate { First, Count, Sum };

// `readsRow` must be true for whatever may differ between rows: a term without it may be worked
// out once and reused as a filter key or a kept total.
Term leaf(Closure closure, bool readsRow)
{
    Term term;
    term.closure = std::move(closure);
    term.readsRow = readsRow;
    return term;
}

// Holds the closure and the literal side by side, so that operators which can prepare a known
// value do so and the others just call it.
Term constant(const WLXValue& value)
{
    Term term = leaf([value](const Context&) { return value; }, false);
    term.literal = value;
    return term;
}

// True only for a null that is written out. An expression that merely turns out to be null is
// compared like any other value.
bool isNullLiteral(const Term& term)
{
    return term.literal && term.literal->isNull();
}

// Applied to the result of each binary arithmetic step, so an overflow is reported at the operator
// that caused it and not somewhere further up.
double finite(double value, const Place& place)
{
    if (!std::isfinite(value))
        place.fail("数值超出范围");
    return value;
}

/// "+" of two values either of which may be a text, which joins two texts.
Closure joinOrAdd(Closure left, Closure right, Place place)
{
    return [left = std::move(left), right = std::move(right), place = std::move(place)](const Context& context) {
        const WLXValue a = left(context);
        const WLXValue b = right(context);
        // Decided at each evaluation, since the kinds are not known before. Only two texts are
        // joined; a text beside a number or a null is read as a number.
        if (a.isText() && b.isText())
            return WLXValue(a.asString() + b.asString());
        return WLXValue(finite(a.asFloat() + b.asFloat(), place));
    };
}

template<class Operation>
Number numeric(Number left, Number right, Place place, Operation operation)
{
    return [left = std::move(left), right = std::move(right), place = std::move(place),
            operation](const Context& context) {
        // Read into a local first, because C++ does not fix the order in which the arguments of a
        // call are evaluated.
        const double a = left(context);
        return finite(operation(a, right(context), place), place);
    };
}

/// Sets the closure or, where the value can only be a number, the number of `term`.
void arithmetic(QChar operation, Term& left, Term& right, Place place, Term& term)
{
    switch (operation.unicode()) {
    case '+':
        // Once either side is known to be a number, "+" cannot join texts, and the sum can stay a
        // plain number.
        if (!left.isNumeric() && !right.isNumeric()) {
            term.closure = joinOrAdd(left.takeClosure(), right.takeClosure(), std::move(place));
            return;
        }
        term.number = numeric(left.takeNumber(), right.takeNumber(), std::move(place),
                              [](double a, double b, const Place&) { return a + b; });
        return;
    case '-':
        term.number = numeric(left.takeNumber(), right.takeNumber(), std::move(place),
                              [](double a, double b, const Place&) { return a - b; });
        return;
    case '*':
        term.number = numeric(left.takeNumber(), right.takeNumber(), std::move(place),
                              [](double a, double b, const Place&) { return a * b; });
        return;
    // Only "/" is left here, as product() and sum() pass no other operators.
    default:
        term.number =
            numeric(left.takeNumber(), right.takeNumber(), std::move(place), [](double a, double b, const Place& at) {
                // Tested before dividing, so that x/0 and 0/0 get their own message and not the
                // one about range from finite().
                if (b == 0)
                    at.fail("除数为零");
                return a / b;
            });
    }
}

/// Inside a filter, the value is worked out once for each look through the table rather than once for each row. A sum
/// that keeps each row's share keeps it for every row, so what it read tells the whole sum.
Closure once(Closure closure, Graph& graph)
{
    struct Memo
    {
        // The look that `value` belongs to. 0 stands for none, as it is also the pass of a context
        // outside any look.
        quint64 pass = 0;
        WLXValue value;
    };
    // Copies of the closure share one memo, and the pointer lets a lambda that is not mutable
    // write to it.
    return [closure = std::move(closure), memo = std::make_shared<Memo>(), &graph](const Context& context) -> WLXValue {
        if (context.pass == 0)
            return closure(context);
        if (memo->pass != context.pass) {
            WLXValue value;
            // The memo changes only after the calculation has returned. If that throws, the old
            // pass stays and the next row tries again instead of reading a half-made result.
            graph.runWhole([&] { value = closure(context); });
            memo->value = std::move(value);
            memo->pass = context.pass;
        }
        return memo->value;
    };
}

/// A total whose filter does not name the outer record is the same for every record that asks for it, so it is kept
/// until one of the rows it read changes, like a calculated cell. `work` sets its value.
template<class Work>
Closure shared(Graph& graph, Work work)
{
    // When the last copy of the closure goes, the result is not deleted here but handed over to
    // the graph, which has known it since adopt(). The graph must therefore outlive the closure.
    const auto retire = [&graph](SharedResult* result) { graph.retire(std::unique_ptr<SharedResult>(result)); };
    std::shared_ptr<SharedResult> kept(new SharedResult, retire);
    graph.adopt(*kept);
    return [work = std::move(work), &graph, kept = std::move(kept)](const Context& context) -> WLXValue {
        SharedResult& result = *kept;
        // Comes before the return of a kept value, so that a reader who finds the total ready is
        // linked to it just like the one who caused its calculation.
        graph.track(result.dependents);
        if (result.state == Computation::State::Current)
            return result.value;
        // Running means that `work` below has led back to this same total. Without this test the
        // recursion would not end.
        if (result.state == Computation::State::Running)
            throw WLXGraphCircularRefException("循环引用：一个合计的计算用到了它自己。");
        work(result, context);
        return result.value;
    };
}

// For totals without shares: whenever the result is not current, the whole closure runs again.
Closure shared(Closure closure, Graph& graph)
{
    return shared(graph, [closure = std::move(closure), &graph](SharedResult& result, const Context& context) {
        graph.run(result, [&] { result.value = closure(context); });
    });
}

/// A sum over a whole table keeps each row's share, so that a change of a few rows reads only those again.
Closure keptSum(Table& table, Column& summed, Filter filter)
{
    Graph& graph = table.model.graph;
    // The shares sit beside the result and last as long as the closure, so each run starts from
    // what the previous one left.
    return shared(graph, [&table, &summed, filter = std::move(filter),
                          shares = std::make_shared<Shares>()](SharedResult& result, const Context& context) {
        sumByShares(result, *shares, table, summed, filter, context.row);
    });
}

// Works the value out afresh at every call; shared() and once() add the keeping. `column` plays no
// part in a count.
Closure aggregate(Aggregate kind, Table& table, Column& column, Filter filter)
{
    // Without conditions the first row will do, so no filter runs. An empty table gives null.
    if (kind == Aggregate::First && filter.conditions.empty()) {
        return [&table, &column](const Context&) {
            Row* row = table.firstRow();
            return row ? row->read(column) : WLXValue();
        };
    }
    return [kind, &table, &column, filter = std::move(filter)](const Context& context) -> WLXValue {
        if (kind == Aggregate::First) {
            Row* row = filter.first(table, context.row);
            return row ? row->read(column) : WLXValue();
        }
        if (kind == Aggregate::Count)
            return WLXValue(filter.count(table, context.row));
        return WLXValue(filter.sum(table, context.row, column));
    };
}

/// Recursive descent; each function reads one level of precedence, from "or" down to a single operand.
class Parser
{
public:
    /// A filter's conditions are evaluated for each row; a macro's text is read where the macro is used.
    enum class Reading { Value, Filter };

    // A parser for a filter or a macro starts at the nesting of the parser that made it, so one
    // limit covers them all together.
    Parser(Lexer& lexer, const Scope& scope, Reading reading, int nesting = 0, QStringView macro = {})
        : m_lexer(lexer), m_scope(scope), m_reading(reading), m_nesting(nesting), m_macro(macro)
    {
    }

    Term expression()
    {
        const auto nested = nest();
        Term left = conjunction();
        while (m_lexer.takeWord(u"or") || m_lexer.take(u"||")) {
            Term right = conjunction();
            // combine() reads only the flags and sizes of its operands, which takeClosure() leaves
            // alone. It therefore does not matter that the closures are moved out in the same
            // call.
            left =
                combine(left, right, [a = left.takeClosure(), b = right.takeClosure()](const Context& c) -> WLXValue {
                    // The right side is not evaluated when the left one is true. The result is a
                    // truth value, not one of the operands.
                    return a(c).asBoolean() || b(c).asBoolean();
                });
        }
        return left;
    }

private:
    // The count falls back when the returned object is destroyed, also when an exception passes.
    // Callers have to keep it in a named variable; a discarded one would undo the step at once.
    QScopedValueRollback<int> nest()
    {
        if (m_nesting >= kDeepestNesting)
            m_lexer.fail("嵌套层数过多");
        return QScopedValueRollback<int>(m_nesting, m_nesting + 1);
    }

    /// Makes the term account for the height and size of an operand of it.
    void measure(Term& term, const Term& operand) const
    {
        // Height is the longest path and size the sum of all parts: operands of heights 3 and 5
        // give 6, while their sizes are added.
        term.height = std::max(term.height, operand.height + 1);
        if (term.height > kTallestExpression)
            m_lexer.fail("表达式过长");
        term.size += operand.size;
        if (term.size > kLargestExpression)
            m_lexer.fail(m_macro.isEmpty() ? QString("表达式过大") : QString("宏“%1”展开后过大").arg(m_macro));
    }

    /// Makes the term account for an operand of it.
    void include(Term& term, const Term& operand) const
    {
        // An expression depends on a row as soon as one part of it does.
        term.readsRow = term.readsRow || operand.readsRow;
        term.readsOuter = term.readsOuter || operand.readsOuter;
        measure(term, operand);
    }

    // `closure` may be empty when the caller sets a number, conditions or a closure afterwards;
    // the flags and sizes are taken over either way.
    Term unary(const Term& operand, Closure closure) const
    {
        Term term = leaf(std::move(closure), false);
        include(term, operand);
        return term;
    }

    Term combine(const Term& left, const Term& right, Closure closure) const
    {
        Term term = unary(left, std::move(closure));
        include(term, right);
        return term;
    }

    // The result is a bare closure without column or key, so a filter has to test "Code <> 5" row
    // by row even where "Code = 5" could use an index.
    Term negated(Term operand) const
    {
        return unary(operand, [a = operand.takeClosure()](const Context& c) -> WLXValue { return !a(c).asBoolean(); });
    }

    Term nullTest(Term operand) const
    {
        return unary(operand, [a = operand.takeClosure()](const Context& c) -> WLXValue { return a(c).isNull(); });
    }

    // Unlike "or", keeps the sides apart as conditions in the order written, so that a filter can
    // pick one with a key. "Kind = 3 and Price > 10" gives two, the first with column and key. A
    // bracketed "and" inside another is flattened in the same way.
    Term conjunction()
    {
        Term left = negation();
        while (m_lexer.takeWord(u"and") || m_lexer.take(u"&&")) {
            Term right = negation();
            Term both = combine(left, right, {});
            both.conditions = left.takeConditions();
            for (Condition& condition : right.takeConditions())
                both.conditions.push_back(std::move(condition));
            left = std::move(both);
        }
        return left;
    }

    // Binds looser than a comparison: "not a = b" means "not (a = b)".
    Term negation()
    {
        if (!m_lexer.takeWord(u"not") && !m_lexer.take(u"!"))
            return comparison();
        // Every further "not" is a recursive call, so it counts as nesting.
        const auto nested = nest();
        return negated(negation());
    }

    // Reads at most one comparison; "a < b < c" leaves "< c" to the caller.
    Term comparison()
    {
        Term left = sum();
        if (m_lexer.take(u"==") || m_lexer.take(u"="))
            return equality(std::move(left), sum());
        // The two-character signs are tried before "<" and ">", which would otherwise take their
        // first character and leave the second to the operand.
        if (m_lexer.take(u"<>") || m_lexer.take(u"!="))
            return negated(equality(std::move(left), sum()));
        if (m_lexer.take(u"<="))
            return ordering(std::move(left), sum(), std::less_equal<>());
        if (m_lexer.take(u">="))
            return ordering(std::move(left), sum(), std::greater_equal<>());
        if (m_lexer.take(u"<"))
            return ordering(std::move(left), sum(), std::less<>());
        if (m_lexer.take(u">"))
            return ordering(std::move(left), sum(), std::greater<>());

        // Covers "is null", "is not null", "in", "not in", "like" and "not like". The "not" is
        // remembered here and applied at the end to whichever test follows.
        const bool isNullTest = m_lexer.takeWord(u"is");
        const bool isNegated = m_lexer.takeWord(u"not");
        if (isNullTest) {
            m_lexer.expectWord(u"null");
            left = nullTest(std::move(left));
        } else if (m_lexer.takeWord(u"in")) {
            left = membership(std::move(left));
        } else if (m_lexer.takeWord(u"like")) {
            left = likeness(std::move(left), sum());
        } else if (isNegated) {
            // The "not" has already been consumed and nothing that could use it follows.
            m_lexer.fail("缺少“in”或“like”");
        }
        return isNegated ? negated(std::move(left)) : std::move(left);
    }

    // compare() gives a number below, at or above 0, and `order` sets it against 0: "a <= b" holds
    // when compare(a, b) <= 0.
    template<class Order>
    Term ordering(Term left, Term right, Order order) const
    {
        return combine(left, right,
                       [a = left.takeClosure(), b = right.takeClosure(), order](const Context& c) -> WLXValue {
                           return order(WLXValue::compare(a(c), b(c)), 0);
                       });
    }

    Term equality(Term left, Term right) const
    {
        // Brings the column to the left and a written null to the right: "5 = Code" becomes "Code
        // = 5", and "null = Code" becomes "Code = null".
        if (isNullLiteral(left) || (right.column && !left.readsRow))
            std::swap(left, right);
        if (isNullLiteral(right))
            return nullTest(std::move(left));
        // A key has to be the same for all rows of one look. "ParentID = ?ID" qualifies, as ?ID
        // belongs to the outer record; "A = B" on two fields of the row does not and is compared
        // at each row.
        if (!left.column || right.readsRow)
            return ordering(std::move(left), std::move(right), std::equal_to<>());

        Term term = combine(left, right, {});
        const std::optional<WLXValue> literal = right.literal;
        Closure key = right.takeClosure();
        // Tests a single row without an index, and so needs its own copy of the key.
        Closure test = [column = left.column, key](const Context& c) -> WLXValue {
            const WLXValue wanted = key(c);
            return WLXValue::compare(c.row ? c.row->read(*column) : WLXValue(), wanted) == 0;
        };
        // The second member is set only for a column that can be indexed, the last one for any
        // column.
        Condition& condition = term.conditions.emplace_back(Condition{
            std::move(test), left.column->isIndexable() ? left.column : nullptr, std::move(key), left.column});
        // A key written in the formula is the same at every look, so the condition receives it
        // now.
        if (literal)
            fixKey(condition, *literal);
        return term;
    }

    Term likeness(Term left, Term right) const
    {
        // A pattern written in the formula is split once, rather than at every row.
        if (right.literal) {
            return combine(left, right,
                           [a = left.takeClosure(), pieces = splitAtWildcards(right.literal->asString())](
                               const Context& c) -> WLXValue { return matchesPieces(a(c).asString(), pieces); });
        }
        // A computed pattern may differ from row to row, so it is matched whole each time.
        return combine(left, right, [a = left.takeClosure(), b = right.takeClosure()](const Context& c) -> WLXValue {
            return matchesPattern(a(c).asString(), b(c).asString());
        });
    }

    Term membership(Term left)
    {
        m_lexer.expect(u"[");
        Term term = unary(left, {});
        // The term already accounts for the left side; list() adds every candidate to it.
        std::vector<Term> candidates = list(u"]", term);
        term.closure = [a = left.takeClosure(), all = takeClosures(candidates)](const Context& c) -> WLXValue {
            const WLXValue value = a(c);
            // Candidates are evaluated in turn until one matches. For an empty list, "x in []",
            // the result is false.
            return std::any_of(all.begin(), all.end(),
                               [&](const Closure& each) { return WLXValue::compare(value, each(c)) == 0; });
        };
        return term;
    }

    /// Expressions with commas between them, up to the closing bracket; a last comma is allowed.
    std::vector<Term> list(QStringView closing, Term& whole)
    {
        std::vector<Term> items;
        items.reserve(3);
        while (!m_lexer.take(closing)) {
            // Counted as soon as it is read, so a list that grows too large fails midway and not
            // after its end.
            include(whole, items.emplace_back(expression()));
            if (!m_lexer.take(u",")) {
                m_lexer.expect(closing);
                break;
            }
        }
        return items;
    }

    Term sum() { return chain('+', '-', &Parser::product); }
    Term product() { return chain('*', '/', &Parser::signedOperand); }

    // Groups from the left: "10 - 4 - 3" is (10 - 4) - 3 = 3. As the operands of sum() are whole
    // products, "2 + 3 * 4" is 14.
    Term chain(QChar one, QChar other, Term (Parser::*operand)())
    {
        Term left = (this->*operand)();
        while (m_lexer.peek() == one || m_lexer.peek() == other) {
            const QChar operation = m_lexer.peek();
            // Taken before the operator is consumed, so that a later failure such as a division by
            // zero points at it.
            Place place = m_lexer.place();
            m_lexer.take(QStringView(&operation, 1));
            Term right = (this->*operand)();
            Term both = combine(left, right, {});
            arithmetic(operation, left, right, std::move(place), both);
            left = std::move(both);
        }
        return left;
    }

    Term signedOperand()
    {
        const bool isNegative = m_lexer.take(u"-");
        if (!isNegative && !m_lexer.take(u"+"))
            return operand();
        const auto nested = nest();
        Term term = signedOperand();
        // A plus leaves the operand as it is, with its literal, column or text.
        if (!isNegative)
            return term;
        Term negative = unary(term, {});
        // Subtracting from 0 turns 0 into 0, where a negation would give -0. "-5" is thus a number
        // worked out at evaluation and not a literal.
        negative.number = [a = term.takeNumber()](const Context& c) { return 0 - a(c); };
        return negative;
    }

    Term operand()
    {
        if (m_lexer.atLiteral())
            return constant(m_lexer.expectLiteral());
        if (m_lexer.take(u"(")) {
            // Starts again at the lowest precedence. The inner term is returned unwrapped, so
            // "(5)" is still a literal and "(Code)" still a column.
            Term inner = expression();
            m_lexer.expect(u")");
            return inner;
        }
        if (m_lexer.take(u"?"))
            return fieldPath(m_scope.outer, &Context::outer);
        // Only peeked at, since fieldPath() takes the tilde itself. A path that starts at this row
        // needs it: "ResID.Code" without one is read as a table and its field.
        if (m_lexer.peek() == '~')
            return fieldPath(m_scope.layout, &Context::row);

        const Place place = m_lexer.place();
        const QStringView name = m_lexer.expectName();
        if (m_lexer.take(u"("))
            return call(name, place);
        if (m_lexer.peek() == '.')
            return tableValue(name, place, Aggregate::First);
        return named(name, place);
    }

    // No layout counts as an unknown field; this is how "?" fails in a formula that has no outer
    // record.
    Column& column(Layout* layout)
    {
        const Place place = m_lexer.place();
        const QStringView name = m_lexer.expectName();
        Column* found = layout ? layout->find(name) : nullptr;
        if (!found)
            place.fail(QString("未知的字段“%1”").arg(name));
        return *found;
    }

    /// "Code", "~ResID.Code" or "~NormItemID.~BQItemID.Code"; the tilde of a later reference may be left out.
    Term fieldPath(Layout* layout, Row* Context::*start)
    {
        // The fields that lead from row to row. For "~A.~B.Code" these are A and B, and `field`
        // ends as Code, looked up in the table that B points to.
        std::vector<Column*> references;
        m_lexer.take(u"~");
        Column* field = &column(layout);
        while (m_lexer.take(u".")) {
            if (!field->master())
                m_lexer.fail(QString("字段“%1”不指向任何表").arg(field->name));
            references.push_back(field);
            m_lexer.take(u"~");
            field = &column(&field->master()->layout);
        }
        // Ends with null at the first reference that leads nowhere; the closures below then give
        // null or 0.
        const auto rowOf = [start, references = std::move(references)](const Context& context) {
            Row* row = context.*start;
            for (auto reference = references.begin(); row && reference != references.end(); ++reference)
                row = row->master(**reference);
            return row;
        };
        Term term = leaf(
            [rowOf, field](const Context& context) {
                Row* row = rowOf(context);
                return row ? row->read(*field) : WLXValue();
            },
            start == &Context::row);
        // A field of the outer record does not count as reading the row, which is what lets it
        // serve as a key in a filter.
        term.readsOuter = start == &Context::outer;
        // Stands beside the closure and not in `number`, because the field may hold a text and
        // `number` would declare the value numeric.
        term.numberBeside = [rowOf, field](const Context& context) {
            Row* row = rowOf(context);
            return row ? row->readFloat(*field) : 0.0;
        };
        return term;
    }

    /// "Option.TaxMethod", or "Table.Field[filter]" with an optional ".Count" or ".Sum".
    Term tableValue(QStringView tableName, const Place& place, Aggregate kind)
    {
        Table* table = m_scope.model ? m_scope.model->findTable(tableName, m_scope.layout) : nullptr;
        if (!table)
            place.fail(QString("未知的表“%1”").arg(tableName));
        m_lexer.expect(u".");
        Column& field = column(&table->layout);

        // A filter may name this record's fields with "?"; only then does the value depend on this record.
        Term term = leaf({}, false);
        Filter filter;
        // Empty brackets mean the same as none: the whole table.
        if (m_lexer.take(u"[") && !m_lexer.take(u"]")) {
            // Inside the brackets the table's row becomes the row and this record the outer one.
            // In a filter within a filter, "?" thus reaches the row of the filter directly around
            // it.
            Term condition =
                Parser(m_lexer, {m_scope.model, &table->layout, m_scope.layout, m_scope.isAhead, m_scope.isKept},
                       Reading::Filter, m_nesting, m_macro)
                    .expression();
            // Only measured, not included: the condition's `readsRow` speaks of the table's rows.
            // What is the outer record in there is the row out here, hence the next line.
            measure(term, condition);
            term.readsRow = condition.readsOuter;
            filter.conditions = condition.takeConditions();
            m_lexer.expect(u"]");
        }
        if (m_lexer.take(u".")) {
            // Without a suffix the caller's kind stands, so "Sum(T.F[...])" and "T.F[...].Sum"
            // compile alike.
            kind = m_lexer.takeWord(u"Count") ? Aggregate::Count : Aggregate::Sum;
            if (kind == Aggregate::Sum)
                m_lexer.expectWord(u"Sum");
        }
        const bool isShared = m_scope.isKept && !term.readsRow;
        const bool isOnce = m_reading == Reading::Filter && !term.readsRow;
        // A plain sum is a number: a rounded rate takes it as it comes, without a value around it.
        if (kind == Aggregate::Sum && !isShared && !isOnce) {
            term.number = [&table = *table, &field, filter = std::move(filter)](const Context& context) {
                return filter.sum(table, context.row, field);
            };
            return term;
        }
        if (isShared && kind == Aggregate::Sum)
            term.closure = keptSum(*table, field, std::move(filter));
        else
            term.closure = aggregate(kind, *table, field, std::move(filter));
        if (isShared && kind == Aggregate::Count)
            term.closure = shared(std::move(term.closure), table->model.graph);
        // Wrapped last, around a shared total too, so that the rows of one look read the memo and
        // ask the shared result only once.
        if (isOnce)
            term.closure = once(std::move(term.closure), table->model.graph);
        return term;
    }

    Term call(QStringView name, const Place& place)
    {
        // Sum takes a table's field with its filter, not a general expression, so its argument is
        // not read by list().
        if (sameName(name, u"Sum")) {
            const Place tablePlace = m_lexer.place();
            Term total = tableValue(m_lexer.expectName(), tablePlace, Aggregate::Sum);
            m_lexer.expect(u")");
            return total;
        }

        // Evaluate counts as reading the row whatever its arguments are, which keeps it from being
        // used as a key or a kept total.
        Term term = leaf({}, sameName(name, u"Evaluate"));
        std::vector<Term> arguments = list(u")", term);
        // A rounded price stays a number from its operand to the field that holds it.
        if (Number number = compileNumericBuiltIn(name, arguments)) {
            term.number = std::move(number);
            return term;
        }
        Number number = compileBuiltInNumber(name, arguments);
        term.closure = compileBuiltIn(name, arguments, place);
        if (term.closure) {
            term.numberBeside = std::move(number);
            return term;
        }
        // Tried after the built-ins, so a host function cannot replace one of the same name.
        term.closure = hostFunction(name, takeClosures(arguments));
        term.readsRow = true;
        // When compiling ahead, an unknown function is accepted and gives null.
        if (!term.closure && m_scope.isAhead)
            term.closure = [](const Context&) { return WLXValue(); };
        if (!term.closure)
            place.fail(QString("未知的函数“%1”").arg(name));
        return term;
    }

    // Returns an empty closure when the model has no callable function of this name, and the
    // caller then tries the next meaning. Variables are functions called without arguments.
    Closure hostFunction(QStringView name, std::vector<Closure> arguments) const
    {
        Function* function = m_scope.model ? m_scope.model->functions.find(name) : nullptr;
        if (!function || !function->call)
            return {};
        return [model = m_scope.model, function, arguments = std::move(arguments)](const Context& context) {
            std::vector<WLXValue> values;
            for (const Closure& argument : arguments)
                values.push_back(argument(context));
            // Links the calculation in progress to the function, after the arguments and before
            // the call.
            model->graph.track(function->dependents);
            return function->call(model->handle<WLXRecord>(context.row), values);
        };
    }

    /// A bare name is a keyword, a field, a macro, a variable or another row of a fee table, in this order.
    Term named(QStringView name, const Place& place)
    {
        if (sameName(name, u"true") || sameName(name, u"false"))
            return constant(sameName(name, u"true"));
        if (sameName(name, u"null"))
            return constant({});

        if (Column* field = m_scope.layout ? m_scope.layout->find(name) : nullptr) {
            Term term = leaf([field](const Context& c) { return c.row ? c.row->read(*field) : WLXValue(); }, true);
            // Lets equality() build a key from the field and takeNumber() read it without a
            // WLXValue.
            term.column = field;
            return term;
        }
        // An empty macro is passed over as if it were not defined, and the name goes on to the
        // meanings below.
        if (const QString* macro = m_scope.model ? m_scope.model->macros.find(name) : nullptr;
            macro && !macro->isEmpty()) {
            Lexer lexer(*macro);
            // The macro is parsed as an expression of its own and not pasted in as text: with "2 +
            // 3" as M, "M * 2" is 10. One that names itself ends at the nesting limit.
            Term term = Parser(lexer, m_scope, m_reading, m_nesting, name).expression();
            lexer.expectEnd();
            return term;
        }
        if (Closure variable = hostFunction(name, {}))
            return leaf(std::move(variable), true);
        // In such a layout every name still unknown is accepted here; a missing row shows only at
        // evaluation.
        if (m_scope.layout && !m_scope.layout->rowName.isEmpty())
            return leaf(namedRow(name.toString(), place), true);
        if (m_scope.isAhead)
            return leaf([](const Context&) { return WLXValue(); }, true);
        place.fail(QString("未知的名称“%1”").arg(name));
    }

    Closure namedRow(const QString& name, const Place& place) const
    {
        Layout& layout = *m_scope.layout;
        const Filter filter{{equals(layout.column(layout.rowName), name)}, {}};
        // The table is taken from the row at hand, as the parser knows only the layout. If several
        // rows bear the name, the first one counts.
        return [filter, &value = layout.column(layout.rowValue), name, place](const Context& context) {
            Row* row = context.row ? filter.first(*context.row->table) : nullptr;
            if (!row)
                place.fail(QString("未知的名称“%1”").arg(name));
            return row->read(value);
        };
    }

    Lexer& m_lexer;
    const Scope m_scope;
    const Reading m_reading;
    int m_nesting;
    /// The macro whose text this reads, if any.
    const QStringView m_macro;
};

} // namespace

// Stops where the expression ends; whether text may follow is for the caller to check. The same
// holds for parseValue().
Filter parseFilter(Lexer& lexer, const Scope& scope)
{
    return {Parser(lexer, scope, Parser::Reading::Filter).expression().takeConditions(), lexer.text()};
}

Closure parseValue(Lexer& lexer, const Scope& scope)
{
    return Parser(lexer, scope, Parser::Reading::Value).expression().takeClosure();
}

Filter compileFilter(const QString& text, Layout& layout)
{
    Lexer lexer(text);
    // A blank text gives a filter without conditions, as the parser would fail on it.
    Filter filter = lexer.atEnd() ? Filter() : parseFilter(lexer, {&layout.model, &layout});
    lexer.expectEnd();
    filter.text = text;
    return filter;
}

// Parses and discards the result; errors come out as failures. Unknown bare names and functions
// pass, unknown tables and unknown fields in paths do not.
void checkFormula(const QString& text, Layout& layout)
{
    Lexer lexer(text);
    Parser(lexer, {&layout.model, &layout, nullptr, true}, Parser::Reading::Value).expression();
    lexer.expectEnd();
}

Program::Program(const QString& text, Layout& layout) : m_model(layout.model), m_start{text}
{
    Lexer lexer(text);
    Term term = Parser(lexer, {&layout.model, &layout, nullptr, false, true}, Parser::Reading::Value).expression();
    lexer.expectEnd();
    // A value that can only be a number is kept as one, so runFloat() never wraps it. Exactly one
    // of the two members is set.
    if (term.number)
        m_number = std::move(term.number);
    else
        m_closure = term.takeClosure();
    // One more than the expression, for the call of the program itself.
    m_height = term.height + 1;
}

template<class Evaluate>
auto Program::within(Evaluate&& evaluate) const
{
    // Programs that run inside one another add up their heights here. The old depth returns on
    // leaving, also when the check below fails.
    const QScopedValueRollback depth(m_model.evaluationDepth, m_model.evaluationDepth + m_height);
    if (m_model.evaluationDepth > kDeepestEvaluation)
        m_start.fail("计算的引用层数过多");
    // The outermost program opens a budget under its own text; those run inside it find the text
    // set and draw on the same budget.
    if (!m_model.work.text) {
        const Budget budget(m_model, m_start.text);
        return evaluate();
    }
    m_model.spend();
    return evaluate();
}

// The context has no outer record, and needs none: at this level "?" already fails while parsing.
WLXValue Program::run(Row* row) const
{
    return within([&] { return m_number ? WLXValue(m_number({row, nullptr})) : m_closure({row, nullptr}); });
}

double Program::runFloat(Row* row) const
{
    return within([&] { return m_number ? m_number({row, nullptr}) : m_closure({row, nullptr}).asFloat(); });
}

} // namespace wlx
