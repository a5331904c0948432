#include "Workbench/Kit/KPFOldLayouts.h"

#include "Host/Base/KPFFiles.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

/// Changes one table of a saved model in place.
template<class Edit>
void editTable(QJsonObject& model, const QString& name, const Edit& edit)
{
    QJsonArray tables = model["tables"].toArray();
    for (int index = 0; index < tables.size(); ++index) {
        QJsonObject table = tables[index].toObject();
        if (table["name"].toString() == name) {
            edit(table);
            tables[index] = table;
        }
    }
    model["tables"] = tables;
}

template<class Edit>
void editRows(QJsonObject& table, const Edit& edit)
{
    QJsonArray rows = table["rows"].toArray();
    for (int index = 0; index < rows.size(); ++index) {
        QJsonObject row = rows[index].toObject();
        edit(row);
        rows[index] = row;
    }
    table["rows"] = rows;
}

/// The pricing style in which versions before 5.0 wrote a BQ estimate of the 2006 series.
constexpr int kOld2006EstiStyle = 1;
/// The BQ database that the wizard recorded for a BQ estimate of each series.
const std::pair<const char*, int> kBQDatabaseOfSeries[] = {{"DV2018", 2731}, {"DV2009", 1163}, {"DV2006", 607}};

} // namespace

KPFOldLayoutFile::KPFOldLayoutFile(const QString& currentBidPath, KPFOldLayout layout)
    : m_file(readJsonFile(currentBidPath, "KPFBid"))
{
    dropField(false, "Option", "IsBeforeVersion24");
    // The wizards of both generations wrote the BQ database of a BQ estimate into its unit projects; those of 5.0 on
    // also the trade that the user picked in the guide.
    editModels(false, [layout](QJsonObject& model) {
        editTable(model, "Option", [layout](QJsonObject& table) {
            editRows(table, [layout](QJsonObject& row) {
                if (row.value("EstiType").toInt() != 1)
                    return;
                for (const auto& [series, bqDB] : kBQDatabaseOfSeries) {
                    if (row.value("NormDBSeriesID").toString().compare(series, Qt::CaseInsensitive) == 0)
                        row["BQDBID"] = bqDB;
                }
                if (layout == KPFOldLayout::After50 && row.contains("TradeSummaryID"))
                    row["TradeID"] = row.value("TradeSummaryID");
                // Before 5.0 a 2006 BQ estimate had no template type yet.
                if (layout == KPFOldLayout::Before50 &&
                    row.value("NormDBSeriesID").toString().compare("DV2006", Qt::CaseInsensitive) == 0)
                    row["JobTplTypeID"] = 0;
            });
        });
    });
    if (layout == KPFOldLayout::After50) {
        setVersion("6.3000.1.9");
        return;
    }
    setVersion("4.2.0.8");
    for (const bool bid : {true, false}) {
        // The tax adjustment had another name and no default before 5.0.
        editModels(bid, [](QJsonObject& model) {
            editTable(model, "Option", [](QJsonObject& table) {
                QJsonArray fields = table["fields"].toArray();
                for (int index = 0; index < fields.size(); ++index) {
                    if (fields[index].toString().startsWith("TaxAdjustID:"))
                        fields[index] = "TaxAdjust: int";
                }
                table["fields"] = fields;
                editRows(table, [](QJsonObject& row) {
                    if (row.contains("TaxAdjustID"))
                        row["TaxAdjust"] = row.take("TaxAdjustID");
                });
            });
        });
        dropField(bid, "Option", "NormDBSelectID");
        dropField(bid, "Option", "TaxRatioModel");
    }
    // Nor did they know whether a unit project's cost codes were brought up to date, or the region's breakdown of
    // overhead and profit.
    dropField(false, "Option", "UpdateForCostCode");
    dropField(false, "Option", "UseGrossRateDetailFuncForDorva");
    // A BQ bid of the 2006 series had a pricing style of its own, by which its series is told.
    editModels(true, [](QJsonObject& model) {
        editTable(model, "Option", [](QJsonObject& table) {
            editRows(table, [](QJsonObject& row) {
                if (row.value("NormDBSeriesID").toString().compare("DV2006", Qt::CaseInsensitive) == 0 &&
                    row.value("EstiType").toInt() == 1)
                    row["BQEstiStyle"] = kOld2006EstiStyle;
            });
        });
    });
}

template<class Edit>
void KPFOldLayoutFile::editModels(bool bid, const Edit& edit)
{
    if (bid) {
        QJsonObject model = m_file["bid"].toObject();
        edit(model);
        m_file["bid"] = model;
        return;
    }
    QJsonObject units = m_file["units"].toObject();
    for (auto unit = units.begin(); unit != units.end(); ++unit) {
        QJsonObject model = unit->toObject();
        edit(model);
        *unit = model;
    }
    m_file["units"] = units;
}

void KPFOldLayoutFile::setValue(bool bid, const QString& table, const QString& field, const QJsonValue& value)
{
    editModels(bid, [&](QJsonObject& model) {
        editTable(model, table,
                  [&](QJsonObject& entry) { editRows(entry, [&](QJsonObject& row) { row[field] = value; }); });
    });
}

void KPFOldLayoutFile::clearRows(bool bid, const QString& table)
{
    editModels(bid, [&](QJsonObject& model) {
        editTable(model, table, [](QJsonObject& entry) { entry["rows"] = QJsonArray(); });
    });
}

void KPFOldLayoutFile::dropField(bool bid, const QString& table, const QString& field)
{
    editModels(bid, [&](QJsonObject& model) {
        editTable(model, table, [&](QJsonObject& entry) {
            QJsonArray fields = entry["fields"].toArray();
            for (int index = fields.size() - 1; index >= 0; --index) {
                if (fields[index].toString().section(':', 0, 0).trimmed() == field)
                    fields.removeAt(index);
            }
            entry["fields"] = fields;
            editRows(entry, [&](QJsonObject& row) { row.remove(field); });
        });
    });
}

void KPFOldLayoutFile::save(const QString& path) const
{
    // Bids begin with their format, as every version wrote them.
    const auto member = [&](const char* name) {
        return '"' + QByteArray(name) +
               "\": " + QJsonDocument(QJsonArray{m_file[name]}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    const QByteArray bidType = m_file.contains("bidType") ? ", " + member("bidType") : QByteArray();
    writeLocalFile(path, "{" + member("format") + ", " + member("version") + bidType + ",\n" + member("bid") + ",\n" +
                             member("units") + "}\n");
}
