/*
 * Shows the concrete deduction rows for pumped or unpumped concrete, lets their factors be edited
 * and writes the grid to an Excel file on request. The grid frame works on a copy of the project's
 * table in a model of its own, so nothing reaches the project until the form is accepted and
 * saveFactors runs. The Bengbu template has its own project table and grid setting; the rest of
 * the path is shared.
 */
#include "Source/Conversion/Adjustments/KPFDorvaSPTKJForm.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Host/UI/Grid/VarnelTableViewToExcel.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

constexpr char kOrdinaryRows[] = "not IsSum";

} // namespace

KPFDorvaSPTKJGridFrame::KPFDorvaSPTKJGridFrame(IKPFJobService& job)
    : m_job(job), m_saved(job.model().table(KPFDorvaUtils::isBengbuJobTplName(&job) ? "SPTKJ_BB" : "SPTKJ_DV")),
      m_rows(KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getRegionWLXPath(job.context()) + "Job/SPTKJ.WLX")
                 .table("SPTKJ"))
{
    // saveFactors finds the project's rows by the ids of these copies, so the copies have to keep
    // them.
    m_rows.appendFrom(m_saved.records());
    // Zeroing all rows first keeps sum rows, which the loop below skips, from showing a stored
    // quantity. Each other row holds an expression that is evaluated on the project's summary
    // table.
    m_rows.model().executeSQL("update SPTKJ set GJTGCL = 0");
    for (const WLXRecord& row : m_rows.createRecordList(kOrdinaryRows))
        row.setAsFloat("GJTGCL", job.model().table(ptnSummary).evaluate(row.asString("GJTGCLBDS")).asFloat());
}

void KPFDorvaSPTKJGridFrame::showPumped(bool isPumped)
{
    // The flag has to change first, because createViews reads it to pick the filter.
    m_isPumped = isPumped;
    recreateViews();
}

void KPFDorvaSPTKJGridFrame::saveFactors() const
{
    WLXUpdateGuard update(m_job.model());
    // The loop runs over the whole copy and not over the view, so factors edited before a switch
    // between pumped and unpumped are saved too. The recalculated quantities stay out of the
    // project.
    for (const WLXRecord& row : m_rows.createRecordList(kOrdinaryRows)) {
        if (const WLXRecord saved = m_saved.findByID(row.id()))
            saved.setValue(pfnFactor, row.value(pfnFactor));
    }
    update.commit();
}

QString KPFDorvaSPTKJGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(m_job.context()) +
           (KPFDorvaUtils::isBengbuJobTplName(&m_job) ? "Job/商品砼扣减计算_蚌埠.WLF" : "Job/商品砼扣减计算_Dorva.WLF");
}

bool KPFDorvaSPTKJForm::execute(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job)
{
    KPFDorvaSPTKJForm form(parent, uiService, *job);
    return KPFCustomTitleDialog::run(form);
}

KPFDorvaSPTKJForm::KPFDorvaSPTKJForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService& job)
    : ZKRDialog(parent, uiService), m_grid(new KPFDorvaSPTKJGridFrame(job))
{
    m_grid->init(this, uiService, "KPFDorvaSPTKJGridFrame", {});
    m_grid->setFrameShape(QFrame::StyledPanel);

    auto* pumpRow = new QHBoxLayout;
    for (const bool isPumped : {true, false}) {
        auto* button = new QRadioButton(isPumped ? "泵送" : "非泵送", this);
        // The checked button matches the frame's initial m_isPumped. setChecked does not emit
        // clicked, so the views are not rebuilt here.
        button->setChecked(isPumped);
        connect(button, &QRadioButton::clicked, m_grid, [this, isPumped] { m_grid->showPumped(isPumped); });
        pumpRow->addWidget(button);
    }
    pumpRow->addStretch();
    mainLayout()->addLayout(pumpRow);
    mainLayout()->addWidget(m_grid);
    buttonLayout()->insertWidget(0, createButton("导出Excel", [this] { onExportExcel(); }));
    setWindowTitle("现浇砼转商品砼扣减计算");
    resize(745, 485);
}

void KPFDorvaSPTKJForm::accept()
{
    m_grid->saveFactors();
    ZKRDialog::accept();
}

void KPFDorvaSPTKJForm::onExportExcel()
{
    const QString proposal =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/现浇砼转商品砼扣减计算.xls";
    const QString path =
        IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Save, "导出到Excel", proposal, "xls文件(*.xls)", this});
    if (path.isEmpty())
        return;
    // A return value of 0 counts as success. The third argument is the file name without its last
    // suffix, so "a.b.xls" gives "a.b".
    const bool isWritten =
        VarnelTableViewToExcel::execute(*m_grid->getGrid(), path, QFileInfo(path).completeBaseName()) == 0;
    tip(isWritten ? "导出excel成功" : "导出excel失败");
    const QDateTime now = QDateTime::currentDateTime();
    KPFUserActionLogUtils::dologAction(now, now, "KPFDorvaSPTKJForm|onExportExcel");
}
