// From the project to standard-interface data.
#include "Host/Features/EBid/KPFEBiddingService.h"

#include <QDir>
#include <QUuid>

namespace {

/// Marks a file as made by this software.
constexpr char kProductTag[] = "Varnel";

/// Copies what the fields of the same name read as. An expression that goes into a text field stays its text.
void copyRows(const WLXRecordList& rows, const WLXTable& target, const WLXFieldValues& extra = {})
{
    if (rows.isEmpty())
        return;
    struct Column
    {
        QString name;
        bool isExpression;
    };
    std::vector<Column> columns;
    for (int i = 0; i < target.tableSchema().fieldCount(); ++i) {
        const WLXFieldSchema to = target.tableSchema().fieldSchema(i);
        const WLXFieldSchema from = rows.first().table().tableSchema().findFieldSchema(to.fieldName());
        if (from && to.isWritable())
            columns.push_back(
                {to.fieldName(), from.fieldKind() == WLXFieldKind::Expression && to.dataType() == WLXDataType::Text});
    }
    for (const WLXRecord& row : rows) {
        const WLXRecord copy = target.newRecord();
        for (const Column& column : columns)
            copy.setValue(column.name,
                          column.isExpression ? WLXValue(row.expression(column.name)) : row.value(column.name));
        for (const auto& [field, value] : extra)
            copy.setValue(field, value);
        target.append(copy);
    }
}

void convertUnit(const IKPFJobService& job, const WLXModel& unit)
{
    const WLXModel project = job.model();
    const QString name = job.bidNode().asString(pfnNodeName);
    if (job.pricingMode() != PricingMode::BQ)
        throw KPFException(QString("单位工程“%1”不是清单计价工程，不能导出电子标书。").arg(name));
    // Such an item counts towards the total, but the file has no place for it.
    if (const WLXRecord stray = project.table(ptnFBFXNormItem).locateEx("(BQItemID = NULL) and (not IsPreDeleted)"))
        throw KPFException(
            QString("单位工程“%1”的子目“%2”不在任何清单项下，请调整后重新导出。").arg(name, stray.asString(pfnCode)));

    for (const WLXTable& table : unit.tables()) {
        const WLXTable source = project.findTable(table.fullName());
        copyRows(source.createRecordList(source.hasField(pfnIsPreDeleted) ? "not IsPreDeleted" : ""), table);
    }
    for (const WLXRecord& feeTemplate : project.table(ptnGrossRateTempletDict).records())
        copyRows(feeTemplate.asTable(pfnTempletDetail).records(), unit.table("GrossRateTempletDetail"),
                 {{pfnGrossRateTempletID, feeTemplate.id()}});
    const WLXTable summary = project.table(ptnSummary);
    const WLXTable fixedFees = unit.table("LawfeeAndTaxItemDV");
    copyRows(summary.createRecordList(wlxFilter("(CostRatio <> NULL) and (GrossRateTypeID <> %1)", GrossRateType::Tax)),
             fixedFees, {{"IsTax", false}});
    copyRows(summary.locateAll(pfnGrossRateTypeID, GrossRateType::Tax), fixedFees, {{"IsTax", true}});
    // The filing and index interfaces list the law fees and the tax together, from the parent fee to the tax.
    if (const WLXTable lawFees = unit.findTable("LawfeeAndTaxItem"))
        copyRows(summary.createRecordList("(GrossRateTypeID >= 800) and (GrossRateTypeID <= 900)"), lawFees);
}

double borrowedBQAmount(const IKPFBidService& bid)
{
    double amount = 0;
    for (const IKPFJobService* job : bid.jobs()) {
        if (const WLXTable items = job->model().findTable(ptnFBFXBQItem); items.hasField(pfnBQDBID))
            amount +=
                job->option().record().evalExpr("Sum(FBFX:BQItem.Amount[BQDBID <> NULL and BQDBID <> Option.BQDBID])");
    }
    return amount;
}

} // namespace

IKPFEBiddingServicePlugin::IKPFEBiddingServicePlugin(IKPFBidService& bid)
{
    bid.model().registerFunction("KPF4BidCostByID",
                                 [&bid](const WLXRecord&, const std::vector<WLXValue>& arguments) -> WLXValue {
                                     if (arguments.empty() || arguments[0].asInteger() != kBorrowedBQCostID)
                                         throw WLXException("函数“KPF4BidCostByID”不认识该费用编号。");
                                     return borrowedBQAmount(bid);
                                 });
}

KPFBDSData KPFEBiddingGenerateExecutor::convert() const
{
    auto& transfer = m_bid.plugin<IKPFBDSTransferServicePlugin>();
    KPFInterfaceStandard files = standard();
    transfer.call(&IKPFQueryCustomBDSCacheFilePlugin::queryBDSCacheFile, files.unitLayout);
    QString infoFilter;
    m_bid.plugin<IKPFEBiddingServicePlugin>().call(
        &IKPFQueryExportBidProjectInfoFilterPlugin::queryExportBidProjectInfoFilter, infoFilter);

    // The bid is priced as it stands, and keeps its prices. What only the file's figures need is worked out once:
    // what that leaves behind goes when they are copied.
    m_bid.total();
    const WLXOneOffReadGuard bidRead(m_bid.model());
    KPFBDSData data{KPFShareWLXUtils::loadWLXModel(files.bidLayout), {}};
    for (const WLXTable& table : data.bid.tables())
        copyRows(m_bid.model()
                     .findTable(table.fullName())
                     .createRecordList(table.isSelfName(ptnProjectInfo) ? infoFilter : QString()),
                 table);

    for (const IKPFJobService* job : m_bid.jobs()) {
        const WLXOneOffReadGuard jobRead(job->model());
        const int nodeID = job->bidNode().id();
        const WLXModel unit = data.units[nodeID] = KPFShareWLXUtils::loadWLXModel(files.unitLayout);
        data.bid.table(ptnBidNode).findByID(nodeID).setAsString(pfnRemark, kProductTag);
        transfer.call(&IKPFBeforeKPF2BDSTransferPlugin::beforeKPF2BDSTransfer, unit, job->model(), data.bid, nodeID);
        convertUnit(*job, unit);
        transfer.call(&IKPFAfterKPF2BDSTransferPlugin::afterKPF2BDSTransfer, unit, job->model(), data.bid, nodeID);
    }
    transfer.call(&IKPF2BDSAfterBuildBidPlugin::afterBuildBid, data.bid);
    return data;
}

QString KPFSysUtils::getGUIDString()
{
    return QUuid::createUuid().toString().toUpper();
}

QString KPFSysUtils::getMACAddress()
{
    const QDir adapters("/sys/class/net");
    for (const QString& name : adapters.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile address(adapters.filePath(name + "/address"));
        if (name != "lo" && address.open(QIODevice::ReadOnly))
            return QString::fromLatin1(address.readAll()).trimmed().toUpper().replace(':', '-');
    }
    return {};
}
