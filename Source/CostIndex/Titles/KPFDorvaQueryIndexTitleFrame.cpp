/*
 * Shows a cost-index template as a tree beside a detail grid and applies the ticked titles to the
 * project. Both templates are loaded in the constructor; loadTemplate makes one current and ticks
 * the titles whose codes the project has. Choosing a tree row flags its descendants for the grid,
 * and ticking a box changes marks in the template alone. onInsert passes those marks and m_codes
 * to KPFDorvaTitleTreeHelper, which changes the project and refills m_codes, and the marks are
 * then set again from it. Tree and grid must be given the same model, because the grid looks up
 * the tree's record ids in its own table.
 */
#include "Source/CostIndex/Titles/KPFDorvaQueryIndexTitleFrame.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Project/KPFContext.h"
#include "Host/Project/KPFNormCatalog.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/WLXGridDataSource.h"
#include "Source/CostIndex/Titles/KPFDorvaTitleTreeHelper.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QBoxLayout>
#include <QColor>
#include <QComboBox>
#include <QPushButton>
#include <QSplitter>

namespace {

constexpr char kBuildingWorks[] = "建筑工程";
constexpr char kMunicipalWorks[] = "市政工程";
constexpr char kTemplateSeries[] = "DV2018";
constexpr int kMunicipalNormDB = 2708;
constexpr char fnLevel[] = "Level";
constexpr char fnIsShow[] = "IsShow";
/// The titles that the project already has.
const QColor kExistingTitle(3, 153, 230);

int mainNormDBID(IKPFJobService* job)
{
    // Gives 0 when the options have no norm database field; templateFolder then depends on whether
    // a database with that id is found, and otherwise on the fallback series.
    const WLXPropTable option = job->model().findTable(ptnOption);
    return option.hasField(pfnNormDBID) ? option.asInteger(pfnNormDBID) : 0;
}

} // namespace

void KPFDorvaQueryIndexTitleFrame::execute(IZKRUIService* uiService, IKPFJobService* job, const QString& nameSpace)
{
    QWidget* parent = uiService->getFrameByURL(KPFJobFrameURLUtils::bqGridFrameURL());
    KPFCustomTitleDialog titled(parent);
    // Declared after titled, so it is destroyed first; in the other order the Qt parent would
    // delete a child that lives on the stack.
    KPFDorvaQueryIndexTitleFrame dialog(&titled, uiService, job, nameSpace);
    // Must precede buildUi, which hands m_templateModel to both frames and lets the grid's handler
    // copy m_codes.
    dialog.loadTemplate(dialog.municipalFirst());
    dialog.buildUi();
    dialog.resize(800, 600);
    titled.addDialog(&dialog); // which takes the dialog's own title
    titled.resize(800, 600);
    titled.dialogExec(); // everything is done by the insertions
}

KPFDorvaQueryIndexTitleFrame::KPFDorvaQueryIndexTitleFrame(QWidget* parent, IZKRUIService* uiService,
                                                           IKPFJobService* job, const QString& nameSpace)
    : ZKRDialog(parent, uiService), m_job(job), m_nameSpace(nameSpace),
      m_municipalFirst(mainNormDBID(job) == kMunicipalNormDB)
{
    loadTemplateModels();
}

QString KPFDorvaQueryIndexTitleFrame::titleTableName() const
{
    // A name space other than pnsFBFX, compared without regard to case, selects the measure
    // titles.
    return m_nameSpace.compare(pnsFBFX, Qt::CaseInsensitive) == 0 ? ptnFBFXBQItemTitle : ptnCSXMMeasureItemTitle;
}

QString KPFDorvaQueryIndexTitleFrame::templateFolder() const
{
    // The series of the project's main norm database comes first, and the kTemplateSeries one
    // stands in when that database is not found. The estimate type then serves as an index into
    // c_EstiTemplatePaths, which is why it is checked against both ends of the array.
    KPFNormDBList& normDBs = m_job->context().normDBList();
    const INormDBSeries* series = nullptr;
    if (const INormDBInfo* normDB = normDBs.findNormDB(mainNormDBID(m_job)))
        series = &normDB->series();
    else if (const INormDBSeries* fallback = normDBs.findSeries(kTemplateSeries))
        series = fallback;
    const int estiType = int(KPFDorvaUtils::getEstiType(m_job->model()));
    // An estimate type that the installation has no templates for has no folder.
    if (!series || estiType < 0 || estiType >= int(std::size(c_EstiTemplatePaths)))
        return {};
    return series->fullPath(series->location + c_EstiTemplatePaths[estiType]);
}

void KPFDorvaQueryIndexTitleFrame::loadTemplateModels()
{
    // Empty models are put in place first, so each early return below still leaves two models that
    // can be searched.
    m_buildingModel = WLXModel::create();
    m_municipalModel = WLXModel::create();
    const QString folder = templateFolder();
    if (folder.isEmpty())
        return;
    const QString building = QString("%1指标模板\\%2.WLX").arg(folder, kBuildingWorks);
    const QString municipal = QString("%1指标模板\\%2.WLX").arg(folder, kMunicipalWorks);
    // Both files have to exist: if one is missing, neither is loaded, and the two choices in the
    // combo box stay empty alike.
    if (!fileExists(building) || !fileExists(municipal))
        return;
    m_buildingModel = KPFShareWLXUtils::loadWLXModel(building);
    m_municipalModel = KPFShareWLXUtils::loadWLXModel(municipal);
}

// Makes one template current and compares it with the project by code. It is called again at each
// switch, so m_codes can hold the same code several times.
void KPFDorvaQueryIndexTitleFrame::loadTemplate(bool municipal)
{
    m_templateModel = municipal ? m_municipalModel : m_buildingModel;
    const WLXTable projectTitles = m_job->model().findTable(pdnBusinessDB, titleTableName());
    m_templateTitles = m_templateModel.findTable(pdnDB, titleTableName());
    if (!projectTitles)
        return;
    // Appended to, not replaced: only whether a code is in it matters.
    for (const WLXRecord& title : projectTitles.records()) {
        const QString code = title.asString(pfnCode);
        m_codes << code;
        if (code.isEmpty() || !m_templateTitles)
            continue;
        // The tick records that the project has this title. Clearing it later, while the code is
        // still in m_codes, is what tells the helper to delete the title.
        if (const WLXRecord own = m_templateTitles.locate(pfnCode, code))
            own.setAsBoolean(pfnChecked, true);
    }
}

void KPFDorvaQueryIndexTitleFrame::buildUi()
{
    okButton()->hide();
    cancelButton()->hide();
    setWindowTitle("查询指标分部");

    m_comboBox = new QComboBox(this);
    m_comboBox->addItems({kBuildingWorks, kMunicipalWorks});
    m_comboBox->setCurrentText(m_municipalFirst ? kMunicipalWorks : kBuildingWorks);
    m_comboBox->setMinimumWidth(100);
    // Connected after the starting text is set, because doComboBoxChanged uses m_tree and m_grid,
    // which do not exist yet at this point.
    connect(m_comboBox, &QComboBox::currentTextChanged, this, &KPFDorvaQueryIndexTitleFrame::doComboBoxChanged);
    m_insertButton = new QPushButton("插入分部", this);
    connect(m_insertButton, &QPushButton::clicked, this, &KPFDorvaQueryIndexTitleFrame::onInsert);
    auto* top = new QHBoxLayout;
    top->addWidget(m_comboBox);
    top->addStretch(20);
    top->addWidget(m_insertButton);
    mainLayout()->insertLayout(0, top);

    m_tree = new KPFDorvaIndexTitleTreeFrame(m_templateModel, this, m_nameSpace);
    m_tree->initTree(nullptr, uiService(), {});
    // The grid keeps a pointer to m_codes, not a list of its own, so the member has to outlive it.
    m_grid = new KPFDorvaIndexTitleDetailGridFrame(m_templateModel, this, m_nameSpace, &m_codes);
    m_grid->init(nullptr, uiService(), {}, {});
    // Connected once m_grid exists, since doRecordChange uses it. Until a tree row is reported,
    // the grid shows all the titles, as attachTitleTable flagged them.
    connect(m_tree, &ZKRFrame::currentRecordChanged, this, &KPFDorvaQueryIndexTitleFrame::doRecordChange);

    m_splitter = new QSplitter(this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_grid);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);
    mainLayout()->addWidget(m_splitter, 1);
}

void KPFDorvaQueryIndexTitleFrame::doComboBoxChanged(const QString& text)
{
    // Has to come first: it replaces m_templateModel, which the next two lines pass on. Both
    // frames must change together.
    loadTemplate(text == kMunicipalWorks);
    m_tree->setTemplateModel(m_templateModel);
    m_grid->setTemplateModel(m_templateModel);
}

void KPFDorvaQueryIndexTitleFrame::doRecordChange()
{
    m_grid->showSubtree(m_tree->currentRecord());
}

void KPFDorvaQueryIndexTitleFrame::onInsert()
{
    // Without a template there is nothing to bring in or to take out.
    if (!m_templateTitles)
        return;
    const WLXTable projectTitles = m_job->model().findTable(pdnBusinessDB, m_templateTitles.fullName());
    if (!projectTitles)
        return;
    KPFDorvaTitleTreeHelper helper;
    helper.init(m_templateTitles, projectTitles);
    // Reads the ticks of the template and the old m_codes, then leaves in m_codes the codes that
    // the project has afterwards.
    helper.run(m_codes);
    // The marks are taken from the result, not from what was asked for. A division that was ticked
    // but did not end up in the project loses its tick, and one that was kept because it still
    // holds items gets it back.
    for (const WLXRecord& title : m_templateTitles.records())
        title.setAsBoolean(pfnChecked, m_codes.contains(title.asString(pfnCode)));
}

KPFDorvaIndexTitleTreeFrame::KPFDorvaIndexTitleTreeFrame(const WLXModel& model, QWidget* parent,
                                                         const QString& nameSpace)
    : m_model(model), m_nameSpace(nameSpace)
{
    setParent(parent);
    loadTitles(model);
}

void KPFDorvaIndexTitleTreeFrame::initTree(QWidget* parent, IZKRUIService* uiService, const QString& url)
{
    init(parent, uiService, url, {});
    if (IZKRToolBar* toolBar = getToolBar())
        toolBar->setVisible(false);
    // The constructor already loaded the titles, but rebuilding the views and unfolding the rows
    // needs the data source, which is there only after init.
    setTemplateModel(m_model);
}

void KPFDorvaIndexTitleTreeFrame::loadTitles(const WLXModel& model)
{
    m_model = model;
    m_titles = model.findTable(pdnDB, m_nameSpace.compare(pnsFBFX, Qt::CaseInsensitive) == 0 ? ptnFBFXBQItemTitle
                                                                                             : ptnCSXMMeasureItemTitle);
}

std::vector<WLXView> KPFDorvaIndexTitleTreeFrame::createViews()
{
    if (!m_titles)
        return {};
    // Titles without a level are kept with levels up to 3; a title of level 4 is seen in the
    // detail grid alone.
    return {m_titles.createView("(Level = NULL) or (Level <= 3)")};
}

void KPFDorvaIndexTitleTreeFrame::customizeGridSetting(WLXGridSetting* setting)
{
    ZKRColSetting column;
    column.identity = "分部";
    column.caption = "指标分部";
    column.isReadOnly = true;
    column.stretches = true;
    // The cell shows an expression and not a stored field: description "A" with code "0101" reads
    // "A 0101".
    column.fieldSettings.insert({}, {pfnDescription, "Concat(Description, ' ', Code)"});
    setting->colSettings() << column;
}

void KPFDorvaIndexTitleTreeFrame::setTemplateModel(const WLXModel& model)
{
    loadTitles(model);
    if (!getDataSource())
        return;
    // The views are rebuilt and synced first, because the loop below unfolds records of the new
    // table.
    recreateViews();
    getDataSource()->sync();
    // The works open on their sections, and the sections stay folded.
    for (const WLXRecord& title : m_titles.records())
        getDataSource()->setExpanded(title, title.asInteger(fnLevel) <= 1);
}

KPFDorvaIndexTitleDetailGridFrame::KPFDorvaIndexTitleDetailGridFrame(const WLXModel& model,
                                                                     KPFDorvaQueryIndexTitleFrame* dialog,
                                                                     const QString& nameSpace, const QStringList* codes)
    : m_nameSpace(nameSpace), m_dialog(dialog), m_codes(codes)
{
    attachTitleTable(model);
}

void KPFDorvaIndexTitleDetailGridFrame::createFrameLayout(QBoxLayout* layout)
{
    ZKRGridFrame::createFrameLayout(layout);
    if (IZKRToolBar* toolBar = getToolBar())
        toolBar->setVisible(false);
    // A double click on a row ticks it and inserts at once, without the button.
    connect(getGrid(), &QAbstractItemView::doubleClicked, this, &KPFDorvaIndexTitleDetailGridFrame::doInsert);
}

QString KPFDorvaIndexTitleDetailGridFrame::getGridSettingFileName()
{
    const IKPFJobService* job = getJobService();
    return job ? KPFInstallPathUtils::getRegionWLFPath(job->context()) + "Job/IndexTitle.WLF" : QString();
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaIndexTitleDetailGridFrame::createGridEventHandler()
{
    // The handler copies the list at this moment, so titles inserted later are not coloured by it.
    return std::make_unique<KPFDorvaIndexTitleDetailGridHandler>(*m_codes);
}

void KPFDorvaIndexTitleDetailGridFrame::attachTitleTable(const WLXModel& model)
{
    m_model = model;
    m_titles = model.findTable(pdnDB, m_nameSpace.compare(pnsFBFX, Qt::CaseInsensitive) == 0 ? ptnFBFXBQItemTitle
                                                                                             : ptnCSXMMeasureItemTitle);
    // Starts a newly attached template with all its titles visible. A table without this field is
    // left alone, and createViews then offers no view for it.
    if (m_titles && m_titles.hasField(fnIsShow))
        for (const WLXRecord& title : m_titles.records())
            title.setAsBoolean(fnIsShow, true);
}

std::vector<WLXView> KPFDorvaIndexTitleDetailGridFrame::createViews()
{
    if (!m_titles || !m_titles.hasField(fnIsShow))
        return {};
    // Rows are chosen by a flag on the record, so a subtree of any depth can be shown by rewriting
    // flags and reloading, with the view itself unchanged.
    return {m_titles.createView({}, [](const WLXRecord& title) { return title.asBoolean(fnIsShow); })};
}

void KPFDorvaIndexTitleDetailGridFrame::setTemplateModel(const WLXModel& model)
{
    attachTitleTable(model);
    if (getDataSource())
        recreateViews();
}

void KPFDorvaIndexTitleDetailGridFrame::showSubtree(const WLXRecord& title)
{
    if (!title || !m_titles || !m_titles.hasField(fnIsShow))
        return;
    // The old flags are cleared before the new ones are set, or the previous subtree would stay
    // visible. The chosen title is not flagged itself: with 0101 below 01 and 010101 below that,
    // choosing 01 shows two rows, and choosing a title without children empties the grid.
    for (const WLXRecord& row : m_titles.records())
        row.setAsBoolean(fnIsShow, false);
    showDescendants(title.id());
    if (getDataSource())
        getDataSource()->reload();
}

void KPFDorvaIndexTitleDetailGridFrame::showDescendants(int titleID) const
{
    // The recursion ends at titles without children, so the parent links must not form a loop.
    for (const WLXRecord& child : m_titles.locateAll(pfnPID, titleID)) {
        child.setAsBoolean(fnIsShow, true);
        showDescendants(child.id());
    }
}

void KPFDorvaIndexTitleDetailGridFrame::doInsert()
{
    const WLXRecord title = currentRecord();
    if (!title)
        return;
    title.setAsBoolean(pfnChecked, true);
    checkTitleAncestors(title);
    // The helper acts on leaves, so ticking a division would insert nothing if the tick did not
    // reach the leaves below it.
    checkTitleDescendants(title);
    // This applies all the marks pending in the template, not just those of the row that was
    // double-clicked.
    m_dialog->onInsert();
}

void checkTitleAncestors(const WLXRecord& title)
{
    // child trails parent by one step, so the mark of the starting title is handed up to the top.
    // Called with a cleared title, it would clear ancestors whose other children are still ticked.
    for (WLXRecord parent = title.masterRecord(pfnPID), child = title; parent;
         child = parent, parent = parent.masterRecord(pfnPID))
        parent.setAsBoolean(pfnChecked, child.asBoolean(pfnChecked));
}

void checkTitleDescendants(const WLXRecord& title)
{
    // Each child takes the mark before its own children are visited, so one value reaches the
    // whole subtree.
    for (const WLXRecord& child : title.table().locateAll(pfnPID, title.id())) {
        child.setAsBoolean(pfnChecked, title.asBoolean(pfnChecked));
        checkTitleDescendants(child);
    }
}

void KPFDorvaIndexTitleDetailGridHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled)
{
    if (cell.record && cell.isField(pfnChecked)) {
        style = ZKREditStyle::CheckBox;
        handled = true;
    }
}

void KPFDorvaIndexTitleDetailGridHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    // The tick box is the one editable column; other cells with a record are locked.
    if (cell.record) {
        editable = cell.isField(pfnChecked);
        handled = true;
    }
}

void KPFDorvaIndexTitleDetailGridHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& /*accept*/,
                                                          bool& handled)
{
    if (!cell.record || !cell.isField(pfnChecked))
        return;
    handled = true;
    const bool checked = value.toBool();
    // Leaving the editor without a change must not propagate: a ticked parent would tick again the
    // children that the user had cleared one by one.
    if (checked == cell.record.asBoolean(pfnChecked))
        return;
    cell.record.setAsBoolean(pfnChecked, checked);
    // Clearing does not go up. With 0101 and 0102 ticked under 01, clearing 0101 leaves 01 ticked
    // for the sake of 0102.
    if (checked)
        checkTitleAncestors(cell.record);
    checkTitleDescendants(cell.record);
}

void KPFDorvaIndexTitleDetailGridHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value,
                                                               bool& handled)
{
    if (role != Qt::ForegroundRole || !cell.record)
        return;
    const QString code = cell.record.asString(pfnCode);
    if (!code.isEmpty() && m_codes.contains(code)) {
        value = kExistingTitle;
        handled = true;
    }
}
