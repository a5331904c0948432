#pragma once

#include "Host/Project/KPFProject.h"

KPF_HOOK(IKPFAfterExecuteStdConvPlugin, doAfterExecuteStdConv(const WLXRecord& normItem));
KPF_HOOK(IKPFStdConvConditionFilePlugin, getStdConvConditionFile(QString& path, int normDBID));

class IKPFNormStdConvServicePlugin : public KPFHookLists<IKPFAfterExecuteStdConvPlugin, IKPFStdConvConditionFilePlugin>
{};

/// The conversions that the norm book itself provides for an item, each under a condition such as "curved wall".
class IKPFNormStdConvService
{
public:
    explicit IKPFNormStdConvService(IKPFJobService& job) : m_job(job) {}

    /// Rows with a Description and a ConvString; none when the item's database has no condition file.
    WLXRecordList conditions(const WLXRecord& normItem) const;
    void execute(const WLXRecord& normItem, const WLXRecord& condition);
    /// Takes back the item's last standard conversion, with what it did to the item's quantity, and replays the
    /// others. Throws a KPFException when there is none.
    void undoLast(const WLXRecord& normItem);

private:
    IKPFJobService& m_job;
};
