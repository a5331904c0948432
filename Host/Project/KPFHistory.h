#pragma once

#include "Host/Engine/WLX.h"

#include <QString>

#include <vector>

/// The user's undo and redo over several models, such as a bid and its unit projects. What the models commit during
/// one user action is one step, undone in reverse order; each model keeps the changes of its own part of the step.
class KPFHistory
{
public:
    /// Marks one user action for its own lifetime. Actions nest; the outermost one names the step.
    class [[nodiscard]] Action
    {
    public:
        explicit Action(const QString& caption);
        ~Action();
        Q_DISABLE_COPY_MOVE(Action)
    };

    KPFHistory() = default;
    ~KPFHistory();
    Q_DISABLE_COPY_MOVE(KPFHistory)

    /// Starts keeping the model's steps. What the model holds already cannot be undone.
    void watch(const WLXModel& model);
    /// Stops keeping the model's steps and forgets every step, since steps that took it in can no longer be undone.
    void forget(const WLXModel& model);
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    /// The action's caption, or the update's own name when no action was open.
    QString undoName() const { return m_undo.empty() ? QString() : m_undo.back().name; }
    QString redoName() const { return m_redo.empty() ? QString() : m_redo.back().name; }
    /// A step that can no longer be taken back whole, because a model has dropped its part of it, is refused with
    /// a message and forgotten with all before it. A failure midway puts back what was done.
    void undo();
    void redo();

private:
    struct Part
    {
        WLXModel model;
        quint64 stamp;
    };
    struct Step
    {
        QString name;
        quint64 action;
        std::vector<Part> parts;
    };

    void committed(const WLXModel& model, quint64 stamp);
    void replay(std::vector<Step>& from, std::vector<Step>& to, bool isUndo);

    std::vector<WLXModel> m_models;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    bool m_isReplaying = false;
};
