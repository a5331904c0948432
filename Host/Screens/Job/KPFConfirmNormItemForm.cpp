/*
 * Turns a typed norm code into a filled norm item. enterNormCode asks the smart input for the
 * candidates and leaves none or one to fillByCode; two or more are shown in a modal grid, and the
 * chosen one is filled in. The grid runs on a small model made for the dialog, whose rows keep the
 * order of the candidate list. That shared order is the only link from the current row back to its
 * candidate.
 */
#include "Host/Screens/Job/KPFConfirmNormItemForm.h"

#include "Host/Screens/Fees/KPFModelGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/ZKRDialog.h"

#include <QBoxLayout>

namespace {

constexpr char ptnConfirmNormItem[] = "ConfirmNormItem";

// Appends exactly one row for each candidate, in list order. Skipping or sorting rows here would
// make enterNormCode fill in the wrong norm.
WLXModel candidateModel(const std::vector<KPFNormCandidate>& candidates)
{
    const WLXModel model = WLXModel::create();
    const WLXTable rows = model.addTable(
        ptnConfirmNormItem, {"Code: text", "Description: text", "Unit: text", "TradeName: text", "NormDBName: text"});
    for (const KPFNormCandidate& candidate : candidates) {
        rows.appendNew({{pfnCode, candidate.norm.value(pfnCode)},
                        {pfnDescription, candidate.norm.value(pfnDescription)},
                        {pfnUnit, candidate.norm.value(pfnUnit)},
                        {"TradeName", candidate.norm.masterRecord(pfnTradeID).value(pfnDescription)},
                        {"NormDBName", candidate.normDB->name()}});
    }
    return model;
}

/// The norms of one code side by side; the one in the current row is taken.
class KPFConfirmNormItemForm : public ZKRDialog
{
public:
    // The model is filled in the initialiser list because the grid's view is created from it in
    // the body, and it is a member so that it lasts as long as the dialog.
    KPFConfirmNormItemForm(QWidget* parent, IZKRUIService* uiService, const std::vector<KPFNormCandidate>& candidates)
        : ZKRDialog(parent, uiService), m_model(candidateModel(candidates))
    {
        const IKPFService& service = *uiService->getService();
        m_grid = new KPFModelGridFrame(m_model.table(ptnConfirmNormItem).createView(),
                                       KPFInstallPathUtils::getHostWLFPath(service.context()) + "ConfirmNormItem.WLF");
        m_grid->init(this, uiService, fnJob, fnConfirmNormItemFrame);
        mainLayout()->insertWidget(0, m_grid, 1);
        setWindowTitle("确认定额");
        resize(720, 300);
    }

    /// -1 when no row is current.
    int chosen() const
    {
        // The record number serves enterNormCode as a zero-based index into the candidates.
        const WLXRecord current = m_grid->currentRecord();
        return current ? current.recNo() : -1;
    }

private:
    WLXModel m_model;
    KPFModelGridFrame* m_grid = nullptr;
};

} // namespace

bool enterNormCode(IZKRUIService* uiService, IKPFJobService& job, const WLXRecord& normItem, const QString& typed,
                   QWidget* parent)
{
    auto& input = job.service<IKPFNormItemSmartInput>();
    // Retyping the code that the row already holds counts as no fill and costs no lookup.
    if (typed == normItem.asString(pfnCode))
        return false;
    const std::vector<KPFNormCandidate> candidates = input.candidates(typed);
    // With no match or a single one there is nothing to choose, so fillByCode takes the code or
    // refuses it with an exception.
    if (candidates.size() < 2) {
        try {
            input.fillByCode(normItem, typed);
        } catch (const KPFException& refusal) {
            // A row inserted for the code, which holds nothing else, goes with the refused code: the edit then
            // stands, as one step that takes the row away.
            if (!normItem.asString(pfnCode).isEmpty() || !normItem.asString(pfnDescription).isEmpty() ||
                !normItem.isNull(pfnDBID))
                throw;
            // Reached only when code and description are empty and the database id is null; for a
            // row with content the refusal goes on to the caller. After this line normItem must
            // not be used again.
            normItem.Delete();
            TXRBMessageBox::tip(refusal.message());
            return false;
        }
        return true;
    }
    KPFConfirmNormItemForm form(parent, uiService, candidates);
    // Cancelling and accepting without a current row both end here, before the item is touched.
    if (!KPFCustomTitleDialog::run(form, parent) || form.chosen() < 0)
        return false;
    // With three candidates and the second row current, chosen() gives 1 and at(1) takes the
    // second norm.
    const KPFNormCandidate& chosen = candidates.at(size_t(form.chosen()));
    input.fill(normItem, *chosen.normDB, chosen.norm);
    return true;
}
