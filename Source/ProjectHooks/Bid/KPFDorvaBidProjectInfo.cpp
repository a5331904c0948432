#include "Source/ProjectHooks/Bid/KPFDorvaBidProjectPlugins.h"

namespace {

/// A duration is a whole number of days, or nothing yet.
class KPFDorvaCheckDurationPlugin : public KPFDorvaBidHook<IKPFCheckDurationPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doCheckDuration(const QString& text, bool& ok) override
    {
        bool isNumber = false;
        text.toULongLong(&isNumber);
        ok = text.isEmpty() || (isNumber && !text.startsWith('+') && text.trimmed() == text);
    }
};

class KPFDorvaBidEditPrefaceMacrosFilterPlugin : public IKPFBidEditPrefaceMacrosFilterPlugin
{
public:
    void doBidEditPrefaceMacrosFilter(QString& filter) override { filter += "and (Visible = true)"; }
};

} // namespace

void KPFDorvaBidAbandonServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaCheckDurationPlugin>(*m_host, m_bid);
}

void KPFDorvaProjectInfoServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaBidEditPrefaceMacrosFilterPlugin>(*m_host);
}
