#pragma once

// A host feature lets a region take part through hooks. It takes three lines:
//
//     KPF_HOOK(IKPFAfterPastePlugin, doAfterPaste(const WLXRecord& item, bool& handled));
//     class IKPFPasteServicePlugin : public KPFHookLists<IKPFAfterPastePlugin, …> {};
//
//     job.plugin<IKPFPasteServicePlugin>().call(&IKPFAfterPastePlugin::doAfterPaste, item, handled);

#include <algorithm>
#include <tuple>
#include <vector>

/// Declares a hook interface with one operation, which answers through its arguments.
#define KPF_HOOK(Interface, ...)                                                                                       \
    class Interface                                                                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        virtual ~Interface() = default;                                                                                \
        virtual void __VA_ARGS__ = 0;                                                                                  \
    }

/// The host's side of a service or of one of its features, as handed to a region's facade.
class IZKRServicePlugin
{
public:
    virtual ~IZKRServicePlugin() = default;

    /// How many hooks stand in all its lists.
    virtual int hookCount() const { return 0; }
};

/// A host feature plug-in: one list for each hook interface. The lists do not own their hooks.
template<class... Hooks>
class KPFHookLists : public virtual IZKRServicePlugin
{
public:
    template<class Hook>
    std::vector<Hook*>& hooks()
    {
        return std::get<std::vector<Hook*>>(m_lists);
    }

    /// Calls the operation on every hook of its interface, in order. A hook may remove hooks meanwhile.
    template<class Hook, class... Parameters, class... Arguments>
    void call(void (Hook::*operation)(Parameters...), Arguments&&... arguments)
    {
        const std::vector<Hook*>& current = hooks<Hook>();
        for (Hook* hook : std::vector<Hook*>(current)) {
            if (std::find(current.begin(), current.end(), hook) != current.end())
                (hook->*operation)(arguments...);
        }
    }

    int hookCount() const override { return (0 + ... + int(std::get<std::vector<Hooks*>>(m_lists).size())); }

private:
    std::tuple<std::vector<Hooks*>...> m_lists;
};
