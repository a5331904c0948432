#include "Source/Conversion/Hooks/KPFDorvaNormConvPlugins.h"

#include "Source/Conversion/Common/KPFDorvaConvNames.h"
#include "Source/Conversion/Hooks/KPFDorvaExecuteStdConvPlugin.h"

namespace {

/// The suffixes that the first record of a marked conversion gives the item's description.
QStringList suffixesOf(const QString& mark)
{
    using namespace ConvSuffix;
    if (sameText(mark, ConvMark::Concrete))
        return {SiteConcrete, ReadyConcrete};
    if (sameText(mark, ConvMark::Mortar))
        return {WetMortar, ReadyMortar, DryMortar};
    return {};
}

/// A conversion is replayed record by record, the one with the description's suffix first. The later records keep
/// their mark while that suffix stands on the item again, so that a cancel still finds the whole conversion; they
/// lose it only when the record with the suffix was taken away.
class KPFDorvaDoBeforeSingleReExecuteConvInfoPlugin : public IKPFdoBeforeSingleReExecuteConvInfoPlugin
{
public:
    void doBeforeSingleReExecuteConvInfo(const WLXRecord& normItem, KPFNormConvInfo& info) override
    {
        if (info.source != KPFConvReason::Region)
            return;
        const QStringList suffixes = suffixesOf(info.extData);
        if (suffixes.isEmpty() || suffixes.contains(info.shortRemark))
            return;
        const QString description = normItem.asString(pfnDescription);
        const auto stands = [&](const QString& suffix) { return description.contains(kConvRemarkSeparator + suffix); };
        if (std::none_of(suffixes.begin(), suffixes.end(), stands))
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
