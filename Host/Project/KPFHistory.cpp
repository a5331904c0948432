#include "Host/Project/KPFHistory.h"

#include "Host/Base/KPFException.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

/// The user action in progress, for all histories: the models of a bid are changed on one thread.
struct Progress
{
    int depth = 0;
    quint64 serial = 0;
    QString caption;
};
Progress progress;

} // namespace

KPFHistory::Action::Action(const QString& caption)
{
    if (progress.depth++ == 0) {
        ++progress.serial;
        progress.caption = caption;
    }
}

KPFHistory::Action::~Action()
{
    if (--progress.depth == 0)
        progress.caption.clear();
}

KPFHistory::~KPFHistory()
{
    for (const WLXModel& model : m_models)
        model.onStepCommitted({});
}

void KPFHistory::watch(const WLXModel& model)
{
    if (std::find(m_models.begin(), m_models.end(), model) != m_models.end())
        return;
    m_models.push_back(model);
    model.keepHistory();
    // The model is reached through the list: a handle inside its own listener would keep it alive for ever.
    model.onStepCommitted([this, identity = model.identity()](quint64 stamp) {
        const auto found = std::find_if(m_models.begin(), m_models.end(),
                                        [&](const WLXModel& watched) { return watched.identity() == identity; });
        if (found != m_models.end())
            committed(*found, stamp);
    });
}

void KPFHistory::forget(const WLXModel& model)
{
    const auto found = std::find(m_models.begin(), m_models.end(), model);
    if (found == m_models.end())
        return;
    model.onStepCommitted({});
    model.keepHistory(0);
    m_models.erase(found);
    clear();
}

void KPFHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

void KPFHistory::committed(const WLXModel& model, quint64 stamp)
{
    if (m_isReplaying)
        return;
    m_redo.clear();
    if (progress.depth > 0 && !m_undo.empty() && m_undo.back().action == progress.serial) {
        m_undo.back().parts.push_back({model, stamp});
        return;
    }
    const QString name = progress.depth > 0 && !progress.caption.isEmpty() ? progress.caption : model.undoName();
    m_undo.push_back({name, progress.depth > 0 ? progress.serial : 0, {{model, stamp}}});
    if (int(m_undo.size()) > WLXModel::kHistoryDepth)
        m_undo.erase(m_undo.begin());
}

void KPFHistory::undo()
{
    replay(m_undo, m_redo, true);
}

void KPFHistory::redo()
{
    replay(m_redo, m_undo, false);
}

void KPFHistory::replay(std::vector<Step>& from, std::vector<Step>& to, bool isUndo)
{
    if (from.empty())
        return;
    const QScopedValueRollback replaying(m_isReplaying, true);
    Step& step = from.back();
    const auto stampOf = [isUndo](const Part& part) {
        return isUndo ? part.model.undoStamp() : part.model.redoStamp();
    };
    const auto move = [](const Part& part, bool forth) { forth ? part.model.undo() : part.model.redo(); };

    // Undone last part first; done again first part first.
    std::vector<const Part*> order;
    for (const Part& part : step.parts)
        order.push_back(&part);
    if (isUndo)
        std::reverse(order.begin(), order.end());

    size_t done = 0;
    try {
        for (; done < order.size(); ++done) {
            if (stampOf(*order[done]) != order[done]->stamp) {
                throw KPFException(
                    QString("“%1”已无法%2：其间有不能撤销的修改。").arg(step.name, isUndo ? "撤销" : "恢复"));
            }
            move(*order[done], isUndo);
        }
    } catch (...) {
        while (done-- > 0)
            move(*order[done], !isUndo);
        // What cannot be replayed whole now will not be later either, nor what lies behind it.
        from.clear();
        throw;
    }
    to.push_back(std::move(step));
    from.pop_back();
}
