#include "Host/UI/Grid/ZKRGridFrame.h"

#include "Host/Base/KPFFiles.h"
#include "Host/UI/ZKRFrameExtension.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QMenu>

namespace {

constexpr char actFillDown[] = "FillDown";

/// The field that a column edits: the one for all tables, else that of the first table named.
QString fieldOf(const ZKRColSetting& column)
{
    const QString common = column.fieldSettings.value({}).editFieldName;
    return common.isEmpty() && !column.fieldSettings.isEmpty() ? column.fieldSettings.first().editFieldName : common;
}

} // namespace

ZKRGridFrame::~ZKRGridFrame()
{
    // The grid first: closing its editor must not reach handlers and slots of a frame that is half gone.
    if (m_grid) {
        m_grid->disconnect(this);
        m_dataSource->disconnect(this);
        delete std::exchange(m_grid, nullptr);
    }
    if (m_handler && gridExtension())
        gridExtension()->detachGridEvent(m_handler.get());
}

std::unique_ptr<ZKRGridEventHandler> ZKRGridFrame::createGridEventHandler()
{
    return std::make_unique<ZKRGridEventHandler>();
}

void ZKRGridFrame::createFrameLayout(QBoxLayout* layout)
{
    m_dataSource = new WLXGridDataSource(this);
    *m_dataSource->gridSetting() = loadGridSetting();
    if (gridExtension())
        gridExtension()->customizeGridSetting(m_dataSource->gridSetting());
    customizeGridSetting(m_dataSource->gridSetting());
    if (const IKPFJobService* job = getJobService(); job && !getWLFCfgModuleDesc().isEmpty())
        uiService()->desktop().restoreColumns(*m_dataSource->gridSetting(),
                                              IKPFAppDeskTop::configKey(getWLFCfgModuleDesc(), *job));
    recreateViews();

    m_grid = new WLXTableView(m_dataSource, this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_grid, 1);

    m_handler = createGridEventHandler();
    m_handler->attachGridEvent(uiService(), m_dataSource);
    if (gridExtension())
        gridExtension()->attachGridEvent(m_handler.get());

    connect(m_grid, &WLXTableView::currentRecordChanged, this, &ZKRFrame::currentRecordChanged);
    connect(m_grid, &WLXTableView::currentRecordChanged, this, &ZKRFrame::refreshActions);
    connect(m_dataSource, &WLXGridDataSource::synced, this, &ZKRFrame::refreshActions);
    connect(m_grid, &WLXTableView::deleteKeyPressed, this, &ZKRGridFrame::deleteByKey);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { showPopupMenu(m_grid->viewport()->mapToGlobal(position)); });
    if (!hasColumnMenu())
        return;
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { showColumnMenu(m_grid->horizontalHeader()->mapToGlobal(position)); });
}

QList<KPFColMenuEntry> ZKRGridFrame::columnMenu()
{
    KPFColMenuEntries entries;
    const QList<ZKRColSetting>& columns = m_dataSource->gridSetting()->colSettings();
    for (int col = 0; col < columns.size(); ++col) {
        if (!columns[col].caption.isEmpty())
            entries << new KPFColMenuEntry{columns[col].caption, fieldOf(columns[col]),
                                           m_dataSource->isColumnVisible(col)};
    }
    QSet<QString> leftOut;
    customizeColumnMenu(entries, leftOut);
    QList<KPFColMenuEntry> menu;
    for (const KPFColMenuEntry* entry : std::as_const(entries)) {
        if (!leftOut.contains(entry->caption))
            menu << *entry;
    }
    qDeleteAll(entries);
    return menu;
}

void ZKRGridFrame::setColumnShown(const QString& caption, bool shown)
{
    WLXGridSetting* setting = m_dataSource->gridSetting();
    const int col = KPFBaseGridSettingUtils::indexOfColCaption(setting, caption);
    if (col < 0)
        return;
    KPFBaseGridSettingUtils::setColVisible(setting, setting->colSettings().at(col).identity, shown);
    refresh();
}

void ZKRGridFrame::showColumnMenu(const QPoint& position)
{
    QMenu menu(this);
    for (const KPFColMenuEntry& entry : columnMenu()) {
        QAction* action = menu.addAction(entry.caption);
        action->setCheckable(true);
        action->setChecked(entry.visible);
        connect(action, &QAction::toggled, this,
                [this, caption = entry.caption](bool shown) { setColumnShown(caption, shown); });
    }
    menu.exec(position);
}

void ZKRGridFrame::createActions(IZKRActionContainer* actions)
{
    actions->add(actFillDown, "向下填充")->setWork(m_grid, &WLXTableView::fillDown);
}

void ZKRGridFrame::deleteByKey()
{
    // The command that carries the Delete key, with the confirmation that it asks from its button too.
    const QKeySequence key(QKeySequence::Delete);
    for (ZKRAction* action : getActionContainer()->actions()) {
        if (action->shortcut() == key && action->isEnabled()) {
            action->trigger();
            return;
        }
    }
}

void ZKRGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    menu->insertAction(actFillDown);
}

void ZKRGridFrame::recreateViews()
{
    std::vector<WLXView> views = createViews();
    for (const WLXView& view : views) {
        if (!view || !gridExtension())
            continue;
        view.setFilterEvent([extension = gridExtension(), own = view.filterEvent()](const WLXRecord& record) {
            bool accept = !own || own(record);
            if (accept)
                extension->filterRecord(record, accept);
            return accept;
        });
    }
    m_dataSource->setViews(std::move(views));
}

QString ZKRGridFrame::hostSettingFile(const QString& name) const
{
    return KPFInstallPathUtils::getHostWLFPath(uiService()->getService()->context()) + name;
}

ZKRGridFrameExtension* ZKRGridFrame::gridExtension() const
{
    return qobject_cast<ZKRGridFrameExtension*>(getFrameExtension());
}

WLXGridSetting ZKRGridFrame::loadGridSetting()
{
    QString fileName = getGridSettingFileName();
    if (gridExtension())
        gridExtension()->getCustomizeGridSettingFileName(fileName);
    if (!needsGridSetting() && !fileExists(fileName))
        return {};
    return WLXGridSetting::load(fileName);
}
