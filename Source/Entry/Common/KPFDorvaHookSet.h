#pragma once

#include "Host/Plugin/KPFHooks.h"

#include <functional>
#include <utility>

template<class Hook>
void addPluginIfAbsent(std::vector<Hook*>& list, Hook* hook)
{
    if (hook && std::find(list.begin(), list.end(), hook) == list.end())
        list.push_back(hook);
}

template<class Hook>
void removePluginFromList(std::vector<Hook*>& list, Hook* hook)
{
    if (const auto entry = std::find(list.begin(), list.end(), hook); entry != list.end())
        list.erase(entry);
}

/// The hooks that a feature plug-in has put into the host's lists. It remembers what it added, so that taking them out
/// cannot disagree with putting them in.
///
/// Only clear() frees hooks. The destructor leaves them alone, because the host's lists may be gone by then.
class KPFDorvaHookSet
{
public:
    /// Makes a hook, and adds it to each list of the host plug-in whose interface it implements.
    template<class Hook, class... Interfaces, class... Arguments>
    Hook& add(KPFHookLists<Interfaces...>& host, Arguments&&... arguments)
    {
        static_assert((std::is_base_of_v<Interfaces, Hook> || ...), "the host plug-in has no list for this hook");
        Hook* hook = new Hook(std::forward<Arguments>(arguments)...);
        (enlist<Interfaces>(host, hook), ...);
        m_steps.push_back([hook] { delete hook; });
        return *hook;
    }

    /// Puts a hook that the plug-in keeps into the host's list for its interface; clear() takes it out, but leaves it
    /// alive.
    template<class Interface, class... Interfaces>
    void lend(KPFHookLists<Interfaces...>& host, Interface* hook)
    {
        enlist<Interface>(host, hook);
    }

    /// Makes a hook that the host takes through an operation of its own rather than into a list.
    template<class Hook, class Host, class Slot, class... Arguments>
    Hook& handOver(Host& host, void (Host::*put)(Slot*), void (Host::*take)(Slot*), Arguments&&... arguments)
    {
        Hook* hook = new Hook(std::forward<Arguments>(arguments)...);
        (host.*put)(hook);
        m_steps.push_back([&host, take, hook] {
            (host.*take)(hook);
            delete hook;
        });
        return *hook;
    }

    /// Removes and deletes the hooks, in the order in which they were added.
    void clear()
    {
        for (const auto& step : std::exchange(m_steps, {}))
            step();
    }

private:
    template<class Interface, class Host, class Hook>
    void enlist([[maybe_unused]] Host& host, [[maybe_unused]] Hook* hook)
    {
        if constexpr (std::is_base_of_v<Interface, Hook>) {
            addPluginIfAbsent<Interface>(host.template hooks<Interface>(), hook);
            m_steps.push_back(
                [&host, hook] { removePluginFromList<Interface>(host.template hooks<Interface>(), hook); });
        }
    }

    std::vector<std::function<void()>> m_steps;
};
