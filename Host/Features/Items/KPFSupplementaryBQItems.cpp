#include "Host/Features/Items/KPFSupplementaryBQItems.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/Items/KPFBQLibrary.h"
#include "Host/Features/Job/KPFJobProjectService.h"

#include <QRegularExpression>

namespace {

/// The first system code of the national list, where a new item has none before it to follow.
constexpr char kFirstSystemCode[] = "010101001";

bool isDigits(const QString& text)
{
    static const QRegularExpression digits("^\\d+$");
    return digits.match(text).hasMatch();
}

/// The first code of the system code, with the given beginning and end, that no item but `self` has.
QString freeCode(const WLXTable& items, const WLXRecord& self, const QString& begin, const QString& systemCode,
                 const QString& end, int sequenceLength)
{
    for (int number = 1;; ++number) {
        const QString code = begin + systemCode + KPFBQItemUtils::getMakeUpSubCode(number, sequenceLength) + end;
        const WLXRecord holder = items.locate(pfnCode, code);
        if (!holder || holder == self)
            return code;
    }
}

} // namespace

QString KPFSupplementaryBQItems::tip() const
{
    for (IKPFNewBQItemCodesPlugin* hook : m_job.plugin<IKPFBQItemServicePlugin>().hooks<IKPFNewBQItemCodesPlugin>())
        return hook->supplementaryCodeTip();
    return {};
}

QString KPFSupplementaryBQItems::prefix() const
{
    auto& hooks = m_job.plugin<IKPFBQItemServicePlugin>();
    for (IKPFNewBQItemCodesPlugin* hook : hooks.hooks<IKPFNewBQItemCodesPlugin>())
        return hook->supplementaryCodePrefix();
    QString code;
    hooks.call(&IKPFGetRegionNewBQItemDefaultCodePlugin::getRegionNewBQItemDefaultCode, code);
    return code;
}

QString KPFSupplementaryBQItems::proposedCode(const WLXRecord& previous) const
{
    auto& hooks = m_job.plugin<IKPFBQItemServicePlugin>();
    const QString begin = prefix();
    QString end;
    for (IKPFNewBQItemCodesPlugin* hook : hooks.hooks<IKPFNewBQItemCodesPlugin>()) {
        end = hook->supplementaryCodeSuffix();
        break;
    }
    const KPFBQCodeRules& rules = m_job.service<IKPFBQItemService>().codeRules();
    QString systemCode = kFirstSystemCode;
    if (previous) {
        QString code = previous.asString(pfnCode);
        if (!begin.isEmpty() && code.startsWith(begin))
            code = code.mid(begin.size());
        if (const QString own = code.left(rules.systemCodeLength());
            own.size() == rules.systemCodeLength() && isDigits(own))
            systemCode = own;
    }
    hooks.call(&IKPFQueryPreBQItemCodePlugin::queryPreBQItemCode, previous, systemCode);
    return freeCode(m_job.model().table(ptnFBFXBQItem), {}, begin, systemCode, end, rules.sequenceLength());
}

std::pair<QString, QString> KPFSupplementaryBQItems::standardCode(const QString& code, WLXRecord& standard) const
{
    const KPFBQLibrary& library = m_job.service<KPFBQLibrary>();
    const KPFBQCodeRules& rules = m_job.service<IKPFBQItemService>().codeRules();
    bool isSystem = code.size() == rules.standardLength() && isDigits(code) && library.find(code);
    QString addiCode;
    QString systemCode = code;
    bool handled = false;
    m_job.plugin<IKPFBQItemServicePlugin>().call(&IKPFCheckBQCodeIsSysItemPlugin::checkBQCodeIsSysItem, &library, code,
                                                 isSystem, addiCode, systemCode, handled);
    standard = isSystem ? library.find(systemCode) : WLXRecord();
    return {standard ? addiCode : QString(), standard ? systemCode : code};
}

WLXRecord KPFSupplementaryBQItems::standardItem(const QString& code) const
{
    WLXRecord standard;
    standardCode(code.trimmed(), standard);
    return standard;
}

void KPFSupplementaryBQItems::write(const WLXRecord& bqItem, const KPFSupplementaryBQItem& item) const
{
    auto& hooks = m_job.plugin<IKPFBQItemServicePlugin>();
    const QString code = item.code.trimmed();
    QString message;
    hooks.call(&IKPFCustomValidateBQItemCodeDataPlugin::validateBQItemCode, code, message);
    if (code.isEmpty() && message.isEmpty())
        message = "请输入清单编码。";
    if (!message.isEmpty())
        throw KPFException(message);
    WLXRecord standard;
    const auto [addiCode, ownCode] = standardCode(code, standard);
    for (const WLXRecord& other : bqItem.table().locateAll(pfnCode, ownCode)) {
        if (other != bqItem && other.asString(pfnAddiCode) == addiCode)
            throw KPFException(QString("项目中已有编码为“%1”的清单。").arg(code));
    }
    if (!standard && item.description.trimmed().isEmpty())
        throw KPFException("请输入清单名称。");

    WLXUpdateGuard update(m_job.model());
    bqItem.setAsString(pfnCode, ownCode);
    bqItem.setValue(pfnAddiCode, addiCode.isEmpty() ? WLXValue() : WLXValue(addiCode));
    if (standard) {
        // A standard item is named by the library, whatever the user typed.
        for (const char* field : {pfnDescription, pfnUnit})
            bqItem.setValue(field, standard.value(field));
    } else {
        bool needsCheck = true;
        hooks.call(&IKPFCustomCheckMakeupBQItemPlugin::customCheckMakeupBQItem, bqItem, needsCheck);
        const QString begin = prefix();
        const int length = m_job.service<IKPFBQItemService>().codeRules().standardLength();
        // The pattern a supplementary code must match as a whole: the prefix and the digits of a standard code,
        // unless the region writes its own.
        QString pattern = QString("^%1[0-9]{%2}").arg(QRegularExpression::escape(begin)).arg(length);
        m_job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFBQItemRegExprPlugin::doBQItemRegExpr, pattern);
        const QRegularExpression codePattern(QRegularExpression::anchoredPattern(pattern));
        if (needsCheck && !codePattern.match(code).hasMatch())
            throw KPFException(QString("补充清单编码应为“%1”加%2位数字，如%1%3。")
                                   .arg(begin)
                                   .arg(length)
                                   .arg(QString(kFirstSystemCode) + "001"));
        bqItem.setAsString(pfnDescription, item.description.trimmed());
        bqItem.setAsString(pfnUnit, item.unit.trimmed());
    }
    if (!item.spec.trimmed().isEmpty())
        bqItem.setAsString(pfnSpec, item.spec.trimmed());
    hooks.call(&IKPFAfterBQItemInputPlugin::doAfterBQItemInput, bqItem, true, false);
    update.commit();
}

void replaceBQItem(IKPFJobService& job, const WLXRecord& bqItem, const WLXRecord& standard)
{
    if (!bqItem || !bqItem.isSelfName(ptnBQItem))
        throw KPFException("请先选择要替换的清单。");
    if (!standard)
        throw KPFException("请先在清单库中选择一条清单。");
    auto& hooks = job.plugin<IKPFBQItemServicePlugin>();
    const KPFBQCodeRules& rules = job.service<IKPFBQItemService>().codeRules();
    WLXUpdateGuard update(job.model());
    hooks.call(&IKPFAfterReplaceBQItemPlugin::doBeforeReplaceBQItem, bqItem);
    bool recode = true;
    hooks.call(&IKPFCustomBQCodeAfterReplaceBQItemsPlugin::customBQCodeAfterReplaceBQItems, recode);

    const QString systemCode = standard.asString(pfnCode).left(rules.systemCodeLength());
    const QString own = bqItem.asString(pfnCode).mid(rules.systemCodeLength());
    QString code = systemCode + own;
    const WLXRecord holder = bqItem.table().locate(pfnCode, code);
    if (recode || own.size() != rules.sequenceLength() || !isDigits(own) || (holder && holder != bqItem))
        code = freeCode(bqItem.table(), bqItem, {}, systemCode, {}, rules.sequenceLength());
    bqItem.setAsString(pfnCode, code);
    bqItem.setIsNull(pfnAddiCode);
    for (const char* field : {pfnDescription, pfnUnit})
        bqItem.setValue(field, standard.value(field));

    constexpr int kByLibraryItem = 0;
    constexpr bool kKeepsNormItems = true;
    constexpr bool kFromLibrary = true;
    for (IKPFAfterReplaceBQItemPlugin* hook : hooks.hooks<IKPFAfterReplaceBQItemPlugin>())
        hook->doAfterReplaceBQItem(kByLibraryItem, bqItem, kKeepsNormItems, job.model(), kFromLibrary);
    update.commit();
}
