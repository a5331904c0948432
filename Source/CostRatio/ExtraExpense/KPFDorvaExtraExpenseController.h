#pragma once

#include "Host/Features/NormLibrary/KPFOwnResources.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// An independent fee is a lump sum, charged before or after tax: a norm item whose whole price is one "DLF" resource.
class KPF_DORVA_EXPORT KPFDorvaExtraExpenseController
{
public:
    KPFDorvaExtraExpenseController(IKPFJobService* job, bool isBeforeTax) : m_job(job), m_isBeforeTax(isBeforeTax) {}

    /// Whether the code asks for an independent fee, and for which kind.
    static bool isUserInputDLF(const QString& code, bool& isBeforeTax);

    /// Empty when the row gives a fee no place.
    WLXRecord executeInsertNormItem(const WLXRecord& current);
    /// Turns a norm item into a new fee.
    void executeQuickInput(const WLXRecord& row, bool& handled);
    /// Takes a typed price, unless the user has made more of the fee than one resource.
    void executeDealResourceItem(const WLXRecord& row, bool& handled, const QVariant& value);

private:
    QString getPrefix() const { return m_isBeforeTax ? "SQDLF_" : "SHDLF_"; }
    QString getExtraExpenseNormItemCode() const;
    void refreshIndex();
    static WLXRecord getBQItemRecord(const WLXRecord& row);
    bool hasPlace(const WLXRecord& source) const;
    void doFillExtraExpenseNormItem(const WLXRecord& source, const WLXRecord& target);

    static bool needHandleLMMAndResource(const WLXRecord& row, WLXRecordList& feeDetails);
    void inputResourceAndLMMItem(const WLXRecord& row, const KPFOwnResourceInfo& info);
    void refreshLMMNormRate(const WLXRecord& detail, const KPFOwnResourceInfo& info);
    WLXRecord replicateResItem(const WLXRecord& resource, KPFOwnResourceInfo info) const;

    IKPFJobService* m_job;
    bool m_isBeforeTax;
};
