#pragma once

#include "Host/UI/ZKRAction.h"

#include <QSet>
#include <QWidget>

enum class ZKRButtonKind { Small = 1, Large = 3 };

/// A frame's ribbon. It has the one page "VDQ_Home", so groups are addressed by their names alone. An unknown action
/// or group is ignored, an action stands in one place only, and a group without a visible button is not shown.
class IZKRToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit IZKRToolBar(IZKRActionContainer& container);

    IZKRActionContainer* getActionContainer() const { return &m_container; }

    /// Adds the group at the end, or gives an existing one the caption.
    void addGroup(const QString& group, const QString& caption);
    bool hasGroup(const QString& group) const { return indexOf(group) >= 0; }
    void setGroupVisible(const QString& group, bool visible);
    /// False for a group that is hidden or absent.
    bool isGroupVisible(const QString& group) const { return hasGroup(group) && m_groups[indexOf(group)].visible; }
    /// Puts the group right after the other.
    void moveGroup(const QString& group, const QString& reference);
    QStringList groups() const;

    /// Puts a button after the one with the anchor as its caption, else at the end of the group. A new group is
    /// captioned with the translation of its name.
    void addAction(const QString& group, const QString& action, ZKRButtonKind kind = ZKRButtonKind::Large,
                   const QString& anchor = {});
    /// The same for an entry of another action's drop-down menu.
    void addMenuEntry(const QString& parent, const QString& action, const QString& anchor = {});
    void removeAction(const QString& action);
    bool hasActionInGroup(const QString& group, const QString& action) const;

    /// What the user sees, in order: each button followed by its entries.
    QList<ZKRAction*> shownActions() const;
    /// Brings the buttons in line with the groups and the actions' states. The frame calls it.
    void rebuild();

private:
    struct Group
    {
        QString name;
        QString caption;
        bool visible = true;
        QList<ZKRAction*> buttons;
    };

    int indexOf(const QString& group) const;
    QString outline() const;
    QWidget* createGroupWidget(const Group& group) const;

    IZKRActionContainer& m_container;
    QList<Group> m_groups;
    QSet<ZKRAction*> m_smallButtons;
    QString m_builtOutline;
};
