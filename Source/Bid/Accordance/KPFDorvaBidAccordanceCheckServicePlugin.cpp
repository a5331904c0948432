/*
 * Adapts the host's compliance check of a bid through small hooks and adds a check for items that
 * share a code key but differ in unit. The doRegister methods hand the hooks to the host; a hook
 * mostly answers by changing the arguments it gets by reference, and an untouched argument keeps
 * the caller's value. The unit check is a command that one of the hooks owns and lends to the
 * host's command table between addCommands and removeCommands. It takes its key from unitKeyOf and
 * leaves out the keys in unitCheckExemptCodes.
 */
#include "Source/Bid/Accordance/KPFDorvaBidAccordanceCheckServicePlugin.h"

#include "Host/Screens/KPFFrameURLs.h"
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

// Drops the last three characters of the code and puts the additional code in front:
// "010101001001" gives "010101001", and with "WB" it gives "WB010101001". A code of three
// characters or fewer adds nothing, so such items are grouped by their additional code alone.
QString unitKeyOf(const WLXRecord& item)
{
    const QString code = item.asString(pfnCode);
    return item.asString(pfnAddiCode) + code.left(std::max(0, code.size() - 3));
}

/// An unselected unit project is checked with the others of its trade and norm database.
class KPFDorvaBidAccordanceCheckRange : public IKPFBidAccordanceCheckRange
{
public:
    // Returns an empty text unless the node is an unselected unit project with node source 0 and
    // both a trade and a norm database. The field tests stand first because the values after them
    // are read only if the fields exist.
    QString checkRange(const WLXRecord& node) override
    {
        // A bid whose nodes cannot be chosen for the check has nothing to add to the node.
        if (!node || !node.hasField(pfnSelected) || !node.hasField(pfnNodeSource) || node.asBoolean(pfnSelected) ||
            node.as<NodeType>(pfnNodeType) != NodeType::UnitProject || node.asInteger(pfnNodeSource) != 0 ||
            node.isNull(pfnNormTradeName) || node.isNull(pfnNormDBID))
            return {};
        // The filter asks for selected nodes, so it finds the node's selected counterparts and not
        // the unselected node itself.
        return wlxFilter(
            "(NodeSource = 0) and Selected and (NodeType = 2) and (NormTradeName = %1) and (NormDBID = %2)",
            node.asString(pfnNormTradeName), node.asInteger(pfnNormDBID));
    }
};

class KPFDorvaQueryBQCodeUnitRepeatedHintPlugin : public IKPFQueryBQCodeUnitRepeatedHintPlugin
{
public:
    // The empty body leaves the model as it came, so this hook contributes no hint.
    void queryBQCodeUnitRepeatedHint(const WLXModel& /*model*/) override {}
};

/// The check looks at the project's own records.
class KPFDorvaJudgeTransKPFToBDSForAccordCheckPlugin : public IKPFJudgeTransKPFToBDSForAccordCheckPlugin
{
public:
    void judgeTrans(const WLXTable& /*table*/, bool& convert) override { convert = false; }
};

class KPFDorvaBidBQCodeCheckResultDisplayPlugin : public IKPFBidBQCodeCheckResultDisplayPlugin
{
public:
    // Both output arguments stay as the caller set them.
    void displayBQCodeCheckResult(const WLXModel&, const WLXRecord&, QString&, bool&) override {}
};

/// The materials under both parties' evaluation are checked too.
class KPFDorvaGetBDSAccordanceCheckTablesPlugin : public IKPFGetBDSAccordanceCheckTablesPlugin
{
public:
    void getBDSAccordanceCheckTables(QStringList& tables) override
    {
        // The test keeps the table from being listed twice when the caller already has it.
        if (!tables.contains(ptnPartyEvaluationMaterial))
            tables << ptnPartyEvaluationMaterial;
    }
};

class KPFDorvaCustomFrameUrlAndParamsPlugin : public IKPFCustomFrameUrlAndParamsPlugin
{
public:
    void customFrameUrlAndParams(const WLXRecord& result, QString& frameURL, QVariantMap& /*parameters*/,
                                 bool& /*handled*/) override
    {
        // Only the target frame changes; the parameters and the handled flag stay with the caller.
        // A null result is ruled out before its table name is asked for.
        if (result && result.isSelfName(ptnPartyEvaluationMaterial))
            frameURL = KPFJobFrameURLUtils::PartyEvaluationResourceGridFrameURL();
    }
};

/// The bidder's terms keep their own code; the material lists check the owner's code and the owner-supplied price.
class KPFDorvaCustomAssignValueFieldsPlugin : public IKPFCustomAssignValueFieldsPlugin
{
public:
    void customAssignValueFields(const WLXRecord& record, const QString& table, KPFAssignValueFields& fields) override
    {
        // Finds the mapping that writes to the given field, or the end of the list. An iterator
        // from here must not be used after the list has grown or shrunk.
        const auto to = [&](const char* destination) {
            return std::find_if(fields.begin(), fields.end(), [&](const KPFAssignValueField& field) {
                return sameText(field.destinationField, destination);
            });
        };
        // Gives the position of a field in the record's own table, or -1 when there is no record
        // or no such field. The mapping is still made with -1.
        const auto indexOf = [&](const char* field) {
            const WLXTableSchema schema = record ? record.table().tableSchema() : WLXTableSchema();
            for (int i = 0; record && i < schema.fieldCount(); ++i) {
                if (sameText(schema.fieldSchema(i).fieldName(), field))
                    return i;
            }
            return -1;
        };
        if (sameText(table, ptnBidderCostView)) {
            // Searches from the back, so that with several mappings from the code only the last
            // one goes.
            const auto last = std::find_if(fields.rbegin(), fields.rend(), [](const KPFAssignValueField& field) {
                return sameText(field.sourceField, pfnCode);
            });
            if (last != fields.rend())
                fields.erase(std::next(last).base());
        }
        if (isOneOf(table, {"OSMRes", "MaterialForEvaluation", "PartyEvaluationMaterial"})) {
            // Keeps the source and redirects only the destination, so the value that went to the
            // code is now paired with the owner's code. Without such a mapping nothing is added,
            // unlike the rate below.
            if (const auto code = to(pfnCode); code != fields.end())
                *code = {code->sourceField, pfnPartACode, indexOf(pfnPartACode)};
        }
        if (sameText(table, ptnOSMRes)) {
            // An existing rate mapping is redirected, and a missing one is added with the rate as
            // its source, so this table has a market-rate mapping in either case.
            if (const auto rate = to(pfnRate); rate != fields.end())
                *rate = {rate->sourceField, pfnOSMMarketRate, indexOf(pfnOSMMarketRate)};
            else
                fields.push_back({pfnRate, pfnOSMMarketRate, indexOf(pfnOSMMarketRate)});
        }
    }
};

class KPFDorvaCustomizeFilterCheckItemsPlugin : public KPFDorvaBidHook<IKPFCustomizeFilterCheckItemsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void customizeFilterCheckItems(QString& filter) override
    {
        switch (m_bid->productRole()) {
        case ProductRole::Owner:
            // Replaces the whole filter instead of extending it, so no check item passes for an
            // owner's bid.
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
        // The pattern wants "ZB" and exactly twelve digits: a code with eleven digits is replaced,
        // a full one stays. The placeholder fits the pattern itself, so a second pass changes
        // nothing. Items of another type are not touched.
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
        // This can only switch the check off; a key that is not exempt keeps the answer the caller
        // brought.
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
        // The table receives a bare pointer while m_command keeps the ownership, so this hook must
        // outlive the entry or take it out first.
        m_command = std::make_unique<KPFDorvaBQUnitCheckCommand>(&m_bid->service<IKPFAccordanceCheckService>());
        commands[kUnitCheckCommand] = m_command.get();
    }
    void removeCommands(KPFAccordanceCheckCommands& commands) override
    {
        // The entry goes before the command it points to, so the table does not hold a pointer to
        // a deleted object.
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
        // Under the other standards the remarks stay as the host wrote them.
        if (!isOneOf(m_bid->interfaceStandard(),
                     {BidStandard::Province2018, BidStandard::Rail2020, BidStandard::Repair2021}))
            return;
        const WLXTable items = result.table().model().findTable(ptnCheckOption);
        // Finds the row by its exact description, so the item constants must match the texts in
        // the table. A missing row or remark field is passed over.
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

// The hooks built on KPFDorvaBidHook also get the bid, from which they read the product role, the
// interface standard or the check service.
void KPFDorvaBidAccordanceCheckServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaBidAccordanceCheckRange>(*m_host);
    m_hooks.add<KPFDorvaCustomizeFilterCheckItemsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryBQCodeUnitRepeatedHintPlugin>(*m_host);
    m_hooks.add<KPFDorvaJudgeTransKPFToBDSForAccordCheckPlugin>(*m_host);
    m_hooks.add<KPFDorvaBidBQCodeCheckResultDisplayPlugin>(*m_host);
    m_hooks.add<KPFDorvaGetBDSAccordanceCheckTablesPlugin>(*m_host);
    m_hooks.add<KPFDorvaCustomFrameUrlAndParamsPlugin>(*m_host);
    m_hooks.add<KPFDorvaCustomAssignValueFieldsPlugin>(*m_host);
    m_hooks.add<KPFDorvaAccordanceCheckPopulateDetailPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaCustomBQCodeAdjustListPlugin>(*m_host);
    m_hooks.add<KPFDorvaAccordanceCheckCommandsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryBQCodeNeedCheckUnitPlugin>(*m_host);
}

namespace {

class ZOBDorvaCustomAccordanceResultNeedExpandPlugin : public IKPFCustomAccordanceResultNeedExpandPlugin
{
public:
    void needExpand(const WLXRecord& /*result*/, bool& expand) override { expand = false; }
};

} // namespace

void ZOBDorvaBidAccordanceCheckServicePlugin::doRegister()
{
    // The inherited hooks are registered first; this product then adds just the one that keeps
    // findings folded.
    KPFDorvaBidAccordanceCheckServicePlugin::doRegister();
    m_hooks.add<ZOBDorvaCustomAccordanceResultNeedExpandPlugin>(*m_host);
}

// Works in two passes: the first groups the items by key, the second compares each item with its
// whole group. True means that the check ran, even if it found something.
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
            // Uses find and not the index operator, which would create an empty group for an
            // exempt key.
            const auto group = byKey.find(unitKeyOf(candidate));
            if (group == byKey.end())
                continue;
            // With units m3, m3 and m2 under one key, the first item adds the third, the second
            // adds nothing new, and the third adds the first two, so the whole group is reported.
            // A group with a single unit adds nothing.
            for (const WLXRecord& other : group->second) {
                if (other.asString(pfnUnit) != candidate.asString(pfnUnit) && !found.contains(other))
                    found.add(other);
            }
        }
        if (!found.isEmpty())
            populateVisualItem(m_service, job, found, optionNo, {});
        return true;
    } catch (const std::exception& failure) {
        // Exceptions of the standard kind end here as a failed check; others pass on to the
        // caller.
        qWarning() << "the unit check did not run:" << failure.what();
        return false;
    }
}
