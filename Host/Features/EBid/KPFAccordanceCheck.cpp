/*
 * Checks the unit projects of a bid against a list of check items and keeps the findings in a
 * results model of its own. run() finds the command object that an item names, among the own ones
 * and the region's, and calls it for each checked job. The commands report through
 * populateVisualItem() or addFinding(), which append detail rows carrying the item's ID; the
 * item's count is then taken from those rows. problems() and problemPlaces() put the outcome of
 * the last run into words, so they are of use only after it.
 */
#include "Host/Features/EBid/KPFAccordanceCheck.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

constexpr char ptnBQCodeCheck[] = "BQCodeCheck";
constexpr char kIsChecked[] = "IsChecked";
constexpr char kCheckItemFile[] = "AccordanceCheckItems.WLX";

// Compares names with letter case aside; -1 means that the table has no such field.
int fieldIndexOf(const WLXTable& table, const QString& name)
{
    const WLXTableSchema schema = table.tableSchema();
    for (int i = 0; i < schema.fieldCount(); ++i) {
        if (sameText(schema.fieldSchema(i).fieldName(), name))
            return i;
    }
    return -1;
}

/// A title below the one of the whole sub-item works that has no code.
class KPFEmptyTitleCodeCheck : public KPFAccordanceCheckCommand
{
public:
    explicit KPFEmptyTitleCodeCheck(IKPFAccordanceCheckService& service) : m_service(service) {}

    bool check(IKPFJobService* job, const QVariantMap& /*parameters*/, int optionNo) override
    {
        const WLXTable titles =
            job->model().findTable(job->pricingMode() == PricingMode::BQ ? ptnFBFXBQItemTitle : ptnFBFXNormItemTitle);
        // The PID test leaves out the top title, which has no parent. A code can be missing as a
        // null or as an empty text, so the filter names both.
        populateVisualItem(&m_service, job, titles.createRecordList("(PID <> NULL) and ((Code = NULL) or (Code = ''))"),
                           optionNo, {});
        return true;
    }

private:
    IKPFAccordanceCheckService& m_service;
};

/// A BQ code that is neither twelve digits nor a supplementary code of "ZB" and twelve digits. The region may adjust
/// the codes that are looked at first.
class KPFBQCodeFormCheck : public KPFAccordanceCheckCommand
{
public:
    KPFBQCodeFormCheck(IKPFAccordanceCheckService& service, IKPFBidService& bid) : m_service(service), m_bid(bid) {}

    bool check(IKPFJobService* job, const QVariantMap& /*parameters*/, int optionNo) override
    {
        const WLXTable items = job->model().findTable(ptnFBFXBQItem);
        const WLXTable copies = m_service.results().table(ptnBQCodeCheck);
        // The check runs once for each job and the table is shared, so copies left from the job
        // before would be looked up among this job's items.
        copies.clear();
        const bool hasType = items.hasField(pfnBQItemType);
        for (const WLXRecord& item : items.records())
            copies.appendNew({{pfnBQItemID, item.id()},
                              {pfnCode, item.value(pfnCode)},
                              {pfnAddiCode, item.value(pfnAddiCode)},
                              {pfnBQItemType, hasType ? item.value(pfnBQItemType) : WLXValue(0)}});
        // The hook gets copies, so a code it adjusts there is judged in its new form while the
        // item keeps its own. BQItemID leads from the copy back to the item.
        m_bid.plugin<IKPFBidAccordanceCheckServicePlugin>().call(&IKPFCustomBQCodeAdjustListPlugin::adjustBQCodes,
                                                                 copies, copies.records());
        // "010101001001" and "ZB010101001001" pass; eleven digits, a lower-case "zb" or an empty
        // code do not.
        static const QRegularExpression kForm("^(ZB)?[0-9]{12}$");
        WLXRecordList found;
        for (const WLXRecord& copy : copies.records()) {
            if (!kForm.match(copy.asString(pfnCode)).hasMatch())
                found.add(items.findByID(copy.asInteger(pfnBQItemID)));
        }
        populateVisualItem(&m_service, job, found, optionNo, {});
        // Must follow populateVisualItem(), as it rewords the rows which that call has just added.
        wordFindings(job->model(), optionNo);
        return true;
    }

private:
    /// A region may say in its own words what is wrong with a code.
    void wordFindings(const WLXModel& project, int optionNo) const
    {
        auto& hooks = m_bid.plugin<IKPFBidAccordanceCheckServicePlugin>();
        for (const WLXRecord& row :
             m_service.results().table(ptnDetailVisualItem).locateAll(pfnCheckOptionID, optionNo)) {
            QString text = row.asString(pfnDescription);
            bool handled = false;
            hooks.call(&IKPFBidBQCodeCheckResultDisplayPlugin::displayBQCodeCheckResult, project, row, text, handled);
            // A text that a hook changed without setting handled is dropped, and the row keeps the
            // item's description.
            if (handled)
                row.setAsString(pfnDescription, text);
        }
    }

    IKPFAccordanceCheckService& m_service;
    IKPFBidService& m_bid;
};

/// BQ items of one code key with different units, unless the region exempts the key.
class KPFBQUnitCheck : public KPFAccordanceCheckCommand
{
public:
    KPFBQUnitCheck(IKPFAccordanceCheckService& service, IKPFBidService& bid) : m_service(service), m_bid(bid) {}

    bool check(IKPFJobService* job, const QVariantMap& /*parameters*/, int optionNo) override
    {
        auto& hooks = m_bid.plugin<IKPFBidAccordanceCheckServicePlugin>();
        hooks.call(&IKPFQueryBQCodeUnitRepeatedHintPlugin::queryBQCodeUnitRepeatedHint, job->model());
        std::map<QString, WLXRecordList> byKey;
        // The key is the additional code and the code without its last three characters:
        // "010101001001" and "010101001002" both fall under "010101001". chopped() must not be
        // asked for more than the text holds, hence the minimum; a code of three characters or
        // fewer adds nothing to the key.
        for (const WLXRecord& item : job->model().findTable(ptnFBFXBQItem).records())
            byKey[item.asString(pfnAddiCode) +
                  item.asString(pfnCode).chopped(std::min(3, item.asString(pfnCode).size()))]
                .add(item);
        WLXRecordList found;
        for (const auto& [key, items] : byKey) {
            bool needCheck = true;
            hooks.call(&IKPFQueryBQCodeNeedCheckUnitPlugin::queryNeedCheckUnit, key, needCheck);
            const auto differs = [&](const WLXRecord& item) {
                return item.asString(pfnUnit) != items.first().asString(pfnUnit);
            };
            // One unit unlike the first is enough, and then all items of the key are reported,
            // since nothing tells which unit is the right one. Units are compared as exact text,
            // letter case included.
            if (needCheck && std::any_of(items.begin(), items.end(), differs)) {
                for (const WLXRecord& item : items)
                    found.add(item);
            }
        }
        populateVisualItem(&m_service, job, found, optionNo, {});
        return true;
    }

private:
    IKPFAccordanceCheckService& m_service;
    IKPFBidService& m_bid;
};

/// Rows of the interface data without a code or a name, which the file would carry as empty attributes. A region may
/// add tables, and may have a table looked at in the project as it stands instead of in the interface data.
class KPFInterfaceRowsCheck : public KPFAccordanceCheckCommand
{
public:
    KPFInterfaceRowsCheck(IKPFAccordanceCheckService& service, IKPFBidService& bid) : m_service(service), m_bid(bid) {}

    bool check(IKPFJobService* job, const QVariantMap& /*parameters*/, int optionNo) override
    {
        const KPFBDSData* data = m_service.interfaceData();
        // Returning false makes run() mark the item as not completed, rather than as passed with
        // nothing found.
        if (!data)
            return false;
        auto& hooks = m_bid.plugin<IKPFBidAccordanceCheckServicePlugin>();
        QStringList tables = {ptnFBFXBQItem, ptnResource, ptnSummary};
        hooks.call(&IKPFGetBDSAccordanceCheckTablesPlugin::getBDSAccordanceCheckTables, tables);
        const auto unit = data->units.find(int(job->bidNode().id()));
        for (const QString& name : tables) {
            const WLXTable own = job->model().findTable(name);
            bool convert = true;
            // The region is asked only about a table that the project has, so turning the
            // conversion off always leaves a table to look at.
            if (own)
                hooks.call(&IKPFJudgeTransKPFToBDSForAccordCheckPlugin::judgeTrans, own, convert);
            // Three outcomes: the project's own table, the converted table of this unit project,
            // or no table when the interface data does not hold the unit project.
            const WLXTable checked = !convert                    ? own
                                     : unit != data->units.end() ? unit->second.findTable(name)
                                                                 : WLXTable();
            if (!checked)
                continue;
            for (const WLXRecord& row : checked.records()) {
                // A row that lacks both code and name is still one finding. The table name goes
                // along so that problemPlaces() can say where the row stands.
                if (lacksText(row, pfnCode) || lacksText(row, pfnDescription))
                    m_service.addFinding(optionNo, *job, row, {}, name);
            }
        }
        return true;
    }

private:
    static bool lacksText(const WLXRecord& row, const char* field)
    {
        // A table without the field is not at fault, whereas a text of nothing but spaces counts
        // as missing.
        return row.hasField(field) && row.asString(field).trimmed().isEmpty();
    }

    IKPFAccordanceCheckService& m_service;
    IKPFBidService& m_bid;
};

/// Takes the region's commands back out of the map, however the run ends.
class [[nodiscard]] KPFRegionCommands
{
public:
    KPFRegionCommands(IKPFBidAccordanceCheckServicePlugin& hooks, KPFAccordanceCheckCommands& commands)
        : m_hooks(hooks), m_commands(commands)
    {
        m_hooks.call(&IKPFCustomAccordanceCheckCommandsPlugin::addCommands, m_commands);
    }
    ~KPFRegionCommands() { m_hooks.call(&IKPFCustomAccordanceCheckCommandsPlugin::removeCommands, m_commands); }
    Q_DISABLE_COPY_MOVE(KPFRegionCommands)

private:
    // Both are held by reference and used again in the destructor, so they must outlive this
    // object. In run() the map is declared first and is therefore destroyed later.
    IKPFBidAccordanceCheckServicePlugin& m_hooks;
    KPFAccordanceCheckCommands& m_commands;
};

} // namespace

void KPFAccordanceCheckCommand::populateVisualItem(IKPFAccordanceCheckService* service, IKPFJobService* job,
                                                   const WLXRecordList& found, int optionNo, const QString& frameURL)
{
    for (const WLXRecord& record : found)
        service->addFinding(optionNo, *job, record, frameURL);
}

IKPFAccordanceCheckService::IKPFAccordanceCheckService(IKPFBidService& bid) : m_bid(bid)
{
    // Result puts the unfinished state first: an item with three findings whose check failed for
    // one job reads as not completed, not as failing the check.
    m_results.addTable(ptnCheckOption, {"Description: text", "Command: text", "FoundCount: int default 0",
                                        "IsChecked: bool default true", "Remark: text",
                                        "Result: text = IIF(not IsChecked, '未能完成检查', "
                                        "IIF(FoundCount = 0, '通过', '不符合'))"});
    m_results.addTable(ptnDetailVisualItem,
                       {"CheckOptionID: int", "RowNo: int", "CheckItem: text", "NodeName: text", "Code: text",
                        "Description: text", "Unit: text", "FrameURL: text", "FoundID: int", "PartACode: text",
                        "Rate: float", "OSMMarketRate: float", "InterfaceTable: text"});
    m_results.addTable(ptnBQCodeCheck, {"BQItemID: int", "Code: text", "AddiCode: text", "BQItemType: int"});
    // The own commands keep a reference to this service and use its tables, so they are held here
    // and live as long as it does.
    m_ownCommands[kEmptyTitleCodeCheck] = std::make_unique<KPFEmptyTitleCodeCheck>(*this);
    m_ownCommands[kBQCodeFormCheck] = std::make_unique<KPFBQCodeFormCheck>(*this, bid);
    m_ownCommands[kBQUnitCheck] = std::make_unique<KPFBQUnitCheck>(*this, bid);
    m_ownCommands[kInterfaceRowsCheck] = std::make_unique<KPFInterfaceRowsCheck>(*this, bid);
    loadCheckItems();
}

IKPFAccordanceCheckService::~IKPFAccordanceCheckService() = default;

void IKPFAccordanceCheckService::loadCheckItems()
{
    const WLXTable items = m_results.table(ptnCheckOption);
    const QString path = KPFInstallPathUtils::getRegionWLXPath(m_bid.context()) + kCheckItemFile;
    // A region's file takes the place of the built-in list and is not added to it. Its Command
    // texts must match names in the command map, or run() marks those items as not completed.
    if (fileExists(path)) {
        for (const WLXRecord& item : KPFShareWLXUtils::loadWLXModel(path).table("CheckItem").records())
            items.appendNew({{pfnDescription, item.value(pfnDescription)}, {pfnCommand, item.value(pfnCommand)}});
        return;
    }
    // The check of the interface rows is left out of this list, as run() adds and removes its
    // item.
    items.appendNew({{pfnDescription, "检查分部编码是否为空"}, {pfnCommand, kEmptyTitleCodeCheck}});
    items.appendNew({{pfnDescription, "检查清单编码不符合电子标规范"}, {pfnCommand, kBQCodeFormCheck}});
    items.appendNew({{pfnDescription, "检查同一清单编码的计量单位是否一致"}, {pfnCommand, kBQUnitCheck}});
}

void IKPFAccordanceCheckService::run(const KPFBDSData* interfaceData)
{
    auto& hooks = m_bid.plugin<IKPFBidAccordanceCheckServicePlugin>();
    const WLXTable items = m_results.table(ptnCheckOption);
    m_results.table(ptnDetailVisualItem).clear();
    m_stoppedExport = false;
    // The interface data exists only while an export runs, and so does its check item.
    m_interfaceData = interfaceData;
    // Clears the pointer on an exception too, so that it cannot outlast the caller's data.
    const auto forgetData = qScopeGuard([this] { m_interfaceData = nullptr; });
    // Removing the item first keeps a second export from listing it twice, and a run without
    // interface data from showing the one left by an earlier export.
    if (const WLXRecord item = items.locate(pfnCommand, kInterfaceRowsCheck))
        items.remove(item);
    if (interfaceData)
        items.appendNew({{pfnDescription, "检查接口数据的编码和名称是否为空"}, {pfnCommand, kInterfaceRowsCheck}});
    for (const WLXRecord& item : items.records()) {
        item.setAsInteger(pfnFoundCount, 0);
        // Each item starts as completed, and the loop below only ever takes that back.
        item.setAsBoolean(kIsChecked, true);
        item.setIsNull(pfnRemark);
    }
    KPFAccordanceCheckCommands commands;
    // The map borrows plain pointers; m_ownCommands stays the owner.
    for (const auto& [name, command] : m_ownCommands)
        commands[name] = command.get();
    // Comes after the own commands are entered, so a region can put its own command under one of
    // their names.
    const KPFRegionCommands regionCommands(hooks, commands);

    QString filter = "(Description <> '')";
    // The region may rewrite the filter. Items it leaves out keep the reset state from above, a
    // count of zero and completed, so problems() does not mention them.
    hooks.call(&IKPFCustomizeFilterCheckItemsPlugin::customizeFilterCheckItems, filter);
    hooks.call(&IKPFAccordanceCheckPopulateDetailPlugin::beforePopulateDetail, &m_bid);
    for (const WLXRecord& item : items.createRecordList(filter)) {
        const auto command = commands.find(item.asString(pfnCommand));
        // An item whose command nobody provides is marked as not completed, and no job is visited
        // for it.
        if (command == commands.end() || !command->second) {
            item.setAsBoolean(kIsChecked, false);
            continue;
        }
        for (IKPFJobService* job : checkedJobs()) {
            // One job that cannot be checked marks the whole item, yet the remaining jobs are
            // still checked and their findings kept.
            if (!command->second->check(job, {}, int(item.id())))
                item.setAsBoolean(kIsChecked, false);
        }
        // Counted from the detail rows over all jobs, so two findings in one and three in another
        // give 5. A region's command is counted in the same way, provided that it reports through
        // addFinding().
        item.setAsInteger(pfnFoundCount,
                          m_results.table(ptnDetailVisualItem).locateAll(pfnCheckOptionID, item.id()).count());
    }
    // Called once after all items, with the first of the list; an empty list skips it, but not the
    // finishing call below.
    if (const WLXRecord first = items.first())
        hooks.call(&IKPFAccordanceCheckPopulateDetailPlugin::afterPopulateDetail, &m_bid, QVariantMap(), 0, first);
    hooks.call(&IKPFAccordanceCheckPopulateDetailPlugin::finishPopulateDetail, &m_bid);
}

QStringList IKPFAccordanceCheckService::problems() const
{
    QStringList problems;
    for (const WLXRecord& item : m_results.table(ptnCheckOption).records()) {
        // An unfinished item is reported as such even if it has findings, as its count may be
        // incomplete.
        if (!item.asBoolean(kIsChecked))
            problems << QString("%1：未能完成检查").arg(item.asString(pfnDescription));
        else if (item.asInteger(pfnFoundCount) > 0)
            problems << QString("%1：%2处").arg(item.asString(pfnDescription)).arg(item.asInteger(pfnFoundCount));
    }
    return problems;
}

// A table without a caption here, such as one that a region added, is shown under its own name.
QString interfaceTableCaption(const QString& table)
{
    static const QHash<QString, QString> kCaptions = {{ptnFBFXBQItem, "分部分项清单"},
                                                      {ptnResource, "人材机汇总"},
                                                      {ptnSummary, "单位工程费用汇总"},
                                                      {ptnPartyEvaluationMaterial, "评标材料"}};
    return kCaptions.value(table, table);
}

// Gives one heading line for each item that failed or was not completed, then its findings,
// indented. With twelve findings and a mostPerItem of 5, five are listed and a last line tells of
// the other 7; with 0, only the heading and that last line remain.
QStringList IKPFAccordanceCheckService::problemPlaces(int mostPerItem) const
{
    // What each of the own checks asks the user to correct; a region's items speak for themselves.
    static const QHash<QString, QString> corrections{
        {kEmptyTitleCodeCheck, "请给这些分部编上编码，或在符合性检查中点“点此统一调整”"},
        {kBQCodeFormCheck, "清单编码应为12位数字，补充清单为ZB加12位数字"},
        {kBQUnitCheck, "编码相同的清单应使用同一计量单位"},
        {kInterfaceRowsCheck, "请补上这些行的编码和名称"}};
    QStringList lines;
    const WLXTable details = m_results.table(ptnDetailVisualItem);
    for (const WLXRecord& item : m_results.table(ptnCheckOption).records()) {
        if (item.asBoolean(kIsChecked) && item.asInteger(pfnFoundCount) <= 0)
            continue;
        if (!item.asBoolean(kIsChecked)) {
            lines << QString("%1：未能完成检查").arg(item.asString(pfnDescription));
            continue;
        }
        // Looked up by command and not by description, so a region's item that runs one of the own
        // checks under other words gets the hint as well.
        const QString correction = corrections.value(item.asString(pfnCommand));
        lines << QString("%1：%2处%3")
                     .arg(item.asString(pfnDescription))
                     .arg(item.asInteger(pfnFoundCount))
                     .arg(correction.isEmpty() ? QString() : "（" + correction + "）");
        const WLXRecordList found = details.locateAll(pfnCheckOptionID, item.id());
        for (int index = 0; index < found.count() && index < mostPerItem; ++index) {
            const WLXRecord row = found[index];
            // Only findings made with a table name have InterfaceTable filled; for the others the
            // unit project alone is the place.
            const QString where =
                row.asString(pfnInterfaceTable).isEmpty()
                    ? QString("单位工程“%1”").arg(row.asString(pfnNodeName))
                    : QString("单位工程“%1”的%2")
                          .arg(row.asString(pfnNodeName), interfaceTableCaption(row.asString(pfnInterfaceTable)));
            const QString code = row.asString(pfnCode).trimmed();
            const QString name = row.asString(pfnDescription).trimmed();
            lines << QString("    %1：%2 %3")
                         .arg(where, code.isEmpty() ? QString("（无编码）") : code,
                              name.isEmpty() ? QString("（无名称）") : name);
        }
        if (found.count() > mostPerItem)
            lines << QString("    ……另有 %1 处").arg(found.count() - mostPerItem);
    }
    return lines;
}

std::vector<IKPFJobService*> IKPFAccordanceCheckService::checkedJobs() const
{
    auto& hooks = m_bid.plugin<IKPFBidAccordanceCheckServicePlugin>();
    std::vector<IKPFJobService*> checked;
    for (IKPFJobService* job : m_bid.jobs()) {
        const WLXRecord node = job->bidNode();
        // Where the node has no such field, nothing can be deselected, and the job is checked.
        if (!node.hasField(pfnSelected) || node.asBoolean(pfnSelected)) {
            checked.push_back(job);
            continue;
        }
        // A unit project left out by the user is still checked when the region ties it to one that is checked.
        for (IKPFBidAccordanceCheckRange* range : hooks.hooks<IKPFBidAccordanceCheckRange>()) {
            const QString filter = range->checkRange(node);
            // Any match in the node's table will do. Whether the matching node is itself selected
            // is not tested here, so that rests with the region's filter.
            if (!filter.isEmpty() && node.table().locateEx(filter)) {
                checked.push_back(job);
                // One match settles it; going on could add the job twice and so double its
                // findings.
                break;
            }
        }
    }
    return checked;
}

void IKPFAccordanceCheckService::addFinding(int optionNo, IKPFJobService& job, const WLXRecord& found,
                                            const QString& frameURL, const QString& interfaceTable)
{
    auto& hooks = m_bid.plugin<IKPFBidAccordanceCheckServicePlugin>();
    const WLXTable details = m_results.table(ptnDetailVisualItem);
    const WLXRecord item = m_results.table(ptnCheckOption).findByID(optionNo);
    const WLXRecord row = details.newRecord();
    row.setAsInteger(pfnCheckOptionID, optionNo);
    // The row joins the table only at the end, so the count does not include it yet: after four
    // findings this one is number 5. Numbers run on across items and jobs, as run() clears the
    // table only at its start.
    row.setAsInteger(pfnRowNo, details.recordCount() + 1);
    row.setValue("CheckItem", item ? item.value(pfnDescription) : WLXValue());
    row.setValue(pfnNodeName, job.bidNode().value(pfnNodeName));
    // The ID is unique only within the table that the record comes from, so it needs the job and
    // the table to lead back to it.
    row.setAsInteger(pfnFoundID, found.id());
    if (!interfaceTable.isEmpty())
        row.setAsString(pfnInterfaceTable, interfaceTable);

    // What the row shows of the record; a region may show other fields of some tables.
    KPFAssignValueFields fields;
    // Only fields that the record has are offered to the hook; a title without a unit, for
    // example, leaves Unit empty in the row.
    for (const char* field : {pfnCode, pfnDescription, pfnUnit, pfnRate}) {
        if (found.hasField(field))
            fields.push_back({field, field, fieldIndexOf(details, field)});
    }
    hooks.call(&IKPFCustomAssignValueFieldsPlugin::customAssignValueFields, found, found.table().name(), fields);
    for (const KPFAssignValueField& field : fields) {
        // Tested on both sides, as the hook may have added a pair whose field the record or the
        // detail table lacks.
        if (found.hasField(field.sourceField) && row.hasField(field.destinationField))
            row.setValue(field.destinationField, found.value(field.sourceField));
    }

    QString url = frameURL;
    QVariantMap parameters;
    bool handled = false;
    // The region may replace the address that the caller passed, which is empty for the checks in
    // this service.
    hooks.call(&IKPFCustomFrameUrlAndParamsPlugin::customFrameUrlAndParams, found, url, parameters, handled);
    row.setAsString(pfnFrameURL, url);
    details.append(row);
}
