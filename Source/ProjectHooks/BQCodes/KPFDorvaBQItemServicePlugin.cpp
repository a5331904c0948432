/*
 * Answers the host's questions about BQ item codes: how typed text splits into additional code and
 * code, which codes count as supplementary, and which number a new item receives. The decisions
 * start from the job's series, and addiPrefixOf supplies one prefix both for splitting the text
 * and for the system code lookup, so the two agree. Results go back through reference arguments,
 * and an argument left untouched keeps the host's value. The hooks declare no state of their own.
 * Two of them are registered only for certain series or file kinds, so for other jobs they never
 * run.
 */
#include "Source/ProjectHooks/BQCodes/KPFDorvaBQItemServicePlugin.h"

#include "Host/Features/Items/KPFBQLibrary.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

using Utils = KPFDorvaUtils;

namespace {

/// Supplementary items of the province begin with this, case and all.
constexpr char kSupplementaryPrefix[] = "ZB";
// The prefix counts towards the length: ZB010101001001 is two letters and twelve digits.
constexpr int kSupplementaryLength = 14;
/// Where the sequence of a supplementary code begins, in the host's counting.
constexpr int kSupplementarySequenceStart = 11;
constexpr char kEmptyCodeMessage[] = "编码不允许为空，请重新输入!";
constexpr char kSupplementaryTip[] =
    "<span style='color:blue';>注：补充清单应以“ZB”开头，后续编码按18计价办法相应清单的编码规则编列，<br/>&nbsp;&nbsp;"
    "如ZB010101001001</span>";
/// Installation items that the 2018 family's BQ databases hold when the project's own library does not.
const QStringList kSpecialInstallationCodes = {"392001001", "392001002", "392001003", "WB031301001", "WB031301002",
                                               "031301009", "031301010", "031301011", "031301017"};
// The same ids that bqDBOf in the additional cost plugin pairs with the installation norm
// databases. The search for special codes looks in no others, so a new database of the family has
// to be entered in both places.
constexpr int kFamilyBQDBs[] = {2731, 3012, 3128};

/// The additional code of the project's series; empty where the series has none.
QString addiPrefixOf(const IKPFJobService* job)
{
    // The callers take an empty result to mean that the series has no additional code, and then
    // leave the host's values alone. This has to be checked before startsWith, which accepts an
    // empty prefix for every text.
    if (Utils::is2018SeriesIDOr2019BQEsti(job))
        return "WB";
    return Utils::is2006SeriesID(job) ? "W" : "";
}

bool isSupplementary(const QString& code)
{
    // At least one character must follow the prefix, and the comparison is case-sensitive, so
    // "zb01" does not qualify. Neither the series nor the full length is tested here.
    return code.size() >= 3 && code.startsWith(kSupplementaryPrefix);
}

bool isRegionAddedCode(const IKPFJobService* job, const QString& code)
{
    // Stricter than isSupplementary: the series must fit and the code must be complete, with
    // exactly fourteen characters.
    return Utils::is2018SeriesIDOr2019BQEsti(job) && code.startsWith(kSupplementaryPrefix) &&
           code.size() == kSupplementaryLength;
}

/// The number that a code gives its item, counted from `start`; 0 when that part is no number.
int sequenceOf(const QString& code, int start)
{
    bool ok = false;
    // The whole remainder has to be a number. Code 010101001003 from position 9 gives 3, while a
    // remainder such as "00A", or none at all, gives 0 and so cannot raise the highest number.
    const int number = code.mid(start).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

class KPFDorvaAfterBQItemInputPlugin : public KPFDorvaJobHook<IKPFAfterBQItemInputPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // New and changed items are treated alike, as neither flag is looked at.
    void doAfterBQItemInput(const WLXRecord& bqItem, bool /*isNew*/, bool /*bySmartInput*/) override
    {
        Utils::changeRecordTradeSummaryID(bqItem, m_job->model());
    }
};

class KPFDorvaNewBQItemCodesPlugin : public IKPFNewBQItemCodesPlugin
{
public:
    QString supplementaryCodeTip() override { return kSupplementaryTip; }
    QString supplementaryCodePrefix() override { return kSupplementaryPrefix; }
    QString supplementaryCodeSuffix() override { return {}; }
};

class KPFDorvaGetRegionNewBQItemDefaultCodePlugin : public IKPFGetRegionNewBQItemDefaultCodePlugin
{
public:
    void getRegionNewBQItemDefaultCode(QString& code) override { code = kSupplementaryPrefix; }
};

class KPFDorvaCustomBQCodeAfterReplaceBQItemsPlugin : public IKPFCustomBQCodeAfterReplaceBQItemsPlugin
{
public:
    void customBQCodeAfterReplaceBQItems(bool& recode) override { recode = false; }
};

class KPFDorvaAfterBQItemReplacePlugin : public KPFDorvaJobHook<IKPFAfterReplaceBQItemPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doBeforeReplaceBQItem(const WLXRecord& /*bqItem*/) override {}
    // Applies to the 2018 series and 2019 BQ estimates. The limiting rate survives only when the
    // item was kept and the replacement did not come from the library; either condition failing
    // clears it.
    void doAfterReplaceBQItem(int /*kind*/, const WLXRecord& bqItem, bool kept, const WLXModel& /*model*/,
                              bool fromLibrary) override
    {
        if (!Utils::is2018SeriesIDOr2019BQEsti(m_job))
            return;
        Utils::changeRecordTradeSummaryID(bqItem, m_job->model());
        // A replaced item no longer answers to the limit of the one before it.
        if (bqItem && (!kept || fromLibrary) && bqItem.isSelfName(ptnBQItem) && bqItem.hasField(pfnLimitingRate))
            bqItem.setIsNull(pfnLimitingRate);
    }
};

class KPFDorvaCustomValidateBQItemCodeDataPlugin : public IKPFCustomValidateBQItemCodeDataPlugin
{
public:
    void validateBQItemCode(const QString& code, QString& message) override
    {
        // Text made up of blanks counts as empty. For any other code the message stays as it came.
        if (code.trimmed().isEmpty())
            message = kEmptyCodeMessage;
    }
};

class KPFDorvaQueryNeedIdentifyBQWithAddiCodePlugin : public KPFDorvaJobHook<IKPFQueryNeedIdentifyBQWithAddiCode>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // Splits the text into additional code and code. "WB031301001" gives "WB" and "031301001";
    // text without the prefix goes into the code whole, with an empty additional code.
    void queryNeedIdentifyBQWithAddiCode(bool& need, QString& code, QString& addiCode, const QString& text,
                                         const WLXRecord& /*bqItem*/) override
    {
        const QString prefix = addiPrefixOf(m_job);
        if (prefix.isEmpty())
            return;
        // Set even when the text carries no prefix, because it depends on the series and not on
        // this one code.
        need = true;
        addiCode.clear();
        code = text;
        // The text is compared in upper case and the additional code is taken from the constant,
        // so "wb0313" also yields "WB". Two characters or fewer stay an ordinary code, which keeps
        // a bare "WB" from leaving an empty one.
        if (text.size() > 2 && text.toUpper().startsWith(prefix)) {
            addiCode = prefix;
            code = text.mid(prefix.size());
        }
    }
};

class KPFDorvaCustomBQSeqNOInSmartInputPlugin : public KPFDorvaJobHook<IKPFCustomBQSeqNOInSmartInputPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // Continues the highest number in use for the same system code, counted over sub-item and
    // measure items together.
    void customBQSeqNOInSmartInput(const WLXRecord& bqItem, const QString& code, QString& sequence) override
    {
        if (!bqItem)
            return;
        KPFBQCodeRules& rules = m_job->service<IKPFBQItemService>().codeRules();
        const int length = rules.sequenceLength();
        // The sequence takes up the last places of the code. With a standard length of 12 and a
        // sequence of 3, it starts at position 9, and the nine characters before it decide which
        // items belong together.
        const int start = (rules.isSpecial(code) ? rules.specialLength(code) : rules.standardLength()) - length;
        const WLXModel database = bqItem.model();
        const bool quantifiableOnly = queryJobOption(*m_job, joIsQuantifiableBillCalcSeqCodeOnly, false);
        int highest = 0;
        const auto count = [&](const WLXTable& table, bool onlyQuantifiable) {
            for (const WLXRecord& other : table.records()) {
                // The item itself is left out, or the number it already has would push its own new
                // number up.
                if (other == bqItem || !KPFBQItemUtils::sameBQSysCode(code, other.asString(pfnCode), start))
                    continue;
                // A measure item without the flag field counts as not quantifiable and is skipped
                // when the option asks for quantifiable items only.
                if (onlyQuantifiable &&
                    !(other.hasField(pfnIsQuantifiableBill) && other.asBoolean(pfnIsQuantifiableBill)))
                    continue;
                // Items with different additional codes are numbered separately, so a "WB" item
                // does not continue the numbers of a plain item with the same digits. The test
                // applies only where both records have the field.
                if (bqItem.hasField(pfnAddiCode) && other.hasField(pfnAddiCode) &&
                    bqItem.asString(pfnAddiCode) != other.asString(pfnAddiCode))
                    continue;
                highest = std::max(highest, sequenceOf(other.asString(pfnCode), start));
            }
        };
        // Both tables raise the same `highest`, so an item and a measure cannot be given the same
        // next number for one code. The option narrows the measures only.
        if (const WLXTable items = database.findTable(ptnFBFXBQItem))
            count(items, false);
        if (const WLXTable measures = database.findTable(ptnCSXMMeasureItem))
            count(measures, quantifiableOnly);
        // Gaps are not filled: numbers 1, 2 and 5 lead to 6. When no item matches, the numbering
        // begins at 1.
        sequence = KPFBQItemUtils::getMakeUpSubCode(highest + 1, length);
    }
};

class KPFDorvaCheckBQCodeIsSysItemPlugin : public KPFDorvaJobHook<IKPFCheckBQCodeIsSysItemPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // Gives a prefixed code a second chance after the host has not recognised it as a system code.
    // The output arguments change only when the library knows the code behind the prefix.
    void checkBQCodeIsSysItem(const KPFBQLibrary* store, const QString& code, bool& isSystem, QString& prefix,
                              QString& systemCode, bool& handled) override
    {
        const QString own = addiPrefixOf(m_job);
        if (isSystem || !store || !m_job || own.isEmpty() || !code.toUpper().startsWith(own))
            return;
        const QString rest = code.mid(own.size());
        const int length = m_job->service<IKPFBQItemService>().codeRules().systemCodeLength();
        // Only the system part is looked up, so a sequence at the end does not matter. With a
        // system length of 9, "WB031301001001" is searched as 031301001, while systemCode receives
        // the full remainder 031301001001.
        isSystem = bool(store->find(rest.left(length)));
        if (isSystem) {
            prefix = own;
            systemCode = rest;
            handled = true;
        }
    }
};

class KPFDorvaQueryRegionAddedCodeInfoPlugin : public KPFDorvaJobHook<IKPFQueryRegionAddedCodeInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void queryRegionAddedCodeInfo(const QString& code, int& sequenceStart, int& length) override
    {
        if (Utils::is2018SeriesIDOr2019BQEsti(m_job) && isSupplementary(code)) {
            // In ZB010101001001 eleven characters stand before the final 001. The length reported
            // is that of the code as given, so it also fits one that is not fourteen characters
            // long.
            sequenceStart = kSupplementarySequenceStart;
            length = int(code.size());
        }
    }
};

class KPFDorvaQueryIsRegionAddedCodePlugin : public KPFDorvaJobHook<IKPFQueryIsRegionAddedCodePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void queryIsRegionAddedCode(const QString& code, bool& isAdded) override
    {
        // Sets the answer to true but never to false, so a yes the host already had stands.
        if (isRegionAddedCode(m_job, code))
            isAdded = true;
    }
};

class KPFDorvaCustomCheckMakeupBQItemPlugin : public KPFDorvaJobHook<IKPFCustomCheckMakeupBQItemPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void customCheckMakeupBQItem(const WLXRecord& bqItem, bool& needsCheck) override
    {
        if (!Utils::is2018SeriesIDOr2019BQEsti(m_job) || !bqItem)
            return;
        const QString code = bqItem.asString(pfnCode);
        // Complete or longer supplementary codes are exempt from the check. A shorter one, such as
        // ZB0101, keeps the host's setting.
        if (isSupplementary(code) && code.size() >= kSupplementaryLength)
            needsCheck = false;
    }
};

class KPFDorvaQueryPreBQItemCodePlugin : public KPFDorvaJobHook<IKPFQueryPreBQItemCodePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void queryPreBQItemCode(const WLXRecord& /*previous*/, QString& code) override
    {
        // Each pair reads "when the host proposes the first, use the second". The last list serves
        // jobs of neither the 2020 nor the 2021 series.
        const std::vector<std::pair<QString, QString>> steps =
            Utils::is2020SeriesID(m_job)   ? std::vector<std::pair<QString, QString>>{{"010101001", "080101001"}}
            : Utils::is2021SeriesID(m_job) ? std::vector<std::pair<QString, QString>>{{"010101001", "390101001"}}
                                           : std::vector<std::pair<QString, QString>>{{"020101001", "030101001"},
                                                                                      {"030101001", "040101001"},
                                                                                      {"040101001", "050101001"}};
        for (const auto& [from, to] : steps) {
            if (code == from) {
                code = to;
                // Leaving at the first match is essential, because the last list forms a chain:
                // 020101001 becomes 030101001, and a loop that went on would carry it through to
                // 050101001.
                return;
            }
        }
    }
};

class KPFDorvaQueryBQItemModelByCodePlugin : public KPFDorvaJobHook<IKPFQueryBQItemModelByCodePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void queryBQItemModelByCode(WLXModel& model, const QString& code) override
    {
        // Steps in only for the listed codes, and only when the model handed in exists but holds
        // no BQ item. A result the host has already found is not replaced.
        if (!kSpecialInstallationCodes.contains(code) || !model || model.findTable(ptnBQItem).first())
            return;
        for (const IKPFBQDBInfo& bqDB : m_job->service<KPFBQDBList>().bqDBs()) {
            if (!isOneOf(bqDB.id, kFamilyBQDBs))
                continue;
            model = bqDB.modelForCode(code);
            // The first database of the family, in the order of the list, whose model has an item
            // for the code ends the search.
            if (model && model.findTable(ptnBQItem).first())
                return;
        }
    }
};

void KPFDorvaBQItemServicePlugin::doRegister()
{
    if (!m_host || !m_job)
        return;
    m_hooks.add<KPFDorvaAfterBQItemInputPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaNewBQItemCodesPlugin>(*m_host);
    m_hooks.add<KPFDorvaGetRegionNewBQItemDefaultCodePlugin>(*m_host);
    m_hooks.add<KPFDorvaCustomBQCodeAfterReplaceBQItemsPlugin>(*m_host);
    m_hooks.add<KPFDorvaAfterBQItemReplacePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomValidateBQItemCodeDataPlugin>(*m_host);
    m_hooks.add<KPFDorvaQueryNeedIdentifyBQWithAddiCodePlugin>(*m_host, m_job);
    // The series is tested here because the hook itself does not test it.
    if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
        m_hooks.add<KPFDorvaCustomBQSeqNOInSmartInputPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCheckBQCodeIsSysItemPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryRegionAddedCodeInfoPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryIsRegionAddedCodePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomCheckMakeupBQItemPlugin>(*m_host, m_job);
    // The hook gives every series outside 2020 and 2021 the long chain of codes, so this condition
    // is what confines that chain to 2019 estimates.
    if (m_job->fileKind() == FileKind::Estimate2019 || Utils::is2020SeriesID(m_job) || Utils::is2021SeriesID(m_job))
        m_hooks.add<KPFDorvaQueryPreBQItemCodePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryBQItemModelByCodePlugin>(*m_host, m_job);
}
