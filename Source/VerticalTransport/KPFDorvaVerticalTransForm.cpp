/*
 * Shows the classification grid in a dialog and, behind a button, the settings that say where
 * generated items go. Both work on the controller's temporary model: the grid edits the types, the
 * settings write the option row. OK on the settings only stores the choice there; OK on the main
 * dialog starts the run. The settings form is built once and reused, so its members, its widgets
 * and the option row have to be brought back into line when it is cancelled.
 */
#include "Source/VerticalTransport/KPFDorvaVerticalTransForm.h"

#include "Host/Screens/Job/KPFLocationForm.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransGridFrame.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

KPFDorvaVerticalTransForm::KPFDorvaVerticalTransForm(KPFDorvaVerticalTransController* controller, QWidget* parent,
                                                     IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_controller(controller)
{
    setWindowTitle("设置垂直运输");
    buttonLayout()->insertWidget(0, createButton("高级设置", [this] { showAdvancedSettings(); }));
    auto* help = new QPushButton(zkrTr("VDQ_HelpInfo"));
    buttonLayout()->insertWidget(1, help);
    help->hide();

    auto* frame = new KPFDorvaVerticalTransGridFrame(controller, uiService->getService()->model());
    frame->init(this, uiService, fnJob, "VerticalTransGridFrame");
    mainLayout()->addWidget(frame);
    layout()->setSpacing(15);
    resize(850, 600);
}

void KPFDorvaVerticalTransForm::accept()
{
    // The base accept comes first, so the dialog is already accepted when the run starts. Only a
    // circular reference is turned into a tip; other exceptions go on to the caller.
    ZKRDialog::accept();
    try {
        m_controller->executeVerticalTrans();
    } catch (const WLXGraphCircularRefException&) {
        TXRBMessageBox::tip(kCircularReferenceTip);
    }
}

void KPFDorvaVerticalTransForm::showAdvancedSettings()
{
    // Made on first use and kept, so the option is loaded and the box filled once; later openings
    // show what accept() or reject() left.
    if (!m_advanced)
        m_advanced = new KPFDorvaVerticalTransAdvancedSettingForm(m_controller, this, uiService());
    KPFCustomTitleDialog dialog(this);
    dialog.setFixedSize(434, 265);
    dialog.addDialog(m_advanced);
    dialog.dialogExec();
}

// m_option and m_places are taken from m_model, and m_places also depends on m_isBQEsti, so the
// order in which the header declares these members matters.
KPFDorvaVerticalTransAdvancedSettingForm::KPFDorvaVerticalTransAdvancedSettingForm(
    KPFDorvaVerticalTransController* controller, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_model(controller->getTempModel()), m_option(m_model.findTable(ptnCZYSOption)),
      m_isBQEsti(KPFDorvaUtils::isBQEsti(uiService->getService()->model())),
      m_places(m_model.findTable(m_isBQEsti ? ptnFBFXBQItem : ptnFBFXNormItemTitle)), m_locations(new QComboBox),
      m_place(new QLineEdit), m_browse(createButton("...", [this] { btnBrowseClick(); }))
{
    setWindowTitle("垂直运输记取位置");
    createLayout();
    // Connected before the box is filled, so that the first item added and the later
    // setCurrentIndex run cmbLocationChanged, which sets m_location and the place text.
    connect(m_locations, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KPFDorvaVerticalTransAdvancedSettingForm::cmbLocationChanged);
    connect(m_place, &QLineEdit::textChanged, this, &KPFDorvaVerticalTransAdvancedSettingForm::updateActions);

    loadOption();
    m_place->setText(m_codeText);
    initLocCombox(m_model.findTable(ptnNormItemLocationDict));
}

void KPFDorvaVerticalTransAdvancedSettingForm::createLayout()
{
    m_locations->setFixedSize(300, 24);
    m_place->setFixedSize(270, 24);
    m_place->setReadOnly(true);
    m_browse->setStyleSheet("min-width: 0; padding: 0");
    m_browse->setFixedSize(25, 24);

    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(new QLabel("子目记取位置:"));
    locationRow->addWidget(m_locations);
    auto* placeRow = new QHBoxLayout;
    placeRow->addSpacing(24);
    placeRow->addWidget(new QLabel("具体位置:"));
    placeRow->addWidget(m_place);
    placeRow->addWidget(m_browse);

    auto* group = new QGroupBox("子目记取位置");
    auto* rows = new QVBoxLayout(group);
    rows->addLayout(locationRow);
    rows->addLayout(placeRow);
    mainLayout()->addWidget(group);
    mainLayout()->addStretch(5);
}

// Fills the members only; the callers update the widgets. Without a location field m_locationText
// keeps its initial "-1", which is not empty, so btnBrowseClick then searches by id and not by
// code.
void KPFDorvaVerticalTransAdvancedSettingForm::loadOption()
{
    if (m_isBQEsti)
        m_codeText = m_option.asString(pfnCheckBQCode);
    if (m_option.hasField(pfnLocation))
        m_locationText = m_option.asString(pfnLocation);
    m_location = m_option.as<NormItemLocation>(pfnNormItemLocation);
}

void KPFDorvaVerticalTransAdvancedSettingForm::initLocCombox(const WLXTable& locations)
{
    for (const WLXRecord& row : locations.records()) {
        const auto location = NormItemLocation(row.id());
        // Row ids double as NormItemLocation values. A chosen parent is offered only if there is
        // at least one place to choose.
        if (location != NormItemLocation::Measures && (location != NormItemLocation::ChosenParent || m_places.first()))
            m_locations->addItem(row.asString(pfnDescription), row.id());
    }
    // A stored chosen parent falls back to the own parent, in the option row itself. It may have
    // been left out of the box above, and findData would then give -1 and select nothing.
    if (m_option.as<NormItemLocation>(pfnNormItemLocation) == NormItemLocation::ChosenParent)
        m_option.setValue(pfnNormItemLocation, NormItemLocation::OwnParent);
    m_locations->setCurrentIndex(m_locations->findData(m_option.asInteger(pfnNormItemLocation)));
}

void KPFDorvaVerticalTransAdvancedSettingForm::cmbLocationChanged(int index)
{
    m_location = NormItemLocation(m_locations->itemData(index).toInt());
    switch (m_location) {
    case NormItemLocation::OwnParent:
        m_place->clear();
        break;
    case NormItemLocation::ChosenParent:
        m_place->setText(m_codeText);
        break;
    case NormItemLocation::CollectingParent:
        m_place->setText(m_isBQEsti ? m_option.asString(pfnCheckBQCode) : QString());
        break;
    default:
        return;
    }
    m_browse->setEnabled(m_location != NormItemLocation::OwnParent);
    // A row found or picked under the previous location no longer counts, so accept() leaves the
    // stored place alone until the user browses again.
    m_chosen = {};
    updateActions();
}

void KPFDorvaVerticalTransAdvancedSettingForm::btnBrowseClick()
{
    m_option.setValue(pfnNormItemLocation, m_location);
    // Finds the row on which the location form opens. The code filter accepts a row whose code
    // merely contains the text, so "0101" also finds "010101"; if nothing is found, -1 is passed
    // as the id.
    if (!m_chosen)
        m_chosen = m_locationText.isEmpty() ? m_places.locateEx(wlxFilter("(Pos('%1', Code) > 0)", m_codeText))
                                            : m_places.findByID(m_locationText.toInt());

    const WLXRecord picked =
        KPFLocationForm(this, uiService()).executeFBFX(m_model[0], {m_chosen ? m_chosen.id() : -1}, m_codeText);
    if (!picked)
        return;
    m_chosen = picked;
    // The prefix belongs to the code where the table has one: "A" and "0101" give "A0101".
    m_codeText = (picked.hasField(pfnAddiCode) ? picked.asString(pfnAddiCode) : QString()) + picked.asString(pfnCode);
    m_place->setText(m_codeText);
}

void KPFDorvaVerticalTransAdvancedSettingForm::updateActions()
{
    // OK is blocked in one case only: norm pricing, a collecting parent and no place named.
    okButton()->setEnabled(!m_place->text().isEmpty() || m_isBQEsti ||
                           m_location != NormItemLocation::CollectingParent);
}

void KPFDorvaVerticalTransAdvancedSettingForm::accept()
{
    m_option.setValue(pfnNormItemLocation, m_location);
    if (m_chosen && m_option.hasField(pfnLocation))
        m_option.setAsString(pfnLocation, intToStr(m_chosen.id()));
    if (m_chosen && m_option.hasField(pfnCheckBQCode))
        m_option.setAsString(pfnCheckBQCode, m_codeText);
    ZKRDialog::accept();
}

void KPFDorvaVerticalTransAdvancedSettingForm::reject()
{
    loadOption();
    // The form is kept, and must not open next time on a choice that was dropped.
    m_locations->setCurrentIndex(m_locations->findData(int(m_location)));
    // Called directly because setCurrentIndex sends no signal when the index stays the same, and
    // the place text and m_chosen must be reset even then.
    cmbLocationChanged(m_locations->currentIndex());
    ZKRDialog::reject();
}
