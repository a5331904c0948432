/*
 * Parses one JSON text into a small model of linked tables and hands each test the tables as ready
 * members. googletest builds a new fixture per test, so rows or fields that one test changes do
 * not reach the next. The helper below extends a table with calculated fields and compares what
 * its first row reads.
 */
#pragma once

#include "Host/Engine/WLXPersistent.h"
#include "Tests/Support/Checks.h"

#include <QJsonDocument>

/// A model in miniature with one field of every kind.
inline constexpr char kShopJson[] = R"json({"format": "WLX", "macros": {"合计": "Sum(A:Item.Amount)"}, "tables": [
  {"name": "Option", "fields": ["Digits: int"], "values": {"Digits": 2}},
  {"name": "Resource", "key": "ResID", "fields": ["Code: text", "_Rate: float", "Rate: float writes _Rate = _Rate"],
   "rows": [{"Code": "A1", "_Rate": 10}, {"Code": "B2", "_Rate": 2.5}, {"Code": "it's"}]},
  {"name": "Resource.Parts", "fields": ["Share: float"]},
  {"name": "A:Item", "fields": ["PID: ref Item cascade", "名称: text alias Name", "Quantity: expression default '1'",
      "Band: int ?= ~PID.Band", "Rate: float = Detail.Cost[(ItemID = ?ItemID) and not Off].Sum",
      "Amount: float = FRound(Rate * Quantity, Option.Digits)"],
   "rows": [{"名称": "墙", "Quantity": "2*3", "Band": 4}, {"名称": "柱", "PID": 1}]},
  {"name": "A:Detail", "fields": ["ItemID: ref Item cascade", "ResID: ref Resource", "Usage: float", "Off: bool",
      "Cost: float = Usage * ~ResID.Rate"],
   "rows": [{"ItemID": 1, "ResID": 1, "Usage": 0.5}, {"ItemID": 1, "ResID": 2, "Usage": 2},
            {"ItemID": 2, "ResID": 2, "Usage": 4}]},
  {"name": "Fee", "rowName": "Code", "rowValue": "Base", "fields": ["Code: text", "Base: expression"],
   "rows": [{"Code": "F1", "Base": "合计"}, {"Code": "F2", "Base": "F1*0.1"}]}]})json";

struct Shop : testing::Test
{
    // Must stay the first member: members are initialised in declaration order, and the tables
    // below are taken from it.
    WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kShopJson).object(), "shop");
    WLXTable resources = model.table("Resource");
    WLXTable items = model.table("A:Item");
    WLXTable details = model.table("A:Detail");
    WLXTable fees = model.table("Fee");

    // Base of the first fee is the macro that sums the items' Amount: at the start 10 * 6 + 10 * 1
    // = 70.
    double total() const { return fees[0].asFloat("Base"); }
};

/// A field declared on a table, and the text of its value in the table's first row.
struct FieldCase
{
    const char* declaration;
    const char* expected;
};

/// Adds each field to the table and checks its value in the first row.
template<size_t N>
void expectFirstRow(const WLXTable& table, const FieldCase (&cases)[N])
{
    for (const auto& [declaration, expected] : cases) {
        // The name is what stands before the first colon: "T1: float = 2" gives "T1".
        const QString name = QString(declaration).section(':', 0, 0);
        // The field stays in the table, so a later case may read an earlier one, and order
        // matters.
        table.tableSchema().addField(declaration);
        // Compared as text, and a mismatch does not stop the remaining cases; the table needs at
        // least one row.
        EXPECT_EQ(table[0].value(name).asString(), expected) << declaration;
    }
}
