#pragma once

#include "Host/Features/Job/KPFJobProjectService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Column identities for the province's sheet layouts: the unit-price analysis, the estimate and budget sheets, the
/// quantity calculation book, the sub-item material summary and the day-work sheet.
class KPF_DORVA_EXPORT KPFDorvaAfterMatchExcelColPlugin : public IKPFAfterMatchExcelColPlugin
{
public:
    void afterMatchExcelCol(TVNExcelModel* sheet, int kind) override;

private:
    void markSequenceColumns(TVNExcelModel& sheet) const;
    void identifyBQColumns(TVNExcelModel& sheet) const;
    void identifyNormColumns(TVNExcelModel& sheet) const;
    /// For the BQ pass or the norm pass.
    void identifyColumns(TVNExcelModel& sheet, bool isNormPass) const;

    /// Analysis and estimate sheets head their norm code column "定额编号" and put quantities beside "工程量".
    bool m_isDefinitionCode = false;
};

/// Row identities for the same layouts: norm rows, and the header and total rows that carry nothing.
class KPF_DORVA_EXPORT KPFDorvaAfterMatchExcelRowPlugin : public IKPFAfterMatchExcelRowPlugin
{
public:
    void afterMatchExcelRow(TVNExcelModel* sheet, int kind) override;

    static bool isNormCodeRow(const QString& code, const QString& name, const QString& unit);
};
