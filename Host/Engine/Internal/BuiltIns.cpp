/*
 * Turns calls of built-in functions into closures that run against a context, and matches texts
 * against patterns with % wildcards. compileBuiltIn tries a few direct forms first and then the
 * table of functions, whose entries receive unevaluated closures. compileNumericBuiltIn and
 * compileBuiltInNumber give a closure that yields a plain double for the few calls that have such
 * a form. An empty result means that the name, or that form of it, is not handled here.
 */
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/Internal/Store.h"
#include "Host/Engine/Internal/Term.h"

#include <cmath>

namespace wlx {
namespace {

using Arguments = std::vector<Closure>;

// The argument count is checked against these bounds when the call is compiled, so a function may
// index its first `fewest` arguments without a check.
struct BuiltIn
{
    const char16_t* name;
    size_t fewest;
    size_t most;
    // Gets closures rather than values, so a function decides which arguments are evaluated at
    // all: IIF runs its test and one branch.
    WLXValue (*call)(const Arguments& a, const Context& c);
};

// The largest size_t, which no argument count can exceed.
constexpr size_t kAny = size_t(-1);

WLXValue concat(const Arguments& arguments, const Context& context)
{
    QString text;
    for (const Closure& argument : arguments)
        text += argument(context).asString();
    return text;
}

WLXValue extractNumeric(const Arguments& arguments, const Context& context)
{
    // Only a leading number counts: the 3 of "m3" is no multiple.
    return KPFShareStrUtils::getUnitBasicFactor(arguments[0](context).asString());
}

/// Reads its arguments for the sake of depending on them.
WLXValue dummy(const Arguments& arguments, const Context& context)
{
    for (const Closure& argument : arguments)
        argument(context);
    return 0;
}

WLXValue coalesce(const Arguments& arguments, const Context& context)
{
    // Arguments after the first value that is not null stay unevaluated. When all are null, so is
    // the result.
    for (const Closure& argument : arguments) {
        if (WLXValue value = argument(context); !value.isNull())
            return value;
    }
    return {};
}

/// Evaluates a text as an expression on the record: a fee's base is stored in its template but meant for an item.
WLXValue evaluate(const Arguments& arguments, const Context& context)
{
    const QString text = arguments[0](context).asString();
    if (text.isEmpty() || !context.row)
        return {};
    return context.row->table->layout.program(text)->run(context.row);
}

double roundTo(double value, const WLXValue& digits)
{
    constexpr qint64 kMostDigits = 15;
    // Clamped as 64 bits before it is narrowed: 4294967298 digits become 15, where a bare cast to
    // int would leave 2.
    return fRound(value, int(std::clamp(digits.asInt64(), -kMostDigits, kMostDigits)));
}

WLXValue round(const Arguments& arguments, const Context& context)
{
    // C++ leaves the evaluation order of a call's arguments open, so a variable of its own makes
    // sure the value is read before the digits.
    const double value = arguments[0](context).asFloat();
    return roundTo(value, arguments[1](context));
}

// clang-format off
constexpr BuiltIn kBuiltIns[] = {
    {u"Pos", 2, 2, [](const Arguments& a, const Context& c) -> WLXValue { return pos(a[0](c).asString(), a[1](c).asString()) + 1; }},
    {u"IsNull", 1, 1, [](const Arguments& a, const Context& c) -> WLXValue { return a[0](c).isNull(); }},
    {u"IIF", 3, 3, [](const Arguments& a, const Context& c) { return a[a[0](c).asBoolean() ? 1 : 2](c); }},
    {u"SameText", 2, 2, [](const Arguments& a, const Context& c) -> WLXValue { return sameText(a[0](c).asString(), a[1](c).asString()); }},
    {u"Integer", 1, 1, [](const Arguments& a, const Context& c) -> WLXValue { return WLXValue(std::trunc(a[0](c).asFloat())).asInt64(); }},
    {u"FRound", 2, 2, round},
    {u"Concat", 1, kAny, concat},
    {u"ExtractNumeric", 1, 1, extractNumeric},
    {u"Dummy", 0, kAny, dummy},
    {u"Coalesce", 1, kAny, coalesce},
    {u"Evaluate", 1, 1, evaluate},
};
// clang-format on

Closure compileAsExpression(const std::vector<Term>& arguments, const Place& place)
{
    // The closure reads the row by column, so the argument has to be a field itself and not an
    // expression that yields a value.
    if (arguments.size() != 1 || !arguments[0].column)
        place.fail("AsExpression 的参数应为一个字段");
    return [column = arguments[0].column](const Context& context) -> WLXValue {
        return context.row ? context.row->readOwn(*column).asString() : QString();
    };
}

} // namespace

QStringList splitAtWildcards(const QString& pattern)
{
    QStringList pieces{QString()};
    for (int i = 0; i < pattern.size(); ++i) {
        // A backslash escapes only % and another backslash, and stands for itself elsewhere, also
        // at the end. So a\%b%c gives the pieces a%b and c, while a\b stays one piece. There is
        // always at least one piece, which matchesPieces relies on.
        const bool escapes =
            pattern[i] == '\\' && i + 1 < pattern.size() && (pattern[i + 1] == '%' || pattern[i + 1] == '\\');
        if (pattern[i] == '%')
            pieces.append(QString());
        else
            pieces.last() += pattern[escapes ? ++i : i];
    }
    return pieces;
}

// The arguments are taken only after a form has matched by name and count, so an unknown name
// returns an empty closure and leaves them whole for the caller.
Closure compileBuiltIn(QStringView name, std::vector<Term>& arguments, const Place& place)
{
    if (sameName(name, u"AsExpression"))
        return compileAsExpression(arguments, place);
    // A price picks one of two ways at nearly every row: the choice calls its pieces straight.
    if (sameName(name, u"IIF") && arguments.size() == 3) {
        return [test = arguments[0].takeClosure(), yes = arguments[1].takeClosure(), no = arguments[2].takeClosure()](
                   const Context& context) { return test(context).asBoolean() ? yes(context) : no(context); };
    }
    // A value entered or else a default, as a factor that is 1 unless set.
    if (sameName(name, u"Coalesce") && arguments.size() == 2) {
        return [value = arguments[0].takeClosure(), otherwise = arguments[1].takeClosure()](const Context& context) {
            WLXValue given = value(context);
            return given.isNull() ? otherwise(context) : given;
        };
    }
    // A norm item's overhead, profit and other fees evaluate the formulas of its gross-rate template, which most items
    // share: the last one is kept for as long as its layout keeps it compiled.
    if (sameName(name, u"Evaluate") && arguments.size() == 1) {
        // The layout's address is only compared here, never followed. Both it and the text must
        // match, since each layout compiles a text for itself.
        struct Last
        {
            const Layout* layout = nullptr;
            QString text;
            std::weak_ptr<const Program> program;
        };
        // The lambda's captures are constant, so what changes between calls sits behind a pointer.
        // Copies of the closure share it.
        return [formula = arguments[0].takeClosure(), last = std::make_shared<Last>()](const Context& context) {
            const QString text = formula(context).asString();
            if (text.isEmpty() || !context.row)
                return WLXValue();
            Layout& layout = context.row->table->layout;
            std::shared_ptr<const Program> program;
            if (last->layout == &layout && last->text == text)
                program = last->program.lock();
            if (!program) {
                program = layout.program(text);
                *last = {&layout, text, program};
            }
            // The local reference keeps the program alive while it runs, even if a nested call
            // puts another one in `last`.
            return program->run(context.row);
        };
    }
    if (sameName(name, u"IsNull") && arguments.size() == 1) {
        return [value = arguments[0].takeClosure()](const Context& context) -> WLXValue {
            return value(context).isNull();
        };
    }

    // The direct forms above fall through to here when their argument count differs: Coalesce with
    // three arguments runs from the table, and IIF with two fails the count check.
    for (const BuiltIn& function : kBuiltIns) {
        if (!sameName(name, function.name))
            continue;
        if (arguments.size() < function.fewest || arguments.size() > function.most)
            place.fail(QString("函数“%1”的参数个数不对").arg(name));
        return [call = function.call, closures = takeClosures(arguments)](const Context& context) {
            return call(closures, context);
        };
    }
    return {};
}

Number compileNumericBuiltIn(QStringView name, std::vector<Term>& arguments)
{
    // Only FRound has this form. For other calls the arguments stay untouched.
    if (!sameName(name, u"FRound") || arguments.size() != 2)
        return {};
    return [value = arguments[0].takeNumber(), digits = arguments[1].takeClosure()](const Context& context) {
        const double number = value(context);
        return roundTo(number, digits(context));
    };
}

Number compileBuiltInNumber(QStringView name, const std::vector<Term>& arguments)
{
    // A price that multiplies by one of two quantities reads the chosen one as a number. The pieces are copies: the
    // closure of the call keeps its own.
    if (sameName(name, u"IIF") && arguments.size() == 3) {
        std::vector<Term> pieces = arguments;
        // Only the chosen branch is evaluated, as in the closure form.
        return [test = pieces[0].takeClosure(), yes = pieces[1].takeNumber(), no = pieces[2].takeNumber()](
                   const Context& context) { return test(context).asBoolean() ? yes(context) : no(context); };
    }
    // A factor that is 1 unless set.
    if (sameName(name, u"Coalesce") && arguments.size() == 2) {
        std::vector<Term> pieces = arguments;
        return [value = pieces[0].takeClosure(), otherwise = pieces[1].takeNumber()](const Context& context) {
            const WLXValue given = value(context);
            return given.isNull() ? otherwise(context) : given.asFloat();
        };
    }
    return {};
}

bool matchesPattern(const QString& text, const QString& pattern)
{
    return matchesPieces(text, splitAtWildcards(pattern));
}

bool matchesPieces(const QString& text, const QStringList& pieces)
{
    // Without a wildcard the whole text must be equal, including letter case.
    if (pieces.size() == 1)
        return text == pieces.first();
    if (!text.startsWith(pieces.first()))
        return false;

    // The first piece is fixed at the start and the last at the end. Each piece between them takes
    // its leftmost place after the one before, which leaves the most text for the rest.
    int position = pieces.first().size();
    for (int i = 1; i < pieces.size() - 1; ++i) {
        // An empty piece, as between the two signs of %%, matches anywhere and uses up no text.
        position = pieces[i].isEmpty() ? position : text.indexOf(pieces[i], position);
        if (position < 0)
            return false;
        position += pieces[i].size();
    }
    // The length check keeps the last piece from overlapping text already used: "ab" ends with b,
    // but for ab%b the position is 2, no characters remain, and it does not match.
    return pieces.last().isEmpty() || (text.size() - position >= pieces.last().size() && text.endsWith(pieces.last()));
}

} // namespace wlx
