#pragma once

#include "Host/Features/Excel/KPFImportExcelController.h"

/// The row kinds of the measures, day-work and material pages.
inline constexpr char kExcelDayWorkRow[] = "计日工行";
inline constexpr char kExcelDayWorkTitleRow[] = "计日工标题行";
inline constexpr char kExcelMaterialRow[] = "材料行";

/// The page of a list that is not the sub-item works: measures into the measures, day work into the day-work table, a
/// material list into the job's owner-supplied materials. Each sheet goes in as one step of the history, after the rows
/// already there; a figure that is text refuses the whole sheet, naming its row.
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

private:
    void importMeasures(const WLXTable& rows);
    void importDayWork(const WLXTable& rows);
    void importMaterials(const WLXTable& rows);
    /// The figure of a number column, or null when the cell is empty; a text that is no figure stops the import.
    WLXValue figure(const WLXRecord& row, const QString& field) const;
};
