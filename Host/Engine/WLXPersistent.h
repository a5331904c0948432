#pragma once

#include "Host/Engine/WLXModel.h"

#include <QJsonObject>

/// Model files: UTF-8 JSON with one field declaration and one record to a line.
///
///     {"format": "WLX",
///      "extends": ["../Base.WLX", "Chapters/*.WLX"],
///      "macros": {"RGF": "LaborRate"},
///      "layouts": {"Named": ["Code: text", "Description: text"]},
///      "tables": [
///        {"name": "FBFX:BQItem", "fields": ["Named", "Rate: float"], "rows": [{"Code": "0101", "Rate": 12.5}]},
///        {"name": "FBFX:BQItem.Features", "key": "ID", "fields": ["Value: text"]},
///        {"name": "Summary", "rowName": "Code", "rowValue": "Amount", "fields": […]},
///        {"name": "Option", "fields": ["TaxMethod: int"], "values": {"TaxMethod": 1}}]}
///
/// The files that a file extends are read first, each once. A table that is named again gains fields and rows: a
/// field of the same name replaces the earlier one, and a row with the same id changes the earlier one. A layout is a
/// list of fields that tables include by its name, and grows in the same way. "Table.Field" declares a nested table,
/// whose rows stand in an array under that field. "values" is the record of a one-record table. The primary key is the
/// table's short name with "ID" unless "key" says otherwise. A saved model extends nothing.
class WLXModelPersistent
{
public:
    /// Throws a WLXException that names the file.
    static WLXModel loadFromFile(const QString& path);
    static void saveToFile(const WLXModel& model, const QString& path);

    /// For a model that is part of another file, which `path` names in messages.
    static WLXModel fromJson(const QJsonObject& content, const QString& path);
    static QByteArray toJson(const WLXModel& model);
    /// An independent copy, without triggers and registered functions.
    static WLXModel clone(const WLXModel& model);
};

class WLXTablePersistent
{
public:
    /// Writes a model file that holds this table alone.
    static void saveToFile(const WLXTable& table, const QString& path);
};
