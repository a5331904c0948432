// A resource is provisional, owner-supplied or an evaluation material, never two of them. The 2006 series has its own
// words for these lists.

#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

// One matching row is enough, and an empty selection gives no. A row marked as owner-supplied
// counts whichever link table is passed, so a yes for the evaluation table can also come from an
// owner-supplied material.
bool checkRelatedResources(const WLXRecordList& selected, const WLXTable& links)
{
    return std::any_of(selected.begin(), selected.end(),
                       [&](const WLXRecord& row) { return isOwnerSupplied(row) || linkOf(row, links); });
}

class KPFDorvaCustomMaterailMutexTip : public KPFDorvaJobHook<IKPFCustomMaterailMutexTip>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // Only the wording is replaced here. The value has to arrive as true, which this hook takes as
    // the sign that there is something to tell, and it is left unchanged. Without a conflict the
    // incoming message stands.
    void doCustomMaterailMutexTip(const WLXRecord& listRow, const WLXRecord& resource, QString& message,
                                  QVariant& value) override
    {
        if (!listRow || !resource || !value.toBool())
            return;
        const bool is2006 = Utils::is2006SeriesID(m_job);
        const bool isProvisional = resource.asBoolean(pfnIsProvisional);
        // Each list is tested against the other two states: the owner's list against provisional
        // and evaluation materials, the evaluation list against provisional and owner-supplied
        // ones.
        if (listRow.isSelfName(ptnOSMRes) &&
            (isProvisional || linkOf(resource, m_job->model().findTable(ptnEvaluationDetailResource)))) {
            message = ownerSupplyRefusal(is2006);
        } else if (listRow.isSelfName(ptnMaterialForEvaluation) && (isProvisional || isOwnerSupplied(resource))) {
            message = is2006 ? "该材料已被关联暂估或甲供材料，请先取消关联，再设置甲方评标材料."
                             : "该材料已被关联暂估或发包人材料，请先取消关联，再设置承包人材料.";
        }
    }
};

class KPFDorvaQueryBeforeRelationExecute : public KPFDorvaJobHook<IKPFQueryBeforeRelationExecute>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryBeforeRelationExecute(bool& allowed, const WLXRecord& listRow, const WLXRecordList& selected,
                                      QString& message) override
    {
        // The empty selection has to be ruled out here, because first() below needs at least one
        // row. Other series leave with allowed and message untouched.
        if (!Utils::is2006SeriesID(m_job) || selected.isEmpty())
            return;
        const WLXRecord first = selected.first();
        const bool isProvisional = first.asBoolean(pfnIsProvisional);
        const bool isEvaluated = bool(linkOf(first, m_job->model().findTable(ptnEvaluationDetailResource)));
        // Each branch names the list being filled and looks for the two states that exclude it. A
        // provisional material going into the provisional list therefore raises no objection by
        // itself.
        if (listRow.isSelfName(ptnMaterialForEvaluation) && (isProvisional || isOwnerSupplied(first)))
            message = "存在已被关联为暂估或甲供的材料，请先取消关联，再设置为甲方评标材料.";
        else if (listRow.isSelfName(ptnOSMRes) && (isProvisional || isEvaluated))
            message = "存在已被关联为暂估或甲评的材料，请先取消关联，再设置甲供材料.";
        else if (listRow.isSelfName(ptnProvisionalResource) && (isOwnerSupplied(first) || isEvaluated))
            message = "列表中存在已被关联甲供或甲方评标材料，请先取消关联，再设置暂估材料.";
        else
            return;
        // Reached only when one of the branches has set a message, so a refusal comes with its
        // reason.
        allowed = false;
    }
};

class KPFDorvaQueryExistRelationPlugin : public KPFDorvaJobHook<IKPFQueryExistRelationPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryExistRelation(bool& refused, bool& told, const WLXRecordList& selected,
                              const WLXTable& relationTable) override
    {
        const QString message = refusal(selected, relationTable);
        if (message.isEmpty())
            return;
        // told is shared with the caller: once the user has seen a box, a further conflict still
        // refuses the relation but opens no second one.
        if (!told)
            TXRBMessageBox::tip(message);
        told = refused = true;
    }

private:
    // An empty string means no objection. The order of the tests decides the wording: the 2006
    // series is asked first, a 2019 estimate then leaves without further tests, and the 2009
    // message, which covers both kinds of link, comes before the general one.
    QString refusal(const WLXRecordList& selected, const WLXTable& relationTable) const
    {
        const WLXTable ownerLinks = m_job->model().findTable(ptnRelatedOSMResDetail);
        const bool isEvaluated = checkRelatedResources(selected, m_job->model().findTable(ptnEvaluationDetailResource));
        if (Utils::is2006SeriesID(m_job) && (checkRelatedResources(selected, ownerLinks) || isEvaluated))
            return "列表中存在已被关联甲供材料或甲方评标材料，请先取消关联，再设置暂估材料.";
        if (m_job->fileKind() == FileKind::Estimate2019)
            return {};
        // A table given by the caller takes the place of the owner's links. Rows marked as
        // owner-supplied count with either table.
        const bool isRelated = checkRelatedResources(selected, relationTable ? relationTable : ownerLinks);
        if (Utils::is2009SeriesID(m_job) && (isRelated || isEvaluated))
            return "列表中存在已被关联发包人或承包人供应材料，请先取消关联，再设置暂估材料.";
        return isRelated ? "列表中存在已被关联发包人供应材料，请先取消关联，再设置暂估材料." : "";
    }
};

class KPFDorvaCustomLogMessageInfo : public IKPFCustomLogMessageInfo
{
public:
    // A text that is already done is respected, and done itself is not raised here.
    void doCustomLogMessageInfo(const WLXTable& table, bool& done, QString& text) override
    {
        if (!done && !Utils::is2018SeriesID(table.model()))
            text = "关联甲供材料";
    }
};

class KPFDorvaCustomOSMResouceLogInfo : public IKPFCustomOSMResouceLogInfo
{
public:
    void doCustomOSMResouceLogInfo(const WLXTable& table, QString& text) override
    {
        // The text for unlinking evaluation materials must be let through here. Otherwise the test
        // on the table further down would log the unlinking as a selection.
        if (!Utils::is2006SeriesID(table.model()) || text == "取消关联评标材料")
            return;
        // The text is tested before the table for the same reason: unlinking and selecting can
        // concern the same table, and only the incoming text tells them apart.
        if (text == "取消关联发包人供应材料和设备")
            text = "取消关联甲供材料";
        else if (table.isSelfName(ptnRelatedOSMResDetail))
            text = "从人材机汇总中选择甲供材料";
        else if (table.isSelfName(ptnEvaluationDetailResource))
            text = "从人材机汇总中选择甲方评标材料";
    }
};

class KPFDorvaQueryMFEExtraLogCommandInfo : public KPFDorvaJobHook<IKPFQueryMFEExtraLogCommandInfo>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // The owner's table gets its own words in the 2006 series only, while the text for the
    // evaluation table is emptied in every series.
    void doQueryMFEExtraLogCommandInfo(QString& text, const QString& tableName) override
    {
        if (sameText(tableName, ptnOSMRes) && Utils::is2006SeriesID(m_job))
            text = "甲供材料";
        else if (sameText(tableName, ptnPartyEvaluationMaterial))
            text.clear();
    }
};

class KPFDorvaDoCustomMainMaterialFilter : public IKPFDoCustomMainMaterialFilter
{
public:
    void doCustomMainMaterialFilter(QString& filter) override
    {
        // The condition is appended and opens with "and", so the incoming filter must already hold
        // a condition and end in a way that lets the word follow.
        filter += "and (not (Code in ['0000A23B01CM','0000A25B01CM', '0000A27B01CM', '0000A33B01CM', "
                  "'0000A35B01CM','991218030', '991218040', '991301012', '0000A31B01DV']))";
    }
};

/// The user may hide the norm database's balancing resources.
class KPFDorvaLMMDetailGridViewFilterPlugin : public IKPFLMMDetailGridViewFilterPlugin
{
public:
    // The incoming filter is replaced, not extended, and %1 is left in the text for the norm
    // item's id. A position of 1 means that the code starts with the given letters, so SBFBC01 is
    // hidden while XSBFBC stays. Rows without a DBID stay visible even when the option is on.
    void doLMMDetailGridViewFilter(QString& filter) override
    {
        // Kept exactly as the host has always been given it, runs of blanks included.
        filter = "(NormItemID = %1) and not (Option.HideDeltaUsage and"
                 "                          (((pos('SBFBC', ~ResID.Code) = 1) or (pos('ZCFBC', ~ResID.Code) = 1) or"
                 "                            (pos('JXFBC', ~ResID.Code) = 1) or (pos('CLFBC', ~ResID.Code) = 1) or"
                 "                            (pos('RGFBC', ~ResID.Code) = 1) or (pos('QTFBC', ~ResID.Code) = 1) or"
                 "                            (pos('GLFBC', ~ResID.Code) = 1) or (pos('LRBC', ~ResID.Code) = 1)) and "
                 "(not isNull(~ResID.DBID)))"
                 "                          )";
    }
};

class KPFDorvaJudgeStringPlugin : public IKPFJudgeStringPlugin
{
public:
    void doJudgeString(QString& text, const QString& fieldName, QString& message, const WLXField& field, int col,
                       bool& answer) override
    {
        // The check's result replaces whatever answer came in, whereas several hooks above only
        // add a refusal.
        answer = Utils::isValidResourceInput(text, fieldName, message, field, col);
    }
};

class KPFDorvaBatchModifyResouresFormPlugin : public IKPFBatchModifyResouresFormPlugin
{
public:
    void doBatchModifyResouresForm(const WLXRecord& resource, bool& isSupplyTypeFixed) override
    {
        // The host asks whether the type is fixed and the helper says whether it can be changed,
        // hence the negation.
        isSupplyTypeFixed = !Utils::isCanModifySupplyTypeID(resource);
    }
};

} // namespace

void KPFDorvaResourceServicePlugin::addLinkHooks()
{
    m_hooks.add<KPFDorvaQueryBeforeRelationExecute>(*m_host, m_job);
    m_hooks.add<KPFDorvaLMMDetailGridViewFilterPlugin>(*m_host);
    m_hooks.add<KPFDorvaJudgeStringPlugin>(*m_host);
    m_hooks.add<KPFDorvaBatchModifyResouresFormPlugin>(*m_host);
    // The mode is read once, when the hooks are added, and not on each call. The relation check,
    // the grid filter and the two input hooks above serve the other pricing modes as well.
    if (m_job->pricingMode() == PricingMode::BQ) {
        m_hooks.add<KPFDorvaCustomMaterailMutexTip>(*m_host, m_job);
        m_hooks.add<KPFDorvaQueryExistRelationPlugin>(*m_host, m_job);
        m_hooks.add<KPFDorvaCustomLogMessageInfo>(*m_host);
        m_hooks.add<KPFDorvaCustomOSMResouceLogInfo>(*m_host);
        m_hooks.add<KPFDorvaQueryMFEExtraLogCommandInfo>(*m_host, m_job);
        m_hooks.add<KPFDorvaDoCustomMainMaterialFilter>(*m_host);
    }
}
