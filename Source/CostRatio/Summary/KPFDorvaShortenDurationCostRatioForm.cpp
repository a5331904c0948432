/*
 * Lets the user tick one ratio for a shortened construction period and writes it to the project
 * only on OK. The constructor loads the region's ratios into a model of the form's own, and the
 * grid frame shows the rows of the project's trade with the current ratio ticked. The grid's event
 * handler keeps the ticks exclusive, still within that model. accept() then copies the ticked row
 * to the project's options, the formula row and the measure's description.
 * popupShortenDurationCostRatio decides whether a cell gets the form and hands it to the combo
 * box, through which the form is closed.
 */
#include "Source/CostRatio/Summary/KPFDorvaShortenDurationCostRatioForm.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/UI/Grid/WLXTableView.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QBoxLayout>

namespace {

constexpr char kRatios[] = "CostRatios";
constexpr char kRatioID[] = "ShortenDurationCostRatio";
constexpr char kTrade[] = "ProjTradeDictID";
constexpr char kDescription[] = "ShortenDurationDescription";
constexpr char kChecked[] = "IsChecked";
constexpr char kTradeTypeID[] = "TradeTypeID";

// A missing field and a null one both give otherwise; a stored 0 counts as a value and is
// returned.
int optionOr(const WLXPropTable& option, const char* field, int otherwise)
{
    return option.hasField(field) && !option.isNull(field) ? option.asInteger(field) : otherwise;
}

} // namespace

// Holds the view from which the form reads back the choice. The ratios are reached through
// m_form.model(), so the form must have loaded its model before it calls init.
class KPFDorvaShortenDurationCostRatioGridFrame : public KPFGridFrame
{
public:
    KPFDorvaShortenDurationCostRatioGridFrame(KPFDorvaShortenDurationCostRatioForm& form, IKPFJobService* job)
        : m_form(form), m_job(job)
    {
    }

    WLXView view() const { return m_view; }

    /// Only one ratio is ticked at a time.
    void tickOnly(const WLXRecord& ticked) const
    {
        // Compares IDs, not records, and only ever writes false; the ticked row must already hold
        // its own value.
        for (const WLXRecord& row : m_view.records()) {
            if (row.value(kRatioID) != ticked.value(kRatioID))
                row.setAsBoolean(kChecked, false);
        }
    }

protected:
    std::vector<WLXView> createViews() override
    {
        const WLXPropTable option = m_job->option();
        m_currentRatioID = optionOr(option, kRatioID, -1);
        m_tradeTypeID = optionOr(option, kTradeTypeID, -1);
        // The chosen ratio must also match the trade, so an ID left over from another trade ticks
        // nothing here. -1 stands for an option that is missing or null.
        const WLXTable ratios = m_form.model().findTable(pdnDB, kRatios);
        if (const WLXRecord chosen = ratios.locateEx(wlxFilter(
                "(ShortenDurationCostRatio = %1) and (ProjTradeDictID = %2)", m_currentRatioID, m_tradeTypeID)))
            chosen.setAsBoolean(kChecked, true);
        m_view = ratios.createView(wlxFilter("ProjTradeDictID = %1", m_tradeTypeID));
        return {m_view};
    }
    QString getGridSettingFileName() override
    {
        return KPFInstallPathUtils::getRegionWLFPath(m_job->context()) + "Job/ShortenDurationCostRatio.WLF";
    }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

    void showEvent(QShowEvent* event) override
    {
        KPFGridFrame::showEvent(event);
        // Writes every row of the view, not just the current one, so ticks that were changed but
        // not confirmed are gone when the form is shown again.
        for (const WLXRecord& row : m_view.records())
            row.setAsBoolean(kChecked, row.asInteger(kRatioID) == m_currentRatioID);
        if (const WLXRecordList rows = m_view.records(); !rows.isEmpty())
            getGrid()->setCurrentRecord(rows.first());
    }

private:
    KPFDorvaShortenDurationCostRatioForm& m_form;
    IKPFJobService* m_job;
    WLXView m_view;
    int m_currentRatioID = -1;
    int m_tradeTypeID = -1;
};

namespace {

class KPFDorvaShortenDurationCostRatioHandler : public KPFGridEventHandler
{
public:
    explicit KPFDorvaShortenDurationCostRatioHandler(KPFDorvaShortenDurationCostRatioGridFrame& frame) : m_frame(frame)
    {
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        // The base handler runs first because it can refuse the edit, and a refused tick must not
        // clear the other rows.
        KPFGridEventHandler::onQueryEditHide(cell, value, accept, handled);
        if (!cell.isField(kChecked) || !accept)
            return;
        // Stores the value at once, so that the field can be read back below in its new state.
        // Unticking touches no other row and may leave none ticked, which applyChoice takes as no
        // choice.
        cell.field.setValue(WLXValue::fromVariant(value));
        handled = true;
        if (cell.field.asBoolean())
            m_frame.tickOnly(cell.record);
    }

private:
    KPFDorvaShortenDurationCostRatioGridFrame& m_frame;
};

} // namespace

// Defined outside the class because it needs the complete handler, whose own code needs the
// complete frame to call tickOnly.
std::unique_ptr<ZKRGridEventHandler> KPFDorvaShortenDurationCostRatioGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaShortenDurationCostRatioHandler>(*this);
}

KPFDorvaShortenDurationCostRatioForm::KPFDorvaShortenDurationCostRatioForm(QWidget* parent, IZKRUIService* uiService,
                                                                           IKPFJobService* jobService,
                                                                           WLXRecord formulaRow)
    : ZKRDialog(parent, uiService), m_job(jobService), m_formulaRow(std::move(formulaRow))
{
    const QString location = jobService->location();
    // The two cities share a file: a location that contains "芜湖" loads the same ratios as one that
    // contains "马鞍山". Every other location gets the general file.
    const bool east = location.contains("马鞍山") || location.contains("芜湖");
    m_model = KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getRegionWLXPath(jobService->context()) +
                                             (east ? "Job/缩短工期措施费(马鞍山).WLX" : "Job/缩短工期措施费.WLX"));

    // Comes after the model is loaded, since createViews looks up its table there.
    m_frame = std::make_unique<KPFDorvaShortenDurationCostRatioGridFrame>(*this, jobService);
    m_frame->init(this, uiService, uiService->rootFrame() ? uiService->rootFrame()->getFrameURL() : QString(),
                  "KPFDorvaShortenDurationCostRatioGridFrame");
    m_frame->setContentsMargins(1, 1, 1, 1);
    auto* grid = new QVBoxLayout;
    // The layout makes the frame a Qt child of the dialog too. It is still deleted once: members
    // go before the QWidget base deletes its children, and a deleted child leaves its parent.
    grid->addWidget(m_frame.get());
    mainLayout()->insertLayout(0, grid, 1);
    mainLayout()->setContentsMargins(1, 0, 10, 0);
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(410, 170);
    if (const WLXRecordList rows = m_frame->view().records(); !rows.isEmpty())
        m_frame->getGrid()->setCurrentRecord(rows.first());
}

// Must stay in this file: the header only declares the grid frame, and the unique_ptr needs the
// complete class to delete it.
KPFDorvaShortenDurationCostRatioForm::~KPFDorvaShortenDurationCostRatioForm() = default;

QString KPFDorvaShortenDurationCostRatioForm::percentageText(const QString& text)
{
    // For "缩短10%以内" the "%" is at 4, the digits lead back to 2, and the result is "10%".
    const int percent = text.indexOf('%');
    if (percent < 0 || percent == text.size() - 1)
        return {};
    int first = percent;
    while (first > 0 && text[first - 1].isDigit())
        --first;
    return text.mid(first, percent - first + 1);
}

void KPFDorvaShortenDurationCostRatioForm::applyChoice()
{
    const WLXRecordList rows = m_frame->view().records();
    const auto chosen =
        std::find_if(rows.begin(), rows.end(), [](const WLXRecord& row) { return row.asBoolean(kChecked); });
    // Without a ticked row nothing is written and nothing is logged.
    if (chosen == rows.end())
        return;
    WLXUpdateGuard update(m_job->model());
    // The next form reads this ID in createViews to tick the row again.
    m_job->option().setValue(kRatioID, chosen->value(kRatioID));
    m_formulaRow.setValue(pfnCostRatio, chosen->value(pfnCostRatio));
    if (const WLXRecord measure = m_formulaRow.masterRecord(pfnMeasureItemID)) {
        const QString description = measure.asString(pfnDescription);
        const QString from = percentageText(description);
        const QString to = percentageText(chosen->asString(kDescription));
        // Replaces every occurrence: with "10%" here and "20%" in the chosen row, "缩短10%以内"
        // becomes "缩短20%以内". If either text yields no percentage, the description stays as it is
        // while the ratio is still stored.
        if (!from.isEmpty() && !to.isEmpty())
            measure.setAsString(pfnDescription, QString(description).replace(from, to));
    }
    update.commit();
    m_job->logOperation("缩短工期措施费费率");
}

void KPFDorvaShortenDurationCostRatioForm::closePopup()
{
    if (m_comboBox)
        m_comboBox->closePopup();
}

void KPFDorvaShortenDurationCostRatioForm::accept()
{
    // Taken before the work, so that the logged span covers it.
    const QDateTime begin = QDateTime::currentDateTime();
    applyChoice();
    closePopup();
    KPFUserActionLogUtils::dologAction(
        begin, QDateTime::currentDateTime(),
        "Job|MeasureGroupFrame|MeasureModuleFrame|Master-KPFDorvaShortenDurationCostRatioForm-QPushButton-确定");
}

void KPFDorvaShortenDurationCostRatioForm::reject()
{
    closePopup();
}

bool popupShortenDurationCostRatio(IZKRUIService* uiService, IKPFJobService* job, ZKRWindowComboBoxEx* box,
                                   const WLXField& field, const WLXRecord& measure)
{
    WLXRecord formula;
    // The check also fills formula, the row to which applyChoice later writes the ratio.
    if (!box || !KPFDorvaUtils::isNeedShortenDurationRatioModify(job, field, measure, formula))
        return false;
    // The box is the Qt parent and so owns the form. The form needs the box in return, because
    // closePopup works through it, and the popup takes the size that the constructor gave the
    // form.
    auto* form = new KPFDorvaShortenDurationCostRatioForm(box, uiService, job, formula);
    form->setComboBox(box);
    box->setPopupWidget(form);
    box->setPopupSize(form->size());
    box->setPopupFramed(true);
    box->setPopupResizable(true);
    return true;
}
