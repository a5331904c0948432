#pragma once

#include "Host/Features/Excel/KPFImportExcelController.h"

/// The row kinds of the measures, day-work and material pages.
inline constexpr char kExcelDayWorkRow[] = "计日工行";
inline constexpr char kExcelDayWorkTitleRow[] = "计日工标题行";
inline constexpr char kExcelMaterialRow[] = "材料行";
/// A norm item of the measure above it.
inline constexpr char kExcelNormRow[] = "子目行";
/// The quantity of a measure's norm item that follows the measure's.
inline constexpr char kMeasureNormQuantity[] = "QDL";

/// The page of a list that is not the sub-item works: measures into the measures, day work into the day-work table, a
/// material list into the job's owner-supplied, provisional or evaluation materials (a provisional material's price
/// without tax and its ratio as the region takes them). Each sheet goes in as one step of
/// the history, after the rows already there; a figure that is text refuses the whole sheet, naming its row.
class KPFImportExcelListController : public KPFImportExcelController
{
    Q_OBJECT

public:
    using KPFImportExcelController::KPFImportExcelController;

    void importBQRows(bool flag) override;
    void initColumnMenus(TVNExcelModel* model) override;
    int recognizeColumns(TVNExcelModel* model) override;
    void recognizeRows(TVNExcelModel* model) override;
    void rowTypeNames(const QString& prefix, QStringList& names) override;
    bool forOwnerSuppliedMaterials() const override;

    /// The materials table that a material list fills, the owner-supplied materials at first.
    QString materialTable() const { return m_materialTable; }
    void setMaterialTable(const QString& table) { m_materialTable = table; }

private:
    void importMeasures(const WLXTable& rows);
    void importMeasureNorm(const WLXRecord& row, const WLXRecord& measure);
    /// False when the sheet gives a base that the project cannot work out, so that the measure keeps the sheet's
    /// amount.
    bool importMeasureFormula(const WLXRecord& row, const WLXRecord& measure);
    void importDayWork(const WLXTable& rows);
    void importMaterials(const WLXTable& rows);
    /// The field of a list that a column of the sheet fills.
    static QString materialField(const QString& column);
    /// The figure of a number column, or null when the cell is empty; a text that is no figure stops the import.
    WLXValue figure(const WLXRecord& row, const QString& field) const;

    QString m_materialTable = ptnOSMRes;
};

/// The material lists that a workbook may fill, with the caption that the page gives each and the words by which a
/// sheet's name tells that it holds the list.
struct KPFExcelMaterialList
{
    const char* table;
    const char* caption;
    const char* sheetWords[2];
};
inline constexpr KPFExcelMaterialList kExcelMaterialLists[] = {
    {ptnOSMRes, "甲供材料", {"甲供", "发包人"}},
    {ptnProvisionalResource, "暂估材料", {"暂估", nullptr}},
    {ptnMaterialForEvaluation, "评标材料", {"评标", "评审"}}};

/// The material list of a table, or null when a workbook cannot fill the table.
inline const KPFExcelMaterialList* excelMaterialList(const QString& table)
{
    for (const KPFExcelMaterialList& list : kExcelMaterialLists) {
        if (table.compare(QLatin1String(list.table), Qt::CaseInsensitive) == 0)
            return &list;
    }
    return nullptr;
}

/// The material list that a sheet's name names, or null.
inline const KPFExcelMaterialList* excelMaterialListOfSheet(const QString& sheetName)
{
    for (const KPFExcelMaterialList& list : kExcelMaterialLists) {
        for (const char* word : list.sheetWords) {
            if (word && sheetName.contains(QString::fromUtf8(word)))
                return &list;
        }
    }
    return nullptr;
}
