/*
 * Keeps a ribbon as groups of actions and turns them into buttons on demand. The editing methods
 * change only the lists; rebuild(), which a frame calls at the end of refreshActions(), compares
 * an outline of them with the last one built and remakes the buttons when it differs. Buttons and
 * menus borrow their actions from the container. An action has one place at a time, so adding it
 * to a group or a menu first takes it out of where it was.
 */
#include "Host/UI/ZKRToolBar.h"

#include "Host/Base/KPFText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

QList<ZKRAction*> visibleOf(const QList<ZKRAction*>& actions)
{
    QList<ZKRAction*> visible;
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(visible),
                 [](ZKRAction* each) { return each->isVisible(); });
    return visible;
}

QToolButton* createButton(ZKRAction* action, bool isSmall)
{
    constexpr int kLargeIcon = 28;
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where the user was working.
    button->setFocusPolicy(Qt::NoFocus);
    button->setDefaultAction(action);
    button->setToolButtonStyle(isSmall ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    if (!isSmall) {
        button->setIconSize({kLargeIcon, kLargeIcon});
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    if (!action->entries().isEmpty()) {
        auto* menu = new QMenu(button);
        for (ZKRAction* entry : action->entries())
            menu->addAction(entry);
        button->setMenu(menu);
        // With work, only the arrow opens the menu and the rest of the button triggers the action;
        // without work, the whole button opens it.
        button->setPopupMode(action->hasWork() ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
    return button;
}

} // namespace

IZKRToolBar::IZKRToolBar(IZKRActionContainer& container) : m_container(container)
{
    setObjectName("ribbon");
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft);
}

void IZKRToolBar::addGroup(const QString& group, const QString& caption)
{
    // A group that exists keeps its place, visibility and buttons, and gets just the new caption.
    if (!hasGroup(group))
        m_groups.append({group, {}, true, {}});
    m_groups[indexOf(group)].caption = caption;
}

void IZKRToolBar::setGroupVisible(const QString& group, bool visible)
{
    if (hasGroup(group))
        m_groups[indexOf(group)].visible = visible;
}

void IZKRToolBar::moveGroup(const QString& group, const QString& reference)
{
    // A group moved behind itself would be gone from the list when looked up as the reference, and
    // -1 + 1 would put it first.
    if (!hasGroup(group) || !hasGroup(reference) || indexOf(group) == indexOf(reference))
        return;
    const Group moved = m_groups.takeAt(indexOf(group));
    // The reference is looked up after the removal, which may have shifted it. Moving A behind C
    // in A, B, C leaves B, C with C at 1, so A goes in at 2.
    m_groups.insert(indexOf(reference) + 1, moved);
}

QStringList IZKRToolBar::groups() const
{
    QStringList names;
    for (const Group& group : m_groups)
        names << group.name;
    return names;
}

void IZKRToolBar::addAction(const QString& group, const QString& name, ZKRButtonKind kind, const QString& anchor)
{
    ZKRAction* action = m_container.find(name);
    if (!action)
        return;
    // Also forgets that the button was small, so an action added again as a large one becomes
    // large.
    removeAction(name);
    if (!hasGroup(group))
        addGroup(group, zkrTr(group));
    placeAfterCaption(m_groups[indexOf(group)].buttons, action, anchor);
    if (kind == ZKRButtonKind::Small)
        m_smallButtons.insert(action);
}

void IZKRToolBar::addMenuEntry(const QString& parent, const QString& action, const QString& anchor)
{
    if (ZKRAction* owner = m_container.find(parent)) {
        removeAction(action);
        placeAfterCaption(owner->m_entries, m_container.find(action), anchor);
    }
}

void IZKRToolBar::removeAction(const QString& name)
{
    ZKRAction* action = m_container.find(name);
    m_smallButtons.remove(action);
    for (Group& group : m_groups)
        group.buttons.removeAll(action);
    // An action does not know whose menu it is in, so every owner is searched.
    for (ZKRAction* owner : m_container.actions())
        owner->m_entries.removeAll(action);
}

bool IZKRToolBar::hasActionInGroup(const QString& group, const QString& action) const
{
    return hasGroup(group) && m_groups[indexOf(group)].buttons.contains(m_container.find(action));
}

QList<ZKRAction*> IZKRToolBar::shownActions() const
{
    QList<ZKRAction*> shown;
    for (const Group& group : m_groups) {
        // A hidden group adds nothing, not even the entries of its buttons. Each button is
        // followed by its visible entries, one level deep.
        for (ZKRAction* button : group.visible ? visibleOf(group.buttons) : QList<ZKRAction*>())
            shown << button << visibleOf(button->entries());
    }
    return shown;
}

void IZKRToolBar::rebuild()
{
    // exchange() stores the new outline and returns the old one, so the comparison and the update
    // are one step.
    if (const QString wanted = outline(); std::exchange(m_builtOutline, wanted) == wanted)
        return;
    // Deleting a layout item leaves its widget alive, so the widget is hidden at once and deleted
    // separately.
    while (QLayoutItem* item = layout()->takeAt(0)) {
        // Later, because the click that caused this may still be on its way out of one of the buttons.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (const Group& group : std::as_const(m_groups)) {
        // A group whose buttons are all invisible would otherwise leave a bare caption.
        if (group.visible && !visibleOf(group.buttons).isEmpty())
            layout()->addWidget(createGroupWidget(group));
    }
}

int IZKRToolBar::indexOf(const QString& group) const
{
    for (int i = 0; i < m_groups.size(); ++i) {
        if (sameText(m_groups[i].name, group))
            return i;
    }
    return -1;
}

/// Differs whenever the buttons must be made anew; captions, icons and states follow their actions by themselves.
QString IZKRToolBar::outline() const
{
    // A group "Edit" with A, which has work, and B, which has none, gives "Edit|2|A!|B". Hiding B
    // gives "Edit|2|A!", so the buttons are remade. The mark is needed because work decides how a
    // button opens its menu.
    QStringList parts;
    for (const Group& group : m_groups)
        parts << group.caption << QString::number(group.buttons.size());
    for (const ZKRAction* action : shownActions())
        parts << action->getName() + (action->hasWork() ? "!" : "");
    return parts.join('|');
}

QWidget* IZKRToolBar::createGroupWidget(const Group& group) const
{
    constexpr int kSmallButtonsPerColumn = 3;
    auto* buttons = new QHBoxLayout;
    QVBoxLayout* column = nullptr;
    for (ZKRAction* action : visibleOf(group.buttons)) {
        const bool isSmall = m_smallButtons.contains(action);
        // Four small buttons make a column of three and one of one. A large button does not end a
        // column: a small one after it still fills the column begun before it.
        if (isSmall && (!column || column->count() == kSmallButtonsPerColumn))
            buttons->addLayout(column = new QVBoxLayout);
        (isSmall ? static_cast<QBoxLayout*>(column) : buttons)->addWidget(createButton(action, isSmall));
    }

    auto* caption = new QLabel(group.caption);
    caption->setAlignment(Qt::AlignCenter);
    auto* frame = new QFrame;
    frame->setObjectName("ribbonGroup");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);
    // The buttons had no parent so far. Adding their layout makes them children of the frame, and
    // they are deleted with it.
    layout->addLayout(buttons, 1);
    layout->addWidget(caption);
    return frame;
}
