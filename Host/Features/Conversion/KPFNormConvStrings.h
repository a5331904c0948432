#pragma once

// A conversion string says what was done to a norm item, so that it can be done again. One step to a line:
//
//     H<old> <new>          one resource in place of another, with the same usage
//     Ins <code> <usage>    a further detail
//     Mod <code> <change>   a usage raised or lowered; being a difference, it stays right without earlier conversions
//     Set <code> <usage>    a usage given outright; the resource is added when the item lacks it
//     *<factor>             all usages multiplied

#include "Host/Engine/WLXRecord.h"

#include <QStringList>

/// Who made a conversion.
enum class KPFConvReason { Manual = 1, Standard = 2, Region = 100 };

/// One conversion record of a norm item.
struct KPFNormConvInfo
{
    QString convString;
    QString remark;
    QString shortRemark;
    bool addToDesc = false;
    /// A mark by which a region knows its own records.
    QString extData = {};
    KPFConvReason source = KPFConvReason::Region;
    /// The item's quantity before a standard conversion, for taking it back; a null text where it is not known.
    QString quantityBefore = {};
};

/// Words the steps of one conversion.
class KPFNormConvStrBuilder
{
public:
    KPFNormConvStrBuilder& addReplaceResConv(const WLXRecord& oldResource, const WLXRecord& newResource);
    KPFNormConvStrBuilder& addInsResConv(const QString& code, const QString& description, double usage);
    KPFNormConvStrBuilder& addModResUsgConv(const QString& code, const QString& description, double newUsage,
                                            double oldUsage);
    KPFNormConvStrBuilder& addSetResUsgConv(const QString& code, double usage);

    // Joining also gives each text no more room than it needs, which the record then keeps.
    QString toString() const { return joined(m_steps, QStringLiteral("\n")); }
    QString toRemark() const { return joined(m_remarks, QStringLiteral("；")); }
    QString toShortRemark() const { return joined(m_shortRemarks, QStringLiteral("；")); }
    KPFNormConvInfo toInfo(const QString& extData = {}, KPFConvReason source = KPFConvReason::Region) const
    {
        return {toString(), toRemark(), toShortRemark(), false, extData, source};
    }

private:
    /// Most conversions are one step, whose texts were made to measure: they are shared rather than copied. An empty
    /// text is left to the join, which makes it null.
    static QString joined(const QStringList& pieces, const QString& separator)
    {
        if (pieces.size() == 1 && !pieces.front().isEmpty() && pieces.front().capacity() == pieces.front().size())
            return pieces.front();
        return pieces.join(separator);
    }

    KPFNormConvStrBuilder& add(const QString& step, const QString& remark, const QString& shortRemark);

    QStringList m_steps;
    QStringList m_remarks;
    QStringList m_shortRemarks;
};
