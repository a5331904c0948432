#include "Source/Conversion/Hooks/KPFDorvaNormConvPlugins.h"

#include "Source/Conversion/Common/KPFDorvaConvNames.h"
#include "Source/Conversion/Hooks/KPFDorvaExecuteStdConvPlugin.h"

namespace {

/// Of a repeated conversion, only the record with the description's suffix keeps its mark.
class KPFDorvaDoBeforeSingleReExecuteConvInfoPlugin : public IKPFdoBeforeSingleReExecuteConvInfoPlugin
{
public:
    void doBeforeSingleReExecuteConvInfo(const WLXRecord&, KPFNormConvInfo& info) override
    {
        using namespace ConvSuffix;
        if (info.source != KPFConvReason::Region)
            return;
        if ((sameText(info.extData, ConvMark::Concrete) && !isOneOf(info.shortRemark, {SiteConcrete, ReadyConcrete})) ||
            (sameText(info.extData, ConvMark::Mortar) &&
             !isOneOf(info.shortRemark, {WetMortar, ReadyMortar, DryMortar})))
            info.extData.clear();
    }
};

class KPFDorvaAfterExecuteStdConvPlugin : public IKPFAfterExecuteStdConvPlugin
{
public:
    void doAfterExecuteStdConv(const WLXRecord& normItem) override
    {
        constexpr char strayMark[] = "[18MortarConv]";
        if (QString description = normItem.asString(pfnDescription); description.contains(strayMark))
            normItem.setAsString(pfnDescription, description.remove(strayMark));
    }
};

class KPFDorvaStdConvConditionFilePlugin : public KPFDorvaJobHook<IKPFStdConvConditionFilePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void getStdConvConditionFile(QString& path, int normDBID) override
    {
        if (isOneOf(normDBID, c_l2000SeriesNormDBIDs))
            path = KPFInstallPathUtils::getRegionWLXPath(m_job->context()) + "StdConv/2000/StdConvCondition.WLX";
    }
};

} // namespace

void KPFDorvaNormConvServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaDoBeforeSingleReExecuteConvInfoPlugin>(*m_host);
}

void KPFDorvaNormStdConvServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterExecuteStdConvPlugin>(*m_host);
}

void KPFDorvaNormStdConvPlugin::doRegister()
{
    if (KPFDorvaUtils::is2000SeriesID(m_job))
        m_hooks.add<KPFDorvaExecuteStdConvPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaStdConvConditionFilePlugin>(*m_host, m_job);
}
