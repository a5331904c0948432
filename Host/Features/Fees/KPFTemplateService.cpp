/*
 * Fills a unit project with its fee templates by copying rows from template files into the job's
 * model. setUpNewJob runs the whole sequence from the wizard guide of the job's norm series:
 * trades with their gross rates, then the fee summary, then cost conditions and ratios. The three
 * load methods each replace one kind of template. They open and check the file before they touch
 * the project, then change the model under an update guard that they commit last. Plugin hooks see
 * each template on the way, before or after its rows are copied.
 */
#include "Host/Features/Fees/KPFTemplateService.h"

#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"

#include <QFileInfo>

namespace {

// Callers load the template before they clear their own rows, so a file without the expected table
// is refused while the project still has its old data.
WLXModel loadTemplate(const QString& path, const char* table)
{
    const WLXModel model = KPFShareWLXUtils::loadWLXModel(path);
    if (!model.findTable(table))
        throw KPFException(QString("模板“%1”已损坏：缺少表“%2”。").arg(path, table));
    return model;
}

// This bare name is what the options store for measure and summary templates; a gross-rate
// template is stored with its path below the template root instead.
QString templateName(const QString& path)
{
    return extractFileName(path).chopped(extractFileExt(path).size());
}

/// With an id of the table's own, since the template's may be taken.
WLXRecord appendCopy(const WLXTable& table, const WLXRecord& source)
{
    // The record returned is the appended one, so a caller can read its new id or correct its
    // links, as loadMeasureTemplate does for formulas.
    const WLXRecord copy = table.newRecord();
    KPFShareWLXUtils::assignRecordOnlyValue(source, copy);
    table.append(copy);
    return copy;
}

} // namespace

KPFWizardGuide::KPFWizardGuide(const IKPFJobService& job)
{
    // Without the series both tables stay default-constructed, and setUpNewJob reports the lack of
    // a main trade.
    const INormDBSeries* series = job.context().normDBList().findSeries(job.option().asString(pfnNormDBSeriesID));
    if (!series)
        return;
    const WLXModel guide = KPFShareWLXUtils::loadWLXModel(series->fullPath(series->location + CWizardModelFileName));
    // The trades depend on the estimate type of the job, while the gross-rate templates come from
    // the dbnBQEstiDB part for every type.
    m_trades = table(guide, job.estiType() == KPFEstiType::BQ ? dbnBQEstiDB : dbnForgeBQEsti, ptnJobTplDict);
    m_grossRateTemplates = table(guide, dbnBQEstiDB, ptnGrossRateTplDict);
}

WLXTable KPFWizardGuide::table(const WLXModel& guide, const QString& part, const QString& name)
{
    // For part "A" and name "T" the table "A:T" is tried first, then plain "T". The result is
    // empty when the guide has neither.
    const WLXTable own = guide.findTable(part + ':' + name);
    return own ? own : guide.findTable(name);
}

int KPFWizardGuide::normTradeID(const IKPFJobService& job)
{
    const WLXRecord trade = KPFWizardGuide(job).trade(job.option().asInteger(pfnTradeSummaryID));
    // The filter may list several ids, of which the first counts: "3,4" gives 3. A main trade that
    // the guide does not have gives 0. Each call builds a guide of its own.
    return trade ? strToInt(trade.asString(pfnTradeIDFilter).section(',', 0, 0).trimmed()) : 0;
}

void KPFBidSyncUtils::setNormTrade(const WLXRecord& node, const WLXModel& jobModel)
{
    // The two values lie in different option tables, and both must be written before this runs;
    // setUpNewJob therefore calls it last.
    node.setValue(pfnTradeSummaryID, WLXPropTable(jobModel.findTable(ptnOption)).value(pfnTradeSummaryID));
    node.setValue(pfnNormTradeName, WLXPropTable(jobModel.findTable(ptnOptionEx)).value(pfnNormTradeName));
}

QString IKPFTemplateService::configurationFolder() const
{
    // addTrade cuts this string off the front of a path by its length, so templatePath must go on
    // building its result from exactly this text.
    return QFileInfo(m_job.context().installationPath() + "Templates").absoluteFilePath();
}

QString IKPFTemplateService::templatePath(const QString& name, const QString& extension) const
{
    // The extension is appended as it stands, without adding a dot.
    return configurationFolder() + "\\清单计价\\" + name + extension;
}

void IKPFTemplateService::setUpNewJob()
{
    const WLXModel model = m_job.model();
    // One trade is enough to count as set up, so a second call changes nothing.
    if (model.table(ptnTradeSummary).first())
        return;
    const KPFWizardGuide guide(m_job);
    // The main trade is the one whose norm database is the job's; if no trade names that database,
    // the guide's first trade takes its place.
    WLXRecord main = guide.trades().locate(pfnNormDBID, m_job.mainNormDBID());
    if (!main && !(main = guide.trades().first()))
        throw KPFException("新建向导中没有取费专业。");

    const KPFOperationScope loading(m_job, OperationState::SwitchTemplates);
    // A template that fails further down throws past the commit, so the trades added before it do
    // not remain on their own.
    WLXUpdateGuard update(model);
    // The main trade is known before the trades come, so that the region can mark it among them.
    const WLXPropTable option = m_job.option();
    option.setValue(pfnTradeSummaryID, main.value(pfnTradeSummaryID));
    option.setValue(pfnBQTradeSummaryID, main.value(pfnBQTradeSummaryID));
    for (const WLXRecord& trade : guide.trades().records())
        addTrade(trade);
    // addTrade gave the project's gross-rate templates the ids they have in the guide, so the
    // guide's value can be stored here unchanged.
    option.setValue(pfnGrossRateTempletID, main.value(pfnBQDefaultGrossRateTpl));
    option.setValue(pfnCSXMGrossRateTempletID, main.value(pfnMeasureDefaultGrossRateTpl1));
    model.table(ptnOptionEx).first().setValue(pfnNormTradeName, main.value(pfnDescription));
    // Loading the summary ends with calculating the job's total, so the trades and options are put
    // in place first.
    loadSummaryTemplate(templatePath(main.asString(pfnSummaryTpl), FY));

    auto& ratios = m_job.service<IKPFRatioFilesService>();
    // The conditions must exist before one of them can be looked up and set below.
    ratios.initDefaultConditions();
    // The standard is matched to the main trade by description. Without an equal description the
    // condition keeps its default.
    const WLXRecord standard =
        ratios.model().findTable(ptnProjectCostStandard).locate(pfnDescription, main.value(pfnDescription));
    if (const WLXRecord condition = ratios.condition(ptnProjectCostStandard); condition && standard)
        condition.setAsInteger(pfnContent, standard.id());
    // Ratios are initialised and applied after the conditions have their final values, so that the
    // chosen standard is already in place.
    ratios.initTradeRatios();
    ratios.applyTradeRatios();
    update.commit();

    if (m_job.bidNode())
        KPFBidSyncUtils::setNormTrade(m_job.bidNode(), model);
}

void IKPFTemplateService::addTrade(const WLXRecord& guideRow)
{
    // The gross-rate template is created before the trade rows, because these store its id.
    const WLXModel model = m_job.model();
    const WLXValue name = guideRow.value(pfnDescription);
    // A trade that the guide gives no gross-rate template is priced at cost, unless the region drops it.
    const WLXRecord file = guideRow.masterRecord(pfnBQDefaultGrossRateTpl);
    WLXRecord grossRate;
    if (file) {
        grossRate =
            model.table(ptnGrossRateTempletDict)
                .appendNew({{pfnGrossRateTempletID, file.id()}, {pfnDescription, name}, {pfnIsProtected, true}});
        // The part below the root is stored next: with the 4-character root "C:/T", mid(5) drops
        // the root and the separator and keeps the rest.
        const QString path = templatePath(file.asString(pfnFileName), DJ);
        loadGrossRateTemplate(path, grossRate);
        // Named as it lies under the template root, so that a template of the same name elsewhere can take its place.
        if (grossRate.hasField(pfnTplFileName))
            grossRate.setAsString(pfnTplFileName, path.mid(configurationFolder().size() + 1));
    }

    // Each table has its own key field in the guide row. A table that the model lacks is skipped,
    // and without a gross-rate template the trade rows get no link to one.
    for (const auto& [table, key] :
         {std::pair{ptnTradeSummary, pfnTradeSummaryID}, {ptnBQTradeSummary, pfnBQTradeSummaryID}}) {
        if (const WLXTable trades = model.findTable(table)) {
            const WLXRecord trade = trades.appendNew({{key, guideRow.value(key)}, {pfnDescription, name}});
            if (grossRate)
                trade.setAsInteger(pfnGrossRateTempletID, grossRate.id());
        }
    }
    // The project takes the trade on, as a unit project that joins a bid lists its trades with the bid.
    const WLXRecord ratios =
        model.table(ptnTradeCostRatios)
            .appendNew({{pfnTradeSummaryID, guideRow.value(pfnTradeSummaryID)}, {pfnIsRefered, true}});
    m_job.service<IKPFCostRatioCatalogService>().newTradeRatios(ratios);
}

void IKPFTemplateService::removeTemplateMeasures()
{
    const WLXTable items = m_job.model().table(ptnCSXMMeasureItem);
    const WLXTable normItems = items.sibling(ptnNormItem);
    // An item goes when three things hold together: it has a measure type, it is not a
    // quantifiable bill, and no norm item refers to it. Items without a type therefore survive
    // every switch of templates.
    const WLXRecordList replaced = items.createRecordList({}, [&](const WLXRecord& item) {
        return !item.isNull(pfnMeasureItemTypeID) && !KPFMeasureItemUtils::isQuantifiableBill(item) &&
               !normItems.locate(pfnMeasureItemID, item.id());
    });
    // What stays must not go down with its parent.
    for (const WLXRecord& item : replaced) {
        // Clearing the link turns a surviving child into a top-level item. It has to happen before
        // the batch removal below.
        for (const WLXRecord& child : item.detailRecords(items, pfnPID))
            child.setIsNull(pfnPID);
    }
    m_job.model().batchRemoveRecord(replaced);
}

QHash<int, int> IKPFTemplateService::loadMeasureTemplate(const QString& path)
{
    const WLXModel source = loadTemplate(path, ptnCSXMMeasureItem);
    // The hook gets the loaded template before anything is copied, so its changes to the template
    // reach the project.
    m_job.plugin<IKPFMeasureServicePlugin>().call(&IKPFBeforeLoadMeasureTemplatePlugin::doBeforeLoadMeasureTemplate,
                                                  source);

    const WLXModel model = m_job.model();
    const WLXTable items = model.table(ptnCSXMMeasureItem);
    WLXUpdateGuard update(model);
    // Removal comes before the copying, so that the search by type below finds what survived and
    // not the old items about to go.
    removeTemplateMeasures();
    QHash<int, int> ids;
    for (const WLXRecord& row : source.table(ptnCSXMMeasureItem).records()) {
        // One that stayed for its norm items is not charged a second time.
        const WLXRecord kept = row.isNull(pfnMeasureItemTypeID)
                                   ? WLXRecord()
                                   : items.locate(pfnMeasureItemTypeID, row.value(pfnMeasureItemTypeID));
        // The map covers kept items too: if template row 5 matches surviving item 40, it holds 5 →
        // 40. The search also sees rows added earlier in this loop, so two template rows of one
        // type end as one item.
        ids[row.id()] = (kept ? kept : appendCopy(items, row)).id();
        if (kept)
            continue;
        for (const WLXRecord& formula :
             source.findTable(ptnCSXMFormulaEstiItem).locateAll(pfnMeasureItemID, row.id())) {
            // The copied formula still names the item by its template id, so it is pointed to the
            // new item. A kept item is skipped above and retains its own formulas.
            appendCopy(model.table(ptnCSXMFormulaEstiItem), formula).setAsInteger(pfnMeasureItemID, ids[row.id()]);
        }
    }
    model.table(ptnOptionEx).first().setAsString(pfnMeasureTplFileName, templateName(path));
    update.commit();
    return ids;
}

void IKPFTemplateService::loadGrossRateTemplate(const QString& path, const WLXRecord& grossRateTemplate)
{
    const WLXModel source = loadTemplate(path, pfnTempletDetail);
    // The detail rows are a table held in the record's own field, so clearing them leaves other
    // gross-rate templates alone.
    const WLXTable rows = grossRateTemplate.asTable(pfnTempletDetail);
    WLXUpdateGuard update(m_job.model());
    rows.clear();
    rows.appendFrom(source.table(pfnTempletDetail).records());
    // The hook runs before the commit, so its changes to the rows belong to the same update.
    m_job.plugin<IKPFGrossRateServicePlugin>().call(&IKPFAfterLoadGrossRateTemplatePlugin::doAfterLoadGrossRateTemplate,
                                                    grossRateTemplate, rows);
    update.commit();
}

void IKPFTemplateService::loadSummaryTemplate(const QString& path)
{
    const WLXModel source = loadTemplate(path, ptnSummary);
    // This is tested before the old rows are cleared, so a template without a total row costs the
    // project nothing.
    if (!source.table(ptnSummary).locate(pfnGrossRateTypeID, GrossRateType::Total))
        throw KPFException(QString("模板“%1”已损坏：缺少工程造价行。").arg(path));
    auto& hooks = m_job.plugin<IKPFSummaryServicePlugin>();
    hooks.call(&IKPFBeforeCopySummaryTemplatePlugin::doBeforeCopySummaryTemplate, &m_job, source);

    const WLXTable rows = m_job.model().table(ptnSummary);
    WLXUpdateGuard update(m_job.model());
    rows.clear();
    rows.appendFrom(source.table(ptnSummary).records());
    m_job.model().table(ptnOptionEx).first().setAsString(pfnSummaryTplFileName, templateName(path));
    hooks.call(&IKPFAfterLoadSummaryTemplatePlugin::doAfterLoadSummaryTemplate, rows);
    // A faulty base shows only when it is read.
    m_job.total();
    // Reached when the total could be calculated; an exception from it skips the commit and with
    // it the new summary.
    update.commit();
}

void IKPFTemplateService::notifyTemplatesSwitched()
{
    // The hook goes first, so that the ratios are applied to the templates as the region leaves
    // them.
    m_job.plugin<IKPFSummaryServicePlugin>().call(
        &IKPFAfterBatchReplaceFeesTempFilePlugin::doAfterBatchReplaceFeesTempFile);
    m_job.service<IKPFRatioFilesService>().applyTradeRatios();
}
