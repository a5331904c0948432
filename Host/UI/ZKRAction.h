#pragma once

#include <QAction>
#include <QPointer>

#include <functional>

/// The text that the installed translation gives a key such as "VDQ_Home"; the key itself when it has none.
QString zkrTr(const QString& key);

/// A command of a frame. On a large button, a blank in the caption becomes a line break.
class ZKRAction : public QAction
{
    Q_OBJECT

public:
    ZKRAction(const QString& name, const QString& caption, const QString& icon = {});

    QString getName() const { return objectName(); }
    QString getCaption() const { return text(); }
    void setCaption(const QString& caption);
    QString getIcon() const { return m_icon; }
    void setIcon(const QString& resourceName);
    void setHint(const QString& hint) { setToolTip(hint); }

    /// Replaces what the action does, for as long as the context lives. What the work throws is shown to the user.
    void setWork(QObject* context, std::function<void()> work);
    template<class Context, class Base>
    void setWork(Context* context, void (Base::*slot)())
    {
        setWork(context, [context, slot] { (context->*slot)(); });
    }
    /// An action without work only opens its entries.
    void clearWork() { setWork(nullptr, {}); }
    bool hasWork() const { return m_context && m_work; }

    /// The entries of its drop-down menu, which IZKRToolBar::addMenuEntry() adds.
    QList<ZKRAction*> entries() const { return m_entries; }

private:
    friend class IZKRToolBar;

    QString m_icon;
    QPointer<QObject> m_context;
    std::function<void()> m_work;
    QList<ZKRAction*> m_entries;
};

using IZKRAction = ZKRAction;

/// Owns the actions of a frame.
class IZKRActionContainer
{
public:
    /// Null when absent.
    ZKRAction* find(const QString& name) const;
    /// Makes the action, or gives the one that already has the name.
    ZKRAction* add(const QString& name, const QString& caption, const QString& icon = {});
    QList<ZKRAction*> actions() const { return m_owner.findChildren<ZKRAction*>(); }

private:
    QObject m_owner;
};

/// A frame's popup menu. An unknown action is ignored.
class IZKRMenuBar
{
public:
    explicit IZKRMenuBar(IZKRActionContainer& container) : m_container(container) {}

    IZKRActionContainer* getActionContainer() const { return &m_container; }
    /// Puts the action after the entry with the anchor as its caption, else at the end.
    void insertAction(const QString& action, const QString& anchor = {});
    void removeAction(const QString& action) { m_entries.removeAll(m_container.find(action)); }
    QList<ZKRAction*> entries() const { return m_entries; }

private:
    IZKRActionContainer& m_container;
    QList<ZKRAction*> m_entries;
};

/// Moves or inserts the action after the one with the anchor as its caption, else to the end.
void placeAfterCaption(QList<ZKRAction*>& list, ZKRAction* action, const QString& anchor);
