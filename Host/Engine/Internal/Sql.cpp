/*
 * Runs one update or delete statement: the table is found first, the rest is parsed against its
 * layout, and rows change only after the whole text has parsed.
 */
#include "Host/Engine/Internal/Editing.h"

namespace wlx {
namespace {

Table& parseTable(Lexer& lexer, Model& model)
{
    // Taken before the name is consumed, so that the error points at the name rather than past it.
    const Place place = lexer.place();
    const QStringView name = lexer.expectName();
    Table* table = model.findTable(name);
    if (!table)
        place.fail(QString("未知的表“%1”").arg(name));
    return *table;
}

// Without a where clause the default filter is used. The end of the text is required before any
// row is looked up, so trailing text fails with nothing written.
std::vector<Row*> parseWhere(Lexer& lexer, Table& table)
{
    const Filter filter = lexer.takeWord(u"where") ? parseFilter(lexer, {&table.model, &table.layout}) : Filter();
    lexer.expectEnd();
    return filter.all(table);
}

void executeUpdate(Lexer& lexer, Table& table)
{
    std::vector<std::pair<Column*, Closure>> assignments;
    lexer.expectWord(u"set");
    do {
        Column& column = table.layout.column(lexer.expectName().toString());
        lexer.expect(u"=");
        assignments.emplace_back(&column, parseValue(lexer, {&table.model, &table.layout}));
    } while (lexer.take(u","));

    // The rows are chosen once, before the first write. With a=1 and b=2, "set a = b, b = a"
    // leaves a=2 and b=1.
    for (Row* row : parseWhere(lexer, table)) {
        // Every right-hand side sees the row as it was.
        std::vector<WLXValue> values;
        for (const auto& assignment : assignments)
            values.push_back(assignment.second({row, nullptr}));
        for (size_t i = 0; i < values.size(); ++i)
            writeField(*row, *assignments[i].first, values[i]);
    }
}

} // namespace
} // namespace wlx

void WLXModel::executeSQL(const QString& statement) const
{
    wlx::Lexer lexer(statement);
    wlx::atomically(part(), [&] {
        if (lexer.takeWord(u"update")) {
            wlx::executeUpdate(lexer, wlx::parseTable(lexer, part()));
            return;
        }
        lexer.expectWord(u"delete");
        lexer.expectWord(u"from");
        for (wlx::Row* row : wlx::parseWhere(lexer, wlx::parseTable(lexer, part())))
            wlx::deleteRow(*row);
    });
}
