#pragma once

#include "Host/Features/Upgrade/KPFUpdateService.h"
#include "Source/Entry/Common/KPFDorvaHookSet.h"

// A step-set plug-in is kept when the host registers it again, so it makes a hook only when it has none: otherwise the
// first hook would stay on the host's list, and every step would run twice.

template<class Interface, class Hook, class... Arguments>
void registerUpdateHook(IKPFUpdateService& service, Hook*& member, Arguments&&... arguments)
{
    if (!member)
        member = new Hook(std::forward<Arguments>(arguments)...);
    addPluginIfAbsent<Interface>(service.hooks<Interface>(), member);
}

template<class Interface, class Hook>
void unregisterUpdateHook(IKPFUpdateService& service, Hook*& member)
{
    if (!member)
        return;
    removePluginFromList<Interface>(service.hooks<Interface>(), member);
    delete member;
    member = nullptr;
}

/// The base of an upgrade hook that asks the update service.
template<class Interface>
class KPFDorvaUpdateHook : public Interface
{
public:
    explicit KPFDorvaUpdateHook(IKPFUpdateService* service) : m_service(service) {}

protected:
    IKPFUpdateService* m_service;
};
