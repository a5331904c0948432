#pragma once

#include "Host/Features/Excel/KPFImportExcelService.h"
#include "Host/Project/KPFProject.h"

/// The results of a quantity calculation, taken into a unit project.
///
/// A calculation is a model file (.WLX) of two tables:
///
///     {"format": "WLX", "tables": [
///       {"name": "KPF:BQItem", "fields": ["Code: text", "Description: text", "Spec: text", "Unit: text",
///                                         "Quantity: float", "IsMeasureItem: bool"],
///        "rows": [{"BQItemID": 1, "Code": "WB010101001001", "Description": "平整场地", "Unit": "m2", "Quantity":
///        100}]},
///       {"name": "KPF:NormItem", "fields": ["BQItemID: int", "Code: text", "Unit: text", "Quantity: float",
///                                           "IsMeasureItem: bool"],
///        "rows": [{"NormItemID": 1, "BQItemID": 1, "Code": "A1-1", "Unit": "100m2", "Quantity": 1}]},
///       {"name": "HJX:NormItem", "fields": ["Code: text", "Description: text", "Unit: text", "Quantity: float",
///                                          "IsMeasureItem: bool"],
///        "rows": [{"NormItemID": 1, "Code": "A1-1", "Description": "平整场地", "Unit": "100m2", "Quantity": 1}]}]}
///
/// A project of BQ estimates takes the BQ items: one marked as a measure goes to the measures, any other to the end of
/// the sub-item works, and its norm items go under it. A project of norm estimates takes the norm items of the last
/// table: one marked as a measure becomes a measure priced by it, any other goes to the end of the sub-item works.
/// A norm item is filled from the norm library when the library knows its code. The region sees the model once it is
/// loaded, and each BQ item once it is in the project.
class KPFCalculationImport
{
public:
    /// The number of items taken. The whole import is one step of the history; a file that cannot be read, or lacks
    /// the table that the project takes, throws a KPFException that names the file, and the project stays as it was.
    static int importCalculation(IKPFJobService& job, const QString& path);
};
