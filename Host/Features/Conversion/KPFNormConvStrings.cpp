#include "Host/Features/Conversion/KPFNormConvStrings.h"

#include "Host/Project/KPFProject.h"

#include <QStringBuilder>

#include <array>
#include <cstring>

namespace {

/// More than any precision option keeps, and few enough to drop the noise of a subtraction.
constexpr int kDigits = 10;

QString usageText(double usage)
{
    // A run over many items of one norm writes the same few usages again and again; the last ones are kept as written.
    struct Written
    {
        quint64 bits = 0;
        QString text;
    };
    constexpr int kKept = 8;
    thread_local std::array<Written, kKept> written;
    thread_local int next = 0;
    const double rounded = fRound(usage, kDigits);
    quint64 bits = 0;
    std::memcpy(&bits, &rounded, sizeof bits);
    for (const Written& known : written) {
        if (known.bits == bits && !known.text.isNull())
            return known.text;
    }
    Written& slot = written[next];
    next = (next + 1) % kKept;
    slot = {bits, floatToStr(rounded)};
    return slot.text;
}

} // namespace

// Steps are put together piece by piece, in one allocation each, as a run writes some for every item it converts. A
// remark keeps its whole pattern, as the user reads it.

KPFNormConvStrBuilder& KPFNormConvStrBuilder::addReplaceResConv(const WLXRecord& oldResource,
                                                                const WLXRecord& newResource)
{
    // A run replaces the same mix by the same target in item after item: the last replacements are kept as written.
    using Parts = std::array<QString, 6>;
    struct Written
    {
        Parts parts;
        QString step;
        QString remark;
        QString shortRemark;
    };
    constexpr int kKept = 8;
    thread_local std::array<Written, kKept> written;
    thread_local int next = 0;
    const Parts parts{oldResource.asString(pfnCode),        oldResource.asString(pfnDescription),
                      oldResource.asString(pfnSpec),        newResource.asString(pfnCode),
                      newResource.asString(pfnDescription), newResource.asString(pfnSpec)};
    for (const Written& known : written) {
        if (!known.step.isNull() && known.parts == parts)
            return add(known.step, known.remark, known.shortRemark);
    }
    const auto& [oldCode, oldDescription, oldSpec, newCode, newDescription, newSpec] = parts;
    const QString newName = newDescription + newSpec;
    Written& slot = written[next];
    next = (next + 1) % kKept;
    slot = {parts, QString(QLatin1Char('H') % oldCode % QLatin1Char(' ') % newCode),
            QStringLiteral("把人材机%1(%2)替换为人材机%3(%4)(含量不变)")
                .arg(oldCode, oldDescription + oldSpec, newCode, newName),
            QString(QStringLiteral("换为【") % newName % QStringLiteral("】"))};
    return add(slot.step, slot.remark, slot.shortRemark);
}

KPFNormConvStrBuilder& KPFNormConvStrBuilder::addInsResConv(const QString& code, const QString& description,
                                                            double usage)
{
    const QString name = description.isEmpty() ? code : description;
    const QString amount = usageText(usage);
    return add(QString(QStringLiteral("Ins ") % code % QLatin1Char(' ') % amount),
               QStringLiteral("添加人材机%1，含量为%2").arg(code, amount),
               QString(QStringLiteral("添加【") % name % QStringLiteral("】")));
}

KPFNormConvStrBuilder& KPFNormConvStrBuilder::addModResUsgConv(const QString& code, const QString& description,
                                                               double newUsage, double oldUsage)
{
    // The items of one norm have the same usages taken off the same resources: the last changes are kept as written.
    struct Written
    {
        QString code;
        QString description;
        quint64 newBits = 0;
        quint64 oldBits = 0;
        QString step;
        QString remark;
        QString shortRemark;
    };
    constexpr int kKept = 8;
    thread_local std::array<Written, kKept> written;
    thread_local int next = 0;
    quint64 newBits = 0;
    quint64 oldBits = 0;
    std::memcpy(&newBits, &newUsage, sizeof newBits);
    std::memcpy(&oldBits, &oldUsage, sizeof oldBits);
    for (const Written& known : written) {
        if (!known.step.isNull() && known.newBits == newBits && known.oldBits == oldBits && known.code == code &&
            known.description == description)
            return add(known.step, known.remark, known.shortRemark);
    }
    const QString newAmount = usageText(newUsage);
    Written& slot = written[next];
    next = (next + 1) % kKept;
    slot = {code,
            description,
            newBits,
            oldBits,
            QString(QStringLiteral("Mod ") % code % QLatin1Char(' ') % usageText(newUsage - oldUsage)),
            QStringLiteral("人材机%1(%2)的含量由%3改为%4").arg(code, description, usageText(oldUsage), newAmount),
            QStringLiteral("【%1】含量改为%2").arg(description, newAmount)};
    return add(slot.step, slot.remark, slot.shortRemark);
}

KPFNormConvStrBuilder& KPFNormConvStrBuilder::addSetResUsgConv(const QString& code, double usage)
{
    // As a usage change: the last settings are kept as written.
    struct Written
    {
        QString code;
        quint64 bits = 0;
        QString step;
        QString remark;
        QString shortRemark;
    };
    constexpr int kKept = 8;
    thread_local std::array<Written, kKept> written;
    thread_local int next = 0;
    quint64 bits = 0;
    std::memcpy(&bits, &usage, sizeof bits);
    for (const Written& known : written) {
        if (!known.step.isNull() && known.bits == bits && known.code == code)
            return add(known.step, known.remark, known.shortRemark);
    }
    const QString amount = usageText(usage);
    Written& slot = written[next];
    next = (next + 1) % kKept;
    slot = {code, bits, QString(QStringLiteral("Set ") % code % QLatin1Char(' ') % amount),
            QStringLiteral("人材机%1的含量定为%2").arg(code, amount),
            QStringLiteral("【%1】含量定为%2").arg(code, amount)};
    return add(slot.step, slot.remark, slot.shortRemark);
}

KPFNormConvStrBuilder& KPFNormConvStrBuilder::add(const QString& step, const QString& remark,
                                                  const QString& shortRemark)
{
    m_steps << step;
    m_remarks << remark;
    m_shortRemarks << shortRemark;
    return *this;
}
