// Reading the tender file, applying the chosen changes and reporting them.
#include "Host/Base/KPFFiles.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Host/Features/Resources/KPFProvisionalUtils.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

// One page of the report: the table whose match result it shows and the heading it is shown under.
// The order of the entries in kPages is the order in which pages() returns them and applyUnit
// fills them.
struct Page
{
    const char* table;
    const char* caption;
};

/// The pages of a unit project's report, in the order of the match workspace.
const Page kPages[] = {
    {ptnFBFXBQItem, "分部分项清单"},
    {ptnDayWork, "计日工"},
    {ptnOverallServiceCost, "总承包服务费"},
    {ptnProvisionalResource, "暂估材料"},
    {ptnOSMRes, "甲供材料"},
    {ptnMaterialForEvaluation, "评标材料"},
    {ptnSummary, "费用汇总"},
};

/// The tables that a unit project's match result has, whether or not a handler fills them.
const char* const kMatchedTables[] = {ptnFBFXBQItem,
                                      ptnDayWork,
                                      ptnOverallServiceCost,
                                      ptnProvisionalResource,
                                      ptnOSMRes,
                                      ptnMaterialForEvaluation,
                                      ptnPartyEvaluationMaterial,
                                      ptnSummary,
                                      ptnOtherItem};

// The map is built once, on the first call, and then shared. Captions need not be unique: two rate
// fields share one. A field that is not listed here is shown by fieldCaption under its own field
// name.
const std::map<QString, QString>& captions()
{
    static const std::map<QString, QString> captions = {
        {pfnCode, "编码"},
        {pfnDescription, "名称"},
        {pfnUnit, "单位"},
        {pfnQuantity, "工程量"},
        {pfnSpec, "项目特征"},
        {pfnWorkScope, "工作内容"},
        {pfnPartACode, "材料号"},
        {pfnRate, "单价"},
        {pfnSequenceNo, "序号"},
        {pfnContent, "服务内容"},
        {pfnBaseAmount, "计算基数"},
        {pfnCostRatio, "费率"},
        {pfnOSMMarketRate, "单价"},
        {pfnDeliveryMode, "交货方式"},
        {pfnServiceLocations, "送达地点"},
        {pfnRowNum, "行号"},
        {pfnUpdateRemark, "更新说明"},
    };
    return captions;
}

// Both sides of the lookup in prepare, the bid's node paths and the tender's, go through this
// function, so they differ only where the text does. Outer white space is dropped and inner runs
// become one space: " A/B  C " becomes "A/B C". A space next to a slash stays, so "A /B" and "A/B"
// are still two keys.
QString nodeKey(const QString& path)
{
    return path.simplified();
}

/// The bid-level handler: the project information is matched by code, and the update takes the tender's content.
class KPFUpdateEBiddingProjectInfoMatchHandler : public KPFUpdateEBiddingTableMatchHandler
{
public:
    KPFUpdateEBiddingProjectInfoMatchHandler()
        : KPFUpdateEBiddingTableMatchHandler(sProjectInfoMatchHandler, ptnProjectInfo)
    {
    }

    /// Only the rows of the match data take part; the tender's other rows are not the bidder's to fill.
    void innerMatch() override
    {
        // The result table is filled in place: matchItems pairs its rows with the tender's records
        // by the key rule and marks each outcome in the modify type, which the removal below
        // depends on.
        const WLXTable result = matchResultModel().findTable(table());
        const WLXRecordList records = buildKPFRecordList();
        matchItems(result, records, kMatchRuleByKey, this);
        // Rows that exist only in the tender are taken out of the result, so they are neither
        // offered for selection nor reported.
        for (const WLXRecord& row : result.locateAll(pfnModifyType, ModifyType::Added))
            result.remove(row);
        // Runs last, so that the row numbers are set on the rows that remain after the removal.
        setRowNum({}, result, {}, projectModel().findTable(table()));
    }

protected:
    // Narrows the comparison to the content field. A row whose code matches but whose other fields
    // differ therefore does not count as changed on their account.
    std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> compareHandler() const override
    {
        struct Content : KPFUpdateEBiddiingDataCompareHandler
        {
            QStringList getCompareFieldNames() override { return {pfnContent}; }
        };
        return std::make_unique<Content>();
    }
};

/// Rows that only the tender has are not new project information: the bid keeps its own list.
class KPFUpdateEBiddingProjectInfoDataHandler : public KPFUpdateEBiddingTableDataHandler
{
public:
    // Changed rows alone reach the bid through this handler. The empty record from newRecord makes
    // update() skip the placing of an added row, and the empty deleteRecord leaves an unmatched
    // row where it is.
    KPFUpdateEBiddingProjectInfoDataHandler() : KPFUpdateEBiddingTableDataHandler(ptnProjectInfo) {}

protected:
    // The match result was built from a copy of the bid's rows, so the bid's row is looked up by
    // its code and not by the source ID that the base class uses.
    WLXRecord findRecord(const WLXTable& table, const WLXRecord& result) const override
    {
        return table.locate(pfnCode, result.value(pfnCode));
    }
    WLXRecord newRecord(const WLXTable&, const WLXRecord&) const override { return {}; }
    void deleteRecord(const WLXTable&, const WLXRecord&) const override {}
};

/// A material that the tender dropped leaves its list as a user would take it off: its resources are unlinked first,
/// so that they get back what their links kept and are no longer the owner's to supply.
class KPFUpdateEBiddingMaterialListDataHandler : public KPFUpdateEBiddingTableDataHandler
{
public:
    KPFUpdateEBiddingMaterialListDataHandler(QString table, IKPFJobService& job)
        : KPFUpdateEBiddingTableDataHandler(std::move(table)), m_job(job)
    {
    }

protected:
    // The owner's new provisional price reaches the linked resources by the price a VAT project gives them too.
    void updateRecord(const WLXRecord& record, const WLXRecord& result) const override
    {
        // The base class must run first: it writes the tender's rate into the record, and the
        // pre-tax rate is then taken from that new value. When the rate is not among the changed
        // fields, the pre-tax rate is left as it is.
        KPFUpdateEBiddingTableDataHandler::updateRecord(record, result);
        if (record.isSelfName(ptnProvisionalResource) &&
            result.asString(pfnChangedFields).split(',').contains(pfnRate, Qt::CaseInsensitive))
            KPFShareProvisionalUtils::takePreTaxRateFromRate(record);
    }

    // A material the tender adds is numbered after the list's last, as the bid made from the tender numbers them.
    WLXRecord newRecord(const WLXTable& table, const WLXRecord& result) const override
    {
        const WLXRecord record = KPFUpdateEBiddingTableDataHandler::newRecord(table, result);
        // The base class has just filled the rate from the tender. It sets only the record's own
        // fields, so the pre-tax rate has to be derived here as well.
        if (record.isSelfName(ptnProvisionalResource))
            KPFShareProvisionalUtils::takePreTaxRateFromRate(record);
        // A number that came with the tender is kept. Otherwise the new one is the highest in the
        // list plus one: a list with 1, 2 and 5 gives 6, and an empty list gives 1. The record is
        // not in the table yet, but update() places each added row before it creates the next, so
        // a second new material gets 7.
        if (table.hasField(pfnSequenceNo) && record.isNull(pfnSequenceNo)) {
            int last = 0;
            for (const WLXRecord& listed : table.records())
                last = std::max(last, listed.asInteger(pfnSequenceNo));
            record.setAsInteger(pfnSequenceNo, last + 1);
        }
        return record;
    }

    void deleteRecord(const WLXTable& table, const WLXRecord& record) const override
    {
        // The unlinking needs the material's record to be still in its list, so the base class
        // removes it only after the loop.
        auto& lists = m_job.service<IKPFMaterialListService>();
        for (const WLXRecord& resource : lists.linkedResources(record))
            lists.unlink(record, resource);
        KPFUpdateEBiddingTableDataHandler::deleteRecord(table, record);
    }

private:
    // Held by reference: the job must outlive the handler. applyUnit creates the handlers for one
    // job and drops them when it returns.
    IKPFJobService& m_job;
};

/// The fee summary is the unit project's own structure: the tender changes its rows, but neither adds nor removes one.
class KPFUpdateEBiddingSummaryDataHandler : public KPFUpdateEBiddingTableDataHandler
{
public:
    KPFUpdateEBiddingSummaryDataHandler() : KPFUpdateEBiddingTableDataHandler(ptnSummary) {}

protected:
    // An empty record tells update() that there is nothing to place, so added rows are passed
    // over.
    WLXRecord newRecord(const WLXTable&, const WLXRecord&) const override { return {}; }
    // Checked by update() before deleteRecord, so an unmatched row stays in the summary even when
    // it is selected.
    bool keepsRecord(const WLXRecord&) const override { return true; }
};

} // namespace

// Finds the tender's own row behind a match result, for values that the result does not carry
// itself. The tender's table has the same full name as the result's, and the tender ID is the
// row's ID there. The answer is an empty record when no tender model is set, the table is absent
// or the row has no tender ID, so callers have to test it.
WLXRecord KPFUpdateEBiddingDataHandler::tenderRow(const WLXRecord& result) const
{
    const WLXTable rows = m_tender ? m_tender.findTable(result.table().fullName()) : WLXTable();
    return rows && !result.isNull(pfnTenderID) ? rows.findByID(result.asInteger(pfnTenderID)) : WLXRecord();
}

// The common course of an update: each selected row of the match result is turned into one action
// on the project's table, and subclasses change single steps through findRecord, updateRecord,
// newRecord, placeRecord, keepsRecord and deleteRecord. The unnamed parameters are there for
// overrides.
void KPFUpdateEBiddingDataHandler::update(const WLXModel& matchModel, const WLXModel& project, IKPFBidService* /*bid*/,
                                          KPFEBiddingService* ebidding, const WLXModel& /*bidModel*/, int /*nodeID*/)
{
    const WLXTable results = matchModel.findTable(getItemTableName());
    const WLXTable table = project.findTable(getItemTableName());
    // A table that the match or the project lacks is no error; the handler then has nothing to do.
    if (!results || !table)
        return;
    (void)ebidding;
    for (const WLXRecord& result : results.records()) {
        // The selection decides for every kind of change, removals included: an unmatched row that
        // is not selected keeps its record in the project.
        if (!result.asBoolean(pfnIsSelected))
            continue;
        switch (result.as<ModifyType>(pfnModifyType)) {
        case ModifyType::Unchanged:
            break;
        case ModifyType::Changed:
            // An empty record means that the project's row can no longer be found; the change is
            // then passed over and the remaining rows go on.
            if (const WLXRecord record = findRecord(table, result))
                updateRecord(record, result);
            break;
        case ModifyType::Added:
            // newRecord may refuse by returning an empty record, which is how the project
            // information and the summary keep added rows out.
            if (const WLXRecord record = newRecord(table, result))
                placeRecord(table, record, result);
            break;
        case ModifyType::Unmatched:
            if (const WLXRecord record = findRecord(table, result); record && !keepsRecord(record))
                deleteRecord(table, record);
            break;
        }
    }
}

// The source ID is the ID of the project's row that the result was made from. A row that only the
// tender has carries none and gives an empty record.
WLXRecord KPFUpdateEBiddingDataHandler::findRecord(const WLXTable& table, const WLXRecord& result) const
{
    return result.isNull(pfnSourceID) ? WLXRecord() : table.findByID(result.asInteger(pfnSourceID));
}

// Only the fields that the match listed as changed are written, each from the result's column of
// the same name with the tender prefix; everything else in the record stays as the bidder left it.
// An empty list writes nothing. Unlike newRecord, this also copies a null, so a value that the
// tender cleared is cleared here too.
void KPFUpdateEBiddingDataHandler::updateRecord(const WLXRecord& record, const WLXRecord& result) const
{
    for (const QString& field : result.asString(pfnChangedFields).split(',', Qt::SkipEmptyParts)) {
        if (record.hasField(field))
            record.setValue(field, result.value(pfnTenderFieldPrefix + field));
    }
}

// Builds the record from the result's tender columns by cutting off the prefix. The record does
// not belong to the table until placeRecord puts it there, so overrides can still complete it in
// between.
WLXRecord KPFUpdateEBiddingDataHandler::newRecord(const WLXTable& table, const WLXRecord& result) const
{
    const WLXRecord record = table.newRecord();
    const WLXTableSchema schema = table.tableSchema();
    for (int i = 0; i < result.fieldCount(); ++i) {
        const QString name = result.field(i).fieldName();
        if (!name.startsWith(pfnTenderFieldPrefix))
            continue;
        const QString field = name.mid(int(strlen(pfnTenderFieldPrefix)));
        const WLXFieldSchema target = schema.findFieldSchema(field);
        // The project's own IDs must not be overwritten, so primary keys and references are left
        // out: the tender's IDs have no meaning in this model. Null values are skipped as well,
        // which leaves a field as newRecord() of the table made it.
        if (target && target.isWritable() && !target.isPrimaryKey() && !target.isReference() && !result.isNull(name))
            record.setValue(field, result.value(name));
    }
    return record;
}

// The default position is the end of the table. The bill of quantities overrides this, because its
// rows belong under titles.
void KPFUpdateEBiddingDataHandler::placeRecord(const WLXTable& table, const WLXRecord& record,
                                               const WLXRecord& /*result*/) const
{
    table.append(record);
}

void KPFUpdateEBiddingDataHandler::deleteRecord(const WLXTable& table, const WLXRecord& record) const
{
    table.remove(record);
}

// Translates the tender's title into one of the project's. The title's ID is valid only in the
// tender's model, so the title is looked up by its text: first by code, then by description. An
// empty text is not searched for, as it could hit an unrelated title without a code. If nothing
// matches, the item goes under the first title, and the result is empty only if there is none.
WLXRecord KPFUpdateEBiddingBQDataHandler::findTitle(const WLXTable& titles, const WLXRecord& result) const
{
    const WLXRecord row = tenderRow(result);
    // A row found by tenderRow implies that m_tender is set, so the model can be used below
    // without another test.
    if (row && m_tender.findTable(ptnFBFXBQItemTitle) && !row.isNull(pfnBQItemTitleID)) {
        const WLXRecord tenderTitle = m_tender.table(ptnFBFXBQItemTitle).findByID(row.asInteger(pfnBQItemTitleID));
        if (tenderTitle) {
            for (const char* field : {pfnCode, pfnDescription}) {
                if (const QString text = tenderTitle.asString(field); !text.isEmpty()) {
                    if (const WLXRecord title = titles.locate(field, text))
                        return title;
                }
            }
        }
    }
    return titles.first();
}

void KPFUpdateEBiddingBQDataHandler::placeRecord(const WLXTable& table, const WLXRecord& record,
                                                 const WLXRecord& result) const
{
    // The titles are taken from the model that the item table belongs to, so the ID written into
    // the record refers to the same project.
    const WLXTable titles = table.model().table(getTitleTableName());
    const WLXRecord title = findTitle(titles, result);
    if (title)
        record.setValue(pfnBQItemTitleID, title.id());
    // The new item follows the last item of its title, so that the bill reads as the tender's.
    int position = table.recordCount();
    if (title) {
        // The previous new item of the title is preferred to a search through the table, so
        // several new items keep the order of the match result. With the title's last item at
        // record number 5, the first new item is inserted at 6 and the next one at 7.
        const WLXRecord placed = m_lastPlaced.value(title.id());
        // The remembered record counts only while it is still in the table and under the same
        // title. Otherwise the title's present items are searched again.
        if (placed && placed.recNo() >= 0 && placed.asInteger(pfnBQItemTitleID) == title.id()) {
            position = placed.recNo() + 1;
        } else {
            const WLXRecordList siblings = table.locateAll(pfnBQItemTitleID, title.id());
            // A title without items leaves the position at the end of the table.
            if (!siblings.isEmpty())
                position = siblings[siblings.count() - 1].recNo() + 1;
        }
        // Remembering the record, not its position, keeps this correct when other rows are
        // inserted or removed in the meantime: the record number is read anew at the next item.
        m_lastPlaced.insert(title.id(), record);
    }
    table.insert(position, record);
}

void KPFUpdateEBiddingBQDataHandler::update(const WLXModel& matchModel, const WLXModel& project, IKPFBidService* bid,
                                            KPFEBiddingService* ebidding, const WLXModel& bidModel, int bidNodeID)
{
    // Title IDs are unique only within one project, so records remembered from an earlier run must
    // not be met here. The clearing at the end lets go of this run's records; if the update
    // throws, this first line still covers the next run.
    m_lastPlaced.clear();
    KPFUpdateEBiddingDataHandler::update(matchModel, project, bid, ebidding, bidModel, bidNodeID);
    m_lastPlaced.clear();
}

// Must be called before a filling method. Without a bid, service() returns null and the filling
// methods return without doing anything.
void KPFUpdateEBiddingReportFiller::init(const WLXModel& matchModel, const WLXModel& project, IKPFBidService* bid,
                                         KPFEBiddingService* ebidding)
{
    m_match = matchModel;
    m_project = project;
    m_bid = bid;
    m_ebidding = ebidding;
}

KPFUpdateOwnerEBiddingFileService* KPFUpdateEBiddingReportFiller::service() const
{
    return m_bid ? &m_bid->service<KPFUpdateOwnerEBiddingFileService>() : nullptr;
}

// Copies the reportable rows of the match result into a new table of the report model and returns
// it. The table is empty when no row qualifies; an invalid table is returned only if the source or
// the service is missing. The count ends up in the table's name and is handed to rowLink for each
// row.
WLXTable KPFUpdateEBiddingReportFiller::fillRows(int count, const KPFReportColumns& columns)
{
    const WLXTable source = sourceTable();
    if (!source || !service())
        return {};
    const WLXModel report = service()->reportModel();
    QStringList declarations;
    for (const auto& column : columns) {
        const WLXFieldSchema field = source.tableSchema().findFieldSchema(column.first);
        // Every column that is not a float in the source becomes text, as does one that the source
        // does not have.
        declarations << QString("%1: %2").arg(column.first,
                                              field && field.dataType() == WLXDataType::Float ? "float" : "text");
    }
    declarations << QString("%1: text").arg(pfnFrameURL) << QString("%1: text").arg(pfnParams)
                 << QString("%1: int").arg(pfnModifyType);
    // A caller's column may be declared like one of the fixed ones; the same declaration must not
    // be given twice.
    declarations.removeDuplicates();
    // The number of tables already in the report model is part of the name, because doFill and
    // doFillModel each add one for the same source. With three tables present and a count of 0,
    // the name is "Report0:", the source's name and "3".
    const WLXTable rows = report.addTable(
        QString("Report%1:%2%3").arg(count).arg(source.name()).arg(report.tables().size()), declarations);
    // A row that only the tender has shows the tender's values: those of its own list, and the tender's columns that
    // the page has beside.
    KPFReportColumns added = tenderOnlyFieldList();
    for (const auto& column : columns) {
        const auto isListed = [&column](const auto& listed) { return listed.first == column.first; };
        if (column.first.startsWith(pfnTenderFieldPrefix) && std::none_of(added.begin(), added.end(), isListed))
            added.push_back(column);
    }
    for (const WLXRecord& result : source.records()) {
        const auto type = result.as<ModifyType>(pfnModifyType);
        // Unselected rows were not applied, so they are not reported either. Unmatched rows appear
        // only if the filler asks for them through needShowUnMatchItem.
        if (type == ModifyType::Unchanged || (type == ModifyType::Unmatched && !needShowUnMatchItem()) ||
            !result.asBoolean(pfnIsSelected))
            continue;
        const WLXRecord row = rows.newRecord();
        for (const auto& column : (type == ModifyType::Added ? added : columns)) {
            // A row that the tender dropped has no tender values to show.
            const bool isTender = column.first.startsWith(pfnTenderFieldPrefix);
            // A page without the tender's columns shows the tender's values of an added row in its own.
            QString target = column.first;
            // On a page without tender columns, the tender's quantity of an added row is written
            // to the plain quantity column. Where the page does have the prefixed column, the
            // value stays in that one.
            if (type == ModifyType::Added && isTender && !rows.hasField(target))
                target.remove(0, int(strlen(pfnTenderFieldPrefix)));
            // Customized columns may name fields that the result lacks; those cells stay empty.
            if (result.hasField(column.first) && rows.hasField(target) && !(isTender && type == ModifyType::Unmatched))
                row.setValue(target, result.value(column.first));
        }
        row.setValue(pfnModifyType, type);
        rows.append(row);
        // Called after the row is in the table and its values are set, so that a subclass can work
        // from the finished row.
        rowLink(row, result, QString::number(count));
    }
    return rows;
}

// Fills the page that the user sees. The columns start from fieldList(), plugins may then change
// them, and the same list is used both for the rows and for the page, so that the headings fit the
// values.
void KPFUpdateEBiddingReportFiller::doFill(int count)
{
    if (!sourceTable() || !service())
        return;
    KPFReportColumns columns = fieldList();
    if (service())
        service()->hooks().call(&IKPFCustomizeReportFieldsPlugin::doCustomizeReportFields, columns,
                                sourceTable().fullName(), false, sourceTable());
    const WLXTable rows = fillRows(count, columns);
    // A table without changes gets no page, although its empty table remains in the report model.
    if (!rows || rows.recordCount() == 0)
        return;
    // The filler knows only the project's model, so the job is found by comparing models. At bid
    // level no job has that model, and the page is filed under the name of the root node instead
    // of a node path.
    const IKPFJobService* job = nullptr;
    for (const IKPFJobService* candidate : bid()->jobs()) {
        if (candidate->model() == projectModel())
            job = candidate;
    }
    service()->addReportPage({pageName(),
                              job ? bid()->nodePath(job->bidNode().id(), '/') : bid()->rootNode().asString(pfnNodeName),
                              columns, rows});
}

// Works like doFill, but passes true to the plugins, so that they can choose other columns, and
// adds no page: the rows exist only as a table in the report model.
void KPFUpdateEBiddingReportFiller::doFillModel(int count)
{
    if (!sourceTable() || !service())
        return;
    KPFReportColumns columns = fieldList();
    if (service())
        service()->hooks().call(&IKPFCustomizeReportFieldsPlugin::doCustomizeReportFields, columns,
                                sourceTable().fullName(), true, sourceTable());
    fillRows(count, columns);
}

KPFReportColumns KPFUpdateEBiddingTableReportFiller::fieldList() const
{
    // The row number comes first and the remark last, whatever the table. The columns between them
    // depend on which fields the source has, so one filler serves the bill as well as the material
    // lists.
    KPFReportColumns columns = {{pfnRowNum, "行号"}};
    const WLXTable source = sourceTable();
    for (const char* field : {pfnCode, pfnPartACode, pfnDescription, pfnUnit, pfnQuantity}) {
        if (source && source.hasField(field))
            columns.emplace_back(field, KPFUpdateOwnerEBiddingFileService::fieldCaption(field));
    }
    columns.emplace_back(pfnUpdateRemark, "更新说明");
    return columns;
}

KPFReportColumns KPFUpdateEBiddingTableReportFiller::tenderOnlyFieldList() const
{
    KPFReportColumns columns;
    for (const auto& column : fieldList()) {
        // The update remark belongs to the match result and has no tender counterpart, so it is
        // left out. The other columns keep their captions and only change the field they read
        // from.
        if (column.first != pfnUpdateRemark)
            columns.emplace_back(pfnTenderFieldPrefix + column.first, column.second);
    }
    return columns;
}

IKPFUpdateOwnerEBiddingFileServicePlugin& KPFUpdateOwnerEBiddingFileService::hooks() const
{
    return m_bid.plugin<IKPFUpdateOwnerEBiddingFileServicePlugin>();
}

std::vector<std::pair<QString, QString>> KPFUpdateOwnerEBiddingFileService::pages()
{
    std::vector<std::pair<QString, QString>> pages;
    for (const Page& page : kPages)
        pages.emplace_back(page.table, page.caption);
    return pages;
}

bool KPFUpdateOwnerEBiddingFileService::fixesRates(const QString& table)
{
    return table == ptnOverallServiceCost || table == ptnProvisionalResource || table == ptnOSMRes;
}

// The specification field has two meanings: on a material table it is the model and size,
// elsewhere the features of a bill item. The table therefore has to be given for a material; the
// field name itself is the answer for a field without a caption.
QString KPFUpdateOwnerEBiddingFileService::fieldCaption(const QString& field, const QString& table)
{
    const bool isMaterial = table == ptnProvisionalResource || table == ptnOSMRes ||
                            table == ptnMaterialForEvaluation || table == ptnPartyEvaluationMaterial;
    if (isMaterial && field == pfnSpec)
        return "规格型号";
    const auto found = captions().find(field);
    return found == captions().end() ? field : found->second;
}

// Checks the tender file, reads it and matches it with the open bid. The bid's data is not changed
// until apply(). Each failed check throws with a message for the user.
void KPFUpdateOwnerEBiddingFileService::prepare(const QString& path)
{
    // The results of an earlier file go first, so a failure further down cannot leave matches
    // behind that apply() would still carry out.
    m_matches.clear();
    m_unmatchedUnits.clear();
    m_report.clear();
    m_path = path;
    const QString name = extractFileName(path);
    // Both paths are resolved before they are compared, so different spellings of one file are
    // recognized. A bid that has not been saved has no path, and the test is skipped.
    if (!m_bid.filePath().isEmpty() && QFileInfo(resolvePath(path)) == QFileInfo(resolvePath(m_bid.filePath())))
        throw KPFException(QString("文件“%1”是当前打开的工程，不能作为招标文件更新。").arg(name));
    if (IKPFBidService::isBidFile(path))
        throw KPFException(QString("文件“%1”是工程文件，不是招标文件，请选择电子招标书。").arg(name));
    KPFBDSData data;
    try {
        data = readEBiddingXml(readEBiddingFile(path),
                               importStandard(m_bid, KPFInterfaceStandard::of(m_bid.context(), {})));
    } catch (const KPFException& failure) {
        // Wraps the reader's message so that it names the file. Other kinds of exception pass
        // through unchanged.
        throw KPFException(QString("无法读取招标文件“%1”：%2").arg(name, failure.message()));
    }
    const WLXTable nodes = data.bid.findTable(ptnBidNode);
    const QString tenderName = nodes && nodes.first() ? nodes.first().asString(pfnNodeName) : QString();
    const QString bidName = m_bid.rootNode().asString(pfnNodeName);
    // Outer white space is ignored, but otherwise the names must be equal. A tender without a name
    // is refused unless the bid has none either.
    if (tenderName.trimmed() != bidName.trimmed())
        throw KPFException(QString("招标文件“%1”是工程“%2”的，不是当前工程“%3”的，不能更新。")
                               .arg(name, tenderName.isEmpty() ? QString("未注明") : tenderName, bidName));

    // A unit project is the tender's unit of the same place in the tree.
    std::map<QString, IKPFJobService*> jobs;
    // The key is the full path, not the name alone, since units of the same name can stand under
    // different buildings.
    for (IKPFJobService* job : m_bid.jobs())
        jobs[nodeKey(m_bid.nodePath(job->bidNode().id(), '/'))] = job;
    std::map<int, QString> paths;
    for (const WLXRecord& node : nodes.records()) {
        // Builds each path from the parent's, so parents have to come before their children in the
        // node table. Bid "P", building "A" and unit "U" give "P", "P/A" and "P/A/U". A node whose
        // parent has not been seen starts from its own name.
        const QString parent = paths.count(node.asInteger(pfnPID)) ? paths[node.asInteger(pfnPID)] + '/' : QString();
        paths[node.id()] = node.asInteger(pfnPID) == 0 && node.as<NodeType>(pfnNodeType) == NodeType::Bid
                               ? node.asString(pfnNodeName)
                               : parent + node.asString(pfnNodeName);
    }
    std::vector<std::pair<IKPFJobService*, WLXModel>> units;
    for (const auto& [nodeID, unit] : data.units) {
        // The file writes a code with its prefix.
        for (const char* table : {ptnFBFXBQItem, ptnCSXMMeasureItem}) {
            // This has to happen before the matching, which would otherwise compare the tender's
            // shortened codes with the bid's full ones.
            if (const WLXTable items = unit.findTable(table); items && items.hasField("FullCode")) {
                for (const WLXRecord& item : items.records())
                    item.setValue(pfnCode, item.value("FullCode"));
            }
        }
        const auto job = jobs.find(nodeKey(paths[nodeID]));
        // A unit that the bid lacks is remembered by its path and left out, and does not stop the
        // update; only a tender in which no unit fits is refused below.
        if (job == jobs.end())
            m_unmatchedUnits << paths[nodeID];
        else
            units.emplace_back(job->second, unit);
    }
    if (units.empty())
        throw KPFException(QString("招标文件“%1”中没有与当前工程相同的单位工程，不能更新。").arg(name));

    // The bid's own match comes first, so apply() updates the project information before the
    // units.
    m_matches.push_back(matchBid(data));
    for (const auto& [job, unit] : units)
        m_matches.push_back(matchUnit(*job, unit));
}

// Plugins may change the handler list before it runs. Each handler then needs its context, result
// model and node ID before match() is called.
void KPFUpdateOwnerEBiddingFileService::runHandlers(const QString& matchID, KPFUpdateMatch& match,
                                                    const KPFUpdateMatchContext& context)
{
    hooks().call(&IKPFCustomizeMatchListPlugin::doCustomizeMatchList, matchID, *match.handlers);
    // The match is not in m_matches until the caller has returned it, so tenderCarries could not
    // find it there during the run. The guard resets the pointer even when a handler throws,
    // because the match is a local object of the caller.
    m_matching = &match;
    const auto matched = qScopeGuard([this] { m_matching = nullptr; });
    for (const auto& handler : match.handlers->handlers()) {
        handler->setContext(context);
        handler->setMatchResultModel(match.matchModel);
        handler->setCurBidNodeID(context.bidNodeID);
        handler->match();
    }
}

KPFUpdateMatch KPFUpdateOwnerEBiddingFileService::matchBid(const KPFBDSData& data)
{
    // The match data: the bid's rows that take part, all of them unless the region chooses.
    const WLXTable info = m_bid.model().table(ptnProjectInfo);
    const WLXModel matchData = WLXModel::create();
    // The bid's rows are copied into a model of their own, so a plugin can drop rows from the
    // matching without touching the bid.
    addMatchResultTable(matchData, info).appendFrom(info.records());
    // The node ID -1 stands for the bid as a whole, here and in applyUnit; units pass the ID of
    // their own node.
    hooks().call(&IKPFAfterInitMatchDataPlugin::doAfterInitMatchData, QString(sUpdateBidMatchID), m_bid.model(),
                 matchData, -1);
    const WLXModel matchModel = WLXModel::create();
    addMatchResultTable(matchModel, info);

    KPFUpdateMatch match{nullptr, matchModel, data.bid, std::make_shared<KPFUpdateEBiddingMatchHandlerList>()};
    match.handlers->add(new KPFUpdateEBiddingProjectInfoMatchHandler);
    runHandlers(sUpdateBidMatchID, match, {this, matchData, data.bid, -1});
    return match;
}

KPFUpdateMatch KPFUpdateOwnerEBiddingFileService::matchUnit(IKPFJobService& job, const WLXModel& tender)
{
    const WLXModel matchModel = WLXModel::create();
    // The option table has a single row, which describes the unit; countUpdates later adds its
    // counters to the same row.
    matchModel.addTable(ptnOption, {"JobName: text"}).appendNew({{"JobName", job.bidNode().asString(pfnNodeName)}});
    for (const char* name : kMatchedTables) {
        if (const WLXTable table = job.model().findTable(name))
            addMatchResultTable(matchModel, table);
    }
    // The summary's structure is added a second time under another name, in addition to the table
    // that the loop created for it.
    addMatchResultTable(matchModel, job.model().table(ptnSummary), ptnLawfeeAndTaxItemDV);
    const int nodeID = job.bidNode().id();
    // The plugins receive the result model itself, already with its tables, while matchBid gives
    // them a separate copy of the data.
    hooks().call(&IKPFAfterInitMatchDataPlugin::doAfterInitMatchData, QString(sUpdateJobMatchID), job.model(),
                 matchModel, nodeID);

    KPFUpdateMatch match{&job, matchModel, tender, std::make_shared<KPFUpdateEBiddingMatchHandlerList>()};
    auto& handlers = *match.handlers;
    handlers.add(new KPFUpdateEBiddingBQMatchHandler);
    handlers.add(new KPFUpdateEBiddingDayWorkMatchHandler);
    handlers.add(new KPFUpdateEBiddingProvisionalResourceMatchHandler);
    handlers.add(new KPFUpdateEBiddingOverallServiceCostMatchHandler);
    handlers.add(new KPFUpdateEBiddingTableMatchHandler(sOSMResMatchHandler, ptnOSMRes));
    handlers.add(new KPFUpdateEbiddingMaterialForEvaluationMatchHandler);
    handlers.add(new KPFUpdateEBiddingTableMatchHandler(sSummaryMatchHandler, ptnSummary));
    runHandlers(sUpdateJobMatchID, match, {this, job.model(), tender, nodeID});
    // The counters are taken from the finished result, so this has to follow the handlers.
    countUpdates(matchModel);
    return match;
}

// Adds one counter per result table to the option row, named after the table. Added, changed and
// unmatched rows count whether they are selected or not: ten rows of which seven are unchanged
// give 3.
void KPFUpdateOwnerEBiddingFileService::countUpdates(const WLXModel& matchModel) const
{
    const WLXPropTable option(matchModel.table(ptnOption));
    for (const WLXTable& table : matchModel.tables()) {
        // Leaves out tables that are not match results, such as the option table itself, which has
        // no modify type.
        if (!table.hasField(pfnModifyType) || table.nameSpace() == "MatchData")
            continue;
        const QString field = table.name() + "UpdateCount";
        // The field does not exist until it is added to the schema, so this must come before the
        // value is set.
        option.record().table().tableSchema().addField(field + ": int");
        option.setAsInteger(
            field,
            table.createRecordList(wlxFilter("%1 <> %2", WLXName{pfnModifyType}, ModifyType::Unchanged)).count());
    }
}

// Compares a result row again, through the handler that is responsible for its table. Added and
// unmatched rows exist on one side only, so there is nothing to compare. The row's model tells
// which match it belongs to, and a row of no known match is left alone.
void KPFUpdateOwnerEBiddingFileService::compareContent(const WLXRecord& record)
{
    const auto type = record.as<ModifyType>(pfnModifyType);
    if (type != ModifyType::Unchanged && type != ModifyType::Changed)
        return;
    for (const KPFUpdateMatch& match : m_matches) {
        if (match.matchModel != record.model())
            continue;
        for (const auto& handler : match.handlers->handlers()) {
            if (handler->handles(record.table().fullName()))
                return handler->compareContent(record);
        }
    }
}

// Tells whether the tender's table has the field at all, so that a column the file does not write
// can be told from an empty value. If the match or the tender's table is not found, the answer is
// true.
bool KPFUpdateOwnerEBiddingFileService::tenderCarries(const WLXRecord& result, const QString& field) const
{
    // While the handlers run, the match is known only through m_matching; afterwards it is found
    // in m_matches.
    const KPFUpdateMatch* match = m_matching && m_matching->matchModel == result.model() ? m_matching : nullptr;
    for (const KPFUpdateMatch& candidate : m_matches) {
        if (candidate.matchModel == result.model())
            match = &candidate;
    }
    const WLXTable rows = match && match->tender ? match->tender.findTable(result.table().fullName()) : WLXTable();
    return !rows || rows.hasField(field);
}

// Applies one match and then reports it. A match without a job is the bid itself and works on the
// bid's model. The changes come first, then the plugins that follow an update, and the report
// last.
void KPFUpdateOwnerEBiddingFileService::applyUnit(const KPFUpdateMatch& match, int count)
{
    KPFEBiddingService& ebidding = m_bid.service<KPFEBiddingService>();
    const WLXModel project = match.job ? match.job->model() : m_bid.model();
    const int nodeID = match.job ? match.job->bidNode().id() : -1;
    const QString matchID = match.job ? sUpdateJobMatchID : sUpdateBidMatchID;

    std::vector<std::unique_ptr<KPFUpdateEBiddingDataHandler>> handlers;
    if (match.job) {
        handlers.push_back(std::make_unique<KPFUpdateEBiddingBQDataHandler>());
        for (const char* table : {ptnDayWork, ptnOverallServiceCost})
            handlers.push_back(std::make_unique<KPFUpdateEBiddingTableDataHandler>(table));
        // These lists have resources linked to them, so their handlers need the job in order to
        // reach its material list service.
        for (const char* table : {ptnProvisionalResource, ptnOSMRes, ptnMaterialForEvaluation})
            handlers.push_back(std::make_unique<KPFUpdateEBiddingMaterialListDataHandler>(table, *match.job));
        handlers.push_back(std::make_unique<KPFUpdateEBiddingSummaryDataHandler>());
    } else {
        handlers.push_back(std::make_unique<KPFUpdateEBiddingProjectInfoDataHandler>());
    }
    for (const auto& handler : handlers) {
        // Needed before update(): the bill's handler reads the title of an added item from the
        // tender model.
        handler->setTenderModel(match.tender);
        handler->update(match.matchModel, project, &m_bid, &ebidding, m_bid.model(), nodeID);
    }
    if (match.job)
        hooks().call(&IKPFAfterUpdateSingleEBiddingPlugin::doAfterUpdateSingleEBidding, matchID, match.job, &ebidding,
                     match.matchModel);
    hooks().call(&IKPFAfterUpdateProjectPlugin::doAfterUpdateProject, project, match.matchModel,
                 match.job ? static_cast<IKPFService*>(match.job) : &m_bid, nodeID);

    // The report: the host's pages, then what the region adds.
    const std::vector<std::pair<QString, QString>> pages =
        match.job ? KPFUpdateOwnerEBiddingFileService::pages()
                  : std::vector<std::pair<QString, QString>>{{ptnProjectInfo, "项目信息"}};
    // The report is read from the match result, not from the project, so removed rows can still be
    // shown although their records are gone.
    for (const auto& [table, caption] : pages) {
        KPFUpdateEBiddingTableReportFiller filler(table, caption);
        filler.init(match.matchModel, project, &m_bid, &ebidding);
        filler.doFill(count);
        filler.doFillModel(count);
    }
    // Null as long as the report has no page at all, so a plugin has to expect that.
    KPFUpdateReportPage* last = m_report.empty() ? nullptr : &m_report.back();
    hooks().call(&IKPFAfterFillReportPlugin::doAfterFillReport, matchID, match.matchModel, project, last, count);
    hooks().call(&IKPFAfterFillReportPlugin::doAfterFillReportModel, matchID, match.matchModel, project, last, count);
}

// Carries out the matches that prepare() left in m_matches, with the selection the user has made
// in them by then. The report is started afresh, so a second call does not add to the first one's
// pages.
void KPFUpdateOwnerEBiddingFileService::apply()
{
    m_report.clear();
    m_reportModel = WLXModel::create();
    // Declared before the guards, so it is destroyed after them: the history action spans all
    // model updates, including their rollback.
    const KPFHistory::Action action("更新招标文件");
    // Every model opens its update before the first change, so that a failure anywhere takes all of them back.
    std::vector<std::unique_ptr<WLXUpdateGuard>> updates;
    updates.push_back(std::make_unique<WLXUpdateGuard>(m_bid.model()));
    for (const KPFUpdateMatch& match : m_matches) {
        if (match.job)
            updates.push_back(std::make_unique<WLXUpdateGuard>(match.job->model()));
    }
    int count = 0;
    // Units are numbered 0, 1, 2 and so on in match order. The bid's match gets -1 and uses up no
    // number.
    for (const KPFUpdateMatch& match : m_matches)
        applyUnit(match, match.job ? count++ : -1);
    // Nothing is committed until every match has been applied. An exception before this point
    // destroys the guards uncommitted. They are closed in the reverse order of opening, the bid's
    // own model last.
    for (auto entry = updates.rbegin(); entry != updates.rend(); ++entry)
        (*entry)->commit();
}

QString KPFUpdateOwnerEBiddingFileService::finishTip() const
{
    QString tip = "招标书更新完成。";
    // The tip is passed to the plugins as a variable, so a region can extend or replace the
    // standard text.
    hooks().call(&IKPFBiddingUpDateFinishTipsPlugin::doBiddingUpDateFinishTips, tip, &m_bid);
    return tip;
}

KPFUpdateOwnerEBiddingFileService& KPFEBiddingService::updateOwnerEBiddingFileService()
{
    return m_bid.service<KPFUpdateOwnerEBiddingFileService>();
}
