/*
 * Turns BQ codes into filled items: a code is split into prefix and digits, looked up in the
 * standard library or through a region's hook, and written to the item with description and unit.
 * Typed text enters through enterCode, which validates, splits, checks, numbers and fills in that
 * order, then tells the plugins. fillByCode goes straight to the filling. Refusals are thrown
 * before the item is changed, and the writes are grouped under update guards.
 */
#include "Host/Features/Items/KPFBQItemService.h"

#include "Host/Features/Items/KPFBQLibrary.h"

#include <QRegularExpression>

KPFBQCode KPFBQCode::split(const QString& fullCode)
{
    const QString prefix = "WB";
    // "WB010101001001" gives the prefix "WB" and the code "010101001001". The comparison is
    // case-sensitive, so "wb..." remains a code without a prefix.
    if (fullCode.size() > prefix.size() && fullCode.startsWith(prefix))
        return {prefix, fullCode.mid(prefix.size())};
    return {{}, fullCode};
}

WLXRecord KPFBQCode::findIn(const WLXTable& bqItems) const
{
    // An empty code is no code's beginning: it finds nothing.
    if (code.isEmpty())
        return {};
    // A position of 1 means that the stored code begins with this one: "010101001" finds
    // "010101001002", provided the prefixes agree.
    return bqItems.locateEx(wlxFilter("(Pos('%1', Code) = 1) and (AddiCode = '%2')", code, addiCode));
}

bool KPFBQCodeRules::isSpecial(const QString& code) const
{
    // Stays false unless a hook sets it, so without a region's plugin no code is special.
    bool isAdded = false;
    m_job.plugin<IKPFBQItemServicePlugin>().call(&IKPFQueryIsRegionAddedCodePlugin::queryIsRegionAddedCode, code,
                                                 isAdded);
    return isAdded;
}

int KPFBQCodeRules::specialLength(const QString& code) const
{
    int sequenceStart = -1;
    // The full length is the answer when no hook changes it. The hook also reports where the
    // sequence starts, which is not passed on.
    int length = int(code.size());
    m_job.plugin<IKPFBQItemServicePlugin>().call(&IKPFQueryRegionAddedCodeInfoPlugin::queryRegionAddedCodeInfo, code,
                                                 sequenceStart, length);
    return length;
}

void IKPFBQItemService::fillByCode(const WLXRecord& bqItem, const QString& code)
{
    // Unlike enterCode, this neither validates the code, nor numbers it, nor calls the after-input
    // hook.
    fill(bqItem, KPFBQCode::split(code.trimmed()));
}

WLXRecord IKPFBQItemService::standardItem(const KPFBQCode& parts)
{
    if (WLXRecord standard = m_job.service<KPFBQLibrary>().find(parts.code))
        return standard;
    // The region may know where a code that the library lacks is to be found.
    WLXModel found = WLXModel::create();
    // The hook receives an empty table with the three columns that a standard item needs, and adds
    // the row it knows.
    found.addTable(ptnBQItem, {"Code: text", "Description: text", "Unit: text"});
    // The region is asked with the prefix but without the sequence: "WB" and "010101001001" become
    // "WB010101001".
    const QString systemCode = parts.addiCode + parts.code.left(codeRules().systemCodeLength());
    m_job.plugin<IKPFBQItemServicePlugin>().call(&IKPFQueryBQItemModelByCodePlugin::queryBQItemModelByCode, found,
                                                 systemCode);
    // The hook gets the model by reference and may leave it empty, hence the test before its table
    // is read.
    return found ? found.findTable(ptnBQItem).first() : WLXRecord();
}

void IKPFBQItemService::checkKnown(const KPFBQCode& parts)
{
    // A code of the national digits names an item of the library; one that the library lacks is a slip of the
    // keyboard far more often than an item of its own, which the supplementary items are for.
    static const QRegularExpression nationalCode("^\\d{9}(\\d{3})?$");
    // The pattern accepts exactly 9 or 12 digits, so a code of any other form passes unchecked.
    // The lookup stands last because it may have to ask the region.
    if (!nationalCode.match(parts.code).hasMatch() || codeRules().isSpecial(parts.code) || standardItem(parts))
        return;
    throw KPFException(QString("清单库中没有编码为“%1”的清单，请检查编码；清单库以外的清单请用“补充清单”编写。")
                           .arg(parts.addiCode + parts.code));
}

void IKPFBQItemService::fill(const WLXRecord& bqItem, const KPFBQCode& parts)
{
    WLXUpdateGuard update(m_job.model());
    bqItem.setAsString(pfnCode, parts.code);
    // An item without a prefix stores null, not an empty text.
    bqItem.setValue(pfnAddiCode, parts.addiCode.isEmpty() ? WLXValue() : WLXValue(parts.addiCode));
    const WLXRecord standard = standardItem(parts);
    // A standard item overwrites description and unit but leaves the quantity alone. Without one,
    // an item that already has a quantity expression keeps its unit as well.
    if (standard) {
        for (const char* field : {pfnDescription, pfnUnit})
            bqItem.setValue(field, standard.value(field));
    } else if (bqItem.field(pfnQuantityExpr).dataIsNull()) {
        bqItem.setAsString(pfnUnit, "项");
        bqItem.setExpression(pfnQuantityExpr, "1");
    }
    update.commit();
}

void IKPFBQItemService::enterCode(const WLXRecord& bqItem, const QString& text)
{
    auto& hooks = m_job.plugin<IKPFBQItemServicePlugin>();
    QString message;
    // The validator sees the text as typed, before trimming; a message that is not empty is a
    // refusal.
    hooks.call(&IKPFCustomValidateBQItemCodeDataPlugin::validateBQItemCode, text, message);
    if (!message.isEmpty())
        throw KPFException(message);

    bool need = false;
    KPFBQCode parts{{}, text.trimmed()};
    hooks.call(&IKPFQueryNeedIdentifyBQWithAddiCode::queryNeedIdentifyBQWithAddiCode, need, parts.code, parts.addiCode,
               text.trimmed(), bqItem);
    // The hook's split counts when it sets `need`. Otherwise whatever it wrote to the parts is
    // replaced by the usual split.
    if (!need)
        parts = KPFBQCode::split(text.trimmed());
    checkKnown(parts);

    WLXUpdateGuard update(m_job.model());
    // Written ahead of fill so that the sequence hook, which is given the item, already finds its
    // new prefix.
    bqItem.setValue(pfnAddiCode, parts.addiCode.isEmpty() ? WLXValue() : WLXValue(parts.addiCode));
    const KPFBQCodeRules& rules = codeRules();
    // Decided before the sequence is appended, since the code is longer afterwards and the last
    // hook still needs the answer.
    const bool bySmartInput = parts.code.size() == rules.systemCodeLength();
    if (bySmartInput) {
        // A system code alone gets the next number of its items; the host counts them, a region may do better.
        const QString code = parts.code;
        int count = 0;
        for (const WLXRecord& other : bqItem.table().records())
            count += other != bqItem && KPFBQItemUtils::sameBQSysCode(code, other.asString(pfnCode), code.size());
        // With two other items under 010101001 the count is 2 and the sequence "003", which makes
        // 010101001003. The item itself is left out of the count.
        QString sequence = KPFBQItemUtils::getMakeUpSubCode(count + 1, rules.sequenceLength());
        hooks.call(&IKPFCustomBQSeqNOInSmartInputPlugin::customBQSeqNOInSmartInput, bqItem, code, sequence);
        parts.code += sequence;
    }
    fill(bqItem, parts);
    hooks.call(&IKPFAfterBQItemInputPlugin::doAfterBQItemInput, bqItem, true, bySmartInput);
    update.commit();
}

void IKPFBQItemService::makeSupplementary(const WLXRecord& bqItem)
{
    QString code;
    m_job.plugin<IKPFBQItemServicePlugin>().call(
        &IKPFGetRegionNewBQItemDefaultCodePlugin::getRegionNewBQItemDefaultCode, code);
    // Supplementary items are numbered like standard ones, below a system code of their own.
    const KPFBQCodeRules& rules = codeRules();
    int number = 1;
    while (bqItem.table().locate(pfnCode, code + KPFBQItemUtils::getMakeUpSubCode(number, rules.standardLength())))
        ++number;
    // Going through enterCode gives the made-up code the same validation and after-input hook as a
    // typed one.
    enterCode(bqItem, code + KPFBQItemUtils::getMakeUpSubCode(number, rules.standardLength()));
}

void IKPFBQItemService::fillAsLumpSum(const WLXRecord& bqItem, const QString& code)
{
    fillByCode(bqItem, code);
    // Set after the filling because fill gives a library item no quantity. It also replaces a
    // quantity that was there before.
    bqItem.setExpression(pfnQuantityExpr, "1");
}
