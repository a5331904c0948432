/*
 * Decides which cells of the trades' ratio grid apply, blanks and locks the others, and rounds
 * what is typed. In the 2018 series it also keeps the caption of Ratio991 in step with the tax
 * condition. The handler judges each cell by series, ratio way and major trade; isBlankRatioCell
 * governs editing, while the narrower isShownBlank governs display. The observer runs apart from
 * that: activating the extension registers an expression on the tax condition, its refresh updates
 * caption and ratio, and deactivating detaches it again.
 */
#include "Source/CostRatio/Conditions/KPFDorvaCostRatioGrid.h"

#include "Source/CostRatio/KPFDorvaRatioRules.h"

namespace {

using Utils = KPFDorvaUtils;

constexpr char kRatio991[] = "Ratio991";

/// A bid of the 2000 series leaves these to its unit projects.
constexpr std::array kUnitProjectRatios2000{"Ratio1604", "Ratio1603", "Ratio900",  "Ratio1500", "Ratio604",
                                            "Ratio1403", "Ratio895",  "Ratio1454", "Ratio611",  "Ratio827",
                                            "Ratio1233", "Ratio1205", "Ratio700",  "Ratio1600"};

// Without a tax condition the column keeps the caption it has.
void doTaxChange(WLXGridSetting* setting, const WLXModel& model)
{
    if (const WLXRecord condition = taxCondition(model))
        KPFBaseGridSettingUtils::changeCaption(setting, kRatio991, taxFeeName(condition));
}

class KPFDorvaCostRatioGridFrameEventHandler : public KPFGridEventHandler
{
public:
    // The cast gives null for a bid, so m_job also serves below as the test for a unit project.
    explicit KPFDorvaCostRatioGridFrameEventHandler(IKPFService* project)
        : m_project(project), m_job(dynamic_cast<IKPFJobService*>(project))
    {
    }

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFGridEventHandler::attachGridEvent(uiService, dataSource);
        dataSource->editHideListeners().moveToFront(this);
    }

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool&) override
    {
        // Changes only what is shown; the figure stored in the record stays.
        if (isShownBlank(cell))
            value = QString();
    }

    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override
    {
        if (!isShownBlank(cell))
            return;
        // A ratio that does not apply shows neither a figure nor a tip.
        if (role == Qt::BackgroundRole) {
            value = QBrush(QColor(255, 255, 215));
            handled = true;
        } else if (role == Qt::ToolTipRole) {
            value = QString();
            handled = true;
        }
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        // Uses the wider test on purpose of the rule, not the one for display: Hefei's Ratio903
        // shows its figure on a major trade, yet can't be edited there.
        if (isBlankRatioCell(cell) || (cell.isField("Ratio900") && isHeFei2000())) {
            editable = false;
            handled = true;
        }
        if (cell.isField(kRatio991)) {
            // Content "0" locks the ratio. With any other content, or without a condition,
            // editable keeps the value it had so far.
            if (const WLXRecord condition = taxCondition(cell.record.model());
                condition && condition.asString(pfnContent) == "0")
                editable = false;
            handled = true;
        }
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&) override
    {
        if (cell.field)
            roundTypedCostRatio(m_job, value);
    }

private:
    // False for a bid. A unit project qualifies by a Hefei database, or by the Hefei template
    // within the 2000 series.
    bool isHeFei2000() const
    {
        return m_job && (isOneOf(m_job->mainNormDBID(), {NormDB::HefeiBuilding2000, NormDB::HefeiDecoration2000}) ||
                         (Utils::isHeFeiJobTplName(m_job) && Utils::is2000SeriesID(m_job)));
    }

    bool isHeFeiRatio903Field(const WLXGridCell& cell) const
    {
        return cell.isField("Ratio903") && Utils::isHeFeiJobTplName(m_project);
    }

    // Looks through the row's whole table, not just at the row: if trade 5 has two rows and one is
    // flagged IsMajorTrade, both count as major.
    static bool isNotMajorTrade(const WLXRecord& row)
    {
        return !row.table().locateEx(wlxFilter("(TradeSummaryID=%1) and (IsMajorTrade)", row.value(pfnTradeSummaryID)));
    }

    bool isShownBlank(const WLXGridCell& cell) const
    {
        // Ratio903 under the Hefei template counts as blank for editing on every trade, but is
        // shown blank only where the trade isn't major.
        return isBlankRatioCell(cell) && (!isHeFeiRatio903Field(cell) || isNotMajorTrade(cell.record));
    }

    bool isBlankRatioCell(const WLXGridCell& cell) const
    {
        // The trade's name is a field of another record, and no ratio.
        if (!cell.field || cell.field.record() != cell.record || Utils::is2018SeriesIDOr2019BQEsti(m_project) ||
            Utils::is2009SeriesID(m_project))
            return false;
        // Stands before the test for the full way, so that this ratio stays locked there too.
        if (isHeFeiRatio903Field(cell))
            return true;
        // The full way applies every other ratio to every trade. In a unit project of the 2000
        // series, a cell that already holds something applies as well.
        if (Utils::isFullCostRatioWay(m_project) || (Utils::is2000SeriesID(m_job) && !cell.field.asString().isEmpty()))
            return false;
        const QString name = cell.field.fieldName();
        // Only a bid gets here with effect: it blanks the listed ratios whether or not the trade
        // is major.
        if (!m_job && Utils::is2000SeriesID(m_project) && isOneOf(name, kUnitProjectRatios2000))
            return true;
        // What is left depends on the trade: a major one uses all ratios, any other only these
        // two.
        return isNotMajorTrade(cell.record) && !isOneOf(name, {pfnRatio600, pfnRatio700});
    }

    IKPFService* const m_project;
    IKPFJobService* const m_job;
};

} // namespace

// Carries a refresh of the watched condition to the grid and the job. It refers to the extension
// that owns it.
class KPFDorvaCostConditionsEvaluatorEvent : public WLXEvaluatorRefreshValueImpl
{
public:
    explicit KPFDorvaCostConditionsEvaluatorEvent(KPFDorvaCostRatioGridFrameExtension& extension)
        : m_extension(extension)
    {
    }

    void onEvaluatorRefreshValue() override { onTaxConditionChanged(); }

private:
    WLXModel model() const { return m_extension.getService()->model(); }

    void onTaxConditionChanged()
    {
        changeRatio991Caption();
        // Runs even when there is no grid to recaption, so the project's data doesn't depend on a
        // visible frame.
        followTaxCondition(m_extension.getJobService());
    }

    void changeRatio991Caption()
    {
        ZKRGridFrame* frame = m_extension.getGridFrame();
        // The condition can change while the grid has no frame or no data source; then there is no
        // caption to change.
        if (!frame || !frame->getDataSource())
            return;
        doTaxChange(frame->getDataSource()->gridSetting(), model());
        frame->refresh();
    }

    KPFDorvaCostRatioGridFrameExtension& m_extension;
};

KPFDorvaCostRatioGridFrameExtension::KPFDorvaCostRatioGridFrameExtension(IZKRUIService* uiService)
    : KPFGridFrameExtension(uiService), m_event(std::make_unique<KPFDorvaCostConditionsEvaluatorEvent>(*this))
{
}

KPFDorvaCostRatioGridFrameExtension::~KPFDorvaCostRatioGridFrameExtension()
{
    // Detaches while m_event still exists, so the evaluator isn't left with a pointer to a
    // destroyed listener. The qualified name states what a destructor does anyway: no override of
    // a derived class is called.
    KPFDorvaCostRatioGridFrameExtension::deactiveEvent();
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaCostRatioGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaCostRatioGridFrameEventHandler>(getService());
}

void KPFDorvaCostRatioGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    // Sets the caption when the grid is set up; later changes arrive through the observer.
    if (Utils::isOnly2018SeriesID(getService()))
        doTaxChange(setting, getService()->model());
}

void KPFDorvaCostRatioGridFrameExtension::createObserver()
{
    const WLXRecord condition = taxCondition(getService()->model());
    // A registered evaluator is kept, so activating twice doesn't attach the listener twice.
    if (m_evaluator || !condition || !Utils::isOnly2018SeriesID(getService()))
        return;
    // The expression makes the evaluator depend on the content of the 'HTRQ' condition, so a
    // change there triggers the refresh. The listener takes no value from it.
    m_evaluator = condition.registerExpr("Dummy(CostConditions.Content[tableName = 'HTRQ'])");
    m_evaluator.attathRefreshValueEvent(m_event.get());
}

void KPFDorvaCostRatioGridFrameExtension::deactiveEvent()
{
    // Empties the member before detaching. A second call, such as the destructor's after a
    // deactivation, then finds nothing to do, and createObserver can register anew.
    if (m_evaluator)
        std::exchange(m_evaluator, {}).detathRefreshValueEvent(m_event.get());
}
