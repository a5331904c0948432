#pragma once

#include "Host/Project/KPFProject.h"

inline constexpr char SIsBQLocked[] = "清单已锁定，不能增加清单项，请先解除清单锁定。";
inline constexpr char SBidderStandardIsBQLocked[] = "投标工程不能修改招标清单，无法增加清单项。";
inline constexpr char SQueryNeedAutoProductBQItems_VerticalTransport[] =
    "工程中没有垂直运输清单项，是否自动生成？\n选择“否”则记取到各自的清单项下。";

/// A BQ code as items store it: the "WB" of a code added to the national ones stands apart from the digits.
struct KPFBQCode
{
    /// "WB" with nothing after it is a code, not a prefix.
    static KPFBQCode split(const QString& fullCode);

    /// The first item whose code begins with this one and has the same prefix.
    WLXRecord findIn(const WLXTable& bqItems) const;

    QString addiCode;
    QString code;
};

/// The BQ items of a unit project.
class IKPFBQItemService
{
public:
    explicit IKPFBQItemService(IKPFJobService& job) : m_job(job) {}

    /// Sets a new item up from its code. One that is not in the BQ library and has no quantity becomes a lump sum.
    void fillByCode(const WLXRecord& bqItem, const QString& code);
    /// The same for an item that collects generated costs: without a quantity it would carry none of them.
    void fillAsLumpSum(const WLXRecord& bqItem, const QString& code);

private:
    IKPFJobService& m_job;
};
