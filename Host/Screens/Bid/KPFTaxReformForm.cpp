/*
 * Offers the tax methods for which adjustment files exist, and for the chosen method the files
 * that can be run. The two public constructors differ in the functions they put into m_adjustments
 * and m_run, one pair for a bid and one for a unit project; the shared private constructor builds
 * the widgets. A change of method runs refreshFiles(), which keeps m_offered and the visible list
 * row for row alike, and accept() passes the id of the selected file to m_run.
 */
#include "Host/Screens/Bid/KPFTaxReformForm.h"

#include "Host/Features/Job/KPFJobProjectService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QListWidget>

namespace {

QString captionOf(int taxMethod)
{
    switch (TaxMethod(taxMethod)) {
    case TaxMethod::GeneralVat:
        return "增值税";
    case TaxMethod::SimpleVat:
        return "增值税(简易计税方法)";
    case TaxMethod::BusinessTax:
        return "营业税";
    default:
        return QString("计税方式%1").arg(taxMethod);
    }
}

} // namespace

// The cast selects the private constructor; without it the call would delegate to itself. The
// lambdas hold the bid by reference, so it must outlive the form.
KPFTaxReformForm::KPFTaxReformForm(IKPFBidService& bid, QWidget* parent, IZKRUIService* uiService)
    : KPFTaxReformForm(static_cast<IKPFService&>(bid), parent, uiService)
{
    m_adjustments = [&bid](TaxMethod method) { return KPFBidTaxReformSwitch(bid).adjustments(method); };
    m_run = [&bid](TaxMethod method, int file) { return KPFBidTaxReformSwitch(bid).run(method, file); };
    // Needed here because the shared constructor ends before m_adjustments is set.
    refreshFiles();
}

KPFTaxReformForm::KPFTaxReformForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService)
    : KPFTaxReformForm(static_cast<IKPFService&>(job), parent, uiService)
{
    setWindowTitle("调整税率");
    m_taxMethod->setEnabled(false);
    // The method argument is ignored, as a unit project keeps its tax method.
    m_adjustments = [&job](TaxMethod) { return KPFJobTaxAdjustment(job).adjustments(); };
    m_run = [&job](TaxMethod, int file) { return KPFJobTaxAdjustment(job).run(file); };
    refreshFiles();
}

KPFTaxReformForm::KPFTaxReformForm(IKPFService& project, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_project(project), m_taxMethod(new QComboBox), m_files(new QListWidget)
{
    setWindowTitle("税改切换");
    resize(520, 320);
    auto* layout = new QFormLayout;
    layout->addRow("计税方式：", m_taxMethod);
    layout->addRow("税改文件：", m_files);
    mainLayout()->addLayout(layout);
    // The tax methods that some adjustment file is for, in the files' order.
    QList<int> methods;
    if (const WLXTable adjustments = KPFTaxAdjustments::of(project.context())) {
        for (const WLXRecord& file : adjustments.records()) {
            if (!methods.contains(file.asInteger(pfnTaxMethod)))
                methods << file.asInteger(pfnTaxMethod);
        }
    }
    for (const int method : methods)
        m_taxMethod->addItem(captionOf(method), method);
    // findData() gives -1 when no file is for the project's own method; the first method is then
    // taken.
    m_taxMethod->setCurrentIndex(std::max(0, m_taxMethod->findData(project.option().asInteger(pfnTaxMethod))));
    connect(m_taxMethod, qOverload<int>(&QComboBox::currentIndexChanged), this, &KPFTaxReformForm::refreshFiles);
}

void KPFTaxReformForm::chooseTaxMethod(TaxMethod method)
{
    m_taxMethod->setCurrentIndex(m_taxMethod->findData(int(method)));
}

void KPFTaxReformForm::refreshFiles()
{
    m_files->clear();
    m_offered = m_taxMethod->currentIndex() < 0 || !m_adjustments
                    ? WLXRecordList()
                    : m_adjustments(TaxMethod(m_taxMethod->currentData().toInt()));
    const WLXPropTable option = m_project.option();
    // Without the field, -1 stands for "no file yet", and no row is preselected.
    const int current = option.hasField(pfnTaxAdjustID) ? option.asInteger(pfnTaxAdjustID) : -1;
    for (const WLXRecord& file : m_offered) {
        m_files->addItem(file.asString(pfnDescription));
        if (file.id() == current)
            m_files->setCurrentRow(m_files->count() - 1);
    }
}

QStringList KPFTaxReformForm::files() const
{
    QStringList descriptions;
    for (const WLXRecord& file : m_offered)
        descriptions << file.asString(pfnDescription);
    return descriptions;
}

bool KPFTaxReformForm::chooseFile(const QString& description)
{
    // Of equal descriptions the first is chosen. An unknown one gives -1, which clears the
    // selection.
    const int row = int(files().indexOf(description));
    m_files->setCurrentRow(row);
    return row >= 0;
}

void KPFTaxReformForm::accept()
{
    const int row = m_files->currentRow();
    if (row < 0 || row >= m_offered.count())
        return tip("请选择税改文件。");
    // When the run reports false, the dialog stays open for another choice.
    if (m_run(TaxMethod(m_taxMethod->currentData().toInt()), m_offered[row].id()))
        ZKRDialog::accept();
}
