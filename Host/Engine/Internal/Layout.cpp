/*
 * Turns written field declarations into the columns of a table layout, and brings incoming values
 * to the form a column stores. A declaration is read left to right through a Lexer into a
 * FieldDeclaration, which can be written back as text. Layout::add then gives the column its
 * slots, converts its default, registers its names and passes it on to the layout's tables.
 * Compiled formulas are cached per layout by their text.
 */
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/Internal/Lexer.h"
#include "Host/Engine/Internal/Numbers.h"
#include "Host/Engine/Internal/Store.h"
#include "Host/Engine/WLXFilter.h"

#include <cmath>

namespace wlx {
namespace {

constexpr std::pair<const char16_t*, WLXDataType> kTypeNames[] = {{u"text", WLXDataType::Text},
                                                                  {u"bool", WLXDataType::Boolean},
                                                                  {u"int", WLXDataType::Integer},
                                                                  {u"float", WLXDataType::Float}};

// Neither ref nor expression has a data type of its own: a reference becomes an integer with a
// table's name beside it, an expression a float with its own kind. typeToString tests those two
// marks first, or it would print int and float.
void parseType(Lexer& lexer, FieldDeclaration& field)
{
    if (lexer.takeWord(u"ref")) {
        field.type = WLXDataType::Integer;
        field.references = lexer.expectName().toString();
        field.cascade = lexer.takeWord(u"cascade");
        return;
    }
    if (lexer.takeWord(u"expression")) {
        field.type = WLXDataType::Float;
        field.kind = WLXFieldKind::Expression;
        return;
    }
    for (const auto& [name, type] : kTypeNames) {
        if (lexer.takeWord(name)) {
            field.type = type;
            return;
        }
    }
    lexer.fail("未知的字段类型");
}

WLXValue parseDefault(Lexer& lexer)
{
    if (lexer.takeWord(u"true"))
        return true;
    if (lexer.takeWord(u"false"))
        return false;
    // Literals carry no sign, so the minus is taken here. The negated value is a float, and
    // Layout::add converts it to the field's type.
    return lexer.take(u"-") ? WLXValue(-lexer.expectLiteral().asFloat()) : lexer.expectLiteral();
}

QString typeToString(const FieldDeclaration& field)
{
    if (!field.references.isEmpty())
        return "ref " + field.references + (field.cascade ? " cascade" : "");
    if (field.kind == WLXFieldKind::Expression)
        return "expression";
    const auto* entry = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                     [&](const auto& candidate) { return candidate.second == field.type; });
    return QString::fromUtf16(entry->first);
}

} // namespace

// The clauses are tried once each, in a fixed order: alias, default, writes, then the formula. One
// out of place, as in "n: int default 1 alias m", fails for want of "=".
FieldDeclaration FieldDeclaration::parse(const QString& text)
{
    FieldDeclaration field;
    Lexer lexer(text);
    field.name = lexer.expectName().toString();
    lexer.expect(u":");
    parseType(lexer, field);
    if (lexer.takeWord(u"alias"))
        field.alias = lexer.expectName().toString();
    if (lexer.takeWord(u"default"))
        field.defaultValue = parseDefault(lexer);
    if (lexer.takeWord(u"writes"))
        field.writes = lexer.expectName().toString();
    if (lexer.atEnd())
        return field;

    if (field.kind == WLXFieldKind::Expression)
        lexer.fail("表达式字段不能再有公式");
    field.kind = lexer.take(u"?") ? WLXFieldKind::CalculatedUnlessSet : WLXFieldKind::Calculated;
    lexer.expect(u"=");
    // Taking "=" also skipped the blanks after it, so "n: int = a * 2" keeps "a * 2". The formula
    // is not parsed here.
    field.formula = text.mid(lexer.position());
    return field;
}

// Keeps the clause order that parse needs. The blank after the colon matters too: with a letter
// right behind it, the lexer would read name and type as one name.
QString FieldDeclaration::toString() const
{
    QString text = name + ": " + typeToString(*this);
    if (!alias.isEmpty())
        text += " alias " + alias;
    if (!defaultValue.isNull())
        text += wlxFilter(" default %1", defaultValue);
    if (!writes.isEmpty())
        text += " writes " + writes;
    if (kind == WLXFieldKind::Calculated)
        text += " = " + formula;
    else if (kind == WLXFieldKind::CalculatedUnlessSet)
        text += " ?= " + formula;
    return text;
}

namespace {

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

/// A number as a field of this type stores it. `number` holds a number already; `given` is what was written.
WLXValue storedNumber(const Column& column, const WLXValue& number, const WLXValue& given)
{
    // This must come first, because a NaN would pass the range test below: it compares as not
    // greater.
    if (!std::isfinite(number.asFloat()))
        throw WLXException(QString("字段“%1”的数值无效。").arg(column.qualifiedName()));
    // Past the largest integer that a value holds, a number would come back as another one.
    constexpr double kLargestInteger = 9e18;
    if (column.type == WLXDataType::Integer && !number.isInteger() &&
        std::abs(std::round(number.asFloat())) > kLargestInteger)
        throw WLXException(QString("数值 %1 超出了整数字段“%2”的范围。").arg(given.asString(), column.qualifiedName()));
    // An expression field holds text, so a number is written out. Its type is Float, and the last
    // line would store it as a float.
    if (column.kind == WLXFieldKind::Expression)
        return floatToStr(number.asFloat());
    if (column.type == WLXDataType::Boolean)
        return number.asBoolean();
    return column.type == WLXDataType::Integer ? WLXValue(number.asInt64()) : WLXValue(number.asFloat());
}

} // namespace

// The order of the tests decides the outcome. Blank text stays text in a text column but becomes
// null in the other types, and text for an expression field is kept without a check of its syntax.
// A boolean field takes the words true and false; any other text must be a number.
WLXValue Column::convert(const WLXValue& value) const
{
    if (storesAsGiven(value))
        return value;
    if (type == WLXDataType::Table)
        throw WLXException(QString("不能给子表字段“%1”赋值。").arg(qualifiedName()));
    if (type == WLXDataType::Text)
        return value.asString();
    if (!value.isText())
        return storedNumber(*this, value, value);

    const QString text = value.asString();
    if (isBlank(text))
        return {};
    if (kind == WLXFieldKind::Expression)
        return value;
    if (type == WLXDataType::Boolean && (sameText(text, "true") || sameText(text, "false")))
        return sameText(text, "true");
    const std::optional<double> number = numberIn(text);
    if (!number)
        throw WLXException(QString("“%1”不是数字，不能写入字段“%2”。").arg(text, qualifiedName()));
    return storedNumber(*this, *number, value);
}

// Looks the table up on each call and overwrites knownMaster with the answer.
Table* Column::findMaster()
{
    return knownMaster = layout->model.findTable(references, layout);
}

QString Column::qualifiedName() const
{
    return layout->fullName + '.' + name;
}

// Without a colon, indexOf gives -1: the namespace must then be empty, while left(-1) would return
// the whole name. "a:b.c" gives namespace "a", name "b.c" and, when no key name is passed, the key
// "cID".
Layout::Layout(Model& model, const QString& fullName, const QString& keyName)
    : model(model), fullName(fullName), nameSpace(fullName.left(std::max(0, fullName.indexOf(':')))),
      name(fullName.mid(fullName.indexOf(':') + 1))
{
    add(FieldDeclaration::parse((keyName.isEmpty() ? name.section('.', -1) + "ID" : keyName) + ": int"));
    // The key name is parsed as part of a declaration, so one that brings a formula along would
    // make a calculated key.
    if (key().kind != WLXFieldKind::Data)
        throw WLXException(QString("表“%1”的主键无效。").arg(fullName));
}

Layout::~Layout() = default;

Column* Layout::find(QStringView fieldName)
{
    Column** column = columnsByName.find(fieldName);
    return column ? *column : nullptr;
}

Column& Layout::columnNotMet(const char* name)
{
    return column(QString(name));
}

Column& Layout::column(const QString& fieldName)
{
    if (Column* column = find(fieldName))
        return *column;
    throw WLXException(QString("表“%1”中没有字段“%2”。").arg(fullName, fieldName));
}

// Adding a name again returns the column already there and ignores the new declaration, even when
// the model is not writable. A match by alias does not count: the new column is made and takes
// that name over.
Column& Layout::add(const FieldDeclaration& declaration)
{
    if (Column* existing = find(declaration.name); existing && sameName(existing->name, declaration.name))
        return *existing;
    model.requireWritable();

    auto added = std::make_unique<Column>();
    static_cast<FieldDeclaration&>(*added) = declaration;
    added->layout = this;
    added->index = columns.size();
    // Result slots and value slots are counted apart. A plain data column gets only a value slot,
    // a calculated one only a result slot, and "?=" or expression columns get both.
    if (added->kind != WLXFieldKind::Data)
        added->resultSlot = resultSlots++;
    if (added->kind != WLXFieldKind::Calculated)
        added->valueSlot = valueSlots++;
    // The layout must be set by now, since a failing conversion names the column through it.
    added->defaultValue =
        added->kind == WLXFieldKind::Calculated ? WLXValue() : added->convert(declaration.defaultValue);
    if (added->valueSlot != Column::kNoValueSlot) {
        defaultCells.resize(valueSlots);
        defaultCells[added->valueSlot] = Cell(added->defaultValue);
        hasPlainDefaults = hasPlainDefaults && defaultCells[added->valueSlot].isPlain();
    }

    // The vector owns columns by pointer, so their addresses hold when it grows and the pointers
    // kept below stay good.
    Column& column = *columns.emplace_back(std::move(added));
    if (column.isCalculated())
        calculatedColumns.push_back(&column);
    columnsByName[column.name] = &column;
    // An alias gives way to a name or alias already registered.
    if (!column.alias.isEmpty() && !find(column.alias))
        columnsByName[column.alias] = &column;
    // Tables come last, when the column's slots, default and names are in place.
    for (const auto& table : tables)
        table->addCell(column);
    return column;
}

std::shared_ptr<const Program> Layout::program(const QString& text)
{
    // Typed quantities are mostly different from each other; formulas that records share come back at once.
    constexpr int kCacheSize = 4096;
    if (const auto known = programs.constFind(text); known != programs.constEnd())
        return *known;
    auto compiled = std::make_shared<const Program>(text, *this);
    // A full cache is emptied at once. Programs still held elsewhere live on through their shared
    // pointers.
    if (programs.size() >= kCacheSize)
        programs.clear();
    programs.insert(text, compiled);
    return compiled;
}

} // namespace wlx
