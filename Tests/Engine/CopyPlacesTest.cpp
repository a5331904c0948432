#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXPersistent.h"
#include "Tests/Support/Checks.h"

#include <QJsonArray>
#include <QJsonDocument>

// A copy of values finds each field of the target by its name in the source, whatever order the two tables keep
// and however often records go between the same tables.

namespace {

/// A model of two tables: the source's fields in the given order, the target's in an order of its own.
WLXModel twoTables(const QStringList& sourceFields)
{
    QJsonObject json = QJsonDocument::fromJson(R"json({"format": "WLX", "tables": [
      {"name": "To", "fields": ["C: text", "Only: text", "a: text", "B: text"], "rows": [{}]}]})json")
                           .object();
    QJsonArray tables = json["tables"].toArray();
    tables.append(QJsonObject{
        {"name", "From"}, {"fields", QJsonArray::fromStringList(sourceFields)}, {"rows", QJsonArray{QJsonObject{}}}});
    json["tables"] = tables;
    return WLXModelPersistent::fromJson(json, "copies");
}

} // namespace

TEST(CopyPlaces, EachFieldComesFromTheSourceFieldOfItsName)
{
    // Models made and dropped in turn may live where an earlier one lived, with the same fields in another order.
    const QStringList orders[] = {{"A: text", "B: text", "C: text"},
                                  {"C: text", "A: text", "B: text"},
                                  {"B: text", "C: text", "A: text"},
                                  {"A: text", "C: text"}};
    for (int round = 0; round < 12; ++round) {
        const QStringList& fields = orders[round % std::size(orders)];
        const WLXModel model = twoTables(fields);
        const WLXRecord from = model.table("From")[0];
        const WLXRecord to = model.table("To")[0];
        for (const QString& field : fields) {
            const QString name = field.section(':', 0, 0);
            from.setAsString(name, name + QString::number(round));
        }
        to.setAsString("Only", "own");
        for (int copy = 0; copy < 2; ++copy) {
            to.setAsString("B", "kept");
            KPFShareWLXUtils::assignRecordOnlyValue(from, to);
            const auto expected = [&](const char* name, const QString& otherwise) {
                return fields.contains(QString(name).toUpper() + ": text")
                           ? QString(name).toUpper() + QString::number(round)
                           : otherwise;
            };
            EXPECT_EQ(to.asString("C"), expected("C", "")) << round;
            EXPECT_EQ(to.asString("a"), expected("a", "")) << round;
            EXPECT_EQ(to.asString("B"), expected("B", "kept")) << round;
            EXPECT_EQ(to.asString("Only"), "own") << round;
        }
    }
}

TEST(CopyPlaces, AFieldAddedToTheSourceLaterIsCopiedToo)
{
    const WLXModel model = twoTables({"A: text", "B: text"});
    const WLXRecord from = model.table("From")[0];
    const WLXRecord to = model.table("To")[0];
    from.setAsString("A", "a");
    KPFShareWLXUtils::assignRecordOnlyValue(from, to);
    EXPECT_EQ(to.asString("Only"), "");

    model.table("From").tableSchema().addField("Only: text");
    from.setAsString("Only", "added");
    KPFShareWLXUtils::assignRecordOnlyValue(from, to);
    EXPECT_EQ(to.asString("Only"), "added");
    EXPECT_EQ(to.asString("a"), "a");
}
