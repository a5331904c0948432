/*
 * Runs a three-page dialog that either makes a new bid or adds unit projects to an open one. The
 * choices live in m_wizard: a user's pick goes there first, and the refresh methods then fill the
 * boxes again from it. Filling is silent, which keeps a refresh from setting off the slots that
 * call it. The unit table works differently, as its edits reach the wizard only through takeUnits,
 * when a page is turned or the dialog accepted. The two static functions are the way in, and they
 * hand over what accept leaves in m_bid or m_added.
 */
#include "Host/Screens/Wizard/KPFNewProjectForm.h"

#include "Host/Base/KPFPrompt.h"
#include "Host/Features/EBid/KPFBDSData.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

constexpr char kBidExtension[] = ".kpf";
// Page numbers are positions in m_pages, so the constructor must add the pages in this order.
enum Page { SpecPage, ChoicesPage, NamesPage };
// Indexes of the items of m_estiType, which createSpecPage adds in the same order.
enum EstiChoice { BQEstimate, NormEstimate };

/// Puts the entries into the box and picks the one with the data, else the first; tells nobody.
void fill(QComboBox* box, const QList<QPair<QVariant, QString>>& entries, const QVariant& current)
{
    // A refresh can be called from a box's own slot; without the blocker, clear and addItem would
    // report index changes and run that slot again on a half-filled list.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto& [data, text] : entries)
        box->addItem(text, data);
    // findData gives -1 for data that is not in the list, and max turns that into entry 0, so a
    // caller must read the box back to learn what was picked. An empty box stays at -1 and has no
    // current data.
    box->setCurrentIndex(std::max(0, box->findData(current)));
}

} // namespace

// The pages are built before anything is refreshed, since the refresh methods write to their
// widgets, and the buttons must exist before turnPage sets their state.
KPFNewProjectForm::KPFNewProjectForm(IKPFContextService& context, IKPFNewWizardUIPlugin* ui, IKPFBidService* openBid,
                                     const QString& folder, QWidget* parent)
    : ZKRDialog(parent, nullptr), m_context(context), m_wizard(context, ui, openBid), m_folder(folder),
      m_pages(new QStackedWidget)
{
    setWindowTitle(openBid ? "新建单位工程" : "新建项目");
    resize(620, 420);
    m_pages->addWidget(createSpecPage());
    m_pages->addWidget(createChoicesPage());
    m_pages->addWidget(createNamesPage());
    mainLayout()->addWidget(m_pages);

    m_back = createButton("上一步", [this] { turnPage(-1); });
    m_next = createButton("下一步", [this] { turnPage(1); });
    buttonLayout()->insertWidget(1, m_back);
    buttonLayout()->insertWidget(2, m_next);
    okButton()->setText("完成");

    for (const auto& [box, name] : {std::pair{m_estiType, "estiType"},
                                    {m_spec, "spec"},
                                    {m_city, "city"},
                                    {m_taxMethod, "taxMethod"},
                                    {m_costWay, "costWay"},
                                    {m_taxAdjust, "taxAdjust"}})
        box->setObjectName(name);
    // Also runs the slot of m_spec, so a new bid starts with the wizard told of the specification
    // that the box shows.
    refreshSpecs();
    // Unit projects added to a bid take its choices, and a template type of their own only where the region allows.
    m_pages->widget(SpecPage)->setEnabled(!openBid);
    for (QWidget* box : {m_taxMethod, m_costWay, m_taxAdjust})
        box->setEnabled(!openBid);
    m_city->setEnabled(m_wizard.isTplTypeChoiceEnabled());
    m_name->setVisible(!openBid);
    m_pages->setCurrentIndex(openBid ? NamesPage : SpecPage);
    // Step 0 fills the starting page and sets the buttons without calling takeUnits. When units
    // are added, the names page is already current and its table still empty, so taking it over
    // would wipe the units that the wizard holds.
    turnPage(0);
}

std::unique_ptr<IKPFBidService> KPFNewProjectForm::newBid(IKPFContextService& context, IKPFNewWizardUIPlugin* ui,
                                                          const QString& folder, QWidget* parent)
{
    KPFNewProjectForm form(context, ui, nullptr, folder, parent);
    // The form dies with this function, so the bid is moved out of it. A confirmed form has one,
    // as accept does not close without it.
    return KPFCustomTitleDialog::run(form, parent) ? std::move(form.m_bid) : nullptr;
}

std::vector<IKPFJobService*> KPFNewProjectForm::addUnits(IKPFBidService& bid, IKPFNewWizardUIPlugin* ui,
                                                         QWidget* parent)
{
    // The folder stays empty: it serves the file pickers and the path of a new bid, and neither is
    // used when units are added.
    KPFNewProjectForm form(bid.context(), ui, &bid, {}, parent);
    return KPFCustomTitleDialog::run(form, parent) ? form.m_added : std::vector<IKPFJobService*>();
}

int KPFNewProjectForm::pageIndex() const
{
    return m_pages->currentIndex();
}

QWidget* KPFNewProjectForm::createSpecPage()
{
    auto* page = new QWidget;
    auto* layout = new QFormLayout(page);
    m_estiType = new QComboBox;
    m_estiType->addItems({"清单计价", "定额计价"});
    m_spec = new QComboBox;
    m_instruction = new QLabel;
    m_instruction->setWordWrap(true);
    m_instruction->setStyleSheet("color: #b04000;");
    layout->addRow("计价方式：", m_estiType);
    layout->addRow("清单规范：", m_spec);
    // The BQ specification decides the bid's e-bid interface, and with it whether an exported bid keeps its
    // composition.
    m_interface = new QLabel;
    m_interface->setObjectName("interface");
    m_interface->setWordWrap(true);
    layout->addRow("电子标接口：", m_interface);
    layout->addRow(m_instruction);
    // A bid that was filed with the authority can be made again of its filing file, with the file's unit projects.
    if (!m_wizard.isAddingUnits()) {
        auto* row = new QHBoxLayout;
        // Both file boxes stay null when units are added, which is why refreshUnits tests the
        // pointer first.
        m_filingFile = new QLineEdit;
        m_filingFile->setObjectName("filingFile");
        m_filingFile->setReadOnly(true);
        m_filingFile->setPlaceholderText("由备案文件新建时选择");
        row->addWidget(m_filingFile, 1);
        row->addWidget(createButton("选择...", [this] { chooseFilingFile(); }));
        layout->addRow("备案文件：", row);
        // A bidder starts from the owner's bid document: its BQ items, and the city and tax method that it states.
        auto* documentRow = new QHBoxLayout;
        m_bidDocument = new QLineEdit;
        m_bidDocument->setObjectName("bidDocument");
        m_bidDocument->setReadOnly(true);
        m_bidDocument->setPlaceholderText("由招标文件新建时选择");
        documentRow->addWidget(m_bidDocument, 1);
        documentRow->addWidget(createButton("浏览...", [this] { chooseBidDocument(); }));
        layout->addRow("招标文件：", documentRow);
    }

    connect(m_estiType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { refreshSpecs(); });
    connect(m_spec, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        // Unit projects added to a bid keep its specification, and the free names that the wizard proposed for them.
        if (!m_wizard.isAddingUnits()) {
            // The row in the box is the position in specs(), because refreshSpecs adds them in
            // that order; a norm series is found by the code stored as the entry's data.
            if (m_estiType->currentIndex() == BQEstimate)
                m_wizard.chooseSpec(m_wizard.specs().at(size_t(m_spec->currentIndex())));
            else
                m_wizard.chooseNormSeries(m_spec->currentData().toString());
        }
        m_instruction->setText(m_wizard.instruction());
        m_interface->setText(interfaceCaption(m_context, m_wizard.choices().bqName));
    });
    return page;
}

QWidget* KPFNewProjectForm::createChoicesPage()
{
    auto* page = new QWidget;
    auto* layout = new QFormLayout(page);
    m_cityCaption = new QLabel("取费地区：");
    m_city = new QComboBox;
    m_taxMethod = new QComboBox;
    m_costWayCaption = new QLabel("取费方式：");
    m_costWay = new QComboBox;
    m_costWay->addItem("标准取费", int(RateType::Standard));
    m_costWay->addItem("全费用综合单价", int(RateType::FullCost));
    m_taxAdjustCaption = new QLabel;
    m_taxAdjust = new QComboBox;
    layout->addRow(m_cityCaption, m_city);
    layout->addRow("计税方式：", m_taxMethod);
    layout->addRow(m_costWayCaption, m_costWay);
    layout->addRow(m_taxAdjustCaption, m_taxAdjust);

    // The wizard is told first, as refreshChoices reads the city back from it and rebuilds the
    // other boxes from what it then offers.
    connect(m_city, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        m_wizard.chooseCity(m_city->currentText());
        refreshChoices();
    });
    connect(m_taxMethod, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        m_wizard.chooseTaxMethod(TaxMethod(m_taxMethod->currentData().toInt()));
        refreshChoices();
    });
    // The cost way and the tax adjustment feed no other box of the page, so these two slots store
    // the pick without a refresh.
    connect(m_costWay, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { m_wizard.choices().rateTypeID = m_costWay->currentData().toInt(); });
    connect(m_taxAdjust, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { m_wizard.choices().taxAdjustID = m_taxAdjust->currentData().toInt(); });
    return page;
}

QWidget* KPFNewProjectForm::createNamesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_name = new QLineEdit;
    m_name->setObjectName("name");
    m_name->setPlaceholderText("如：青禾社区服务中心");
    form->addRow(m_wizard.isAddingUnits() ? "" : "项目名称：", m_name);
    layout->addLayout(form);
    m_normDBCaption = new QLabel;
    layout->addWidget(m_normDBCaption);
    m_units = new QTableWidget(0, 2);
    m_units->verticalHeader()->hide();
    m_units->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_units->setColumnWidth(1, 240);
    layout->addWidget(m_units, 1);

    m_unitButtons = new QWidget;
    auto* buttons = new QHBoxLayout(m_unitButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(createButton("添加单位工程", [this] {
        const std::vector<const INormDBInfo*> offered = m_wizard.normDBs();
        QStringList listed;
        for (int row = 0; row < m_units->rowCount(); ++row)
            listed << m_units->item(row, 0)->text().trimmed();
        // The names come from the table and not from the wizard, which does not know the rows
        // added or renamed since the page was opened. Without norm databases the id is 0.
        addUnitRow(m_wizard.freeUnitName(listed), offered.empty() ? 0 : offered.front()->id());
    }));
    buttons->addWidget(createButton("删除单位工程", [this] {
        if (m_units->currentRow() >= 0)
            m_units->removeRow(m_units->currentRow());
    }));
    layout->addWidget(m_unitButtons);
    // Takes the room of the list when a filing file brings the unit projects.
    layout->addStretch(0);
    return page;
}

// Saves the page being left, moves by step and fills the page arrived at. The specification page
// is not refreshed here, because the constructor and its own slots do that.
void KPFNewProjectForm::turnPage(int step)
{
    if (step != 0)
        takeUnits();
    // A step past either end stays on the end page: from NamesPage, 2 + 1 is clamped to 2.
    const int page = std::clamp(m_pages->currentIndex() + step, int(SpecPage), int(NamesPage));
    m_pages->setCurrentIndex(page);
    if (page == ChoicesPage)
        refreshChoices();
    if (page == NamesPage)
        refreshUnits();
    // Added units cannot go back to the specification: the page must then be above 1, so the
    // button works on the names page alone. For a new bid it works on pages 1 and 2.
    m_back->setEnabled(page > (m_wizard.isAddingUnits() ? ChoicesPage : SpecPage));
    m_next->setEnabled(page < NamesPage);
    okButton()->setEnabled(page == NamesPage);
}

void KPFNewProjectForm::refreshSpecs()
{
    QList<QPair<QVariant, QString>> entries;
    if (m_estiType->currentIndex() == BQEstimate) {
        for (const KPFBQSpec& spec : m_wizard.specs())
            entries.append({spec.standard, spec.name});
    } else {
        for (const QString& code : m_wizard.normSeries()) {
            const INormDBSeries* series = m_wizard.jobWizard().normDBList().findSeries(code);
            // A series that the list does not know is shown by its bare code.
            entries.append({code, series ? series->name : code});
        }
    }
    const QVariant current =
        m_estiType->currentIndex() == BQEstimate ? m_wizard.choices().bqName : m_wizard.choices().seriesCode;
    fill(m_spec, entries, current);
    // fill is silent, so the signal is sent by hand, even if the index is the same as before; the
    // slot of m_spec then passes the shown entry to the wizard and renews the labels.
    emit m_spec->currentIndexChanged(m_spec->currentIndex());
}

void KPFNewProjectForm::refreshChoices()
{
    IKPFNewBidWizardInfo& choices = m_wizard.choices();
    // Where the specification has no template types of its own, the city only tells where the project lies.
    m_cityCaption->setText(m_wizard.needsTplType() ? "取费地区：" : "工程地点：");
    QList<QPair<QVariant, QString>> cities;
    for (const auto& [id, name] : m_wizard.tplTypes())
        cities.append({name, name});
    fill(m_city, cities, choices.jobTplTypeName);
    // If the wizard's city is not offered, the box has fallen back to its first entry, and the
    // wizard must take that one over. This comes before the tax methods are read, so that they are
    // asked for under the city finally chosen.
    if (m_city->currentText() != choices.jobTplTypeName)
        m_wizard.chooseCity(m_city->currentText());

    QList<QPair<QVariant, QString>> methods;
    for (const auto& [code, name] : m_wizard.taxMethods())
        methods.append({code, name});
    fill(m_taxMethod, methods, choices.taxMethodID);
    // The same catch-up for the tax method, ahead of the questions about cost way and tax
    // adjustment below.
    if (m_taxMethod->currentData().toInt() != choices.taxMethodID)
        m_wizard.chooseTaxMethod(TaxMethod(m_taxMethod->currentData().toInt()));

    const bool costWay = m_wizard.isCostWayVisible();
    m_costWayCaption->setVisible(costWay);
    m_costWay->setVisible(costWay);
    // A choice that the user cannot see must not linger: a full-cost pick made earlier falls back
    // to the standard rate once the box is hidden.
    if (!costWay)
        choices.rateTypeID = int(RateType::Standard);
    fill(m_costWay, {{int(RateType::Standard), "标准取费"}, {int(RateType::FullCost), "全费用综合单价"}},
         choices.rateTypeID);

    const bool taxAdjust = m_wizard.isTaxAdjustSupported();
    m_taxAdjustCaption->setText(m_wizard.taxAdjustCaption());
    m_taxAdjustCaption->setVisible(taxAdjust);
    m_taxAdjust->setVisible(taxAdjust);
    QList<QPair<QVariant, QString>> files;
    if (taxAdjust) {
        for (const KPFTaxAdjustChoice& file : m_wizard.taxAdjustFiles())
            files.append({file.id, file.name});
    }
    fill(m_taxAdjust, files, choices.taxAdjustID);
    // Read back from the box, since fill may have put the first file in place of one no longer
    // offered. Where adjustment is not supported -1 is stored; a supported but empty list gives 0,
    // the number read from missing data.
    choices.taxAdjustID = taxAdjust ? m_taxAdjust->currentData().toInt() : -1;
}

void KPFNewProjectForm::refreshUnits()
{
    const bool isFromFile = m_filingFile && !m_filingFile->text().isEmpty();
    m_units->setVisible(!isFromFile);
    m_unitButtons->setVisible(!isFromFile);
    if (isFromFile) {
        m_normDBCaption->setText("单位工程取自备案文件。");
        return;
    }
    const auto units = m_wizard.units;
    // Dropping the rows also deletes their combo boxes, so the new rows offer the norm databases
    // that the wizard lists now.
    m_units->setRowCount(0);
    m_units->setHorizontalHeaderLabels(m_wizard.unitColumns());
    m_normDBCaption->setText("单位工程及其" + m_wizard.normDBCaption().remove(' '));
    for (const auto& [name, normDBID] : units)
        addUnitRow(name, normDBID);
}

void KPFNewProjectForm::addUnitRow(const QString& name, int normDBID)
{
    const int row = m_units->rowCount();
    m_units->insertRow(row);
    m_units->setItem(row, 0, new QTableWidgetItem(name));
    auto* normDBs = new QComboBox;
    QList<QPair<QVariant, QString>> entries;
    for (const INormDBInfo* normDB : m_wizard.normDBs())
        entries.append({normDB->id(), normDB->name()});
    // An id that is no longer offered is shown as the first database, and takeUnits then stores
    // that one.
    fill(normDBs, entries, normDBID);
    // The table owns the box from here on. takeUnits casts the widget in column 1 without a check,
    // so it must remain a QComboBox.
    m_units->setCellWidget(row, 1, normDBs);
}

void KPFNewProjectForm::takeUnits()
{
    // On the other pages the table may be unfilled or out of date, and copying it would overwrite
    // the units that the wizard holds.
    if (m_pages->currentIndex() != NamesPage)
        return;
    m_wizard.units.clear();
    for (int row = 0; row < m_units->rowCount(); ++row) {
        const auto* normDBs = static_cast<QComboBox*>(m_units->cellWidget(row, 1));
        m_wizard.units.emplace_back(m_units->item(row, 0)->text().trimmed(), normDBs->currentData().toInt());
    }
}

void KPFNewProjectForm::chooseFilingFile()
{
    // The page shows what the file was made under; the file's unit projects decide.
    chooseSourceFile(
        {KPFFileRequest::Kind::Open, "选择备案文件", m_folder, QString("备案文件(*.xml);;所有文件(*)"), this},
        m_filingFile, m_bidDocument, [this](const QString& path) {
            m_wizard.chooseSpecOfFile(path);
            // Reached only if chooseSpecOfFile did not throw, so a refused file leaves no path
            // behind.
            m_wizard.choices().hash.insert(kFromFilingFile, path);
        });
}

void KPFNewProjectForm::chooseBidDocument()
{
    chooseSourceFile({KPFFileRequest::Kind::Open, "选择招标文件", m_folder, m_wizard.bidDocumentFilter(), this},
                     m_bidDocument, m_filingFile, [this](const QString& path) { m_wizard.chooseBidDocument(path); });
}

void KPFNewProjectForm::chooseSourceFile(const KPFFileRequest& request, QLineEdit* shown, QWidget* other,
                                         const std::function<void(const QString&)>& choose)
{
    const QString path = IKPFPrompt::current().chooseFile(request);
    if (path.isEmpty())
        return;
    // The wizard takes the file before any widget changes: on a KPFException the message is shown
    // and the boxes stay as they were, ready for another attempt.
    try {
        choose(path);
    } catch (const KPFException& failure) {
        TXRBMessageBox::tip(failure.message(), this);
        return;
    }
    // A bid is made of one file, under the specification that the file was made under.
    shown->setText(path);
    other->setEnabled(false);
    m_estiType->setCurrentIndex(BQEstimate);
    // Called directly because setCurrentIndex sends no signal when the box already stood at the BQ
    // estimate, and the list must still be matched to the wizard's present specification.
    refreshSpecs();
    m_estiType->setEnabled(false);
    m_spec->setEnabled(false);
    // A name already typed is kept. Otherwise only the last suffix is cut off: "School.v2.xml"
    // proposes "School.v2".
    if (m_name->text().trimmed().isEmpty())
        m_name->setText(QFileInfo(path).completeBaseName());
}

void KPFNewProjectForm::accept()
{
    // Edits made since the names page was opened are only in the table so far, as no page turn has
    // saved them.
    takeUnits();
    if (m_wizard.isAddingUnits()) {
        m_added = m_wizard.addUnits();
    } else {
        m_wizard.choices().name = m_name->text().trimmed();
        // With the folder "D:/Jobs" and the name "School" the path is "D:/Jobs/School.kpf".
        m_bid = m_wizard.createBid(m_folder + '/' + m_wizard.choices().name + kBidExtension);
        // The region has said why it cannot make the bid of the chosen file; another may be chosen.
        if (!m_bid)
            return;
    }
    QDialog::accept();
}
