/*
 * Lets the user pick one dictionary row and gives its ID to many norm items. The base form lays
 * out the list and keeps the rows; a derived constructor fills the list through addChoice, and its
 * accept first lets ZKRDialog accept and then applies chosenID. The two vertical-transport forms
 * leave the writing to their controller, whose temporary model also supplies their dictionaries.
 * The over-high form writes the rows itself, after checking each one against the job's model.
 */
#include "Source/VerticalTransport/KPFDorvaBatchSetForms.h"

#include "Host/UI/ZKRAction.h"
#include "Host/UI/ZKRUIService.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr char kOverHighTitle[] = "批量设置超高降效";

// The sort is stable, so rows with equal field values keep the table's order.
std::vector<WLXRecord> sortedBy(const WLXTable& table, const QString& field)
{
    const WLXRecordList records = table.records();
    std::vector<WLXRecord> sorted(records.begin(), records.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const WLXRecord& a, const WLXRecord& b) { return a.asInteger(field) < b.asInteger(field); });
    return sorted;
}

} // namespace

KPFDorvaBatchSetForm::KPFDorvaBatchSetForm(WLXRecordList rows, const QString& title, const QString& label,
                                           QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_rows(std::move(rows)), m_choices(new QComboBox)
{
    setWindowTitle(title);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label));
    row->addWidget(m_choices, 1);
    mainLayout()->addStretch(10);
    mainLayout()->addLayout(row);
    mainLayout()->addStretch(20);
    // OK stays disabled until addChoice brings an entry. With an empty list chosenID would give 0,
    // as toInt does for an invalid QVariant, and accept would write that.
    okButton()->setEnabled(false);
}

void KPFDorvaBatchSetForm::addChoice(const QString& text, const WLXRecord& entry)
{
    // The ID goes along as item data, so chosenID depends neither on the text nor on the position
    // in the list.
    m_choices->addItem(text, entry.id());
    okButton()->setEnabled(true);
}

int KPFDorvaBatchSetForm::chosenID() const
{
    return m_choices->currentData().toInt();
}

KPFDorvaVerticalTransBatchSetFilterTypeForm::KPFDorvaVerticalTransBatchSetFilterTypeForm(
    const WLXRecordList& rows, KPFDorvaVerticalTransController* controller, QWidget* parent, IZKRUIService* uiService)
    : KPFDorvaBatchSetForm(rows, zkrTr("VDQ_VerticalTransBatchSetFilterTypeTitle"),
                           zkrTr("VDQ_VerticalTransFilterType_Label:"), parent, uiService),
      m_controller(controller)
{
    setFixedSize(320, 150);
    const std::vector<WLXRecord> types =
        sortedBy(controller->getTempModel().findTable(ptnCZYSFilterTypeDict), pfnCZYSFilterType);
    for (const WLXRecord& type : types)
        addChoice(type.asString(pfnDescription), type);
    const auto enabled =
        std::find_if(types.begin(), types.end(), [](const WLXRecord& type) { return type.asBoolean("Enable"); });
    // Choices were added in the order of types, so the iterator's offset is also the list index.
    // Without an enabled row the combo box stays on its first entry.
    if (enabled != types.end())
        m_choices->setCurrentIndex(int(enabled - types.begin()));
}

void KPFDorvaVerticalTransBatchSetFilterTypeForm::accept()
{
    ZKRDialog::accept();
    m_controller->batchSetFilterType(m_rows, chosenID());
}

KPFDorvaVerticalTransBatchSetStatTypeForm::KPFDorvaVerticalTransBatchSetStatTypeForm(
    const WLXRecordList& rows, KPFDorvaVerticalTransController* controller, QWidget* parent, IZKRUIService* uiService)
    : KPFDorvaBatchSetForm(rows, zkrTr("VDQ_VerticalTransBatchSetStatTypeTitle"),
                           zkrTr("VDQ_VerticalTransStatType_Label:"), parent, uiService),
      m_controller(controller)
{
    for (const WLXRecord& type : controller->getTempModel().findTable(ptnCZYSStatTypeDict).records()) {
        const WLXField code = type.findField(pfnNormItemCode);
        addChoice(type.asString(pfnDescription) + (code ? ' ' + code.asString() : QString()), type);
    }
    // Starts from the class of the first row. findData gives -1 when no entry has that ID, and max
    // turns this into index 0 so that the selection isn't cleared.
    if (!rows.isEmpty())
        m_choices->setCurrentIndex(std::max(0, m_choices->findData(rows.first().asInteger(pfnCZYSStatType))));
}

void KPFDorvaVerticalTransBatchSetStatTypeForm::accept()
{
    ZKRDialog::accept();
    m_controller->batchSetStatType(m_rows, chosenID());
}

KPFDorvaBatchSetOverHighFilterTypeForm::KPFDorvaBatchSetOverHighFilterTypeForm(QWidget* parent,
                                                                               const WLXRecordList& rows,
                                                                               WLXModel model, IZKRUIService* uiService)
    : KPFDorvaBatchSetForm(rows, kOverHighTitle, "超高降效：", parent, uiService), m_model(std::move(model))
{
    setFixedSize(320, 130);
    m_choices->setFixedWidth(230);
    for (const WLXRecord& type : sortedBy(m_model.findTable(ptnOverHighFilterTypeDict), pfnOverHighFilterType))
        addChoice(type.asString(pfnDescription), type);
    // The second entry is the default; a list with a single entry stays on index 0.
    if (m_choices->count() > 1)
        m_choices->setCurrentIndex(1);
}

void KPFDorvaBatchSetOverHighFilterTypeForm::accept()
{
    IKPFService* job = uiService()->getService();
    ZKRDialog::accept();
    const WLXObserverLock lock(m_model);
    for (const WLXRecord& row : m_rows) {
        // The checks read the job's item with the same table name and ID, while the class is
        // written to the row that the dialog was given.
        const WLXRecord item = job->model().findTable(row.table().fullName()).findByID(row.id());
        if (isClassifiableNormItem(item) && !item.asString(pfnCode).isEmpty() && !hasOverHighRes(item))
            row.setAsInteger(pfnOverHighFilterType, chosenID());
    }
    job->logOperation(kOverHighTitle);
}
