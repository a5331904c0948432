/*
 * Shows an advance-payment dialog that works on its own model, loaded from a file and filled with
 * the project's rows. One grid edits the payment rows, the other shows the project types whose
 * standards a row can take over. The first grid's handler checks typed text and keeps a row's
 * project type, standard and area in step. The edits reach the project when accept() calls
 * saveToProject(). The model must be loaded and filled before the grids are built on its tables.
 */
#include "Source/CostRatio/Summary/KPFDorvaAdvancePaymentForm.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"

#include <QBoxLayout>

namespace {

constexpr char kArea[] = "Area";
constexpr char kContractDate[] = "ContractDate";
constexpr char kMinStandard[] = "MinStandard";
constexpr char kMinStandardType[] = "MinStandardType";
constexpr int kByArea = 1;

// The old rows go first, so the target ends up with the source's rows alone. The two must be
// different tables, or clearing would empty the source as well.
void replaceRows(const WLXTable& target, const WLXTable& source)
{
    target.clear();
    target.appendFrom(source.records());
}

class KPFDorvaAdvancePaymentHandler : public KPFGridEventHandler
{
public:
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        // The area can be typed only under a standard reckoned by area, and the standard only once
        // a project type is set. Other columns keep the answer they came with.
        if (cell.isField(kArea))
            editable = cell.record.asInteger(kMinStandardType) == kByArea;
        else if (cell.isField(kMinStandard))
            editable = !cell.record.isNull(pfnProjectTypeID);
        handled = true;
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
        if (cell.isField(pfnProjectTypeID)) {
            try {
                // A WLXException from storing the type counts as bad input: the user is told and
                // the edit is refused.
                chooseType(cell.record, text);
            } catch (const WLXException&) {
                TXRBMessageBox::error("输入的表达式不合法，请重新输入!");
                accept = false;
            }
            handled = true;
        } else if (!isAnyField(cell, {kArea, kContractDate, kMinStandard})) {
            return;
        } else if (text.isEmpty()) {
            // An emptied number becomes 0. Below, the numeric test comes before strToFloat(),
            // which so sees only numbers: "abc" and "-5" are both refused, "0" passes.
            value = 0;
        } else if (!isNumeric(text) || strToFloat(text) < 0) {
            showPrompt("输入不合法，请输入非负数!");
            accept = false;
            handled = true;
        }
    }

private:
    static bool isAnyField(const WLXGridCell& cell, std::initializer_list<const char*> fields)
    {
        return std::any_of(fields.begin(), fields.end(), [&](const char* field) { return cell.isField(field); });
    }

    static void chooseType(const WLXRecord& row, const QString& id)
    {
        row.setValue(pfnProjectTypeID, id.isEmpty() ? WLXValue() : id);
        // The type is looked up through the ID just stored, so the ID has to be written first. An
        // empty ID is stored as null and then clears the standard and its kind too.
        const WLXRecord type = row.masterRecord(pfnProjectTypeID);
        if (!type && !id.isEmpty())
            return;
        for (const char* field : {kMinStandard, kMinStandardType})
            row.setValue(field, type ? type.value(field) : WLXValue());
        // An area left from an earlier type has no use under this standard, and its cell is now
        // closed to editing, so it is cleared here.
        if (row.asInteger(kMinStandardType) != kByArea)
            row.setIsNull(kArea);
    }
};

class KPFDorvaAdvancePaymentGridFrame : public KPFModelGridFrame
{
public:
    using KPFModelGridFrame::KPFModelGridFrame;

protected:
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFDorvaAdvancePaymentHandler>();
    }
};

using KPFDorvaAdvancePaymentSlaveFrame = KPFModelGridFrame;

} // namespace

KPFDorvaAdvancePaymentForm::KPFDorvaAdvancePaymentForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job)
    : ZKRDialog(parent, uiService), m_job(job)
{
    loadAdvancePaymentModel();
    initProjectTypeAndMacros();

    const auto place = [&](KPFModelGridFrame* frame, const char* name, int stretch) {
        frame->initInDialog(this, uiService, name, 0);
        frame->getGrid()->setCurrentRecord(frame->getDataSource()->recordAt(0));
        mainLayout()->addWidget(frame, stretch);
    };
    const QString folder = KPFInstallPathUtils::getRegionWLFPath(job->context());
    place(new KPFDorvaAdvancePaymentGridFrame(m_model.table(ptnAdvancePayment).createView(),
                                              folder + "Job/合肥工程预付款.WLF"),
          "KPFDorvaAdvancePaymentGridFrame", 11);
    place(new KPFDorvaAdvancePaymentSlaveFrame(m_model.table(ptnProjectType).createView(),
                                               folder + "Job/合肥工程预付款模板.WLF"),
          "KPFDorvaAdvancePaymentSlaveFrame", 13);
    setWindowTitle("工程预付款");
    resize(540, 580);
}

void KPFDorvaAdvancePaymentForm::loadAdvancePaymentModel()
{
    m_model = KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getRegionWLXPath(m_job->context()) +
                                             "Job/AdvancePayment.WLX");
}

void KPFDorvaAdvancePaymentForm::initProjectTypeAndMacros()
{
    if (const WLXTable types = m_job->model().findTable(ptnProjectType))
        replaceRows(m_model.table(ptnProjectType), types);
    if (const WLXTable payments = m_job->model().findTable(ptnAdvancePayment)) {
        replaceRows(m_model.table(ptnAdvancePayment), payments);
        // Both figures are worked out on the project's own table and stored in the copy as values.
        for (const char* costCode : {"YLJ", "ZZJ"})
            WLXPropTable(m_model.table("Macro")).setValue(costCode, payments.evaluate(costCode));
    }
}

void KPFDorvaAdvancePaymentForm::saveToProject()
{
    const WLXTable payments = m_job->model().findTable(ptnAdvancePayment);
    if (!payments)
        return;
    WLXTransactionGuard transaction(m_job->model());
    // The project's table is empty between the clearing and the refilling, which is why both
    // belong in one transaction.
    replaceRows(payments, m_model.table(ptnAdvancePayment));
    transaction.commit();

    const WLXField period = payments.first().findField(kContractDate);
    if (const WLXField ofNode = m_job->bidNode().findField(kContractDate); ofNode && period)
        ofNode.setAsFloat(period.asFloat());
}

void KPFDorvaAdvancePaymentForm::accept()
{
    const QDateTime begin = QDateTime::currentDateTime();
    // Saving comes before the log entry and the closing, so the logged time covers it and an
    // exception leaves the dialog open.
    saveToProject();
    KPFUserActionLogUtils::dologAction(
        begin, QDateTime::currentDateTime(),
        "Job|SummaryGroupFrame|SummaryModuleFrame|Master-KPFDorvaAdvancePaymentForm-QPushButton-确定");
    ZKRDialog::accept();
}

void showAdvancePaymentDialog(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job)
{
    if (!uiService || !job)
        return;
    KPFDorvaAdvancePaymentForm form(parent, uiService, job);
    KPFCustomTitleDialog::run(form, parent);
}
