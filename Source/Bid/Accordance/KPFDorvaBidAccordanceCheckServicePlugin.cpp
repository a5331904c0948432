#include "Source/Bid/Accordance/KPFDorvaBidAccordanceCheckServicePlugin.h"

#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingCommon.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

constexpr char kUnitCheckCommand[] = "清单单位检查_Dorva";
constexpr char kEmptyTitleCodeItem[] = "检查分部编码是否为空";
constexpr char kBQCodeFormItem[] = "检查清单编码不符合电子标规范";
/// What a malformed supplementary code is read as, so that only its form, not its digits, is checked.
constexpr char kSupplementaryPlaceholder[] = "ZB010101001001";
constexpr int kSupplementaryItemType = 1;

QString unitKeyOf(const WLXRecord& item)
{
    const QString code = item.asString(pfnCode);
    return item.asString(pfnAddiCode) + code.left(std::max(0, code.size() - 3));
}

class KPFDorvaCustomizeFilterCheckItemsPlugin : public KPFDorvaBidHook<IKPFCustomizeFilterCheckItemsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void customizeFilterCheckItems(QString& filter) override
    {
        switch (m_bid->productRole()) {
        case ProductRole::Owner:
            filter = "false";
            break;
        case ProductRole::Bidder:
        case ProductRole::ControlPrice:
            // Appended as the host's filter ends, without a blank.
            for (const char* text : {"同一工料机", "未计价材料单价"})
                filter += wlxFilter("and (not (Pos(%1, Description) > 0))", QString(text));
            break;
        default:
            break;
        }
    }
};

class KPFDorvaCustomBQCodeAdjustListPlugin : public IKPFCustomBQCodeAdjustListPlugin
{
public:
    void adjustBQCodes(const WLXTable& /*table*/, const WLXRecordList& records) override
    {
        static const QRegularExpression kSupplementary("^ZB[0-9]{12}$");
        for (const WLXRecord& record : records) {
            if (record.asInteger(pfnBQItemType) == kSupplementaryItemType &&
                !kSupplementary.match(record.asString(pfnCode)).hasMatch())
                record.setAsString(pfnCode, kSupplementaryPlaceholder);
        }
    }
};

class KPFDorvaQueryBQCodeNeedCheckUnitPlugin : public IKPFQueryBQCodeNeedCheckUnitPlugin
{
public:
    void queryNeedCheckUnit(const QString& key, bool& needCheck) override
    {
        if (unitCheckExemptCodes().contains(key))
            needCheck = false;
    }
};

class KPFDorvaAccordanceCheckCommandsPlugin : public KPFDorvaBidHook<IKPFCustomAccordanceCheckCommandsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void addCommands(KPFAccordanceCheckCommands& commands) override
    {
        m_command = std::make_unique<KPFDorvaBQUnitCheckCommand>(&m_bid->service<IKPFAccordanceCheckService>());
        commands[kUnitCheckCommand] = m_command.get();
    }
    void removeCommands(KPFAccordanceCheckCommands& commands) override
    {
        commands.erase(kUnitCheckCommand);
        m_command.reset();
    }

private:
    std::unique_ptr<KPFDorvaBQUnitCheckCommand> m_command;
};

/// The remarks of two check items: what the province allows, and the link that renumbers the sections.
class KPFDorvaAccordanceCheckPopulateDetailPlugin : public KPFDorvaBidHook<IKPFAccordanceCheckPopulateDetailPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void afterPopulateDetail(IKPFService* /*service*/, const QVariantMap& /*parameters*/, int /*optionNo*/,
                             const WLXRecord& result) override
    {
        if (!isOneOf(m_bid->interfaceStandard(),
                     {BidStandard::Province2018, BidStandard::Rail2020, BidStandard::Repair2021}))
            return;
        const WLXTable items = result.table().model().findTable(ptnCheckOption);
        const auto remark = [&](const char* item, const char* text) {
            const WLXRecord row = items.locateEx(wlxFilter("(Description=%1)", QString(item)));
            if (row && row.hasField(pfnRemark))
                row.setAsString(pfnRemark, text);
        };
        remark(kBQCodeFormItem, "不允许借套除18或20清单之外的清单");
        remark(kEmptyTitleCodeItem, "点此统一调整");
    }
};

} // namespace

void KPFDorvaBidAccordanceCheckServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaCustomizeFilterCheckItemsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaAccordanceCheckPopulateDetailPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaCustomBQCodeAdjustListPlugin>(*m_host);
    m_hooks.add<KPFDorvaAccordanceCheckCommandsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryBQCodeNeedCheckUnitPlugin>(*m_host);
}

bool KPFDorvaBQUnitCheckCommand::check(IKPFJobService* job, const QVariantMap& /*parameters*/, int optionNo)
{
    try {
        const WLXTable items = job->model().table(ptnFBFXBQItem);
        std::map<QString, WLXRecordList> byKey;
        for (const WLXRecord& item : items.records()) {
            if (const QString key = unitKeyOf(item); !unitCheckExemptCodes().contains(key))
                byKey[key].add(item);
        }
        WLXRecordList found;
        for (const WLXRecord& candidate : items.records()) {
            const auto group = byKey.find(unitKeyOf(candidate));
            if (group == byKey.end())
                continue;
            for (const WLXRecord& other : group->second) {
                if (other.asString(pfnUnit) != candidate.asString(pfnUnit) && !found.contains(other))
                    found.add(other);
            }
        }
        if (!found.isEmpty())
            populateVisualItem(m_service, job, found, optionNo, {});
        return true;
    } catch (const std::exception& failure) {
        qWarning() << "the unit check did not run:" << failure.what();
        return false;
    }
}

const QStringList& unitCheckExemptCodes()
{
    // Works whose quantity the province lets the bidder give in more than one unit.
    static const QStringList kCodes{"010301004", "010606011", "010801006", "WB010801008", "WB010804012",
                                    "391911001", "391912001", "391914001", "391915001",   "391916001"};
    return kCodes;
}
