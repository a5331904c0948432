#include "Host/Engine/WLXPersistent.h"
#include "Tests/Support/Checks.h"

#include <QJsonArray>
#include <QJsonObject>

// A calculated cell starts the work it may do afresh, whoever reads it: when it runs away, the failure names the
// cell's formula rather than the formula that read it.

namespace {

WLXModel makeBill()
{
    QJsonArray rows;
    for (int i = 0; i < 22; ++i)
        rows.append(QJsonObject{{"Quantity", 1}});
    const QJsonObject table{{"name", "FBFX:NormItem"}, {"fields", QJsonArray{"Quantity: float"}}, {"rows", rows}};
    return WLXModelPersistent::fromJson({{"format", "WLX"}, {"tables", QJsonArray{table}}}, "bill");
}

} // namespace

TEST(CellWork, ACellThatRunsAwayFailsNamingItsOwnFormula)
{
    WLXModel model = makeBill();
    WLXTable items = model.table("FBFX:NormItem");
    // Each level names the row of the level around it, so nothing is worked out once: 22^7 rows to look at.
    QString everyRow = "0";
    for (int level = 0; level < 7; ++level)
        everyRow = QString("FBFX:NormItem.Quantity[?Quantity <= Quantity + %1].Count").arg(everyRow);
    items.tableSchema().addField("Heavy: float = " + everyRow);
    items.tableSchema().addField("Outer: float = Heavy + 1");

    const QString message = failureOf([&] { items[0].value("Outer"); });
    EXPECT_THAT(message, Mentions("计算量过大"));
    EXPECT_THAT(message, Mentions(everyRow.left(100)));
    EXPECT_THAT(message, testing::Not(Mentions("Heavy + 1")));
}
