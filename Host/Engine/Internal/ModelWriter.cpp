/*
 * Writes a model, or one table of it, as the JSON that the reader takes back. The text is put
 * together from the inside out: values become members, members become records or tables, and
 * lines() sets these one to a line at the depth it is given. Values equal to a field's default and
 * macros without a text are left out.
 */
#include "Host/Base/KPFFiles.h"
#include "Host/Engine/Internal/Store.h"
#include "Host/Engine/WLXPersistent.h"

#include <QLocale>

// Written by hand because Qt's JSON writer sorts members by name and cannot keep a record on one line.

namespace wlx {
namespace {

QString quoted(const QString& text)
{
    QString result(1, '"');
    for (const QChar c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        if (c.unicode() < ' ')
            result += c == '\n' ? QString("\\n") : QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        else
            result += c;
    }
    return result + '"';
}

// The name is quoted here, but json must be finished JSON already.
QString member(const QString& name, const QString& json)
{
    return quoted(name) + ": " + json;
}

// The items stand 2 * depth blanks in and the closing bracket two fewer: at depth 2, four and two.
// The depth must be at least 1, since those two blanks are cut off the line start.
QString lines(const QStringList& items, const QString& brackets, int depth)
{
    if (items.isEmpty())
        return brackets;
    const QString lineStart = '\n' + QString(2 * depth, ' ');
    return brackets[0] + lineStart + items.join(',' + lineStart) + lineStart.chopped(2) + brackets[1];
}

QString valueToJson(const WLXValue& value)
{
    if (value.isNull())
        return "null";
    // The fewest digits that read back as the same number: 0.1 stays 0.1.
    if (value.isFloat())
        return QString::number(value.asFloat(), 'g', QLocale::FloatingPointShortest);
    return value.isText() ? quoted(value.asString()) : value.asString();
}

QString rowsToJson(const Table& table, int depth)
{
    QStringList rows;
    table.rows.visit([&](Row& row) {
        QStringList members;
        for (const auto& column : table.layout.columns) {
            const WLXValue& own = std::as_const(row).own(*column);
            if (column->nested && row.nestedTable(*column).rows.size() > 0)
                members << member(column->name, rowsToJson(row.nestedTable(*column), depth + 1));
            else if (own != column->defaultValue)
                members << member(column->name, valueToJson(own));
        }
        rows << '{' + members.join(", ") + '}';
        return true;
    });
    return lines(rows, "[]", depth);
}

/// The table, then the layouts of its nested tables.
void addTable(QStringList& tables, const QString& name, const Layout& layout, const Table* table)
{
    QStringList fields;
    for (const auto& column : layout.columns) {
        // Nested fields are left out because reading "Orders.Lines" adds the field "Lines" to
        // "Orders" by itself.
        if (column->index > 0 && !column->nested)
            fields << quoted(column->toString());
    }

    QStringList members{member("name", quoted(name)), member("key", quoted(layout.key().name))};
    if (!layout.rowName.isEmpty())
        members << member("rowName", quoted(layout.rowName)) << member("rowValue", quoted(layout.rowValue));
    members << member("fields", lines(fields, "[]", 4));
    // A nested layout comes without a table, as its rows stand inside the records of its owner.
    if (table)
        members << member("nextID", QString::number(table->nextID)) << member("rows", rowsToJson(*table, 4));
    tables << lines(members, "{}", 3);

    // After the owner, which must already exist when the nested layout is read.
    for (const auto& column : layout.columns) {
        if (column->nested)
            addTable(tables, name + '.' + column->name, *column->nested, nullptr);
    }
}

QByteArray toJson(const Model& model, const std::vector<WLXTable>& tables)
{
    QStringList macros;
    for (const auto& [name, expression] : model.macros) {
        if (!expression.isEmpty())
            macros << member(name.toString(), quoted(expression));
    }
    // Sorted so that the same macros give the same text, whatever order the map holds them in.
    macros.sort();

    QStringList written;
    // The last part of the name is enough: "Orders.Lines" saved alone becomes a table "Lines" that
    // needs no owner.
    for (const WLXTable& table : tables)
        addTable(written, table.fullName().section('.', -1), table.part().layout, &table.part());

    const QStringList members{member("format", quoted("WLX")), member("macros", lines(macros, "{}", 2)),
                              member("tables", lines(written, "[]", 2))};
    return lines(members, "{}", 1).toUtf8() + '\n';
}

} // namespace
} // namespace wlx

QByteArray WLXModelPersistent::toJson(const WLXModel& model)
{
    return wlx::toJson(model.part(), model.tables());
}

void WLXModelPersistent::saveToFile(const WLXModel& model, const QString& path)
{
    writeFile(path, toJson(model));
}

// The macros of the whole model go along, since the table's formulas may use them.
void WLXTablePersistent::saveToFile(const WLXTable& table, const QString& path)
{
    writeFile(path, wlx::toJson(table.part().model, {table}));
}
