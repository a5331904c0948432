// Adding independent fees, and typing their codes and prices.

#include "Source/CostRatio/ExtraExpense/KPFDorvaExtraExpenseController.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

namespace {

using Controller = KPFDorvaExtraExpenseController;

constexpr char actExtraExpense[] = "VDQ_AddExtraExpenseAction";
constexpr char actBeforeTax[] = "VDQ_AddBeforeTaxExtraExpenseAction";
constexpr char actAfterTax[] = "VDQ_AddAfterTaxExtraExpenseAction";

class KPFDorvaExtraExpenseEventHandler : public KPFGridEventHandler
{
public:
    /// Joins the grid's handlers ahead of the host's, which would look the code up in the norm library.
    KPFDorvaExtraExpenseEventHandler(ZKRGridFrame& frame, IKPFJobService* job) : m_job(job)
    {
        setParent(frame.getEventHandler());
        frame.getEventHandler()->addHandler(this);
        frame.getDataSource()->editHideListeners().moveToFront(this);
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        if (bool isBeforeTax = false; isFeePrice(cell, isBeforeTax))
            editable = handled = true;
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
        bool isBeforeTax = false;
        if (cell.isTable(ptnFBFXNormItem) && cell.isField(pfnCode)) {
            if (text != cell.field.asString() && Controller::isUserInputDLF(text, isBeforeTax))
                Controller(m_job, isBeforeTax).executeQuickInput(cell.record, handled);
        } else if (isFeePrice(cell, isBeforeTax) && (text.isEmpty() || isNumeric(text))) {
            handled = text.isEmpty() || text == cell.field.asString();
            if (!handled)
                Controller(m_job, isBeforeTax).executeDealResourceItem(cell.record, handled, text);
            if (!handled)
                throw KPFException("该独立费的工料机已改动，请在工料机显示中调整价格。");
        }
    }

private:
    static bool isFeePrice(const WLXGridCell& cell, bool& isBeforeTax)
    {
        return cell.isTable(ptnFBFXNormItem) && cell.isField(pfnNormRate) &&
               Controller::isUserInputDLF(cell.record.asString(pfnCode), isBeforeTax);
    }

    IKPFJobService* const m_job;
};

} // namespace

void KPFDorvaFBFXGridFrameExtension::createExtraExpenseActions(IZKRActionContainer* actions)
{
    if (ZKRGridFrame* frame = getGridFrame())
        new KPFDorvaExtraExpenseEventHandler(*frame, m_job);
    if (m_job->fileKind() == FileKind::Estimate2019)
        return;
    actions->add(actExtraExpense, "独立费", ":/Icons/ExtraExpense.png");
    actions->add(actBeforeTax, "增加税前独立费")
        ->setWork(this, &KPFDorvaFBFXGridFrameExtension::onBeforeTaxExtraExpense);
    actions->add(actAfterTax, "增加税后独立费")->setWork(this, &KPFDorvaFBFXGridFrameExtension::onAfterTaxExtraExpense);
}

void KPFDorvaFBFXGridFrameExtension::placeExtraExpenseActions(IZKRToolBar* toolBar)
{
    if (isStandardEsti())
        return;
    toolBar->addAction(RibbonGroup::RegionPlugin, actExtraExpense);
    toolBar->addMenuEntry(actExtraExpense, actBeforeTax);
    toolBar->addMenuEntry(actExtraExpense, actAfterTax);
}

void KPFDorvaFBFXGridFrameExtension::updateExtraExpenseActions(IZKRActionContainer* actions)
{
    const WLXRecord current = getGridFrame() ? getGridFrame()->currentRecord() : WLXRecord();
    for (const char* name : {actBeforeTax, actAfterTax}) {
        if (ZKRAction* action = actions->find(name); action && current)
            action->setEnabled(KPFDorvaUtils::isExtraExpenseEnable(current));
    }
}

void KPFDorvaFBFXGridFrameExtension::onBeforeTaxExtraExpense()
{
    insertExtraExpense(true);
}

void KPFDorvaFBFXGridFrameExtension::onAfterTaxExtraExpense()
{
    insertExtraExpense(false);
}

void KPFDorvaFBFXGridFrameExtension::insertExtraExpense(bool isBeforeTax)
{
    ZKRGridFrame* frame = getGridFrame();
    if (const WLXRecord fee =
            frame ? Controller(m_job, isBeforeTax).executeInsertNormItem(frame->currentRecord()) : WLXRecord())
        frame->getGrid()->setCurrentRecord(fee);
}
