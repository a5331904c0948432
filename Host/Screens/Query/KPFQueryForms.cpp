/*
 * Lets the user look up norms and resources in the installed databases and take them into the job.
 * The base form owns the database box, the search text and the grid. A change of any of them ends
 * in reload(), which gives the grid a database and either the search filter or the scope filter of
 * the derived form. The norm form adds chapters and guidance for a target item and inserts the
 * chosen norm under that item. The resource form hands its choice to an executer, or just adds it
 * to the project. Derived forms call build() first, then create the grid, then add their buttons.
 */
#include "Host/Screens/Query/KPFQueryForms.h"

#include "Host/Base/KPFFailureText.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFBQGuidance.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"
#include "Host/Project/KPFColumnNames.h"
#include "Host/Project/KPFHistory.h"
#include "Host/Screens/Job/KPFNewNormItemForm.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

/// The quantity of the BQ item above, which a new norm item takes.
constexpr char kBQQuantity[] = "QDL";
constexpr char kPriceColumn[] = "基价";

/// "J2-6" stands in chapter "J2", numbered 2; a code without a chapter gives an empty prefix.
struct KPFNormChapter
{
    QString prefix;
    int number = 0;
};

// Letters are optional: "J2-6" gives prefix "J2" and number 2, "3-15" gives "3" and 3. A code with
// no digits and hyphen at its start gives an empty prefix, which callers take as having no
// chapter.
KPFNormChapter chapterOf(const QString& code)
{
    static const QRegularExpression pattern("^([A-Za-z]*)(\\d+)-");
    const QRegularExpressionMatch match = pattern.match(code);
    if (!match.hasMatch())
        return {};
    return {match.captured(1) + match.captured(2), match.captured(2).toInt()};
}

/// The base price of a norm: its usages at the database's budget prices.
class KPFNormQueryEventHandler : public KPFGridEventHandler
{
public:
    // Keeps a reference to the frame, not to its database, so that prices follow when show()
    // switches to another one. The frame must outlive the handler.
    explicit KPFNormQueryEventHandler(const KPFQueryGridFrame& frame) : m_frame(frame) {}

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        // Other cells return with value and handled untouched, so the grid goes on as usual.
        if (!cell.isColumn(kPriceColumn) || !cell.isTable(ptnNormItem) || !m_frame.normDB())
            return;
        double price = 0;
        // Two lines with usages 2 and 0.5 at budget prices 50 and 10 give 2 × 50 + 0.5 × 10 = 105.
        // A line whose code has no resource in the database adds nothing to the sum.
        for (const WLXRecord& line : cell.record.asTable(ptnLMMDetail).records()) {
            if (const WLXRecord resource = m_frame.normDB()->findResource(line.asString(pfnCode)))
                price += line.asFloat(pfnUsage) * resource.asFloat(pfnBudgetRate);
        }
        value = price;
        handled = true;
    }

private:
    const KPFQueryGridFrame& m_frame;
};

// Runs while the resource form's base class is being initialized, so a null service, or one that
// is not a job's, ends construction before the job reference is bound.
IKPFJobService& jobOf(IZKRUIService* uiService)
{
    auto* job = dynamic_cast<IKPFJobService*>(uiService ? uiService->getService() : nullptr);
    if (!job)
        throw KPFException("查询窗口只能在单位工程中打开。");
    return *job;
}

} // namespace

IQueryExecuter::~IQueryExecuter() = default;

KPFQueryGridFrame::KPFQueryGridFrame(IKPFJobService& job, QString tableName, QString settingFile)
    : m_job(job), m_tableName(std::move(tableName)), m_settingFile(std::move(settingFile))
{
}

// Before init() there is no data source, and the values are only kept for the first createViews().
// Later calls rebuild the views at once. The database is not owned and must stay alive while it is
// shown; null leaves the grid without views.
void KPFQueryGridFrame::show(const INormDB* normDB, const QString& filter)
{
    m_normDB = normDB;
    m_filter = filter;
    if (getDataSource())
        recreateViews();
}

std::vector<WLXView> KPFQueryGridFrame::createViews()
{
    if (!m_normDB)
        return {};
    return {m_normDB->model().table(m_tableName).createView(m_filter)};
}

std::unique_ptr<ZKRGridEventHandler> KPFQueryGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFNormQueryEventHandler>(*this);
}

// adjustSetting has to be assigned before init(), or the setting is read without it.
void KPFQueryGridFrame::customizeGridSetting(WLXGridSetting* setting)
{
    if (adjustSetting)
        adjustSetting(setting);
}

// Creates the widgets and fills the database box, but lays nothing out; build() does that. The
// main database comes first, followed by the others that share its series object. A job whose main
// database is not installed cannot open the form.
KPFQueryForm::KPFQueryForm(IKPFJobService& job, IZKRUIService* uiService, QWidget* parent)
    : QWidget(parent), m_job(job), m_uiService(uiService), m_databases(new QComboBox), m_searchText(new QLineEdit),
      m_side(new QVBoxLayout), m_body(new QHBoxLayout), m_buttons(new QHBoxLayout)
{
    resize(860, 540);
    const INormDB* main = m_job.mainNormDB();
    if (!main)
        throw KPFException(QString("没有安装编号为 %1 的定额库。").arg(m_job.mainNormDBID()));
    m_databases->addItem(main->name(), main->id());
    for (const INormDB& other : m_job.context().normDBList().normDBs()) {
        if (&other != main && &other.series() == &main->series())
            m_databases->addItem(other.name(), other.id());
    }
    m_searchText->setPlaceholderText("输入编码或名称");
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] { search(m_searchText->text()); });
}

// Called once by the derived form, before createGrid(), which uses the table name stored here.
void KPFQueryForm::build(const QString& tableName)
{
    m_tableName = tableName;
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel("定额库"));
    searchRow->addWidget(m_databases, 1);
    searchRow->addWidget(m_searchText, 1);
    auto* find = new QPushButton("查找");
    connect(find, &QPushButton::clicked, this, [this] { search(m_searchText->text()); });
    searchRow->addWidget(find);
    layout->addLayout(searchRow);

    m_body->addLayout(m_side);
    layout->addLayout(m_body, 1);
    m_buttons->addStretch();
    layout->addLayout(m_buttons);

    // Connected after the constructor has filled the box, so adding the first entry does not
    // trigger it. databaseChanged() comes before reload(), because the new filter depends on the
    // state it resets.
    connect(m_databases, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        databaseChanged();
        reload();
    });
}

// Can be called again to replace the grid. If init() throws, the new grid is destroyed with its
// pointer and m_grid still holds the old one.
void KPFQueryForm::createGrid(const QString& settingFile, const QString& frameName, const QString& url,
                              std::function<void(WLXGridSetting*)> adjustSetting)
{
    // The old grid goes only once the new one has read its setting.
    auto fresh = std::make_unique<KPFQueryGridFrame>(m_job, m_tableName, settingFile);
    fresh->adjustSetting = std::move(adjustSetting);
    // The frame is given its database before init(), so its first views already have one.
    fresh->show(currentDatabase(), {});
    fresh->init(this, m_uiService, url, frameName);
    delete m_grid;
    m_grid = fresh.release();
    m_body->addWidget(m_grid, 1);
    reload();
}

// Catches what the work throws, since an exception must not pass from a slot into Qt's event loop.
// The message is shown through the grid, so the grid has to exist before a button can be clicked.
QPushButton* KPFQueryForm::addButton(const QString& caption, std::function<void()> work)
{
    auto* button = new QPushButton(caption);
    connect(button, &QPushButton::clicked, this, [this, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& failure) {
            m_grid->warn(userMessageOf(failure));
        }
    });
    m_buttons->addWidget(button);
    return button;
}

// An empty text ends a search and returns to the scope filter. searchStarted() comes before
// reload() and lets the derived form drop its own scope. Setting the text does not emit
// returnPressed, so the search does not start itself again.
void KPFQueryForm::search(const QString& text)
{
    m_search = text.trimmed();
    m_searchText->setText(m_search);
    if (!m_search.isEmpty())
        searchStarted();
    reload();
}

// An id that is not in the box changes nothing. Choosing another database reloads through the
// box's signal, but choosing the one already shown emits none, so callers reload for themselves.
void KPFQueryForm::selectDatabase(int normDBID)
{
    const int index = m_databases->findData(normDBID);
    if (index >= 0)
        m_databases->setCurrentIndex(index);
}

// Looked up by id at each call. The result can be null, which both the grid and fillSections()
// allow for.
const INormDB* KPFQueryForm::currentDatabase() const
{
    return m_job.context().normDBList().findNormDB(m_databases->currentData().toInt());
}

// Does nothing until the first grid has been created.
void KPFQueryForm::reload()
{
    if (!m_grid)
        return;
    // A search looks through the whole database, whatever chapter is shown.
    m_grid->show(currentDatabase(), m_search.isEmpty()
                                        ? scopeFilter()
                                        : wlxFilter("Pos(%1, Code) > 0 or Pos(%1, Description) > 0", m_search));
}

// The grid comes before the chapters are filled; until then the tree has no current item and
// scopeFilter() gives no restriction. The signals are connected last, after the tree and the index
// box have their first contents.
KPFQueryNormForm::KPFQueryNormForm(IKPFJobService& job, IZKRUIService* uiService, QWidget* parent)
    : KPFQueryForm(job, uiService, parent), m_sections(new QTreeWidget), m_indexDatabases(new QComboBox)
{
    setWindowTitle("查询定额");
    m_sections->setHeaderHidden(true);
    m_sections->setMaximumWidth(220);
    sideLayout()->addWidget(new QLabel("清单指引"));
    sideLayout()->addWidget(m_indexDatabases);
    sideLayout()->addWidget(m_sections, 1);

    // The host's file, unless the region names its own.
    QString file = m_job.context().installationPath() + "Screens/NormQuery.WLF";
    m_job.plugin<IKPFQueryFormServicePlugin>().call(
        &IKPFNormDBQueryFrameRegionWLFFilePathPlugin::doNormDBQueryFrameRegionWLFFilePath, file);
    build(ptnNormItem);
    createGrid(file, "KPFQueryNormForm", {});
    addButton("插入", [this] { pickCurrent(); });
    addButton("补充子目", [this] { newNormItem(); });

    fillSections();
    fillIndexDatabases();
    connect(m_sections, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        // Guidance is switched off first, because scopeFilter() puts it ahead of the chapter.
        // showSection() then sets the chapter, and the empty search clears any text that would
        // hide it.
        m_guiding = false;
        showSection(item->data(0, Qt::UserRole).toInt());
        search({});
    });
    // activated is emitted for the user's choice only, so filling the box or setting its index
    // from code does not come back here.
    connect(m_indexDatabases, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { selectIndexDatabase(m_indexDatabases->itemData(index).toInt()); });
}

void KPFQueryNormForm::databaseChanged()
{
    m_section = 0;
    fillSections();
}

// Builds the chapters from the codes of the norms, in the order in which they are met. Each item
// stores its section under UserRole and its prefix under the next role. A norm "J2-6" gives "第2章
// J2" with section 2 × kNormSectionStep and prefix "J2", while the top item "全部" stores 0.
void KPFQueryNormForm::fillSections()
{
    // Clearing the tree and setting its current item would otherwise run the selection handler,
    // which ends guidance and empties the search text.
    const QSignalBlocker quiet(m_sections);
    m_sections->clear();
    auto* all = new QTreeWidgetItem(m_sections, {"全部"});
    all->setData(0, Qt::UserRole, 0);
    QSet<int> listed;
    if (const INormDB* normDB = currentDatabase()) {
        for (const WLXRecord& norm : normDB->model().table(ptnNormItem).records()) {
            const KPFNormChapter chapter = chapterOf(norm.asString(pfnCode));
            if (chapter.prefix.isEmpty() || listed.contains(chapter.number))
                continue;
            listed << chapter.number;
            auto* item = new QTreeWidgetItem(all, {QString("第%1章 %2").arg(chapter.number).arg(chapter.prefix)});
            item->setData(0, Qt::UserRole, chapter.number * kNormSectionStep);
            item->setData(0, Qt::UserRole + 1, chapter.prefix);
        }
    }
    m_sections->expandAll();
    m_sections->setCurrentItem(all);
}

// Finds the chapter whose stored section equals the argument exactly. Any other value falls back
// to "全部" with m_section at 0, so m_section and the current tree item always agree here, as
// scopeFilter() requires.
void KPFQueryNormForm::showSection(int section)
{
    m_section = 0;
    QTreeWidgetItem* all = m_sections->topLevelItem(0);
    QTreeWidgetItem* shown = all;
    for (int i = 0; all && i < all->childCount(); ++i) {
        if (all->child(i)->data(0, Qt::UserRole).toInt() == section) {
            shown = all->child(i);
            m_section = section;
        }
    }
    {
        // The current item is set quietly, since the selection handler calls this method itself.
        const QSignalBlocker quiet(m_sections);
        m_sections->setCurrentItem(shown);
    }
    reload();
}

// A search covers the whole database, so the tree moves to "全部" and guidance ends. When the search
// is cleared later, the whole list appears, not the former chapter.
void KPFQueryNormForm::searchStarted()
{
    m_section = 0;
    m_guiding = false;
    const QSignalBlocker quiet(m_sections);
    m_sections->setCurrentItem(m_sections->topLevelItem(0));
}

// Guidance takes precedence over the chapter and limits the list to the norm codes that the chosen
// index database gives for the target's code.
QString KPFQueryNormForm::scopeFilter() const
{
    if (m_guiding) {
        const QString code = m_target ? m_target.asString(pfnCode) : QString();
        return wlxFilter("Code in [%1]",
                         m_job.service<KPFBQGuidance>().normCodes(m_indexDatabases->currentData().toInt(), code));
    }
    const QTreeWidgetItem* item = m_sections->currentItem();
    const QString prefix = m_section && item ? item->data(0, Qt::UserRole + 1).toString() : QString();
    // The hyphen belongs to the test: "J2-" stands at position 1 in "J2-6" but is not found in
    // "J21-3". Without it, chapter J2 would also show the norms of J21.
    return prefix.isEmpty() ? QString() : wlxFilter("Pos(%1, Code) = 1", prefix + "-");
}

// A norm item stands for the BQ item above it. Anything that does not lead to a BQ item is
// refused, as only a BQ item has guidance here.
void KPFQueryNormForm::openGuideFor(const WLXRecord& bqItem)
{
    m_target = bqItem && bqItem.isSelfName(ptnNormItem) ? bqItem.masterRecord(pfnBQItemID) : bqItem;
    if (!m_target || !m_target.isSelfName(ptnBQItem))
        throw KPFException("请先选择要查询清单指引的清单。");
    selectDatabase(m_job.mainNormDBID());
    fillIndexDatabases();
    const int own = m_job.service<KPFBQGuidance>().indexDBOf(m_target);
    if (m_indexDatabases->findData(own) >= 0)
        selectIndexDatabase(own);
    showSection(0);
    // Set only after showSection(), so that the reload there does not query the guidance yet. The
    // search that follows applies it and clears an earlier text.
    m_guiding = true;
    search({});
}

// The target decides where pickCurrent() inserts, so a norm item is replaced by the measure item
// or BQ item that it belongs to. Other records, and null, are kept as they are; without a target
// the window can be browsed, but inserting is refused.
void KPFQueryNormForm::openFor(const WLXRecord& bqItem)
{
    m_guiding = false;
    if (bqItem && bqItem.isSelfName(ptnCSXMNormItem))
        m_target = bqItem.masterRecord(pfnMeasureItemID);
    else
        m_target = bqItem && bqItem.isSelfName(ptnNormItem) ? bqItem.masterRecord(pfnBQItemID) : bqItem;
    // Guidance is already off at this point, because changing the database can reload the grid at
    // once.
    selectDatabase(m_job.mainNormDBID());

    // The chapter of the item's first norm from the current database; the host finds no finer section.
    int located = -1;
    // Looks for the first norm item of the BQ item whose code names a chapter; "J2-6" gives 2 ×
    // kNormSectionStep. Codes without a chapter are passed over. If none is found, located stays
    // at -1 and the section starts at 0, which shows "全部".
    if (m_target && m_target.isSelfName(ptnBQItem)) {
        const WLXTable normItems = m_job.model().table(ptnFBFXNormItem);
        for (const WLXRecord& normItem : normItems.records()) {
            if (normItem.asInteger(pfnBQItemID) != m_target.id())
                continue;
            if (const KPFNormChapter chapter = chapterOf(normItem.asString(pfnCode)); !chapter.prefix.isEmpty()) {
                located = chapter.number * kNormSectionStep;
                break;
            }
        }
    }
    int section = located == -1 ? 0 : located;
    m_job.plugin<IKPFQueryFormServicePlugin>().call(&IKPFLocateNormSectionForBQPlugin::doLocateNormSectionForBQ,
                                                    m_target, m_target ? m_target.asString(pfnCode) : QString(),
                                                    section, located, -1);
    // The section is set before the empty search, which drops a text left from the last use and
    // reloads with the chapter's filter.
    showSection(section);
    search({});
}

// Adds the norm shown in the grid to the job under the target and returns the new row. The kind of
// target chooses both the table and the field that links the row to its parent.
WLXRecord KPFQueryNormForm::pickCurrent()
{
    const WLXRecord norm = grid()->currentRecord();
    const INormDB* normDB = grid()->normDB();
    if (!norm || !normDB)
        throw KPFException("请先选择一条定额。");
    // The window keeps its target while the job is edited, so the record is tested for still
    // having a place in its table.
    if (!m_target || m_target.recNo() < 0)
        throw KPFException("请先在分部分项中选择要插入定额的清单。");
    const bool measure = m_target.isSelfName(ptnCSXMMeasureItem);
    const WLXTable normItems = m_job.model().table(measure ? ptnCSXMNormItem : ptnFBFXNormItem);
    WLXUpdateGuard update(m_job.model());
    const WLXRecord normItem = normItems.newRecord();
    if (measure) {
        normItem.setValue(pfnMeasureItemID, m_target.id());
        normItem.setValue(pfnQuantityExpr, kBQQuantity);
    } else if (m_target.isSelfName(ptnBQItem)) {
        normItem.setValue(pfnBQItemID, m_target.id());
        normItem.setValue(pfnQuantityExpr, kBQQuantity);
    } else {
        // Here the target is a title. It has no BQ quantity to refer to, so no quantity expression
        // is set.
        normItem.setValue(pfnNormItemTitleID, m_target.id());
    }
    normItems.append(normItem);
    // Filled after the row has its parent and stands in the table. The commit follows, so a
    // failure in filling leaves the update uncommitted.
    m_job.service<IKPFNormItemSmartInput>().fill(normItem, *normDB, norm);
    update.commit();
    return normItem;
}

// Returns a null record when the user closes the dialog without accepting it.
WLXRecord KPFQueryNormForm::newNormItem()
{
    if (!m_target || m_target.recNo() < 0)
        throw KPFException("请先在分部分项中选择要补充子目的清单。");
    // The panel is the job window's own, so the dialog's resource grid hangs under the window itself.
    KPFNewNormItemForm form(m_job, m_target, this, m_uiService, fnJob);
    return KPFCustomTitleDialog::run(form, this) ? form.added() : WLXRecord();
}

// Takes the index databases of the main database's series, whichever database is shown. A plug-in
// can hide each one through the flag. The first that remains is selected, or id 0 when none does.
// The main database is known to exist, as the constructor throws without it.
void KPFQueryNormForm::fillIndexDatabases()
{
    const INormDB* main = m_job.mainNormDB();
    QList<KPFIndexDBEntry*> offered;
    auto& hooks = m_job.plugin<IKPFQueryFormServicePlugin>();
    for (KPFIndexDBEntry* entry : m_job.service<KPFIndexDBDirectory>().ofSeries(main->series().id)) {
        bool shown = true;
        hooks.call(&IKPFBQIndexDBComboBoxPlugin::doBQIndexDBComboBox, entry->name, shown);
        if (shown)
            offered << entry;
    }
    offerIndexDatabases(offered, offered.isEmpty() ? 0 : offered.first()->id);
}

// The box stores only ids, so the entries are looked up again in the directory and ids it no
// longer knows are left out. Going through offerIndexDatabases() gives the plug-ins the new
// selection as well.
void KPFQueryNormForm::selectIndexDatabase(int id)
{
    QList<KPFIndexDBEntry*> offered;
    auto& directory = m_job.service<KPFIndexDBDirectory>();
    for (int i = 0; i < m_indexDatabases->count(); ++i) {
        if (KPFIndexDBEntry* entry = directory.find(m_indexDatabases->itemData(i).toInt()))
            offered << entry;
    }
    offerIndexDatabases(offered, id);
}

// The answer starts out pointing at the offered list, so the box gets that list when no plug-in
// changes it.
void KPFQueryNormForm::offerIndexDatabases(QList<KPFIndexDBEntry*> offered, int selected)
{
    KPFIndexDBSelection selection{selected, std::move(offered)};
    QList<KPFIndexDBEntry*>* answer = &selection.offered;
    m_job.plugin<IKPFQueryFormServicePlugin>().call(&IKPFBQIndexDBComboBoxGetIndexDBsPlugin::doGetIndexDBs, selection,
                                                    answer);
    const QSignalBlocker quiet(m_indexDatabases);
    m_indexDatabases->clear();
    for (const KPFIndexDBEntry* entry : *answer)
        m_indexDatabases->addItem(entry->name, entry->id);
    // findData() gives -1 for an id that is not in the answer, and the first entry is then
    // selected instead.
    m_indexDatabases->setCurrentIndex(std::max(0, m_indexDatabases->findData(selected)));
    // The norm codes of the guidance depend on the index database, so the grid has to be loaded
    // again.
    if (m_guiding)
        search({});
}

QStringList KPFQueryNormForm::indexDatabases() const
{
    QStringList names;
    for (int i = 0; i < m_indexDatabases->count(); ++i)
        names << m_indexDatabases->itemText(i);
    return names;
}

// Leaves the form without layout and grid. initialize() must follow, as it brings the frame name
// and URL that the grid needs.
KPFQueryResForm::KPFQueryResForm(int queryFrameType, IZKRUIService* frame, bool readOnly, QWidget* parent)
    : KPFQueryForm(jobOf(frame), frame, parent), m_queryFrameType(queryFrameType), m_readOnly(readOnly)
{
    setWindowTitle("查找人材机库");
}

// Works before and after initialize(), which calls it again once the replace button exists. The
// executer is not owned; it must stay alive while set, and null takes it away and hides the
// replace button.
void KPFQueryResForm::setQueryExecuter(IKPFQueryResourceExecuter* executer)
{
    m_executer = executer;
    if (m_replace)
        m_replace->setVisible(m_executer && m_executer->canReplaceQueriedResources());
}

QString KPFQueryResForm::settingFile() const
{
    QString file = m_job.context().installationPath() + "Screens/ResourceQuery.WLF";
    m_job.plugin<IKPFQueryFormServicePlugin>().call(
        &IKPFResourceQueryFrameRegionWLFFilePathPlugin::doResourceQueryFrameRegionWLFFilePath, file);
    return file;
}

// The caption of the first button is settled here, by whether an executer has been set before the
// call.
void KPFQueryResForm::initialize(const QString& frameName, const QString& url)
{
    m_frameName = frameName;
    m_url = url;
    build(ptnResource);
    readSetting();
    addButton(m_executer ? "插入" : "添加到工程", [this] { pickCurrent(false); });
    m_replace = addButton("替换", [this] { pickCurrent(true); });
    setQueryExecuter(m_executer);
}

// Creates the grid anew from the setting file, and plug-ins can change the setting before the grid
// uses it.
void KPFQueryResForm::readSetting()
{
    createGrid(settingFile(), m_frameName, m_url, [this](WLXGridSetting* setting) {
        m_job.plugin<IKPFQueryFormServicePlugin>().call(
            &IKPFChangeResourceQueryFrameWLFPlugin::doChangeResourceQueryFrameWLF, setting);
    });
}

// Only the database is located; chapter and section are ignored. The reload covers the case where
// the database was already selected and the box emits no signal.
void KPFQueryResForm::setDefaultLocate(int normDBID, int /*chapter*/, int /*section*/)
{
    selectDatabase(normDBID);
    reload();
}

// Returns the job's own record of the resource, not the database row it was picked from. Without
// an executer the resource is only added, whatever the replace flag says.
WLXRecord KPFQueryResForm::pickCurrent(bool replace)
{
    const WLXRecord source = grid()->currentRecord();
    const INormDB* normDB = grid()->normDB();
    if (!source || !normDB)
        throw KPFException("请先选择一条人材机。");
    // The resource joins the project with its line, as one step; a line refused takes the resource back out.
    const KPFHistory::Action action(!m_executer ? "添加到工程" : replace ? "替换人材机" : "插入人材机");
    // Declared after the history action and so destroyed before it, which keeps the action's name
    // in force for the whole transaction.
    WLXTransactionGuard transaction(m_job.model());
    const WLXRecord resource = m_job.service<IKPFResourceService>().resourceByCode(normDB, source.asString(pfnCode));
    if (m_executer)
        m_executer->applyQueriedResources(WLXRecordList({resource}), replace);
    transaction.commit();
    return resource;
}

// Qt::Window makes this a window of its own even when it has a parent.
KPFQueryFormTitleFrameWithOutShadow::KPFQueryFormTitleFrameWithOutShadow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_title(new QLabel)
{
    auto* layout = new QVBoxLayout(this);
    m_title->setStyleSheet("font-weight: bold; padding: 4px;");
    layout->addWidget(m_title);
}

// Adding the form to the layout makes this window its parent, so the form is deleted with it. An
// empty text leaves the form's tooltip unchanged.
void KPFQueryFormTitleFrameWithOutShadow::addMainForm(QWidget* form, const QString& text)
{
    layout()->addWidget(form);
    if (!text.isEmpty())
        form->setToolTip(text);
    resize(form->size());
}

void KPFQueryFormTitleFrameWithOutShadow::setTitleName(const QString& title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

QString KPFQueryFormTitleFrameWithOutShadow::titleName() const
{
    return m_title->text();
}
