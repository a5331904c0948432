/*
 * Keeps a bid's preface text and fills in its macros. The text lies in the first record of a table
 * in the bid's model, while the macro names come from an installation table filtered by scope and
 * by the region. Filling asks for the offered names first and then for the value of each, taken
 * from the project information, the root node or the bid's total. Nothing is cached, so a filled
 * text shows the bid as it is at the call.
 */
#include "Host/Features/Job/KPFBidPreface.h"

#include "Host/Engine/WLXFilter.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Job/KPFJobProjectService.h"

namespace {

constexpr char ptnEditPreface[] = "EditPreface";
constexpr char ptnPrefaceMacro[] = "PrefaceMacro";
constexpr char kBidScope[] = "Bid";

/// The project information row whose content a macro shows.
constexpr std::pair<const char*, const char*> kInfoMacros[] = {
    {"招标人", "Owner"},
    {"投标人", "Bidder"},
    {"编制日期", "BidTime"},
};

} // namespace

// Gives an empty text both when the table is missing and when it has no record.
QString KPFBidPreface::text() const
{
    const WLXTable preface = m_bid.model().findTable(ptnEditPreface);
    return preface && preface.first() ? preface.first().asString(pfnContent) : QString();
}

void KPFBidPreface::setText(const QString& text)
{
    WLXTable preface = m_bid.model().findTable(ptnEditPreface);
    // An older bid takes the table when its preface is first written.
    if (!preface)
        preface = m_bid.model().addTable(ptnEditPreface, {"Content: text"});
    WLXUpdateGuard update(m_bid.model());
    // The text is kept in one record: the first is overwritten, and one is appended only to an
    // empty table.
    if (preface.first())
        preface.first().setValue(pfnContent, text);
    else
        preface.appendNew({{pfnContent, text}});
    update.commit();
}

QStringList KPFBidPreface::macros() const
{
    const WLXTable macros = installationTable(m_bid.context(), "Templates\\PrefaceMacros.WLX", ptnPrefaceMacro);
    if (!macros)
        return {};
    // The filter ends in a blank, so that the region's clause may follow it.
    QString filter = wlxFilter("(Scope = %1) ", QString(kBidScope));
    m_bid.plugin<IKPFProjectInfoServicePlugin>().call(
        &IKPFBidEditPrefaceMacrosFilterPlugin::doBidEditPrefaceMacrosFilter, filter);
    QStringList names;
    for (const WLXRecord& macro : macros.createRecordList(filter))
        names << macro.asString(pfnName);
    return names;
}

QString KPFBidPreface::macroValue(const QString& macro) const
{
    const WLXTable info = m_bid.model().findTable(ptnProjectInfo);
    const auto content = [&info](const char* code) {
        const WLXRecord row = info ? info.locate(pfnCode, code) : WLXRecord();
        return row ? row.asString(pfnContent).trimmed() : QString();
    };
    if (macro == "工程名称") {
        const QString name = content("BidName");
        // A project name that is missing or blank in the project information falls back to the
        // name of the root node.
        return name.isEmpty() ? m_bid.rootNode().asString(pfnNodeName) : name;
    }
    if (macro == "工程总造价")
        return QString::number(m_bid.total(), 'f', 2);
    if (macro == "工程总造价（大写）")
        return inCapitals(m_bid.total());
    for (const auto& [name, code] : kInfoMacros) {
        if (macro == name)
            return content(code);
    }
    return {};
}

QString KPFBidPreface::filled(const QString& text) const
{
    QString result = text;
    // An offered macro for which `macroValue` has no value is replaced by nothing, braces
    // included.
    for (const QString& macro : macros())
        result.replace("{" + macro + "}", macroValue(macro));
    return result;
}

QString KPFBidPreface::inCapitals(double amount)
{
    if (amount < 0)
        return "负" + inCapitals(-amount);
    static const QString digits = "零壹贰叁肆伍陆柒捌玖";
    static const QString units[] = {"", "拾", "佰", "仟"};
    static const QString sections[] = {"", "万", "亿", "万"};
    // Rounding to whole cents comes first, since a product such as 1847696.04 * 100 may fall just
    // below the whole number. It gives 184769604 cents, thus 1847696 yuan, 0 jiao and 4 fen.
    const qint64 cents = qRound64(amount * 100);
    const qint64 yuan = cents / 100;
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);

    QString result;
    const QString figures = QString::number(yuan);
    bool pendingZero = false;
    bool sectionHasDigit = false;
    for (int i = 0; yuan > 0 && i < figures.size(); ++i) {
        const int digit = figures[i].digitValue();
        const int position = int(figures.size()) - 1 - i;
        if (digit == 0) {
            // A zero is only remembered and is written once, before the next digit other than
            // zero. So 10001 reads 壹万零壹元整, and the closing zeros of 1200 are dropped: 壹仟贰佰元整.
            pendingZero = true;
        } else {
            if (pendingZero)
                result += digits[0];
            pendingZero = false;
            result += digits[digit] + units[position % 4];
            sectionHasDigit = true;
        }
        if (position % 4 == 0 && position > 0) {
            if (sectionHasDigit)
                result += sections[(position / 4) % 4];
            sectionHasDigit = false;
        }
    }
    if (yuan > 0)
        result += "元";
    if (jiao == 0 && fen == 0)
        return (yuan > 0 ? result : QString("零元")) + "整";
    if (jiao > 0)
        result += digits[jiao] + QString("角");
    else if (yuan > 0)
        result += digits[0];
    if (fen > 0)
        result += digits[fen] + QString("分");
    return result;
}
