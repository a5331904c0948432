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

class KPFBQLibrary;

// How a region enters, completes, checks and numbers BQ codes.
KPF_HOOK(IKPFAfterBQItemInputPlugin, doAfterBQItemInput(const WLXRecord& bqItem, bool isNew, bool bySmartInput));

/// The texts of a new supplementary item: the tip shown beside it, and the code's beginning and end.
class IKPFNewBQItemCodesPlugin
{
public:
    virtual ~IKPFNewBQItemCodesPlugin() = default;
    virtual QString supplementaryCodeTip() = 0;
    virtual QString supplementaryCodePrefix() = 0;
    virtual QString supplementaryCodeSuffix() = 0;
};

KPF_HOOK(IKPFGetRegionNewBQItemDefaultCodePlugin, getRegionNewBQItemDefaultCode(QString& code));
KPF_HOOK(IKPFCustomBQCodeAfterReplaceBQItemsPlugin, customBQCodeAfterReplaceBQItems(bool& recode));

class IKPFAfterReplaceBQItemPlugin
{
public:
    virtual ~IKPFAfterReplaceBQItemPlugin() = default;
    virtual void doBeforeReplaceBQItem(const WLXRecord& bqItem) = 0;
    /// `kept` tells that the item kept its norm items; `fromLibrary` that it was replaced by a standard item.
    virtual void doAfterReplaceBQItem(int kind, const WLXRecord& bqItem, bool kept, const WLXModel& model,
                                      bool fromLibrary) = 0;
};

KPF_HOOK(IKPFCustomValidateBQItemCodeDataPlugin, validateBQItemCode(const QString& code, QString& message));
KPF_HOOK(IKPFQueryNeedIdentifyBQWithAddiCode,
         queryNeedIdentifyBQWithAddiCode(bool& need, QString& code, QString& addiCode, const QString& text,
                                         const WLXRecord& bqItem));
KPF_HOOK(IKPFCustomBQSeqNOInSmartInputPlugin,
         customBQSeqNOInSmartInput(const WLXRecord& bqItem, const QString& code, QString& sequence));
KPF_HOOK(IKPFCheckBQCodeIsSysItemPlugin,
         checkBQCodeIsSysItem(const KPFBQLibrary* store, const QString& code, bool& isSystem, QString& prefix,
                              QString& systemCode, bool& handled));
KPF_HOOK(IKPFQueryRegionAddedCodeInfoPlugin,
         queryRegionAddedCodeInfo(const QString& code, int& sequenceStart, int& length));
KPF_HOOK(IKPFQueryIsRegionAddedCodePlugin, queryIsRegionAddedCode(const QString& code, bool& isAdded));
KPF_HOOK(IKPFCustomCheckMakeupBQItemPlugin, customCheckMakeupBQItem(const WLXRecord& bqItem, bool& needsCheck));
KPF_HOOK(IKPFQueryPreBQItemCodePlugin, queryPreBQItemCode(const WLXRecord& previous, QString& code));
KPF_HOOK(IKPFQueryBQItemModelByCodePlugin, queryBQItemModelByCode(WLXModel& model, const QString& code));

class IKPFBQItemServicePlugin
    : public KPFHookLists<IKPFAfterBQItemInputPlugin, IKPFNewBQItemCodesPlugin, IKPFGetRegionNewBQItemDefaultCodePlugin,
                          IKPFCustomBQCodeAfterReplaceBQItemsPlugin, IKPFAfterReplaceBQItemPlugin,
                          IKPFCustomValidateBQItemCodeDataPlugin, IKPFQueryNeedIdentifyBQWithAddiCode,
                          IKPFCustomBQSeqNOInSmartInputPlugin, IKPFCheckBQCodeIsSysItemPlugin,
                          IKPFQueryRegionAddedCodeInfoPlugin, IKPFQueryIsRegionAddedCodePlugin,
                          IKPFCustomCheckMakeupBQItemPlugin, IKPFQueryPreBQItemCodePlugin,
                          IKPFQueryBQItemModelByCodePlugin>
{};

/// How a project's BQ codes are laid out: nine digits of the system code, then three that number its items.
class KPFBQCodeRules
{
public:
    explicit KPFBQCodeRules(IKPFJobService& job) : m_job(job) {}

    int sequenceLength() const { return 3; }
    int standardLength() const { return 12; }
    int systemCodeLength() const { return 9; }
    /// A code that the region adds to the national ones.
    bool isSpecial(const QString& code) const;
    int specialLength(const QString& code) const;

private:
    IKPFJobService& m_job;
};

class KPFBQItemUtils
{
public:
    /// The sequence number as the code writes it, with leading zeros.
    static QString getMakeUpSubCode(int number, int length)
    {
        return QString("%1").arg(number, length, 10, QChar('0'));
    }
    /// Whether the two codes share their first `length` characters.
    static bool sameBQSysCode(const QString& code, const QString& other, int length)
    {
        return code.size() >= length && other.size() >= length && code.left(length) == other.left(length);
    }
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
    /// What the user types into an item's code: checked, split, numbered when it is a system code alone, and
    /// completed from the BQ library. Throws a KPFException with the region's message for a code it refuses, and one
    /// that names a national code that the library lacks.
    void enterCode(const WLXRecord& bqItem, const QString& text);
    /// A supplementary item that the user makes up: the region's default code, numbered after the others.
    void makeSupplementary(const WLXRecord& bqItem);
    KPFBQCodeRules& codeRules() { return m_job.service<KPFBQCodeRules>(); }

private:
    void fill(const WLXRecord& bqItem, const KPFBQCode& code);
    /// The library's item of the code, or the region's; empty when neither has it.
    WLXRecord standardItem(const KPFBQCode& parts);
    /// Refuses a national code that the library lacks.
    void checkKnown(const KPFBQCode& parts);

    IKPFJobService& m_job;
};
