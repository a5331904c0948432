/*
 * Ties the paired begin and end calls of a model to a scope, so that an early return or an
 * exception cannot leave one open. A Bracket that reaches commit() ends normally and otherwise
 * undoes in its destructor, while a Pause ends the same way in both cases.
 */
#pragma once

#include "Host/Engine/WLXModel.h"

#include <utility>

namespace wlx {

/// A bracket that is undone unless commit() is reached.
template<void (WLXModel::*begin)() const, void (WLXModel::*end)() const, void (WLXModel::*undo)() const>
class [[nodiscard]] Bracket
{
public:
    explicit Bracket(WLXModel model) : m_model(std::move(model)) { (m_model.*begin)(); }
    ~Bracket()
    {
        // commit() empties m_model before it calls the end method, so the undo does not run after
        // it, even if that call throws.
        if (m_model)
            (m_model.*undo)();
    }
    Q_DISABLE_COPY_MOVE(Bracket)

    void commit() { (std::exchange(m_model, {}).*end)(); }

private:
    WLXModel m_model;
};

template<void (WLXModel::*begin)() const, void (WLXModel::*end)() const>
using Pause = Bracket<begin, end, end>;

} // namespace wlx

using WLXUpdateGuard = wlx::Bracket<&WLXModel::beginUpdate, &WLXModel::endUpdate, &WLXModel::cancelUpdate>;
using WLXTransactionGuard = wlx::Bracket<&WLXModel::beginTransaction, &WLXModel::endTransaction, &WLXModel::rollback>;
using WLXEventPause = wlx::Pause<&WLXModel::beginPauseEvents, &WLXModel::endPauseEvents>;
using WLXCommandPause = wlx::Pause<&WLXModel::beginPauseCommand, &WLXModel::endPauseCommand>;
using WLXObserverLock = wlx::Pause<&WLXModel::lockObservers, &WLXModel::unlockObservers>;

class [[nodiscard]] WLXModeGuard
{
public:
    WLXModeGuard(WLXModel model, WLXModelMode mode) : m_model(std::move(model)), m_previous(m_model.mode())
    {
        m_model.setMode(mode);
    }
    ~WLXModeGuard() { m_model.setMode(m_previous); }
    Q_DISABLE_COPY_MOVE(WLXModeGuard)

private:
    // Must stay declared before m_previous, whose initializer reads the old mode through it.
    WLXModel m_model;
    WLXModelMode m_previous;
};
