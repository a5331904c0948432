#include "Host/UI/ZKRAction.h"

#include "Host/Base/KPFPrompt.h"
#include "Host/Base/KPFText.h"

#include <QCoreApplication>

QString zkrTr(const QString& key)
{
    return QCoreApplication::translate("VDQ", key.toUtf8().constData());
}

ZKRAction::ZKRAction(const QString& name, const QString& caption, const QString& icon)
{
    setObjectName(name);
    setCaption(caption);
    setIcon(icon);
    // A key of a frame's command is for that frame's grid alone, which passes it on; the window has many such frames.
    setShortcutContext(Qt::WidgetShortcut);
    connect(this, &QAction::triggered, this, [this] {
        // A copy, since the work may rewire its own action.
        if (const auto work = hasWork() ? m_work : nullptr)
            runShowingErrors(work);
    });
}

void ZKRAction::setCaption(const QString& caption)
{
    setText(caption);
    setIconText(QString(caption).replace(' ', '\n'));
}

void ZKRAction::setIcon(const QString& resourceName)
{
    if (std::exchange(m_icon, resourceName) != resourceName)
        QAction::setIcon(resourceName.isEmpty() ? QIcon() : QIcon(QPixmap(resourceName)));
}

void ZKRAction::setWork(QObject* context, std::function<void()> work)
{
    m_context = context;
    m_work = std::move(work);
}

ZKRAction* IZKRActionContainer::find(const QString& name) const
{
    for (QObject* action : m_owner.children()) {
        if (sameText(action->objectName(), name))
            return static_cast<ZKRAction*>(action);
    }
    return nullptr;
}

ZKRAction* IZKRActionContainer::add(const QString& name, const QString& caption, const QString& icon)
{
    if (ZKRAction* existing = find(name))
        return existing;
    auto* action = new ZKRAction(name, caption, icon);
    action->setParent(&m_owner);
    return action;
}

void IZKRMenuBar::insertAction(const QString& action, const QString& anchor)
{
    placeAfterCaption(m_entries, m_container.find(action), anchor);
}

void placeAfterCaption(QList<ZKRAction*>& list, ZKRAction* action, const QString& anchor)
{
    if (!action)
        return;
    list.removeAll(action);
    const auto found = std::find_if(list.begin(), list.end(), [&](const ZKRAction* each) {
        return !anchor.isEmpty() && each->getCaption() == anchor;
    });
    list.insert(found == list.end() ? found : found + 1, action);
}
