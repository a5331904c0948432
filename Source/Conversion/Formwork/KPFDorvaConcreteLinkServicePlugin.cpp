/*
 * Adapts the host's linking of concrete items to formwork and rebar to the rules of the job's
 * series. Each small hook answers one question of the host by changing the argument passed in by
 * reference, and mostly leaves it alone when its condition does not hold. The hooks do not call
 * one another; doRegister() adds them all to the host, and those that depend on the series receive
 * the job.
 */
#include "Source/Conversion/Formwork/KPFDorvaConcreteLinkServicePlugin.h"

#include "Host/Features/Items/KPFBQLibrary.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

using Utils = KPFDorvaUtils;

/// From 2018 on, formwork is billed with the sub-item works rather than as a measure.
struct KPFDorvaQueryConcreteLinkLocTypeEnablePlugin : KPFDorvaJobHook<IKPFQueryConcreteLinkLocTypeEnablePlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // A chosen measure is ruled out for every job, the item's own measure only for jobs that pass
    // the 2018/2019 test. Nothing is ever switched on here, so a location that the host has
    // disabled stays disabled.
    void doQueryLocTypeEnable(LinkLocation type, bool& enabled) override
    {
        if (type == LinkLocation::ChosenMeasure ||
            (type == LinkLocation::OwnMeasure && Utils::is2018SeriesIDOr2019BQEsti(m_job)))
            enabled = false;
    }
};

struct KPFDorvaQueryNeedAddLinkRecordPlugin : KPFDorvaJobHook<IKPFQueryNeedAddLinkRecordPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryNeedAddLinkRecord(const WLXRecord& normItem, bool& need) override
    {
        // In a 2006 job the host's answer is replaced either way: items from other series, and
        // records without a database field, get false. The field is tested first so that it is not
        // read where it does not exist.
        if (Utils::is2006SeriesID(m_job))
            need = normItem.hasField(pfnDBID) && Utils::is2006SeriesID(normItem.asInteger(pfnDBID));
    }
};

struct KPFDorvaSetPositionCodeByRecPlugin : IKPFSetPositionCodeByRecPlugin
{
    void doSetPositionCodeByRec(const WLXRecord& location, QString& code) override
    {
        // An additional code of "A" turns "5" into "A5"; an empty one changes nothing.
        if (location.hasField(pfnAddiCode))
            code.prepend(location.asString(pfnAddiCode));
    }
};

/// Proposes for each formwork the standard BQ item that bills it.
class KPFDorvaAfterFillRelationModelPlugin : public KPFDorvaJobHook<IKPFAfterFillRelationModelPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterFillRelationModel(const WLXModel& relationModel) override
    {
        if (!Utils::is2018SeriesIDOr2019BQEsti(m_job))
            return;
        for (const WLXRecord& link : relationModel.findTable(ptnConcreteLink).records()) {
            const auto type = link.as<RelationType>(pfnRelationType);
            // The null test keeps an empty default from wiping out a code that the second field
            // already holds.
            if (type == RelationType::Rebar && !link.isNull(pfnDefaultBQCode))
                link.setValue(pfnDefaultBQCode12, link.value(pfnDefaultBQCode));
            else if (type == RelationType::Formwork)
                proposeLocation(link);
        }
    }

private:
    void proposeLocation(const WLXRecord& link) const
    {
        const QString code = link.asString(pfnDefaultBQCode12);
        // The proposed text begins with the code, so filling the model again finds it there and
        // leaves the position as it is.
        if (code.isEmpty() || link.asString(pfnPosition).contains(code))
            return;
        const auto& library = m_job->service<KPFBQLibrary>();
        // Without the library there is no description to look up, and the bare code has to do.
        if (!library.isInstalled())
            link.setAsString(pfnPosition, code);
        else if (const WLXRecord standard = library.find(code))
            link.setAsString(pfnPosition,
                             QString("%1  %2").arg(standard.asString(pfnCode), standard.asString(pfnDescription)));
        // The ID is cleared so that it does not go on pointing to a position that the new text no
        // longer describes.
        link.setIsNull(pfnPositionID);
    }
};

struct KPFDorvaModifyNeedLocationPlugin : KPFDorvaJobHook<IKPFModifyNeedLocationPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doModifyNeedLocation(bool& need, LinkLocation type) override
    {
        // Can only turn the need on; for other locations and other jobs the host's answer stands.
        if (type == LinkLocation::ChosenBQItem && Utils::is2018SeriesIDOr2019BQEsti(m_job))
            need = true;
    }
};

struct KPFDorvaModifyDefaultBQCode : IKPFModifyDefaultBQCodePlugin
{
    // The code is rewritten in place for every job, whatever its series.
    void doModifyDefaultBQCode(QString& code) override { code = Utils::getFormboardLinkCode(code); }
};

struct KPFDorvaFormboardLinkFormTitle : KPFDorvaJobHook<IKPFFormboardLinkFormTitlePlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doFormboardLinkFormTitle(QString& title) override
    {
        if (Utils::is2006SeriesID(m_job))
            title = "提取模板/钢筋子目";
    }
};

struct KPFDorvaIsNeedDealBorrowNormItemsPlugin : IKPFIsNeedDealBorrowNormItemsPlugin
{
    void doIsNeedDealBorrowNormItems(bool& need) override { need = true; }
};

} // namespace

void KPFDorvaConcreteLinkServicePlugin::doRegister()
{
    // A hook takes effect only once it is added here. The three that get no job decide without
    // looking at the series.
    m_hooks.add<KPFDorvaQueryConcreteLinkLocTypeEnablePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryNeedAddLinkRecordPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaSetPositionCodeByRecPlugin>(*m_host);
    m_hooks.add<KPFDorvaAfterFillRelationModelPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaModifyNeedLocationPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaModifyDefaultBQCode>(*m_host);
    m_hooks.add<KPFDorvaFormboardLinkFormTitle>(*m_host, m_job);
    m_hooks.add<KPFDorvaIsNeedDealBorrowNormItemsPlugin>(*m_host);
}
