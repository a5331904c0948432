#include "Host/Features/Conversion/KPFNormConvStrings.h"

#include "Host/Project/KPFProject.h"

#include <QStringBuilder>

#include <array>
#include <cstring>
#include <tuple>

namespace {

/// More than any precision option keeps, and few enough to drop the noise of a subtraction.
constexpr int kDigits = 10;

/// A run over many items of one norm writes the same few texts again and again. The last ones of each kind are kept
/// as written, by exactly what they were made from.
template<class Key, class LookUp, class Make>
auto kept(const LookUp& key, const Make& make) -> const decltype(make())&
{
    struct Entry
    {
        bool isUsed = false;
        Key key{};
        decltype(make()) value{};
    };
    constexpr int kKept = 8;
    thread_local std::array<Entry, kKept> entries;
    thread_local int next = 0;
    for (const Entry& entry : entries) {
        if (entry.isUsed && entry.key == key)
            return entry.value;
    }
    Entry& slot = entries[next];
    next = (next + 1) % kKept;
    slot = {true, Key(key), make()};
    return slot.value;
}

quint64 bitsOf(double number)
{
    quint64 bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

QString usageText(double usage)
{
    const double rounded = fRound(usage, kDigits);
    return kept<quint64>(bitsOf(rounded), [&] { return floatToStr(rounded); });
}

struct Texts
{
    QString step;
    QString remark;
    QString shortRemark;
};

} // namespace

// Steps are put together piece by piece, in one allocation each, as a run writes some for every item it converts. A
// remark keeps its whole pattern, as the user reads it.

KPFNormConvStrBuilder& KPFNormConvStrBuilder::addReplaceResConv(const WLXRecord& oldResource,
                                                                const WLXRecord& newResource)
{
    // Both resources are read as they are now.
    const std::array<QString, 6> parts{oldResource.asString(pfnCode),        oldResource.asString(pfnDescription),
                                       oldResource.asString(pfnSpec),        newResource.asString(pfnCode),
                                       newResource.asString(pfnDescription), newResource.asString(pfnSpec)};
    const Texts& texts = kept<std::array<QString, 6>>(parts, [&] {
        const auto& [oldCode, oldDescription, oldSpec, newCode, newDescription, newSpec] = parts;
        const QString newName = newDescription + newSpec;
        return Texts{QString(QLatin1Char('H') % oldCode % QLatin1Char(' ') % newCode),
                     QStringLiteral("把人材机%1(%2)替换为人材机%3(%4)(含量不变)")
                         .arg(oldCode, oldDescription + oldSpec, newCode, newName),
                     QString(QStringLiteral("换为【") % newName % QStringLiteral("】"))};
    });
    return add(texts.step, texts.remark, texts.shortRemark);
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
    const quint64 newBits = bitsOf(newUsage);
    const quint64 oldBits = bitsOf(oldUsage);
    // The usages come first, as they tell most changes apart.
    using Key = std::tuple<quint64, quint64, QString, QString>;
    const Texts& texts = kept<Key>(std::tie(newBits, oldBits, code, description), [&] {
        const QString newAmount = usageText(newUsage);
        return Texts{
            QString(QStringLiteral("Mod ") % code % QLatin1Char(' ') % usageText(newUsage - oldUsage)),
            QStringLiteral("人材机%1(%2)的含量由%3改为%4").arg(code, description, usageText(oldUsage), newAmount),
            QStringLiteral("【%1】含量改为%2").arg(description, newAmount)};
    });
    return add(texts.step, texts.remark, texts.shortRemark);
}

KPFNormConvStrBuilder& KPFNormConvStrBuilder::addSetResUsgConv(const QString& code, double usage)
{
    const quint64 bits = bitsOf(usage);
    const Texts& texts = kept<std::tuple<quint64, QString>>(std::tie(bits, code), [&] {
        const QString amount = usageText(usage);
        return Texts{QString(QStringLiteral("Set ") % code % QLatin1Char(' ') % amount),
                     QStringLiteral("人材机%1的含量定为%2").arg(code, amount),
                     QStringLiteral("【%1】含量定为%2").arg(code, amount)};
    });
    return add(texts.step, texts.remark, texts.shortRemark);
}

KPFNormConvStrBuilder& KPFNormConvStrBuilder::add(const QString& step, const QString& remark,
                                                  const QString& shortRemark)
{
    m_steps.add(step);
    m_remarks.add(remark);
    m_shortRemarks.add(shortRemark);
    return *this;
}
