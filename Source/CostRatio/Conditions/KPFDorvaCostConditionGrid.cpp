/*
 * Handles two rows of a unit project's cost condition grid, the cost standard and the cost-ratio
 * way. The handler trims the list of standards, turns a pick into a switch of the project's trade,
 * and puts the id of the standard in force back when the editor closes. A confirmed switch runs
 * through the controller; outside e-bidding it comes back to the frame extension to replace the
 * measures before the controller switches the project's templates. Standards and trade names come
 * from the ratio files, the trades' ratio rows from the job's model, so tradeOf and
 * currentStandard translate between the two in opposite directions.
 */
#include "Source/CostRatio/Conditions/KPFDorvaCostConditionGrid.h"

#include "Host/Screens/Fees/KPFMatchReservedItemsFrom.h"
#include "Source/CostRatio/Conditions/KPFDorvaCostConditionController.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

/// The databases whose standards a project of a later series is not offered.
constexpr auto k2018Standards =
    normDBIDs(NormDB::Building2018, NormDB::Decoration2018, NormDB::Installation2018, NormDB::Municipal2018,
              NormDB::Landscape2018, NormDB::Antique2018, NormDB::Prefabricated2018);

// A cell without a field matches no condition, and its record is then not read.
bool isCondition(const WLXGridCell& cell, const char* tableName)
{
    return cell.field && sameText(cell.record.asString(pfnTableName), tableName);
}

class KPFDorvaCostConditionEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaCostConditionEventHandler(KPFDorvaCostConditionGridFrameExtension& extension)
        : m_extension(extension), m_job(extension.getJobService()),
          m_ratioFiles(m_job->service<IKPFRatioFilesService>())
    {
    }

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
        // Puts this handler ahead of the other edit-hide listeners, so that onQueryEditHide has
        // the first word on the value.
        dataSource->editHideListeners().moveToFront(this);
    }

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override
    {
        // Leaving handled untouched passes the lists of all other conditions on as they came.
        if (!isCondition(cell, ptnProjectCostStandard))
            return;
        // Walks the standards rather than the list, because each removal shifts the later entries;
        // the position is looked up afresh every time. A standard that is not in the list gives -1
        // and is passed over.
        for (const WLXRecord& standard : standards().records()) {
            const int entry = values.indexOf(intToStr(standard.id()));
            if (entry >= 0 && (lacksTrade(standard) || isOfOtherFamily(standard))) {
                // items and values run in parallel, text beside id, so both lose the same index.
                items.removeAt(entry);
                values.removeAt(entry);
            }
        }
        handled = true;
    }

    void onItemViewListSelected(const WLXGridCell& cell, const QString& item, const QString& value,
                                bool& handled) override
    {
        if (isCondition(cell, ptnProjectCostStandard)) {
            // The grid takes the unit project's changes back after a failure, but not those of its node in the bid:
            // these stand or fall with the last write of the switch.
            WLXTransactionGuard node(m_job->bid() ? m_job->bid()->model() : m_job->model());
            // May change nothing: the user can decline, or the pick can lead to the present trade
            // or to none. The cell is therefore filled from the standard found afterwards, not
            // from the picked value.
            doCostConditionChanged(strToInt(value));
            if (const WLXRecord current = currentStandard())
                cell.record.setAsInteger(pfnContent, current.id());
            // Reached after a declined switch too. Only an exception on the way here leaves the
            // guard uncommitted.
            node.commit();
            handled = true;
        } else if (const WLXField way = m_job->option().findField(pfnRateTypeID);
                   way && isCondition(cell, ptnCostRatioWayDict)) {
            // Picking the way already in force ends here; a different one stays unhandled, so that
            // it is still processed outside this handler. The log call below gets both cases.
            handled = strToInt(value) == way.asInteger();
            KPFDorvaUtils::dealRateTypeIDChangeUserLog(way, item);
        }
    }

    // Replaces whatever the editor holds by the id of the standard in force, so the content can't
    // drift from the project's trade. Without a current standard the value stays as it is.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&) override
    {
        if (const WLXRecord current = currentStandard();
            current && isCondition(cell, ptnProjectCostStandard) && cell.isField(pfnContent))
            value = current.id();
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        // A bid imported from a file fixes the way for its unit projects, so the editor is closed
        // to them.
        if (isCondition(cell, ptnCostRatioWayDict) && isImportedBid()) {
            editable = false;
            handled = true;
        }
    }

private:
    WLXTable standards() const { return m_ratioFiles.model().findTable(ptnProjectCostStandard); }
    WLXTable tradeNames() const { return m_ratioFiles.model().findTable(ptnTradeSummaryDict); }
    WLXTable trades() const { return m_job->model().findTable(ptnTradeCostRatios); }
    bool isImportedBid() const { return m_job->bid() && m_job->bid()->bidOption().asBoolean(pfnIsImportBidFile); }
    /// Elsewhere a standard has the id of its trade's ratio row.
    bool findsTradesByName() const { return isOneOf(m_job->mainNormDBID(), c_l2020And2021SeriesNormDBIDs); }

    /// The row of the project's ratios; empty when it has none for the standard.
    WLXRecord tradeOf(int standardID) const
    {
        // Here the standard's id is the row's id, and one lookup is enough.
        if (!findsTradesByName())
            return trades().findByID(standardID);
        // The ids differ in these series, so the path goes over the name: the standard's
        // description finds the entry in the trade dictionary, and that entry's TradeSummaryID
        // finds the ratio row. A break at any link gives an empty record.
        const WLXRecord standard = standards().findByID(standardID);
        const WLXRecord name =
            standard ? tradeNames().locate(pfnDescription, standard.value(pfnDescription)) : WLXRecord();
        return name ? trades().locate(pfnTradeSummaryID, name.value(pfnTradeSummaryID)) : WLXRecord();
    }

    /// The record whose id the condition holds.
    WLXRecord currentStandard() const
    {
        const WLXPropTable option = m_job->option();
        // A bill-of-quantities estimate that calculates its gross rate by item keeps its trade in
        // an option of its own; every other project uses the general one.
        const bool byBQItem = KPFDorvaUtils::isBQEsti(m_job) &&
                              option.as<GrossRateCalcStyle>(pfnGrossRateCalcStyle) == GrossRateCalcStyle::ByBQItem;
        const WLXValue tradeID = option.value(byBQItem ? pfnBQTradeSummaryID : pfnTradeSummaryID);
        const WLXRecord trade = trades().locate(pfnTradeSummaryID, tradeID);
        // The way back from tradeOf: trade id to dictionary name to the standard of the same
        // description. Outside the series that go by name it stays empty, and the trade's own row
        // is returned below, since its id equals the standard's.
        const WLXRecord name =
            trade && findsTradesByName() ? tradeNames().locate(pfnTradeSummaryID, tradeID) : WLXRecord();
        const WLXRecord standard = name ? standards().locate(pfnDescription, name.value(pfnDescription)) : WLXRecord();
        return standard ? standard : trade;
    }

    // True for a standard the project has no ratio row for. In the series that go by name, a
    // standard whose description the trade dictionary doesn't know is not counted as lacking and
    // stays in the list.
    bool lacksTrade(const WLXRecord& standard) const
    {
        const bool isUnknown =
            findsTradesByName() && !tradeNames().locate(pfnDescription, standard.value(pfnDescription));
        return !isUnknown && !tradeOf(standard.id());
    }

    // Tells whether the standard belongs to another series than the project's main database. A
    // 2020 standard fits only a 2020 database and a 2021 standard only a 2021 one; the 2018
    // standards are withheld where trades are found by name.
    bool isOfOtherFamily(const WLXRecord& standard) const
    {
        const WLXTable bqTrades = m_job->model().findTable(ptnBQTradeSummary);
        // The test applies only while the project has fewer bill trades than there are standards:
        // with 12 standards, 11 trades let it go on, whereas 12 end it here and nothing is
        // withheld.
        if (!KPFDorvaUtils::is2018SeriesID(m_job) || !bqTrades || bqTrades.recordCount() >= standards().recordCount())
            return false;
        const int own = m_job->mainNormDBID();
        const int other = standard.asInteger(pfnNormDBID);
        if (KPFDorvaUtils::is2020SeriesID(other))
            return !KPFDorvaUtils::is2020SeriesID(own);
        if (KPFDorvaUtils::is2021SeriesID(other))
            return !KPFDorvaUtils::is2021SeriesID(own);
        // Reached only by standards outside the 2020 and 2021 series, which have returned above.
        return findsTradesByName() && isOneOf(other, k2018Standards);
    }

    bool confirmSwitch() const
    {
        // The question for an imported bid of the 2018 series announces a switch of management fee
        // and profit only; the other one also announces the templates.
        const QString question = isImportedBid() && KPFDorvaUtils::is2018SeriesID(m_job->mainNormDBID())
                                     ? "        取费标准切换后，只会进行管理费和利润的切换，是否进行费用标准切换？"
                                     : "        取费标准切换后，会进行相关费用及模板的切换，是否进行费用标准切换？";
        const KPFAnswer answer =
            TXRBMessageBox::confirm("温馨提示:\r\n" + question + "\r\n        点是执行切换，点否则取消。\r");
        // Anything but a No or a closed box counts as consent.
        return answer != kAnswerNo && answer != kAnswerClosed;
    }

    void doCostConditionChanged(int picked)
    {
        const WLXRecord trade = tradeOf(picked);
        const int oldTradeID = m_job->option().asInteger(pfnTradeSummaryID);
        // The question comes last, so a pick without a trade, or of the present one, opens no box.
        if (!trade || trade.asInteger(pfnTradeSummaryID) == oldTradeID || !confirmSwitch())
            return;

        // Declared before the controller and kept to the end of the method, so the job is marked
        // as switching templates during every step below.
        const KPFOperationScope switching(*m_job, OperationState::SwitchTemplates);
        KPFDorvaCostConditionController controller(m_job, oldTradeID, trade.asInteger(pfnTradeSummaryID));
        controller.execSwitchProjectCostStandard();
        // The cost standard has moved by now. In e-bidding the measures and the fee summary stay
        // and hand their ratios to the new trade; otherwise both may be replaced by the new
        // trade's templates.
        if (KPFDorvaUtils::isEbiddingFile(m_job->bid())) {
            controller.synCSXMRatioToCostRatio(m_job->model(), &m_ratioFiles);
            controller.synSummaryRatioToCostRatio(m_job->model());
        } else {
            // The measures come before the project's templates. If the user declines to place the
            // reserved items, they stay as they were and the template switch below still runs.
            if (controller.isSwitchMeasureTemplate())
                m_extension.dealSwitchMeasureTbl(controller.newMeasureTemplate());
            controller.execSwitchProjectTemplate();
        }
    }

    KPFDorvaCostConditionGridFrameExtension& m_extension;
    IKPFJobService* const m_job;
    IKPFRatioFilesService& m_ratioFiles;
};

} // namespace

std::unique_ptr<ZKRGridEventHandler> KPFDorvaCostConditionGridFrameExtension::createHandler()
{
    // The handler keeps a reference to this extension and must not outlive it.
    return std::make_unique<KPFDorvaCostConditionEventHandler>(*this);
}

void KPFDorvaCostConditionGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    constexpr int kNarrow = 78;
    // Only the 2006 series narrows its columns; the other series keep the widths they came with.
    if (!KPFDorvaUtils::is2006SeriesID(getJobService()))
        return;
    KPFBaseGridSettingUtils::setColWidth(setting, 1, kNarrow);
    KPFBaseGridSettingUtils::setColWidth(setting, 2, kNarrow);
}

void KPFDorvaCostConditionGridFrameExtension::dealSwitchMeasureTbl(const QString& measureTemplate)
{
    IKPFJobService& job = *getJobService();
    auto& templates = job.service<IKPFTemplateService>();
    const QString path = templates.templatePath(measureTemplate, CSX);
    KPFMatchReservedItemsFrom matcher(uiService(), path, getRegionNormItemFilter());
    // The dialog opens only when automatic matching left something over. Declining returns before
    // the transaction starts, so nothing has been written yet.
    if (!matcher.isAllRecordsAutoMatched() && !KPFCustomTitleDialog::run(matcher, getFrame()))
        return;

    auto& hooks = job.plugin<IKPFMeasureServicePlugin>();
    // Spans the hooks as well as the replacement, so what they write to the job's model is
    // committed together with the new measures.
    WLXTransactionGuard transaction(job.model());
    hooks.call(&IKPFReplaceMeasuresPlugin::doBeforeReplaceMeasures, job.model(), matcher.getTempModel());
    // Has to precede the replacement: what is kept must no longer point at rows that are about to
    // go.
    setForeignFieldNull();
    matcher.matchReservedItemsOfProject(templates.loadMeasureTemplate(path));
    hooks.call(&IKPFReplaceMeasuresPlugin::doAfterReplaceMeasures, job.model());
    hooks.call(&IKPFReplaceMeasuresPlugin::doFinishReplaceMeasures);
    transaction.commit();
}

/// Cuts loose what is to outlast the old template's rows.
void KPFDorvaCostConditionGridFrameExtension::setForeignFieldNull()
{
    const WLXModel model = getJobService()->model();
    // Holds back the model's events while links are cut, so that nothing reacts to the
    // half-detached rows.
    const WLXEventPause quiet(model);
    // Quantifiable measures outlast the template, so they give up their title and their parent,
    // which may not.
    for (const WLXRecord& measure :
         model.table(ptnCSXMMeasureItem).createRecordList({}, KPFMeasureItemUtils::isQuantifiableBill)) {
        measure.setIsNull(pfnMeasureItemTitleID);
        measure.setIsNull(pfnPID);
    }
    for (const WLXRecord& item : model.table(ptnCSXMNormItem).records()) {
        // A norm item under a quantifiable measure keeps its link, because that measure stays.
        // Those under other measures are detached.
        if (!KPFMeasureItemUtils::isQuantifiableBill(item.masterRecord(pfnMeasureItemID)))
            item.setIsNull(pfnMeasureItemID);
    }
}
