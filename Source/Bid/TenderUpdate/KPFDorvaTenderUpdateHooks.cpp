// What the province does around the update from a tender file: compared fields of host tables, the steps after the
// update, the report page of the materials under evaluation and the report's columns.
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Bid/TenderUpdate/KPFDorvaTenderUpdate.h"

namespace {

bool isJobMatch(const QString& matchID)
{
    return matchID.compare(sUpdateJobMatchID, Qt::CaseInsensitive) == 0;
}

QString tender(const char* field)
{
    return pfnTenderFieldPrefix + QString(field);
}

} // namespace

QString KPFDorvaUpdateEBiddingPartyEvaluationMaterialDataHandler::getItemTableName() const
{
    return ptnPartyEvaluationMaterial;
}

QString KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller::pageName() const
{
    return "需评审材料";
}

WLXTable KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller::sourceTable() const
{
    return matchModel().findTable(pdnBusinessDB, ptnPartyEvaluationMaterial);
}

KPFReportColumns KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller::fieldList() const
{
    KPFReportColumns columns = tenderOnlyFieldList();
    for (auto& column : columns)
        column.first.remove(0, int(strlen(pfnTenderFieldPrefix)));
    const KPFReportColumns tenders = tenderOnlyFieldList();
    columns.insert(columns.end(), tenders.begin(), tenders.end());
    columns.emplace_back(pfnUpdateRemark, "更新说明");
    return columns;
}

KPFReportColumns KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller::tenderOnlyFieldList() const
{
    return {{tender(pfnRowNum), "行号"},
            {tender(pfnPartACode), "材料号"},
            {tender(pfnDescription), "名称"},
            {tender(pfnSpec), "规格型号"},
            {tender(pfnUnit), "单位"}};
}

void KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller::rowLink(const WLXRecord& row, const WLXRecord& source,
                                                                        const QString& text)
{
    row.setAsString(pfnFrameURL, KPFJobFrameURLUtils::PartyEvaluationResourceGridFrameURL());
    const QString idField = "TD_" + row.table().name() + "ID";
    const int id = source.hasField(idField) ? source.asInteger(idField) : source.asInteger(pfnSourceID);
    row.setAsString(pfnParams, QString(c_sTraceItemParam).arg(text).arg(id));
}

void KPFDorvaCustomizeCompareFieldsPlugin::doCustomizeCompareFields(QStringList& fields, const WLXRecord& record,
                                                                    bool fixesRates)
{
    const QString table = record.table().fullName();
    if (fixesRates && table == ptnOverallServiceCost)
        fields = QStringList{pfnSequenceNo, pfnDescription, pfnContent, pfnBaseAmount, pfnCostRatio};
    else if (!fixesRates && table == ptnOtherItem)
        fields = QStringList{pfnSequenceNo, pfnDescription};
}

void KPFDorvaAfterUpdateProjectPlugin::doAfterUpdateProject(const WLXModel& project, const WLXModel&, IKPFService*, int)
{
    const WLXTable items = project.findTable(dbnBusinessDB, ptnFBFXBQItem);
    if (!items)
        return;
    for (const WLXRecord& item : items.records())
        item.setIsNull(pfnLimitingRate);
}

void KPFDorvaAfterUpdateSingleEBiddingPlugin::doAfterUpdateSingleEBidding(const QString& matchID, IKPFJobService* job,
                                                                          KPFEBiddingService* ebidding,
                                                                          const WLXModel& matchModel)
{
    if (!isJobMatch(matchID) || !job)
        return;
    auto handler = std::make_unique<KPFDorvaUpdateEBiddingPartyEvaluationMaterialDataHandler>();
    handler->update(matchModel, job->model(), m_bid, ebidding, m_bid->model(), -1);
}

void KPFDorvaAfterFillReportPlugin::doAfterFillReport(const QString& matchID, const WLXModel& a, const WLXModel& b,
                                                      KPFUpdateReportPage*, int count)
{
    if (!isJobMatch(matchID))
        return;
    KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller filler;
    filler.init(a, b, m_bid, &m_bid->service<KPFEBiddingService>());
    filler.doFill(count);
}

void KPFDorvaAfterFillReportPlugin::doAfterFillReportModel(const QString& matchID, const WLXModel& a, const WLXModel& b,
                                                           KPFUpdateReportPage*, int count)
{
    if (!isJobMatch(matchID))
        return;
    KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller filler;
    filler.init(a, b, m_bid, &m_bid->service<KPFEBiddingService>());
    filler.doFillModel(count);
}

void KPFDorvaBiddingUpDateFinishTipsPlugin::doBiddingUpDateFinishTips(QString& tip, IKPFBidService*)
{
    tip = "招标书已更新，为保证投标价合理，需重新导入控制价文件。";
}

void KPFDorvaCustomizeReportFieldsPlugin::doCustomizeReportFields(KPFReportColumns& columns, const QString& table,
                                                                  bool isPrinted, const WLXTable&)
{
    const auto is = [&table](const char* name) { return table.compare(name, Qt::CaseInsensitive) == 0; };
    const KPFReportColumns osmFields = {{pfnPartACode, "编码"},
                                        {pfnDescription, "名称"},
                                        {pfnUnit, "单位"},
                                        {pfnSpec, "规格型号"},
                                        {pfnOSMMarketRate, "单价"},
                                        {pfnDeliveryMode, "交货方式"},
                                        {pfnServiceLocations, "送达地点"}};
    if (isPrinted && is(ptnProvisionalResource)) {
        columns = {{tender(pfnPartACode), "材料号"},
                   {tender(pfnDescription), "名称"},
                   {tender(pfnSpec), "规格型号"},
                   {tender(pfnUnit), "单位"},
                   {tender(pfnRate), "暂定价"}};
    } else if (isPrinted && is(ptnOSMRes)) {
        columns = osmFields;
        columns.emplace_back(pfnUpdateRemark, "更新说明");
    } else if (!isPrinted && is(ptnFBFXBQItem)) {
        const KPFReportColumns own = {{pfnCode, "编码"},     {pfnDescription, "名称"},
                                      {pfnUnit, "单位"},     {pfnQuantity, "工程量"},
                                      {pfnSpec, "项目特征"}, {pfnWorkScope, "清单工程内容"}};
        columns = own;
        for (const auto& [field, caption] : own)
            columns.emplace_back(pfnTenderFieldPrefix + field, caption);
        columns.emplace_back(pfnUpdateRemark, "更新说明");
    } else if (!isPrinted && is(ptnOSMRes)) {
        columns = osmFields;
        for (const auto& [field, caption] : osmFields)
            columns.emplace_back(pfnTenderFieldPrefix + field, caption);
        columns.emplace_back(pfnUpdateRemark, "更新说明");
    }
}

void KPFDorvaAfterInitMatchDataPlugin::doAfterInitMatchData(const QString& matchID, const WLXModel& source,
                                                            const WLXModel& target, int)
{
    if (matchID.compare(sUpdateBidMatchID, Qt::CaseInsensitive) != 0)
        return;
    const WLXTable info = target.findTable(dbnBusinessDB, ptnProjectInfo);
    const WLXTable own = source.findTable(dbnBusinessDB, ptnProjectInfo);
    if (!info || !own)
        return;
    info.clear();
    const WLXRecordList required = own.createRecordList("(ProjectInfoTitleID in [1,2]) and (Required=True) and "
                                                        "(Visible=True) or (ProjectInfoID = 1003)");
    for (const WLXRecord& row : required) {
        const WLXRecord copy = info.newRecord();
        copy.assign(row);
        info.append(copy);
    }
}

void KPFDorvaUpdateOwnerEBiddingFileServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaCustomizeReportFieldsPlugin>(*m_host);
    m_hooks.add<KPFDorvaAfterInitMatchDataPlugin>(*m_host, m_bid);
}
