/*
 * Lets the user adjust labour rates in a grid and export that grid to Excel. loadRows() copies the
 * project's labour resources into a separate model with a total row at the end, and the grid shows
 * a filtered view of that copy. The handler decides which cells open, tidies typed rates and fills
 * the total row as it is displayed. On accept() the rates go back to the project's resources in
 * one transaction.
 */
#include "Source/CostRatio/Summary/KPFDorvaLaborAdjustForm.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/UI/Grid/VarnelTableViewToExcel.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

namespace {

constexpr char kAdjustLaborRate[] = "AdjustLaborRate";
constexpr char kAreaFactor[] = "AreaLaborAdjustFactor";
constexpr char kAdjustAmount[] = "LaborAdjustAmount";
constexpr char kIsTotalRow[] = "Total";

WLXTable loadRows(const IKPFJobService& job)
{
    const WLXModel model =
        KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getRegionWLXPath(job.context()) + "Job/LaborAdjust.WLX");
    for (const char* option : {pfnNormDBSeriesID, "LaborAdjustType"})
        WLXPropTable(model.table(ptnOption)).setValue(option, job.option().value(option));

    const WLXTable rows = model.table(ptnResource);
    // The listed codes only stand in for IsRefered: such a resource must still have cost type 1 or
    // 3, the unit 工日 and a quantity above 0.
    for (const WLXRecord& labour :
         job.model()
             .table(ptnResource)
             .createRecordList(
                 "(IsRefered  or (Code = 'AZRGFTZ_DV2009') or (Code = 'AZRGFTZ_DV2000') or (Code = 'AZRGFTZ_DV2006') "
                 "or (Code = 'AZRGFTZ')) and (CostTypeID in [1, 3]) and (Unit = '工日') and (Quantity > 0)")) {
        const WLXRecord row = rows.appendNew({{pfnResID, labour.id()}});
        KPFShareWLXUtils::assignRecordOnlyValue(labour, row);
        // The adjustments of installation work come last.
        row.setTag(row.asString(pfnCode).contains("AZRGFTZ"));
    }
    rows.sort("@Tag");
    // Added after the sort, so that the total stays last. Its flag, not its code, is what later
    // tells it apart.
    rows.appendNew({{pfnCode, CHJDesc}, {kIsTotalRow, true}});
    return rows;
}

// Hides rows from the grid only; they stay in the table, and accept() still goes through them. A
// bill of quantities shows one of the two codes: with IsBeforeVersion5923 set, AZRGFTZ can appear
// and AZRGFTZ_DV2006 cannot, otherwise the reverse. Other kinds of file show neither.
QString shownRowsFilter(const IKPFJobService& job)
{
    if (job.fileKind() != FileKind::BillOfQuantities)
        return "(Code <> 'AZRGFTZ') and (Code <> 'AZRGFTZ_DV2006')";
    return job.option().asBoolean("IsBeforeVersion5923") ? "(Code <> 'AZRGFTZ_DV2006')" : "(Code <> 'AZRGFTZ')";
}

class KPFDorvaLaborAdjustHandler : public KPFGridEventHandler
{
public:
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        // The rate of an ordinary row keeps the answer it came with. Everything else is closed
        // except the area factor of the listed root codes: a row with root code 1002 opens it, one
        // with 1003 does not.
        if (isTotal(cell) || !cell.isField(kAdjustLaborRate))
            editable =
                cell.isField(kAreaFactor) && isOneOf(KPFResourceUtils::getRootCode(cell.record.asString(pfnCode)),
                                                     {"1002", "1004", "00000010", "0001"});
        handled = true;
    }

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool&) override
    {
        if (cell.isField(kAreaFactor))
            style = ZKREditStyle::DropDownList;
    }

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override
    {
        if (!cell.isField(kAreaFactor))
            return;
        // The lists run in parallel: the entry shown as 0.95/三类地区 stands for the value 0.95, so a
        // change to one list needs its match at the same place in the other.
        items = QStringList{"1.07/一类地区", "1.00/二类地区", "0.95/三类地区"};
        values = QStringList{"1.07", "1.00", "0.95"};
        handled = true;
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        constexpr int kRateDecimals = 3;
        const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
        if (text.isEmpty()) {
            value = "0";
        } else if (cell.isField(kAdjustLaborRate) && isNumeric(text)) {
            // A rate is kept to three decimals, so 1.2346 becomes 1.235.
            value = floatToStr(fRound(strToFloat(text), kRateDecimals));
            accept = true;
        } else if (cell.isField(kAdjustLaborRate)) {
            TXRBMessageBox::tip("输入不合法，请输入数字");
            handled = true;
        }
    }

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool&) override
    {
        // The sum is evaluated whenever the cell is asked for, not stored in the row. The total's
        // other cells, except the code, are shown empty.
        if (isTotal(cell) && !cell.isField(pfnCode))
            value = cell.isField(kAdjustAmount) ? QVariant(cell.record.evalExpr("Resource.RGTZHJ")) : QString();
    }

    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool&) override
    {
        if (role != Qt::FontRole || !isTotal(cell) || !cell.isField(kAdjustAmount))
            return;
        QFont font;
        font.setBold(true);
        value = font;
    }

private:
    static bool isTotal(const WLXGridCell& cell) { return cell.record.asBoolean(kIsTotalRow); }
};

class KPFDorvaLaborAdjustGridFrame : public KPFModelGridFrame
{
public:
    KPFDorvaLaborAdjustGridFrame(const IKPFJobService& job, const WLXTable& rows)
        : KPFModelGridFrame(rows.createView(shownRowsFilter(job)),
                            KPFInstallPathUtils::getRegionWLFPath(job.context()) + (KPFDorvaUtils::is2000SeriesID(&job)
                                                                                        ? "Job/LaborAdjust_2000.WLF"
                                                                                        : "Job/LaborAdjust.WLF"))
    {
    }

protected:
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFDorvaLaborAdjustHandler>();
    }
};

} // namespace

// m_grid is built from m_rows, and members are initialised in the order of their declaration, so
// m_rows has to be declared first.
KPFDorvaLaborAdjustForm::KPFDorvaLaborAdjustForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job)
    : ZKRDialog(parent, uiService), m_job(job), m_rows(loadRows(*job)),
      m_grid(new KPFDorvaLaborAdjustGridFrame(*job, m_rows))
{
    m_grid->initInDialog(this, uiService, "KPFDorvaLaborAdjustGridFrame", 1);
    mainLayout()->addWidget(m_grid, 1);
    // The note only reminds the user of the market price of 31; no price is changed here.
    if (job->location().contains("黄山")) {
        auto* note = new QLabel("说明：黄山地区，人工市场价统一按31元记取，请调整人工市场价为31元");
        note->setStyleSheet("color: red");
        mainLayout()->addWidget(note);
        mainLayout()->addSpacing(10);
    }
    buttonLayout()->insertWidget(0, createButton("导出Excel", [this] { onExportExcel(); }));
    setWindowTitle("人工费调整");
    resize(745, 485);
}

bool KPFDorvaLaborAdjustForm::execute(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job)
{
    KPFDorvaLaborAdjustForm form(parent, uiService, job);
    return KPFCustomTitleDialog::run(form);
}

void KPFDorvaLaborAdjustForm::accept()
{
    WLXTransactionGuard transaction(m_job->model());
    // The total row is left out, having no labour resource behind it.
    for (const WLXRecord& row : m_rows.createRecordList("not Total")) {
        const WLXRecord labour = m_job->model().table(ptnResource).findByID(row.id());
        labour.setValue(kAdjustLaborRate, row.value(kAdjustLaborRate));
        // Outside the 2000 series the resource's own area factor is left as it is.
        if (KPFDorvaUtils::is2000SeriesID(m_job))
            labour.setValue(kAreaFactor, row.value(kAreaFactor));
    }
    transaction.commit();
    ZKRDialog::accept();
}

void KPFDorvaLaborAdjustForm::onExportExcel()
{
    const QString suggestion = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/人工费调整.xls";
    const QString path = IKPFPrompt::current().chooseFile(
        {KPFFileRequest::Kind::Save, "导出到Excel", suggestion, "xls文件(*.xls)", window()});
    if (path.isEmpty())
        return;
    // A result of 0 means success.
    tip(VarnelTableViewToExcel::execute(*m_grid->getGrid(), path, QFileInfo(path).completeBaseName()) == 0
            ? "导出excel成功"
            : "导出excel失败");
    // Reached after a failed export too, but not when the user chose no file. The export is logged
    // as a single moment, with equal begin and end.
    const QDateTime now = QDateTime::currentDateTime();
    KPFUserActionLogUtils::dologAction(now, now, "KPFDorvaLaborAdjustForm|onExportExcel");
}
