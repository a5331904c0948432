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
    /// The own usages and factors that the region changed with a standard conversion, as they were before it, for
    /// taking it back; a null text where it changed none.
    QString detailsBefore = {};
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
    QString toString() const { return m_steps.joined(QStringLiteral("\n")); }
    QString toRemark() const { return m_remarks.joined(QStringLiteral("；")); }
    QString toShortRemark() const { return m_shortRemarks.joined(QStringLiteral("；")); }
    KPFNormConvInfo toInfo(const QString& extData = {}, KPFConvReason source = KPFConvReason::Region) const
    {
        return {toString(), toRemark(), toShortRemark(), false, extData, source};
    }

private:
    /// The texts of one kind, one for each step. Most conversions are one step, which is held without a list: a run
    /// words some for every item it converts.
    class Pieces
    {
    public:
        void add(const QString& piece)
        {
            if (m_count++ == 0)
                m_first = piece;
            else
                m_further << piece;
        }

        /// The one text of a step, made to measure, is shared rather than copied. An empty text is left to the join,
        /// which makes it null.
        QString joined(const QString& separator) const
        {
            if (m_count == 1 && !m_first.isEmpty() && m_first.capacity() == m_first.size())
                return m_first;
            QStringList all;
            if (m_count > 0)
                all << m_first << m_further;
            return all.join(separator);
        }

    private:
        int m_count = 0;
        QString m_first;
        QStringList m_further;
    };

    KPFNormConvStrBuilder& add(const QString& step, const QString& remark, const QString& shortRemark);

    Pieces m_steps;
    Pieces m_remarks;
    Pieces m_shortRemarks;
};
