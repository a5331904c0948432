/*
 * Builds a window as a tree of frames, each with a URL, and lets the extension found for that URL
 * alter the frame along the way. init() registers the frame and runs initialize(). A composite
 * frame makes and initialises its children while building its content, so they are complete before
 * its own actions and ribbon exist. Later, refreshActions() works out again what is enabled: after
 * a triggered action, on showing and before the popup menu. Records travel from a module's master
 * through setMasterRecord() to the slaves and their tabs.
 */
#include "Host/UI/ZKRFrame.h"

#include "Host/Base/KPFText.h"
#include "Host/UI/Grid/WLXTableView.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRFrameExtension.h"

#include <QBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

QString KPFURLUtils::connectURL(QStringList parts)
{
    // Without this, an outermost frame would get a leading bar: {"", "Master"} gives "Master", and
    // {"A", "Master"} gives "A|Master".
    parts.removeAll(QString());
    return parts.join('|');
}

ZKRFrame::ZKRFrame()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ZKRFrame::init(QWidget* parent, IZKRUIService* uiService, const QString& parentURL, const QString& name)
{
    setParent(parent);
    setObjectName(name);
    m_uiService = uiService;
    m_url = KPFURLUtils::connectURL({parentURL, name});
    if (uiService && !m_url.isEmpty()) {
        // Registered before initialize(), during which the extension is called and may look its
        // frame up by URL.
        uiService->registerFrame(*this);
        m_extension = uiService->getFrameExtension(m_url);
    }
    initialize();
}

void ZKRFrame::broadcast(const QString& message, bool& handled, int wParam, int lParam)
{
    onBroadcast(message, handled, wParam, lParam);
    // The frames right inside this one, wherever their layout put them; each passes the event on to its own.
    for (ZKRFrame* inner : findChildren<ZKRFrame*>()) {
        if (handled)
            return;
        // findChildren() also finds frames of frames. With A around B around C, A's search meets C
        // too, but the climb from C stops at B, so C hears the message from B alone.
        QWidget* outer = inner->parentWidget();
        while (outer && !qobject_cast<ZKRFrame*>(outer))
            outer = outer->parentWidget();
        if (outer == this)
            inner->broadcast(message, handled, wParam, lParam);
    }
}

IKPFJobService* ZKRFrame::getJobService() const
{
    return m_uiService ? dynamic_cast<IKPFJobService*>(m_uiService->getService()) : nullptr;
}

IKPFBidService* ZKRFrame::getBidService() const
{
    return m_uiService ? dynamic_cast<IKPFBidService*>(m_uiService->getService()) : nullptr;
}

QVariant ZKRFrame::queryOption(const QString& key, const QString& argument) const
{
    return m_extension ? m_extension->queryOption(key, argument) : QVariant();
}

void ZKRFrame::leaveQuery()
{
    for (WLXTableView* grid : findChildren<WLXTableView*>())
        grid->finishEditing();
}

void ZKRFrame::activate()
{
    // The frame passes itself, not the page it stands on, so each group on the way up must find
    // its own page for it.
    for (QWidget* outer = parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto* frame = qobject_cast<ZKRFrame*>(outer))
            frame->raiseChild(this);
    }
}

void ZKRFrame::refreshActions()
{
    // updateActions() and the extension only need to disable; an action disabled last time would
    // otherwise stay so.
    for (ZKRAction* action : m_actions.actions())
        action->setEnabled(true);
    runShowingErrors([this] {
        updateActions();
        if (m_extension)
            m_extension->updateActionState(&m_actions);
    });
    if (m_toolBar)
        m_toolBar->rebuild();
}

void ZKRFrame::setMasterRecord(const WLXRecord& record)
{
    // Stored first, so that masterRecord() already gives the new record inside the hook.
    m_masterRecord = record;
    innerDoMasterRecordChange(record);
}

void ZKRFrame::initialize()
{
    auto* column = static_cast<QBoxLayout*>(layout());
    createFrameLayout(column);

    // Actions come before ribbon and menu, which look them up by name and ignore unknown ones. The
    // extension adds its own before createToolBar(), so that can place them too.
    createActions(&m_actions);
    if (m_extension)
        m_extension->customizeAction(&m_actions);
    m_toolBar = createToolBar();
    if (m_toolBar) {
        // The content is already in the column, so index 0 puts the ribbon above it.
        column->insertWidget(0, m_toolBar);
        if (m_extension)
            m_extension->customizeToolBar(m_toolBar);
    }
    createPopupMenu(&m_popupMenu);
    if (m_extension)
        m_extension->customizePopupMenu(&m_popupMenu);

    // Queued, so that the action's own work is done, whatever it changed.
    for (ZKRAction* action : m_actions.actions())
        connect(action, &QAction::triggered, this, &ZKRFrame::refreshActions, Qt::QueuedConnection);
    // Also fills the ribbon for the first time, through rebuild().
    refreshActions();
}

void ZKRFrame::showPopupMenu(const QPoint& globalPosition)
{
    refreshActions();
    if (m_extension)
        runShowingErrors([this] { m_extension->beforePopupMenuPop(&m_popupMenu); });
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu deletes itself on closing. The actions belong to the
    // container and outlive it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (ZKRAction* entry : m_popupMenu.entries())
        menu->addAction(entry);
    menu->popup(globalPosition);
}

void ZKRFrame::showEvent(QShowEvent* event)
{
    // Switching tabs shows and hides pages, so this runs whenever the frame's page comes to the
    // front, not just once.
    QFrame::showEvent(event);
    runShowingErrors([this] {
        doActivate();
        if (m_extension)
            m_extension->activeEvent();
    });
    refreshActions();
}

void ZKRFrame::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (m_extension)
        runShowingErrors([this] { m_extension->deactiveEvent(); });
}

int IZKRFrameFactories::indexOf(const QString& name) const
{
    for (int i = count() - 1; i >= 0; --i) {
        if (sameText(at(i).getFrameInfo().name, name))
            return i;
    }
    return -1;
}

void IZKRFrameFactories::insert(int index, std::unique_ptr<IZKRFrameFactory> factory)
{
    m_factories.insert(m_factories.begin() + (index < 0 || index > count() ? count() : index), std::move(factory));
}

void IZKRFrameFactories::replace(std::unique_ptr<IZKRFrameFactory> factory)
{
    // Looked up before the removal. In A, B, C, replacing B removes index 1 and inserts there
    // again; for an unknown name, -1 makes insert() append.
    const int index = indexOf(factory->getFrameInfo().name);
    remove(factory->getFrameInfo().name);
    insert(index, std::move(factory));
}

void IZKRFrameFactories::remove(const QString& name)
{
    if (const int index = indexOf(name); index >= 0)
        m_factories.erase(m_factories.begin() + index);
}

std::vector<ZKRCompositeFrame::Child> ZKRCompositeFrame::createChildren()
{
    IZKRFrameFactories factories;
    registerFrameFactory(&factories);
    QMap<QString, bool> visible;
    if (ZKRFrameExtension* extension = getFrameExtension()) {
        extension->customFrameFactory(&factories);
        extension->customizeFrameVisible(visible);
    }

    std::vector<Child> children;
    for (int i = 0; i < factories.count(); ++i) {
        const ZKRFrameInfo info = factories.at(i).getFrameInfo();
        if (!visible.value(info.name, true))
            continue;
        std::unique_ptr<ZKRFrame> frame = factories.at(i).createFrame();
        // If init() throws, the unique_ptr deletes the half-built frame, which also takes it out
        // of its parent. After release() the parent owns it.
        frame->init(this, uiService(), info.parentURL.isEmpty() ? getFrameURL() : info.parentURL, info.name);
        children.push_back({info, frame.release()});
    }
    return children;
}

int KPFGroupFrame::pageIndex(const QString& name) const
{
    // init() made the factory's name the page's object name. The tabs exist only once
    // createFrameLayout() has run.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->objectName() == name)
            return i;
    }
    return -1;
}

void KPFGroupFrame::setPageVisible(const QString& name, bool visible)
{
    if (const int index = pageIndex(name); index >= 0)
        m_tabs->setTabVisible(index, visible);
}

void KPFGroupFrame::setPageEnabled(const QString& name, bool enabled)
{
    if (const int index = pageIndex(name); index >= 0)
        m_tabs->setTabEnabled(index, enabled);
}

bool KPFGroupFrame::isPageVisible(const QString& name) const
{
    const int index = pageIndex(name);
    return index >= 0 && m_tabs->isTabVisible(index);
}

bool KPFGroupFrame::isPageEnabled(const QString& name) const
{
    const int index = pageIndex(name);
    return index >= 0 && m_tabs->isTabEnabled(index);
}

QStringList KPFGroupFrame::pageCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_tabs->count(); ++i)
        captions << m_tabs->tabText(i);
    return captions;
}

void KPFGroupFrame::createFrameLayout(QBoxLayout* layout)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    for (const Child& page : createChildren())
        m_tabs->addTab(page.frame, page.info.caption);
    m_tabs->setTabBarAutoHide(true);
    layout->addWidget(m_tabs);
}

void KPFGroupFrame::innerDoMasterRecordChange(const WLXRecord& record)
{
    // The tabs are filled from createChildren(), so the unchecked cast holds. Hidden pages get the
    // record too.
    for (int i = 0; i < m_tabs->count(); ++i)
        static_cast<ZKRFrame*>(m_tabs->widget(i))->setMasterRecord(record);
}

void KPFGroupFrame::raiseChild(ZKRFrame* child)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        // True for the page itself as well as for a frame deep inside it.
        if (m_tabs->widget(i)->isAncestorOf(child))
            m_tabs->setCurrentIndex(i);
    }
}

void KPFModuleFrame::createFrameLayout(QBoxLayout* layout)
{
    auto* splitter = new QSplitter(orientation(), this);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);

    const std::vector<Child> children = createChildren();
    QList<int> shares;
    for (const Child& child : children) {
        splitter->addWidget(child.frame);
        // The first child is the master, whatever its name, so an extension that inserts a factory
        // at 0 changes the master. Read inside the loop because an empty list has no front.
        ZKRFrame* master = children.front().frame;
        // Larger than any screen, so that the sizes act as proportions.
        shares << 100 * (child.frame == master ? masterPercent() : 100 - masterPercent());
        if (child.frame == master)
            continue;
        // The slave is the context object, so the connection ends with it and the captured pointer
        // is not used afterwards.
        connect(master, &ZKRFrame::currentRecordChanged, child.frame, [slave = child.frame](const WLXRecord& record) {
            runShowingErrors([&] { slave->setMasterRecord(record); });
        });
        // The master was built before the connection, so a record it already announced is handed
        // over here. A master that is not a grid gives an empty record.
        const auto* grid = qobject_cast<ZKRGridFrame*>(master);
        child.frame->setMasterRecord(grid ? grid->currentRecord() : WLXRecord());
    }
    // At 70 percent, a master with two slaves gets 7000, 3000 and 3000, which is about 54 percent
    // of the space.
    splitter->setSizes(shares);
}
