// Matching and comparing a project with the tender's data.
#include "Host/Features/EBid/KPFUpdateEBidding.h"

#include "Host/Base/KPFNumbers.h"

#include <QHash>

namespace {

bool isTenderField(const QString& name)
{
    return name.startsWith(pfnTenderFieldPrefix);
}

QString tenderField(const QString& name)
{
    return pfnTenderFieldPrefix + name;
}

/// Numbers agree to the last cent of a quantity; texts agree without their surrounding blanks.
bool sameContent(const WLXValue& a, const WLXValue& b)
{
    // Two nulls agree. When just one side is null the trimmed texts decide, so the null alone does
    // not yet make a difference.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() || a.asString().trimmed() == b.asString().trimmed();
    // An integer and a float are compared as numbers, so 12 on one side and 12.0 on the other do
    // not differ by the way they are written.
    if ((a.isFloat() || a.isInteger()) && (b.isFloat() || b.isInteger()))
        return sameValue(a.asFloat(), b.asFloat(), 1e-9);
    return a.asString().trimmed() == b.asString().trimmed();
}

QString shown(const WLXValue& value)
{
    if (value.isFloat())
        return QString::number(value.asFloat(), 'g', 12);
    return value.isNull() ? QString("空") : value.asString();
}

/// What a record reads as, with the text of its formulas: the tender carries formulas as text.
void copyValues(const WLXRecord& record, const WLXRecord& result)
{
    // The plain copy comes first; the loop then replaces each expression field by the text of its
    // formula, which is why addMatchResultTable() declares those fields as text.
    KPFShareWLXUtils::assignRecordOnlyValue(record, result);
    const WLXTableSchema schema = record.table().tableSchema();
    for (int i = 0; i < schema.fieldCount(); ++i) {
        const WLXFieldSchema field = schema.fieldSchema(i);
        if (field.fieldKind() == WLXFieldKind::Expression && result.hasField(field.fieldName()))
            result.setValue(field.fieldName(), record.expression(field.fieldName()));
    }
}

// An empty key means that the record cannot pair. It is given to records of a table without a code
// field.
QString codeKey(const WLXRecord& record)
{
    return record.hasField(pfnCode) ? QString("%1:%2").arg(pfnCode, record.asString(pfnCode)) : QString();
}

} // namespace

// Two lists decide the outcome: `fields` are looked at, `checked` make the row a change, and the
// hooks may alter both. With Quantity and Spec compared but only Quantity checked, a differing
// Spec alone leaves the row Unchanged with no changed fields; if Quantity differs too, the row is
// Changed and both fields are listed.
void KPFUpdateEBiddiingDataCompareHandler::doCompareContent(const WLXRecord& record,
                                                            KPFUpdateOwnerEBiddingFileService* service)
{
    QStringList fields = getCompareFieldNames();
    QStringList checked = getCheckCompareFieldNames();
    if (service) {
        const bool fixesRates = KPFUpdateOwnerEBiddingFileService::fixesRates(record.table().fullName());
        service->hooks().call(&IKPFCustomizeCompareFieldsPlugin::doCustomizeCompareFields, fields, record, fixesRates);
        service->hooks().call(&IKPFCustomizeCompareFieldsPlugin::doCustomizeCheckCompareFields, checked, record);
    }
    QStringList changed;
    for (const QString& field : fields) {
        // A field takes part only if the row has it on both sides and the tender's table carries
        // it; otherwise an absent tender value would read as a change. Without a service that last
        // question is not asked.
        if (record.hasField(field) && record.hasField(tenderField(field)) &&
            (!service || service->tenderCarries(record, field)) &&
            !sameContent(record.value(field), record.value(tenderField(field))))
            changed << field;
    }
    const bool isChange = std::any_of(changed.begin(), changed.end(),
                                      [&checked](const QString& field) { return checked.contains(field); });
    // Added and Unmatched rows keep their type, since they have no partner to differ from. A
    // paired row may go either way, so an edit that removes the difference turns Changed back into
    // Unchanged.
    if (record.as<ModifyType>(pfnModifyType) == ModifyType::Unchanged ||
        record.as<ModifyType>(pfnModifyType) == ModifyType::Changed)
        record.setValue(pfnModifyType, isChange ? ModifyType::Changed : ModifyType::Unchanged);
    // Written even when nothing changed, so that a repeated comparison clears the list and the
    // remark of the one before.
    record.setAsString(pfnChangedFields, isChange ? changed.join(',') : QString());
    dealUpdateRemark(record, isChange ? changed : QStringList());
}

void KPFUpdateEBiddiingDataCompareHandler::dealUpdateRemark(const WLXRecord& record, const QStringList& changedFields)
{
    QStringList remarks;
    // All three texts go into one arg() call, which replaces the places in a single pass: a
    // description that itself contains "%2" is not taken for a place to fill. A quantity going
    // from 10 to 12 reads 由“10”改为“12” behind its caption.
    for (const QString& field : changedFields)
        remarks << QString("%1由“%2”改为“%3”")
                       .arg(KPFUpdateOwnerEBiddingFileService::fieldCaption(field, record.table().name()),
                            shown(record.value(field)), shown(record.value(tenderField(field))));
    record.setAsString(pfnUpdateRemark, remarks.join("；"));
}

QStringList KPFUpdateEBiddingBQCompareHandler::getCompareFieldNames()
{
    return {pfnCode, pfnDescription, pfnUnit, pfnQuantity, pfnSpec};
}

QStringList KPFUpdateEBiddingDayWorkCompareHandler::getCompareFieldNames()
{
    // The code is not listed because these rows are paired by equal codes, so it cannot differ
    // within a pair. The same holds for the three lists below.
    return {pfnDescription, pfnUnit, pfnQuantity};
}

QStringList KPFUpdateEBiddingProvisionalResourceCompareHandler::getCompareFieldNames()
{
    return {pfnDescription, pfnSpec, pfnUnit, pfnRate};
}

QStringList KPFUpdateEBiddingOverallServiceCostCompareHandler::getCompareFieldNames()
{
    return {pfnDescription, pfnBaseAmount};
}

QStringList KPFUpdateEBiddingMaterialForEvaluationCompareHandler::getCompareFieldNames()
{
    return {pfnDescription, pfnSpec, pfnUnit};
}

KPFUpdateEBiddingDataMatchHandler::KPFUpdateEBiddingDataMatchHandler(QString id, QString table)
    : m_id(std::move(id)), m_table(std::move(table))
{
}

// Starts with no record taken. Calling innerMatch() directly would keep the ids of an earlier run,
// and addUnMatchItems() would then pass over records that this run did not pair.
void KPFUpdateEBiddingDataMatchHandler::match()
{
    m_paired.clear();
    innerMatch();
}

void KPFUpdateEBiddingDataMatchHandler::innerMatch() {}

// The plain compare handler names no fields, so a paired row stays Unchanged unless a hook adds
// fields to both lists.
void KPFUpdateEBiddingDataMatchHandler::compareContent(const WLXRecord& record)
{
    KPFUpdateEBiddiingDataCompareHandler().doCompareContent(record, getUpdateEBiddingService());
}

void KPFUpdateEBiddingDataMatchHandler::queryMatchKey(int rule, QString& key, const WLXRecord& record)
{
    // Under another rule the key stays as the caller passed it; matchItems() passes an empty one,
    // so nothing pairs.
    if (rule == kMatchRuleByKey)
        key = codeKey(record);
}

void KPFUpdateEBiddingDataMatchHandler::matchItems(const WLXTable& resultTable, const WLXRecordList& records, int rule,
                                                   IKPFQueryMatchKeyPlugin* keys)
{
    if (!resultTable || !tenderModel())
        return;
    // The tables are found by name: the result table must bear the full name of the tender's
    // table, or no row is written.
    const WLXTable tender = tenderModel().findTable(resultTable.fullName());
    if (!tender)
        return;
    // Equal keys pair in the order of the two tables, so that two rows of one code pair with two records of it.
    QHash<QString, std::vector<WLXRecord>> byKey;
    for (const WLXRecord& record : records) {
        QString key;
        keys->doQueryMatchKey(rule, key, record);
        // A record without a key is left out here and so is not marked as paired;
        // addUnMatchItems() later reports it as Unmatched.
        if (!key.isEmpty())
            byKey[key].push_back(record);
    }
    QHash<QString, size_t> used;
    for (const WLXRecord& row : tender.records()) {
        QString key;
        keys->doQueryMatchKey(rule, key, row);
        const WLXRecord result = resultTable.newRecord();
        result.setAsInteger(pfnTenderID, row.id());
        const auto found = key.isEmpty() ? byKey.end() : byKey.find(key);
        // Counts the records of this key already taken, from 0. With two records and three tender
        // rows of one code, the first two rows take places 0 and 1, and the third finds 2 not
        // below the size 2 and becomes Added. The reference holds only until the next insertion
        // into the hash, so it must not outlive this turn of the loop.
        size_t& next = used[key];
        if (found != byKey.end() && next < found->size()) {
            const WLXRecord& record = (*found)[next++];
            copyValues(record, result);
            // Set after the copy, which would overwrite it if the project's table had a field of
            // this name.
            result.setAsInteger(pfnSourceID, record.id());
            m_paired.insert(record.id());
            resultTable.append(result);
            // Unchanged is provisional. The tender's values must be in the row before
            // compareContent() sets them against the bid's and decides between Unchanged and
            // Changed.
            fillToMatchResult(row, result, int(ModifyType::Unchanged));
            compareContent(result);
        } else {
            resultTable.append(result);
            fillToMatchResult(row, result, int(ModifyType::Added));
            fillUnMatchItem(result);
        }
    }
}

void KPFUpdateEBiddingDataMatchHandler::addUnMatchItems(const WLXTable& resultTable, const WLXRecordList& records)
{
    if (!resultTable || !tenderModel() || !tenderModel().findTable(resultTable.fullName()))
        return;
    for (const WLXRecord& record : records) {
        // Relies on matchItems() having run before in the same match(); otherwise every record
        // would come out as Unmatched. The ids are kept without their table, so the records of one
        // handler must come from one table.
        if (m_paired.count(record.id()))
            continue;
        const WLXRecord result = resultTable.newRecord();
        result.setAsInteger(pfnSourceID, record.id());
        resultTable.append(result);
        fillToMatchResult(record, result, int(ModifyType::Unmatched));
        fillUnMatchItem(result);
    }
}

// `source` changes its side with the type: for Unmatched it is the bid's record, otherwise the
// tender's row. A paired row already holds the bid's values from matchItems(), so here it gains
// only the prefixed ones.
void KPFUpdateEBiddingDataMatchHandler::fillToMatchResult(const WLXRecord& source, const WLXRecord& result,
                                                          int modifyType)
{
    const auto type = ModifyType(modifyType);
    if (type == ModifyType::Added || type == ModifyType::Unmatched) {
        // The copy may bring fields of these names along, so both ids are saved and put back. For
        // an added row that restores an empty SourceID, by which setRowNum() tells that the row is
        // numbered from the tender.
        const WLXValue source_id = result.value(pfnSourceID);
        const WLXValue tender_id = result.value(pfnTenderID);
        copyValues(source, result);
        result.setValue(pfnSourceID, source_id);
        result.setValue(pfnTenderID, tender_id);
    }
    // Comes after the copy, so that a type stored in the source does not replace the one decided
    // here.
    result.setValue(pfnModifyType, type);
    // A row that only the bid has: the tender has no values for it.
    if (type == ModifyType::Unmatched)
        return;
    for (int i = 0; i < result.fieldCount(); ++i) {
        const QString name = result.field(i).fieldName();
        // The prefix has seven characters, so Tender_Quantity is filled from Quantity. A field
        // that the source lacks is left as it is.
        if (isTenderField(name) && source.hasField(name.mid(int(strlen(pfnTenderFieldPrefix)))))
            result.setValue(name, source.value(name.mid(int(strlen(pfnTenderFieldPrefix)))));
    }
}

void KPFUpdateEBiddingDataMatchHandler::setRowNum(const WLXTable& tenderTable, const WLXTable& resultTable,
                                                  const WLXTable& bidTable, const WLXTable& projectTable)
{
    if (!resultTable || !resultTable.hasField(pfnRowNum))
        return;
    const auto positions = [](const WLXTable& table) {
        QHash<int, int> position;
        if (table) {
            int number = 0;
            for (const WLXRecord& record : table.records())
                position.insert(record.id(), ++number);
        }
        return position;
    };
    // The project's table goes before the bid's when both are given. Numbers start at 1, and an id
    // found in neither hash gives 0.
    const QHash<int, int> ofBid = positions(projectTable ? projectTable : bidTable);
    const QHash<int, int> ofTender =
        positions(tenderTable ? tenderTable : tenderModel().findTable(resultTable.fullName()));
    for (const WLXRecord& result : resultTable.records()) {
        // Paired and unmatched rows have a SourceID and take the place of the bid's record; added
        // rows take the place of their tender row.
        const int number = result.isNull(pfnSourceID) ? ofTender.value(result.asInteger(pfnTenderID))
                                                      : ofBid.value(result.asInteger(pfnSourceID));
        result.setAsInteger(pfnRowNum, number);
    }
}

void KPFUpdateEBiddingTableMatchHandler::innerMatch()
{
    const WLXTable result = matchResultModel().findTable(table());
    const WLXRecordList records = buildKPFRecordList();
    // Both calls need the same list and this order: the first notes which records were paired, and
    // the second reports the rest. Numbering comes last because it goes over the finished rows.
    matchItems(result, records, kMatchRuleByKey, this);
    addUnMatchItems(result, records);
    setRowNum({}, result, {}, projectModel().findTable(table()));
}

WLXRecordList KPFUpdateEBiddingTableMatchHandler::buildKPFRecordList()
{
    const WLXTable records = projectModel().findTable(table());
    // Without the table the list is empty, and the tender's rows can then only be Added.
    return records ? records.records() : WLXRecordList();
}

std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> KPFUpdateEBiddingTableMatchHandler::compareHandler() const
{
    return std::make_unique<KPFUpdateEBiddiingDataCompareHandler>();
}

void KPFUpdateEBiddingTableMatchHandler::compareContent(const WLXRecord& record)
{
    // Each table's handler supplies its own compare handler, made anew for each row, so nothing
    // carries over from one comparison to the next.
    compareHandler()->doCompareContent(record, getUpdateEBiddingService());
}

KPFUpdateEBiddingBQMatchHandler::KPFUpdateEBiddingBQMatchHandler()
    : KPFUpdateEBiddingTableMatchHandler(sBQMatchHandlerID, ptnFBFXBQItem)
{
}

// Prefix and code in one: "A" and "0101" give "A0101". Rows without a prefix field give the code
// alone, so the same function serves both sides of the match.
QString fullCode(const WLXRecord& record)
{
    return (record.hasField(pfnAddiCode) ? record.asString(pfnAddiCode) : QString()) + record.asString(pfnCode);
}

void KPFUpdateEBiddingBQMatchHandler::queryMatchKey(int rule, QString& key, const WLXRecord& record)
{
    // The unit is part of the key, so an item whose unit goes from m2 to m3 does not become
    // Changed: unless another item has the new key, the tender's row is Added and the bid's item
    // Unmatched.
    if (rule == kMatchRuleByKey)
        key = QString("%1:%2;%3:%4")
                  .arg(pfnCode, fullCode(record).trimmed(), pfnUnit, record.asString(pfnUnit).trimmed());
}

void KPFUpdateEBiddingBQMatchHandler::fillToMatchResult(const WLXRecord& source, const WLXRecord& result,
                                                        int modifyType)
{
    KPFUpdateEBiddingTableMatchHandler::fillToMatchResult(source, result, modifyType);
    // Unchanged stands for every paired row here, since the comparison comes later and needs the
    // full code to set against the tender's. The prefix is emptied because it is now within the
    // code; left in place, it would make fullCode() of this row "AA0101" instead of "A0101".
    if (ModifyType(modifyType) == ModifyType::Unchanged && result.hasField(pfnAddiCode)) {
        result.setAsString(pfnCode, fullCode(result));
        result.setIsNull(pfnAddiCode);
    }
}

WLXRecordList KPFUpdateEBiddingBQMatchHandler::buildKPFRecordList()
{
    // Items marked as pre-deleted take no part: no tender row pairs with them, and they are not
    // reported as Unmatched.
    return projectModel().table(ptnFBFXBQItem).createRecordList("not IsPreDeleted");
}

std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> KPFUpdateEBiddingBQMatchHandler::compareHandler() const
{
    return std::make_unique<KPFUpdateEBiddingBQCompareHandler>();
}

KPFUpdateEBiddingDayWorkMatchHandler::KPFUpdateEBiddingDayWorkMatchHandler()
    : KPFUpdateEBiddingTableMatchHandler(sDayWorkMatchHandler, ptnDayWork)
{
}

std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> KPFUpdateEBiddingDayWorkMatchHandler::compareHandler() const
{
    return std::make_unique<KPFUpdateEBiddingDayWorkCompareHandler>();
}

KPFUpdateEBiddingProvisionalResourceMatchHandler::KPFUpdateEBiddingProvisionalResourceMatchHandler()
    : KPFUpdateEBiddingTableMatchHandler(sProvisionalResourceMatchHandler, ptnProvisionalResource)
{
}

std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler>
KPFUpdateEBiddingProvisionalResourceMatchHandler::compareHandler() const
{
    return std::make_unique<KPFUpdateEBiddingProvisionalResourceCompareHandler>();
}

KPFUpdateEBiddingOverallServiceCostMatchHandler::KPFUpdateEBiddingOverallServiceCostMatchHandler()
    : KPFUpdateEBiddingTableMatchHandler(sOverallServiceCostMatchHandler, ptnOverallServiceCost)
{
}

std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler>
KPFUpdateEBiddingOverallServiceCostMatchHandler::compareHandler() const
{
    return std::make_unique<KPFUpdateEBiddingOverallServiceCostCompareHandler>();
}

KPFUpdateEbiddingMaterialForEvaluationMatchHandler::KPFUpdateEbiddingMaterialForEvaluationMatchHandler()
    : KPFUpdateEBiddingTableMatchHandler(sMaterialForEvaluationMatchHandler, ptnMaterialForEvaluation)
{
}

std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler>
KPFUpdateEbiddingMaterialForEvaluationMatchHandler::compareHandler() const
{
    return std::make_unique<KPFUpdateEBiddingMaterialForEvaluationCompareHandler>();
}

// Destroys the handler as well, so a pointer got from find() for this id is no longer valid
// afterwards.
void KPFUpdateEBiddingMatchHandlerList::remove(const QString& id)
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [&id](const auto& handler) { return handler->getID() == id; }),
                     m_handlers.end());
}

// Takes ownership: the handler must come from new, be given to one list only and not be deleted by
// the caller. Null is ignored.
void KPFUpdateEBiddingMatchHandlerList::add(KPFUpdateEBiddingDataMatchHandler* handler)
{
    if (handler)
        m_handlers.emplace_back(handler);
}

// Gives the first handler of the id. The pointer stays the list's own and must not be deleted.
KPFUpdateEBiddingDataMatchHandler* KPFUpdateEBiddingMatchHandlerList::find(const QString& id) const
{
    for (const auto& handler : m_handlers) {
        if (handler->getID() == id)
            return handler.get();
    }
    return nullptr;
}

bool KPFEBiddingMatchController::queryCanMatch(const WLXRecord& record) const
{
    // Changed, Added and Unmatched rows can be chosen; an Unchanged one has nothing to write.
    return record.as<ModifyType>(pfnModifyType) != ModifyType::Unchanged;
}

QString KPFEBiddingMatchController::getViewFilter() const
{
    return wlxFilter("%1 = %2", WLXName{pfnModifyType}, ModifyType::Unmatched);
}

WLXTable addMatchResultTable(const WLXModel& matchModel, const WLXTable& projectTable, const QString& name)
{
    const QString fullName = name.isEmpty() ? projectTable.fullName() : name;
    // A table already made under this name is returned as it is, with its rows, so a second call
    // adds nothing.
    if (const WLXTable existing = matchModel.findTable(fullName))
        return existing;
    QStringList declarations;
    const WLXTableSchema schema = projectTable.tableSchema();
    for (int i = 0; i < schema.fieldCount(); ++i) {
        const WLXFieldSchema field = schema.fieldSchema(i);
        // Prices follow from the bid's own composition and are not the tender's; leaving them out also spares their
        // calculation.
        if (field.isPrimaryKey() || field.dataType() == WLXDataType::Table ||
            (field.fieldKind() == WLXFieldKind::Calculated && !field.isWritable()))
            continue;
        // An expression is text whatever its data type, because copyValues() stores the formula
        // and not its result. Types not named here become float.
        const char* type = field.dataType() == WLXDataType::Text || field.fieldKind() == WLXFieldKind::Expression
                               ? "text"
                           : field.dataType() == WLXDataType::Boolean ? "bool"
                           : field.dataType() == WLXDataType::Integer ? "int"
                                                                      : "float";
        // A float field Quantity gives "Quantity: float" and "Tender_Quantity: float". A project
        // field that already begins with the prefix is not declared, so no name gets the prefix
        // twice.
        for (const QString& declared : {field.fieldName(), tenderField(field.fieldName())}) {
            if (!isTenderField(field.fieldName()))
                declarations << QString("%1: %2").arg(declared, type);
        }
    }
    // A name that the project's table has itself is not declared a second time here, where its
    // type might contradict the first.
    for (const char* own : {pfnModifyType, pfnSourceID, pfnTenderID, pfnRowNum})
        if (!schema.findFieldSchema(own))
            declarations << QString("%1: int").arg(own);
    for (const char* own : {pfnUpdateRemark, pfnChangedFields})
        if (!schema.findFieldSchema(own))
            declarations << QString("%1: text").arg(own);
    // Rows start out as selected, so a change is taken unless its selection is removed.
    declarations << QString("%1: bool default true").arg(pfnIsSelected);
    declarations.removeDuplicates();
    return matchModel.addTable(fullName, declarations);
}
