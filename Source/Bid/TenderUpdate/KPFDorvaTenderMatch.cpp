// How the province keys and compares the records of a unit project against a new tender.
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Source/Bid/TenderUpdate/KPFDorvaTenderUpdate.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"

namespace {

/// The fee types whose ratios the owner fixes: the law fees and the tax.
const std::vector<int> kFixedFeeTypes = {800, 802, 827, 1203, 1205, 1233, 900};
/// The fee row that the 2021 new interface adds to them.
constexpr int kNewInterfaceFeeType = 991;

// A missing bid counts as an older standard, so the callers then keep the sequence number in the
// comparison and leave out the additional fee type.
bool isNewInterface2021(const IKPFBidService* bid)
{
    return bid && bid->interfaceStandard() == c_s18NewInterface2021;
}

// Joins field name and code, so code C01 gives the field's name, a colon and C01. The code is
// taken as it stands, without trimming, and records without a code all share one key.
QString partAKey(const WLXRecord& record)
{
    return QString("%1:%2").arg(pfnPartACode, record.value(pfnPartACode).asString());
}

} // namespace

QStringList KPFDorvaUpdateEBiddingBQCompareHandler::getCompareFieldNames()
{
    // Keeps the host's fields and adds the work scope, unlike the lists below, which are written
    // out in full.
    return KPFUpdateEBiddingBQCompareHandler::getCompareFieldNames() << pfnWorkScope;
}

QStringList KPFDorvaUpdateEBiddingDayWorkCompareHandler::getCompareFieldNames()
{
    // Description and unit are also in the match key, whereas sequence number and quantity are
    // not: a change in those two leaves the key as it was and shows up as a difference.
    return {pfnSequenceNo, pfnDescription, pfnUnit, pfnQuantity};
}

QStringList KPFDorvaUpdateEBiddingProvisionalResourceCompareHandler::getCompareFieldNames()
{
    // The code alone is the key, so a new description, specification, unit or rate is reported on
    // the matched row instead of breaking the match.
    return {pfnPartACode, pfnDescription, pfnSpec, pfnUnit, pfnRate};
}

QStringList KPFDorvaUpdateEBiddingOverallServiceCostCompareHandler::getCompareFieldNames()
{
    // The description is the key; content and base amount can change without separating the pair.
    return {pfnSequenceNo, pfnDescription, pfnContent, pfnBaseAmount};
}

QStringList KPFDorvaUpdateEBiddingOSMResCompareHandler::getCompareFieldNames()
{
    // Besides what identifies the resource, the tender's market rate, delivery mode and service
    // locations are compared.
    return {pfnPartACode, pfnDescription, pfnSpec, pfnUnit, pfnOSMMarketRate, pfnDeliveryMode, pfnServiceLocations};
}

QStringList KPFDorvaUpdateEBiddingCBRMaterialForEvaluationCompareHandler::getCompareFieldNames()
{
    // No rate is among the fields, so a difference in price alone does not mark a material as
    // changed.
    return {pfnPartACode, pfnDescription, pfnSpec, pfnUnit};
}

QStringList KPFDorvaUpdateEBiddingMatchBidPartyEvaluationMaterialCompareHandler::getCompareFieldNames()
{
    // Serves the match run as well as the controller of the match page, so a change here alters
    // both.
    return {pfnDescription, pfnSpec, pfnUnit, pfnPartACode};
}

// A static entry for callers without a match handler, such as the page's controller, which passes
// a null service when it has no bid.
void KPFDorvaUpdateEBiddingMatchBidPartyEvaluationMaterialCompareHandler::compareContent(
    const WLXRecord& record, KPFUpdateOwnerEBiddingFileService* service)
{
    KPFDorvaUpdateEBiddingMatchBidPartyEvaluationMaterialCompareHandler().doCompareContent(record, service);
}

// Under the 2021 new interface the sequence number is left out, so fee rows that were merely
// renumbered do not count as changed.
QStringList KPFDorvaUpdateEBiddingSummaryCompareHandler::getCompareFieldNames()
{
    QStringList fields;
    if (!isNewInterface2021(m_bid))
        fields << pfnSequenceNo;
    return fields << pfnDescription << pfnCostRatio;
}

// Unlike the list above, this one leaves out the sequence number under every standard.
QStringList KPFDorvaUpdateEBiddingSummaryCompareHandler::getCheckCompareFieldNames()
{
    return {pfnDescription, pfnCostRatio};
}

void KPFDorvaUpdateEBiddingBQMatchHandler::compareContent(const WLXRecord& record)
{
    // Replaces the comparison so that the work scope is included.
    KPFDorvaUpdateEBiddingBQCompareHandler().doCompareContent(record, getUpdateEBiddingService());
}

void KPFDorvaUpdateEbiddingDayWorkMatchHandler::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingDayWorkCompareHandler().doCompareContent(record, getUpdateEBiddingService());
}

// Fills the key for the rule by key and leaves it as passed in for any other rule, as the other
// handlers here do.
void KPFDorvaUpdateEbiddingDayWorkMatchHandler::doQueryMatchKey(int rule, QString& key, const WLXRecord& record)
{
    // Description Welder and unit day give both field names with their values, joined by a
    // semicolon; the same work in another unit is thus another record. All four parts go into one
    // arg call, so a % marker inside a description is not replaced in turn.
    if (rule == kMatchRuleByKey)
        key = QString("%1:%2;%3:%4")
                  .arg(pfnDescription, record.value(pfnDescription).asString(), pfnUnit,
                       record.value(pfnUnit).asString());
}

void KPFDorvaUpdateEBiddingProvisionalResourceMatchHandler::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingProvisionalResourceCompareHandler().doCompareContent(record, getUpdateEBiddingService());
}

void KPFDorvaUpdateEBiddingProvisionalResourceMatchHandler::doQueryMatchKey(int rule, QString& key,
                                                                            const WLXRecord& record)
{
    if (rule == kMatchRuleByKey)
        key = partAKey(record);
}

void KPFDorvaUpdateEBiddingOverallServiceCostMatchHandler::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingOverallServiceCostCompareHandler().doCompareContent(record, getUpdateEBiddingService());
}

void KPFDorvaUpdateEBiddingOverallServiceCostMatchHandler::doQueryMatchKey(int rule, QString& key,
                                                                           const WLXRecord& record)
{
    // Services with the same description share a key, whatever their sequence numbers or contents.
    if (rule == kMatchRuleByKey)
        key = QString("%1:%2").arg(pfnDescription, record.value(pfnDescription).asString());
}

KPFDorvaUpdateEBiddingOSMResMatchHandler::KPFDorvaUpdateEBiddingOSMResMatchHandler()
    : KPFUpdateEBiddingDataMatchHandler(sOSMResMatchHandler, ptnOSMRes)
{
}

// The same ID as the host's handler, which doCustomizeMatchList removes before it adds this one.
QString KPFDorvaUpdateEBiddingOSMResMatchHandler::getID() const
{
    return sOSMResMatchHandler;
}

// Pairs the tender's resources in the result table with the project's own by their code, then adds
// the project's records that were left over.
void KPFDorvaUpdateEBiddingOSMResMatchHandler::innerMatch()
{
    const WLXTable result = matchResultModel()[0].findTable(ptnOSMRes);
    const WLXTable own = projectModel()[0].findTable(ptnOSMRes);
    // A project without this table takes part with an empty list, so no row of the result finds a
    // partner.
    const WLXRecordList records = own ? own.createRecordList({}) : WLXRecordList();
    // The order matters: which records have no partner is known after matching, and the rows are
    // numbered last so that the added ones are included.
    matchItems(result, records, kMatchRuleByKey, this);
    addUnMatchItems(result, records);
    setRowNum({}, matchResultModel().findTable(dbnBusinessDB, ptnOSMRes), {},
              projectModel().findTable(dbnBusinessDB, ptnOSMRes));
}

void KPFDorvaUpdateEBiddingOSMResMatchHandler::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingOSMResCompareHandler().doCompareContent(record, getUpdateEBiddingService());
}

// Writes one source record into a result row. An added or unmatched row first takes over the
// source's values; for any other type the row's ordinary fields stay, and the modify type and the
// prefixed tender fields are written.
void KPFDorvaUpdateEBiddingOSMResMatchHandler::fillToMatchResult(const WLXRecord& source, const WLXRecord& result,
                                                                 int modifyType)
{
    const auto type = ModifyType(modifyType);
    if (type == ModifyType::Added || type == ModifyType::Unmatched)
        KPFShareWLXUtils::assignRecordOnlyValue(source, result);
    // Set after the copy, so that a modify type among the copied values cannot replace it.
    result.setValue(pfnModifyType, modifyType);
    const QString prefix = pfnTenderFieldPrefix;
    for (int i = 0; i < result.fieldCount(); ++i) {
        const WLXField field = result.field(i);
        // A prefixed field is filled from the source field whose name follows the prefix: with
        // prefix P, PRate takes its value from Rate. A prefixed field without such a source keeps
        // what it has.
        if (!field.fieldName().startsWith(prefix))
            continue;
        const WLXField from = source.findField(field.fieldName().mid(prefix.size()));
        if (!from)
            continue;
        // With the formula 2*3 a text field receives 2*3 and a float field 6. A field of any other
        // type is left unchanged.
        if (from.fieldKind() == WLXFieldKind::Expression) {
            // A quantity written as a formula keeps its formula where text can hold it, and its value elsewhere.
            if (field.dataType() == WLXDataType::Text)
                result.setValue(field.fieldName(), source.expression(from.fieldName()));
            else if (field.dataType() == WLXDataType::Float)
                result.setValue(field.fieldName(), from.asFloat());
        } else {
            result.setValue(field.fieldName(), from.value());
        }
    }
}

void KPFDorvaUpdateEBiddingOSMResMatchHandler::doQueryMatchKey(int rule, QString& key, const WLXRecord& record)
{
    if (rule == kMatchRuleByKey)
        key = partAKey(record);
}

void KPFDorvaUpdateEbiddingCBRMaterialForEvaluationMatchHandler::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingCBRMaterialForEvaluationCompareHandler().doCompareContent(record, getUpdateEBiddingService());
}

void KPFDorvaUpdateEbiddingCBRMaterialForEvaluationMatchHandler::doQueryMatchKey(int rule, QString& key,
                                                                                 const WLXRecord& record)
{
    if (rule == kMatchRuleByKey)
        key = partAKey(record);
}

// The table's name also serves as the handler's ID.
KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler()
    : KPFUpdateEBiddingDataMatchHandler(ptnPartyEvaluationMaterial, ptnPartyEvaluationMaterial)
{
}

QString KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::getID() const
{
    return ptnPartyEvaluationMaterial;
}

// A project without the table gives an empty list instead of failing, and innerMatch goes on with
// it.
WLXRecordList KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::buildKPFRecordList()
{
    const WLXTable own = projectModel()[0].findTable(ptnPartyEvaluationMaterial);
    return own ? own.createRecordList({}) : WLXRecordList();
}

WLXTable KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::getResultTbl()
{
    return matchResultModel()[0].findTable(ptnPartyEvaluationMaterial);
}

void KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::innerMatch()
{
    // Follows the same order as the match of the OSM resources: pair, add the leftovers, then
    // number the rows.
    const WLXTable result = getResultTbl();
    const WLXRecordList records = buildKPFRecordList();
    matchItems(result, records, kMatchRuleByKey, this);
    addUnMatchItems(result, records);
    setRowNum({}, matchResultModel().findTable(dbnBusinessDB, ptnPartyEvaluationMaterial), {},
              projectModel().findTable(dbnBusinessDB, ptnPartyEvaluationMaterial));
}

void KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingMatchBidPartyEvaluationMaterialCompareHandler().doCompareContent(record,
                                                                                           getUpdateEBiddingService());
}

void KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::doQueryMatchKey(int rule, QString& key,
                                                                                const WLXRecord& record)
{
    if (rule == kMatchRuleByKey)
        key = queryPartyEvaluationMaterialKeyRule1(record);
}

// The code is trimmed here, unlike in partAKey, so C01 with a blank after it and C01 are the same
// material.
QString
KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler::queryPartyEvaluationMaterialKeyRule1(const WLXRecord& record)
{
    return QString("%1:%2").arg(pfnPartACode, record.value(pfnPartACode).asString().trimmed());
}

// The bid is kept because its interface standard decides which fee rows take part and whether
// sequence numbers are compared.
KPFDorvaUpdateEbiddingSummaryMatchHandler::KPFDorvaUpdateEbiddingSummaryMatchHandler(IKPFBidService* bid)
    : KPFUpdateEBiddingDataMatchHandler(sSummaryMatchHandler, ptnSummary), m_bid(bid)
{
}

KPFDorvaUpdateEbiddingSummaryMatchHandler::~KPFDorvaUpdateEbiddingSummaryMatchHandler()
{
    // The bid is not owned; the pointer is cleared and nothing is deleted.
    m_bid = nullptr;
}

QString KPFDorvaUpdateEbiddingSummaryMatchHandler::getID() const
{
    return sSummaryMatchHandler;
}

// Picks the project's summary rows whose rates the owner fixes, so that other summary rows are
// neither matched nor reported as unmatched.
WLXRecordList KPFDorvaUpdateEbiddingSummaryMatchHandler::buildKPFRecordList()
{
    // A copy, because the shared list is constant: seven types in general, eight with 991 under
    // the 2021 new interface.
    std::vector<int> types = kFixedFeeTypes;
    if (isNewInterface2021(m_bid))
        types.push_back(kNewInterfaceFeeType);
    return projectModel()[0].findTable(ptnSummary).createRecordList(wlxFilter("GrossRateTypeID in [%1]", types));
}

// Matching takes place in the table of law fees and tax, not in the summary itself; the finished
// rows are copied to the summary at the end, which then holds just these.
void KPFDorvaUpdateEbiddingSummaryMatchHandler::innerMatch()
{
    const WLXTable summary = matchResultModel()[0].findTable(ptnSummary);
    // Emptied before the result is appended below; otherwise earlier summary rows would stay
    // beside the new ones.
    summary.clear();
    const WLXTable result = matchResultModel()[0].findTable(ptnLawfeeAndTaxItemDV);
    const WLXRecordList records = buildKPFRecordList();
    matchItems(result, records, kMatchRuleByKey, this);
    addUnMatchItems(result, records);
    const WLXTable fixedFees = matchResultModel().findTable(dbnBusinessDB, ptnLawfeeAndTaxItemDV);
    // The rows are numbered before they are copied, so that the summary receives them with their
    // numbers.
    setRowNum({}, fixedFees, {}, projectModel().findTable(dbnBusinessDB, ptnSummary));
    summary.appendFrom(fixedFees.records());
}

void KPFDorvaUpdateEbiddingSummaryMatchHandler::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingSummaryCompareHandler(m_bid).doCompareContent(record, getUpdateEBiddingService());
}

void KPFDorvaUpdateEbiddingSummaryMatchHandler::doQueryMatchKey(int rule, QString& key, const WLXRecord& record)
{
    if (rule == kMatchRuleByKey)
        key = querySummaryKeyRule1(record);
}

// The fee type is the key, so type 800 pairs with type 800 even when its name or ratio has
// changed, and the comparison then reports that change.
QString KPFDorvaUpdateEbiddingSummaryMatchHandler::querySummaryKeyRule1(const WLXRecord& record)
{
    return QString("%1:%2").arg(pfnGrossRateTypeID, QString::number(record.value(pfnGrossRateTypeID).asInteger()));
}

// Exchanges the host's handlers for the province's in the update of a job; lists for other match
// IDs stay untouched.
void KPFDorvaCustomizeMatchListPlugin::doCustomizeMatchList(const QString& matchID,
                                                            KPFUpdateEBiddingMatchHandlerList& handlers)
{
    if (matchID.compare(sUpdateJobMatchID, Qt::CaseInsensitive) != 0)
        return;
    // Each host handler is removed by its ID before its replacement is added. Where the
    // replacement answers to the same ID, as for the OSM resources and the summary, the reverse
    // order could remove the new one.
    handlers.remove(sBQMatchHandlerID);
    handlers.add(new KPFDorvaUpdateEBiddingBQMatchHandler);
    handlers.remove(sDayWorkMatchHandler);
    handlers.add(new KPFDorvaUpdateEbiddingDayWorkMatchHandler);
    handlers.remove(sProvisionalResourceMatchHandler);
    handlers.add(new KPFDorvaUpdateEBiddingProvisionalResourceMatchHandler);
    handlers.remove(sOverallServiceCostMatchHandler);
    handlers.add(new KPFDorvaUpdateEBiddingOverallServiceCostMatchHandler);
    handlers.remove(sOSMResMatchHandler);
    handlers.add(new KPFDorvaUpdateEBiddingOSMResMatchHandler);
    handlers.remove(sMaterialForEvaluationMatchHandler);
    handlers.add(new KPFDorvaUpdateEbiddingCBRMaterialForEvaluationMatchHandler);
    // Nothing is removed for this one: it is an addition to the list, with the table name as its
    // ID, and replaces no host handler.
    handlers.add(new KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler);
    handlers.remove(sSummaryMatchHandler);
    handlers.add(new KPFDorvaUpdateEbiddingSummaryMatchHandler(m_bid));
}
