/*
 * Takes the user from picking a project file to the report of what came in. The dialog ticks unit
 * projects by their place in the file, and those places are what the importer calls receive.
 * importChosenProjectFile asks all its questions before it starts an import, then follows one of
 * three ways: new unit projects in the bid, the transfer for a norm-priced job, or the direct
 * import once the price question is answered. Reading the file and each import run inside
 * runShowingErrors.
 */
#include "Host/Screens/Import/KPFProjectFileImportForm.h"

#include "Host/Base/KPFException.h"
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Features/ProjectFile/KPFProjectFileImport.h"
#include "Host/Project/KPFHistory.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

KPFProjectFileImportForm::KPFProjectFileImportForm(const QStringList& unitProjects, bool canAddUnitProjects,
                                                   QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("导入工程文件");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("请选择要导入的单位工程：", this));
    m_list = new QListWidget(this);
    for (int place = 0; place < unitProjects.size(); ++place) {
        auto* entry = new QListWidgetItem(unitProjects[place], m_list);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        entry->setCheckState(Qt::Checked);
        // The place is kept with the entry so that chosen() can answer with numbers; two unit
        // projects of the same name therefore stay apart.
        entry->setData(Qt::UserRole, place);
    }
    layout->addWidget(m_list);
    m_into = new QRadioButton("导入到当前单位工程", this);
    m_asNew = new QRadioButton("作为新的单位工程导入到当前项目", this);
    m_into->setChecked(true);
    // importChosenProjectFile calls through job.bid() when this button is the chosen one, so it
    // must stay disabled for a job without a bid.
    m_asNew->setEnabled(canAddUnitProjects);
    layout->addWidget(m_into);
    layout->addWidget(m_asNew);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &KPFProjectFileImportForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QList<int> KPFProjectFileImportForm::chosen() const
{
    QList<int> places;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            places << m_list->item(row)->data(Qt::UserRole).toInt();
    }
    return places;
}

// Sets the tick of every row, so the earlier choice is replaced, not added to. Rows are compared
// with places directly, which holds as long as the list keeps the order it was filled in. With
// three entries, {0, 2} ticks the first and third and unticks the second; a place beyond the list
// matches no row.
void KPFProjectFileImportForm::choose(const QList<int>& places)
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(places.contains(row) ? Qt::Checked : Qt::Unchecked);
}

bool KPFProjectFileImportForm::intoOpenUnitProject() const
{
    return m_into->isChecked();
}

// Asking for new unit projects while that button is disabled falls back to the open unit project.
// Radio buttons under one parent exclude each other, so checking one clears the other.
void KPFProjectFileImportForm::setIntoOpenUnitProject(bool into)
{
    (into || !m_asNew->isEnabled() ? m_into : m_asNew)->setChecked(true);
}

void KPFProjectFileImportForm::accept()
{
    // An empty choice keeps the dialog open, so a form that was accepted yields at least one place
    // for the import.
    if (chosen().isEmpty()) {
        TXRBMessageBox::tip("请至少选择一个要导入的单位工程。", this);
        return;
    }
    QDialog::accept();
}

namespace {

/// What came in, as the import reports it; a norm-priced unit project holds no BQ items to count.
QString reportOf(const KPFProjectFileImportResult& result, bool countsBQItems)
{
    // Each part is a string of its own with its numbering begun again at %1, and the chained arg
    // calls below fill only the last part. With 2 titles and 5 norm items, and BQ items not
    // counted, the text runs "已导入分部2个、子目5条" and so on.
    return QString("已导入分部%1个、").arg(result.titles) +
           (countsBQItems ? QString("清单%1条、").arg(result.bqItems) : QString()) +
           QString("子目%1条、措施项目%2条、其他项目%3条、计日工%4条、人材机%5条。")
               .arg(result.normItems)
               .arg(result.measures)
               .arg(result.otherItems)
               .arg(result.dayWork)
               .arg(result.resources);
}

/// A norm-priced unit project takes the file's BQ-priced works by the transfer, which keeps the user's standing
/// choice about prices and asks nothing.
bool transferChosenUnitProjects(IKPFJobService& job, const QString& path, const QList<int>& chosen, QWidget* parent)
{
    // A refusal leaves the lambda normally, without an exception, so success is recorded in this
    // flag and not taken from what runShowingErrors returns.
    bool transferred = false;
    runShowingErrors(
        [&] {
            const KPFProjectFileImportResult result = KPFProjectFileImporter::transferProjectFile(job, path, chosen);
            if (result.refused)
                return;
            transferred = true;
            TXRBMessageBox::tip(reportOf(result, false), parent);
        },
        parent);
    return transferred;
}

} // namespace

bool importChosenProjectFile(IKPFJobService& job, QWidget* parent)
{
    const QString path = IKPFPrompt::current().chooseFile(
        {KPFFileRequest::Kind::Open, "导入工程文件", {}, "工程文件 (*.kpf);;所有文件(*)", parent});
    if (path.isEmpty())
        return false;
    // The names are read before the form is built, so a file that cannot be read ends the import
    // before the user is asked anything more.
    QStringList unitProjects;
    if (!runShowingErrors([&] { unitProjects = KPFProjectFileImporter::unitProjectsIn(job.context(), path); }, parent))
        return false;
    KPFProjectFileImportForm form(unitProjects, job.bid() != nullptr, parent);
    if (IKPFPrompt::current().run(form) != QDialog::Accepted)
        return false;
    const QList<int> chosen = form.chosen();
    if (!form.intoOpenUnitProject()) {
        return runShowingErrors(
            [&] {
                // The action lives until the lambda ends, so the unit projects are added while it
                // is open.
                const KPFHistory::Action action("导入工程文件");
                const std::vector<IKPFJobService*> added =
                    job.bid()->service<IKPFBidStructureService>().importUnitProjects(job.bidNode().masterRecord(pfnPID),
                                                                                     path, chosen);
                TXRBMessageBox::tip(QString("已导入单位工程%1个。").arg(added.size()), parent);
            },
            parent);
    }
    if (job.pricingMode() == PricingMode::Norm)
        return transferChosenUnitProjects(job, path, chosen, parent);
    const KPFAnswer answer = TXRBMessageBox::confirm("是否保留当前工程的人材机价格？", kYesNoCancel, parent);
    // Yes and No both carry on, and only Yes keeps the prices; any other answer stops here, before
    // the importer has been called.
    if (answer != kAnswerYes && answer != kAnswerNo)
        return false;
    return runShowingErrors(
        [&] {
            const KPFProjectFileImportResult result =
                KPFProjectFileImporter::importProjectFile(job, path, answer == kAnswerYes, chosen);
            TXRBMessageBox::tip(reportOf(result, true), parent);
        },
        parent);
}
