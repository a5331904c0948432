// From standard-interface data to a new bid. The price composition of the sub-item works is the region's to import.

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFEBiddingService.h"

#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Features/Resources/KPFProvisionalUtils.h"
#include "Host/Project/KPFProjectFactory.h"

#include <QFileInfo>

namespace {

using Fields = std::initializer_list<const char*>;

constexpr char kFullCode[] = "FullCode";
constexpr char kDustControlFeeCode[] = "扬尘治理费";

WLXRecord appendCopy(const WLXTable& table, const WLXRecord& source, Fields fields, WLXFieldValues more = {})
{
    for (const char* field : fields) {
        if (!source.isNull(field))
            more.emplace_back(field, source.value(field));
    }
    return table.appendNew(more);
}

/// Makes a change, and takes it back when the unit project cannot be priced with it. Gives the reason of a failure.
QString tryChange(const IKPFJobService& job, const std::function<void()>& change)
{
    try {
        WLXTransactionGuard transaction(job.model());
        change();
        job.total();
        transaction.commit();
        return {};
    } catch (const WLXException& failure) {
        return failure.message();
    }
}

/// For a norm item that states no ratio of its own: that of its template in the file, else that of the main trade.
double templateRatio(const WLXRecord& norm, int type, const IKPFJobService& job)
{
    WLXRecord line =
        norm.model()
            .table("GrossRateTempletDetail")
            .locate({{pfnGrossRateTempletID, norm.value(pfnGrossRateTempletID)}, {pfnGrossRateTypeID, type}});
    if (line)
        return line.asFloat(pfnCostRatio);
    if (const WLXRecord grossRate =
            job.option().record().masterRecord(pfnTradeSummaryID).masterRecord(pfnGrossRateTempletID))
        line = grossRate.asTable(pfnTempletDetail).locate(pfnGrossRateTypeID, type);
    return line ? line.asFloat(pfnCostRatio) : 0;
}

/// Fills the fields that the file implies rather than holds.
void complete(const WLXModel& unit, const IKPFJobService& job)
{
    for (const char* name : {ptnFBFXBQItem, ptnCSXMMeasureItem}) {
        for (const WLXRecord& item : unit.table(name).records())
            item.setValue(pfnCode, item.value(kFullCode));
    }
    unit.table(ptnFBFXBQItem).tableSchema().addField("Direct: bool = Rate <> 0");

    const WLXTableSchema measures = unit.table(ptnCSXMMeasureItem).tableSchema();
    measures.addField("EstiStyle: int = IIF(IsQuantifiableBill, 0, 1)");
    measures.addField("BaseAmount: text = FormulaEstiItem.BaseAmount[MeasureItemID = ?MeasureItemID]");
    // A filing file states a measure's base of its own, which the region translates into cost codes.
    if (!unit.table(ptnCSXMMeasureItem).hasField(pfn_BaseAmount))
        measures.addField("_BaseAmount: text");

    for (const WLXRecord& norm : unit.table(ptnFBFXNormItem).records()) {
        for (const auto& [field, type] :
             {std::pair{pfnOverheadRatio, GrossRateType::Overhead}, {pfnProfitRatio, GrossRateType::Profit}}) {
            // A file states 100 where the template's ratio is 0.
            const double stated = norm.asFloat(field);
            const bool mayBeListed = norm.isNull(field) || sameValue(stated, 100);
            const double listed = mayBeListed ? templateRatio(norm, type, job) : 0;
            const bool isListed = norm.isNull(field) || (mayBeListed && sameValue(listed, 0));
            norm.setAsFloat(field, (isListed ? listed : stated) / 100);
        }
    }
}

KPFProjectOptions optionsOf(const WLXModel& unit, const WLXModel& bid)
{
    const WLXPropTable option = unit.table(ptnOption);
    const WLXPropTable bidOption = bid.table(ptnBidOption);
    auto options = KPFProjectOptions(option.asInteger(pfnNormDBID))
                       .with(ProductRole::Bidder)
                       .with(option.as<TaxMethod>(pfnTaxMethod))
                       .fromTemplate(option.asString(pfnJobTplName))
                       .inCity(bidOption.asString(pfnCityName))
                       .underStandard(bidOption.asString(pfnBidClassificationID));
    if (!isOneOf(options.taxMethod,
                 {TaxMethod::GeneralVat, TaxMethod::BusinessTax, TaxMethod::SimpleVat, TaxMethod::VatShownAsSimple}))
        throw KPFException("单位工程的计税方式无法识别。");
    if (!option.isNull(pfnNormDBSelectID))
        options.with(option.as<NormDBSelection>(pfnNormDBSelectID));
    if (!option.isNull(pfnBQEstiStyle))
        options.with(option.as<BQEstiStyle>(pfnBQEstiStyle));
    return options;
}

class UnitBuilder
{
public:
    UnitBuilder(IKPFJobService& job, WLXModel unit) : m_job(job), m_project(job.model()), m_unit(std::move(unit)) {}

    void buildBill()
    {
        buildMeasures();
        for (const WLXRecord& item : m_unit.table(ptnOtherItem).records())
            appendCopy(m_project.table(ptnOtherItem), item,
                       {pfnCode, pfnDescription, pfnOtherItemTypeID, pfnBaseAmount, pfnCostRatio, pfnAmount,
                        pfnNotSumToAmount, pfnRemark});
        // A day-work row's amount follows from its quantity and rate.
        for (const WLXRecord& row : m_unit.table(ptnDayWork).records())
            appendCopy(m_project.table(ptnDayWork), row,
                       {pfnCode, pfnDescription, pfnDayWorkTypeID, pfnUnit, pfnQuantity, pfnRate, pfnRemark});
        buildMaterialLists();
        buildSummary();
        buildSubItemWorks();
    }

    /// After the region's import, which makes most of the resources.
    void finish()
    {
        for (const WLXRecord& norm : m_unit.table(ptnCSXMNormItem).records())
            buildMeasureNorm(norm);
        // A mix adds up its components, so it is looked at once more when they are done.
        for (int pass = 0; pass < 2; ++pass) {
            for (const WLXRecord& resource : m_unit.table(ptnResource).records())
                takeTax(resource, pass == 1);
        }
        checkFormulas();
    }

private:
    WLXRecord appendBillItem(const char* table, const WLXRecord& source, WLXFieldValues more)
    {
        more.emplace_back(pfnQuantityExpr, source.value(pfnQuantity));
        return m_built[source] = appendCopy(m_project.table(table), source,
                                            {pfnCode, pfnDescription, pfnSpec, pfnUnit, pfnRemark}, more);
    }

    void buildSubItemWorks()
    {
        // A title stands in the file before all that is below it.
        const WLXTable titles = m_project.table(ptnFBFXBQItemTitle);
        for (const WLXRecord& title : m_unit.table(ptnFBFXBQItemTitle).records()) {
            const WLXRecord parent = m_built.value(title.masterRecord(pfnPID));
            m_built[title] =
                parent ? appendCopy(titles, title, {pfnCode, pfnDescription}, {{pfnPID, parent.id()}}) : titles.first();
        }
        for (const WLXRecord& item : m_unit.table(ptnFBFXBQItem).records())
            appendBillItem(ptnFBFXBQItem, item,
                           {{pfnBQItemTitleID, m_built.value(item.masterRecord(pfnBQItemTitleID)).id()}});
    }

    void buildMeasures()
    {
        const WLXTable measures = m_unit.table(ptnCSXMMeasureItem);
        const WLXTable formulas = m_unit.table(ptnCSXMFormulaEstiItem);
        // The file does not say how a measure is priced; a formula tells.
        for (const WLXRecord& item : measures.records())
            appendBillItem(
                ptnCSXMMeasureItem, item,
                {{pfnMeasureItemTypeID, item.value(pfnMeasureItemTypeID)},
                 {pfnIsQuantifiableBill, item.asBoolean(pfnIsQuantifiableBill)},
                 {pfnEstiStyle, int(formulas.locate(pfnMeasureItemID, item.id()) ? MeasureEstiStyle::Formula
                                                                                 : MeasureEstiStyle::ByNormItems)}});
        for (const WLXRecord& item : measures.createRecordList("PID <> NULL")) {
            if (const WLXRecord parent = measures.findByID(item.asInteger(pfnPID));
                parent && parent.recNo() < item.recNo())
                m_built.value(item).setAsInteger(pfnPID, m_built.value(parent).id());
        }
        for (const WLXRecord& formula : m_unit.table(ptnCSXMFormulaEstiItem).records())
            buildFormula(formula);
    }

    /// On the base as the region has translated it, else as written, else at the file's amount.
    void buildFormula(const WLXRecord& source)
    {
        const WLXRecord measure = source.masterRecord(pfnMeasureItemID);
        const WLXRecord formula =
            appendCopy(m_project.table(ptnCSXMFormulaEstiItem), source, {pfnBaseAmountRemark, pfnCostRatio},
                       {{pfnMeasureItemID, m_built.value(measure).id()}});
        const QString written = source.asString(pfnBaseAmount);
        QString failure;
        for (const QString& base :
             {written == measure.asString(pfnBaseAmount) ? measure.asString(pfn_BaseAmount) : QString(), written}) {
            if (!base.isEmpty() &&
                (failure = tryChange(m_job, [&] { formula.setExpression(pfnBaseAmount, base); })).isEmpty()) {
                m_formulas.emplace_back(formula, source);
                return;
            }
        }
        takeAmount(formula, source, failure);
    }

    /// A base that cannot be worked out, or not within bounds, stays out of the prices: the file's amount stands.
    void takeAmount(const WLXRecord& formula, const WLXRecord& source, const QString& failure) const
    {
        formula.setValue(pfnBaseAmount, source.value(pfnAmount));
        formula.setIsNull(pfnCostRatio);
        if (!source.isNull(pfnBaseAmount))
            TXRBMessageBox::warn(QString("措施项目“%1”的计算基础无法计算，已按文件中的金额导入：%2")
                                     .arg(source.masterRecord(pfnMeasureItemID).asString(kFullCode), failure));
    }

    /// A base that was cheap while the bill was empty may run without bound over the whole of it.
    void checkFormulas() const
    {
        for (const auto& [formula, source] : m_formulas) {
            try {
                formula.value(pfnBaseAmount);
            } catch (const WLXException& failure) {
                takeAmount(formula, source, failure.message());
            }
        }
    }

    /// The provisional and owner-supplied materials as the owner lists them, at the owner's prices and in the file's
    /// order. A tender names no resources, so a row stands unlinked until the bidder links it to the resources that
    /// price it.
    void buildMaterialLists()
    {
        for (const auto& [name, price] :
             {std::pair{ptnProvisionalResource, pfnRate}, std::pair{ptnOSMRes, pfnOSMMarketRate}}) {
            const WLXTable rows = m_unit.findTable(name);
            const WLXTable list = m_project.findTable(name);
            if (!rows || !list)
                continue;
            int number = list.recordCount();
            for (const WLXRecord& row : rows.records()) {
                const WLXRecord listed = appendCopy(list, row, {pfnCode, pfnDescription, pfnSpec, pfnUnit, price},
                                                    {{pfnSequenceNo, ++number}});
                if (name == ptnProvisionalResource)
                    KPFShareProvisionalUtils::takePreTaxRateFromRate(listed);
            }
        }
    }

    /// A summary on cost codes that are not ours leaves the template's in place.
    void buildSummary()
    {
        const WLXTable lines = m_unit.table(ptnSummary);
        if (!lines.locate(pfnGrossRateTypeID, GrossRateType::Total))
            return;
        tryChange(m_job, [&] {
            const WLXTable summary = m_project.table(ptnSummary);
            summary.clear();
            for (const WLXRecord& line : lines.records())
                keepStatedDustControl(appendCopy(summary, line,
                                                 {pfnCode, pfnDescription, pfnGrossRateTypeID, pfnBaseAmount,
                                                  pfnBaseAmountRemark, pfnCostRatio}),
                                      line);
        });
    }

    /// The interface carries the dust-control fee's line but not its rows, so that line keeps the amount the file
    /// states rather than falling to nothing.
    void keepStatedDustControl(const WLXRecord& line, const WLXRecord& source) const
    {
        if (!sameText(source.asString(pfnBaseAmount).trimmed(), kDustControlFeeCode) || source.isNull(pfnAmount) ||
            m_project.table(ptnDustControl).recordCount() > 0)
            return;
        line.setExpression(pfnBaseAmount, QString::number(source.asFloat(pfnAmount), 'g', 15));
    }

    void buildMeasureNorm(const WLXRecord& source)
    {
        const WLXRecord norm =
            appendCopy(m_project.table(ptnCSXMNormItem), source, {pfnCode, pfnDescription, pfnUnit},
                       {{pfnMeasureItemID, m_built.value(source.masterRecord(pfnMeasureItemID)).id()}});
        norm.setValue(pfnQuantityExpr, source.asFloat(pfnQuantity) * norm.asFloat(pfnUnitFactor));
        for (const WLXRecord& detail : IKPFNormItemService::details(source)) {
            if (const WLXRecord resource = detail.masterRecord(pfnResID))
                m_job.service<IKPFNormItemService>().addResource(norm, resourceFor(resource),
                                                                 detail.asFloat(pfnFinalUsage));
        }
    }

    /// The project's resource of that code and price.
    WLXRecord counterpart(const WLXRecord& source) const
    {
        for (const WLXRecord& resource : m_project.table(ptnResource).locateAll(pfnCode, source.value(pfnCode))) {
            if (sameValue(resource.asFloat(pfnMarketRate), source.asFloat(pfnMarketRate), kPriceTolerance))
                return resource;
        }
        return {};
    }

    WLXRecord resourceFor(const WLXRecord& source)
    {
        if (const WLXRecord known = m_built.value(source, counterpart(source)))
            return known;
        const WLXRecord resource = m_built[source] =
            appendCopy(m_project.table(ptnResource), source,
                       {pfnCode, pfnDescription, pfnSpec, pfnUnit, pfnCostTypeID, pfnSupplyTypeID, pfnMixResTypeID},
                       {{pfn_BudgetRate, source.value(pfnBudgetRate)}, {pfn_MarketRate, source.value(pfnMarketRate)}});
        for (const WLXRecord& row : source.detailRecords(m_unit.table(ptnMixResLMMDetail), pfnMasterResID)) {
            if (const WLXRecord part = row.masterRecord(pfnResID); part && part != source)
                appendCopy(m_project.table(ptnMixResLMMDetail), row, {pfnUsage},
                           {{pfnMasterResID, resource.id()}, {pfnResID, resourceFor(part).id()}});
        }
        return resource;
    }

    void takeTax(const WLXRecord& source, bool withPrice)
    {
        const WLXRecord resource = counterpart(source);
        if (!resource)
            return;
        for (const char* field : {pfnTaxRatio, pfnIsProvisional}) {
            if (!source.isNull(field))
                resource.setValue(field, source.value(field));
        }
        const WLXValue preTax = source.value(pfnMarketPreTaxRate);
        if (withPrice && !preTax.isNull() &&
            !sameValue(preTax.asFloat(), resource.asFloat(pfnMarketPreTaxRate), kPriceTolerance))
            resource.setValue(pfn_MarketPreTaxRate, preTax);
    }

    static constexpr double kPriceTolerance = 1e-6;

    IKPFJobService& m_job;
    WLXModel m_project;
    WLXModel m_unit;
    /// The project's rows by the interface's.
    QHash<WLXRecord, WLXRecord> m_built;
    /// The measures' bases that were taken as formulas, with their rows in the file.
    std::vector<std::pair<WLXRecord, WLXRecord>> m_formulas;
};

IKPFJobService& buildUnit(IKPFBidService& bid, const WLXRecord& building, const KPFBDSData& data, const WLXRecord& node,
                          IKPFProgressForm* progress, const KPFTransferSettings& settings)
{
    auto& hooks = bid.plugin<IKPFBidBDSBuildServicePlugin>();
    const WLXModel unit = data.units.at(node.id());
    KPFProjectOptions options = optionsOf(unit, data.bid);
    if (options.normDBID == 0)
        options.normDBID = settings.defNormDBID;
    const WLXRecord option = unit.table(ptnOption).first();
    const std::optional<KPFUnitWizardNode> wizardNode =
        settings.wizard ? settings.wizard->unitWizardNode(option, node.asString(pfnNodeName)) : std::nullopt;
    IKPFJobService& job = bid.addUnitProject(building, node.asString(pfnNodeName),
                                             KPFProjectFactory::newJobModel(bid.context(), options));
    // What the file does not say of the unit project, its wizard node does.
    if (wizardNode) {
        for (const auto& [field, value] :
             {std::pair(pfnBQDBID, wizardNode->bqDBID), std::pair(pfnNormTradeID, wizardNode->normTradeID)}) {
            if (value != 0 && job.option().hasField(field) && (!option.hasField(field) || option.isNull(field)))
                job.option().setAsInteger(field, value);
        }
    }
    const KPFOperationScope importing(job, OperationState::ImportProject);

    for (const char* style : {pfnAmountCalcStyle, pfnGrossRateCalcStyle}) {
        if (const WLXValue value = WLXPropTable(unit.table(ptnOption)).value(style); !value.isNull()) {
            job.option().setValue(style, value);
            bid.option().setValue(style, value);
        }
    }
    complete(unit, job);
    hooks.call(&IKPFBeforeBDS2KPFTransferPlugin::beforeBDS2KPFTransfer, &job, unit);
    UnitBuilder builder(job, unit);
    builder.buildBill();
    hooks.call(&IKPFAfterBDS2KPFTransferPlugin::afterBDS2KPFTransfer, &job, unit, data.bid, node.id(), progress);
    builder.finish();
    hooks.call(&IKPFAfterImportJobPlugin::doAfterImportJob, job.model());
    return job;
}

/// The bid shows each unit project of the file as it shows any other that comes in. Its figures of them are worked out
/// once the file's own tables are gone, so that the two are never held at once.
void showUnitsInBid(IKPFBidService& bid)
{
    auto& structure = bid.service<IKPFBidStructureService>();
    for (IKPFJobService* job : bid.jobs())
        structure.syncUnitProjectToBid(*job);
}

/// The data of the file read again under the transfer file that the region points the bid's import at, when that is
/// not the one it was read by. The bid's city is what the file, or its kind, says, so only a first reading can tell it;
/// the city that the first reading's bid information holds stays.
std::optional<KPFBDSData> readAgainForCity(IKPFBidService& bid, const KPFBDSData& read, const QString& path,
                                           const KPFInterfaceStandard& standard)
{
    const KPFInterfaceStandard own = importStandard(bid, standard);
    if (own.transferFile == standard.transferFile)
        return std::nullopt;
    KPFBDSData data = readEBiddingXml(readEBiddingFile(path), own);
    const WLXTable option = data.bid.findTable(ptnBidOption), readOption = read.bid.findTable(ptnBidOption);
    if (option && option.first() && readOption && readOption.first())
        option.first().setValue(pfnCityName, readOption.first().value(pfnCityName));
    return data;
}

void fillBid(IKPFBidService& bid, const KPFBDSData& read, const QString& path, const KPFInterfaceStandard& standard,
             IKPFProgressForm* progress, const KPFTransferSettings& settings = {})
{
    if (read.units.empty())
        throw KPFException("文件中没有单位工程。");
    auto& hooks = bid.plugin<IKPFBidBDSBuildServicePlugin>();
    hooks.call(&IKPFBeforeImportEBiddingFilePlugin::beforeImportEBiddingFile, path);
    const std::optional<KPFBDSData> ownData = readAgainForCity(bid, read, path, standard);
    const KPFBDSData& data = ownData ? *ownData : read;

    for (const char* table : {ptnProjectInfo, ptnBidderCostView}) {
        for (const WLXRecord& source : data.bid.findTable(table).records()) {
            if (const WLXRecord row = bid.model().findTable(table).locate(pfnCode, source.value(pfnCode)))
                row.setValue(pfnContent, source.value(pfnContent));
        }
    }
    hooks.call(&IKPFAfterBuildBidStructurePlugin::doAfterBuildBidStructure, bid.model());

    WLXRecord building;
    for (const WLXRecord& source : data.bid.table(ptnBidNode).records()) {
        const auto type = source.as<NodeType>(pfnNodeType);
        WLXRecord node = bid.rootNode();
        if (type == NodeType::Building) {
            node = building = bid.addBuilding(source.asString(pfnNodeName));
        } else if (type == NodeType::UnitProject) {
            if (!data.units.count(source.id()))
                throw KPFException(QString("单位工程“%1”没有内容。").arg(source.asString(pfnNodeName)));
            IKPFJobService& job = buildUnit(bid, building, data, source, progress, settings);
            hooks.call(&IKPFAfterExecuteBDSTransferPlugin::doAfterExecuteBDSTransfer, &job);
            node = job.bidNode();
        }
        node.setValue(pfnNodeCode, source.value(pfnNodeCode));
        // Only a transfer file that reads a unit project's building area gives one.
        if (source.hasField(pfnBuildArea) && !source.isNull(pfnBuildArea) && node.hasField(pfnBuildArea))
            node.setValue(pfnBuildArea, source.value(pfnBuildArea));
        if (type == NodeType::Building || type == NodeType::UnitProject) {
            for (IKPFAfterAddNodePlugin* hook : settings.afterAddNode) {
                if (!hook->afterAddNode(node))
                    throw KPFException(QString("“%1”未能导入。").arg(source.asString(pfnNodeName)));
            }
        }
    }
}

std::unique_ptr<IKPFBidService> buildBid(IKPFContextService& context, const KPFBDSData& data, const QString& path)
{
    auto bid = newBidForEBidding(context, data);
    fillBid(*bid, data, path, KPFInterfaceStandard::of(context, {}), &IKPFPrompt::current());
    return bid;
}

/// The bid's stated total against the one that was built.
void compareTotals(IKPFBidService& bid, const WLXValue& stated)
{
    constexpr double kHalfCent = 0.005;
    if (!stated.isNull() && !sameValue(bid.total(), stated.asFloat(), kHalfCent))
        TXRBMessageBox::warn(QString("导入后的工程造价为 %1 元，与标书文件中的 %2 元不同，请核对。")
                                 .arg(QString::number(bid.total(), 'f', 2), QString::number(stated.asFloat(), 'f', 2)));
}

/// Under an interface that carries no price composition, the BQ items of the sub-item works come without their norm
/// items and resources; the user hears it before anything is made.
bool lacksComposition(IKPFContextService& context, const KPFBDSData& data)
{
    const QString standard = WLXPropTable(data.bid.table(ptnBidOption)).asString(pfnBidClassificationID);
    if (KPFInterfaceStandard::of(context, standard).carriesComposition)
        return false;
    return std::any_of(data.units.begin(), data.units.end(), [](const auto& unit) {
        const WLXTable norms = unit.second.findTable(ptnFBFXNormItem);
        return norms && norms.recordCount() > 0;
    });
}

QString compositionQuestion(const KPFBDSData& data, const QString& path)
{
    const QString standard = WLXPropTable(data.bid.table(ptnBidOption)).asString(pfnBidClassificationID);
    return QString("标书文件“%1”的电子标接口“%2”不带组价，导入后分部分项清单将没有定额子目和人材机，"
                   "工程造价会与文件不同，是否仍要导入？")
        .arg(path, standard.isEmpty() ? QString("未注明") : standard);
}

} // namespace

QByteArray readEBiddingFile(const QString& path)
{
    // Far beyond the e-bid of any project, and still within the memory that reading it takes.
    constexpr qint64 kLargestFile = qint64(256) << 20;
    if (QFileInfo(resolvePath(path)).size() > kLargestFile)
        throw KPFException(QString("无法导入标书文件“%1”：文件超过 %2 MB。").arg(path).arg(kLargestFile >> 20));
    return readFile(path);
}

std::unique_ptr<IKPFBidService> newBidForEBidding(IKPFContextService& context, const KPFBDSData& data)
{
    if (data.units.empty())
        throw KPFException("文件中没有单位工程。");
    auto bid = KPFProjectFactory::newBid(context, data.bid.table(ptnBidNode).first().asString(pfnNodeName),
                                         optionsOf(data.units.begin()->second, data.bid));
    bid->bidOption().setAsBoolean(pfnIsImportBidFile, true);
    return bid;
}

KPFInterfaceStandard importStandard(IKPFBidService& bid, KPFInterfaceStandard standard)
{
    bid.plugin<IKPFEBiddingFileGenerateServicePlugin>().call(
        &IKPFReSetImoprtEBdiddingRegionTransCfgFilePlugin::reSetImportCfgFile, standard.transferFile);
    return standard;
}

bool mayImportComposition(IKPFContextService& context, const KPFBDSData& data, const QString& path)
{
    return !lacksComposition(context, data) || TXRBMessageBox::confirm(compositionQuestion(data, path)) == kAnswerYes;
}

void fillBidFromEBidding(IKPFBidService& bid, KPFBDSData&& data, const QString& path)
{
    // A user who agreed to an import without composition knows that its total differs.
    const bool isWithoutComposition = lacksComposition(bid.context(), data);
    WLXValue stated;
    try {
        const KPFProgressScope progress("正在导入标书");
        fillBid(bid, data, path, KPFInterfaceStandard::of(bid.context(), {}), &IKPFPrompt::current());
        stated = data.bid.table(ptnBidNode).first().value(pfnAmount);
        data = {};
        showUnitsInBid(bid);
        bid.total();
    } catch (const KPFException& failure) {
        throw KPFException(QString("无法导入标书文件“%1”：%2").arg(path, failure.message()));
    }
    if (!isWithoutComposition)
        compareTotals(bid, stated);
}

void dropComposition(KPFBDSData& data)
{
    for (const auto& unit : data.units) {
        for (const char* name : {ptnFBFXLMMDetail, ptnFBFXNormItem, ptnCSXMLMMDetail, ptnCSXMNormItem}) {
            if (const WLXTable table = unit.second.findTable(name))
                table.clear();
        }
    }
}

std::unique_ptr<IKPFBidService> importEBiddingFile(IKPFContextService& context, const QString& path)
{
    // A large bid's file, its interface tables and the bid made of them need not all be held at once: the bytes go
    // once they are read, and the tables before the bid is priced.
    QByteArray content = readEBiddingFile(path);
    std::unique_ptr<IKPFBidService> bid;
    WLXValue stated;
    bool isWithoutComposition = false;
    try {
        std::optional<KPFBDSData> data = [&] {
            const KPFProgressScope progress("正在读取标书");
            return readEBiddingXml(std::exchange(content, {}), KPFInterfaceStandard::of(context, {}));
        }();
        isWithoutComposition = lacksComposition(context, *data);
        if (isWithoutComposition && TXRBMessageBox::confirm(compositionQuestion(*data, path)) != kAnswerYes)
            return nullptr;
        const KPFProgressScope progress("正在导入标书");
        bid = buildBid(context, *data, path);
        stated = data->bid.table(ptnBidNode).first().value(pfnAmount);
        data.reset();
        showUnitsInBid(*bid);
        bid->total();
    } catch (const KPFException& failure) {
        throw KPFException(QString("无法导入标书文件“%1”：%2").arg(path, failure.message()));
    }
    // A user who agreed to an import without composition knows that its total differs.
    if (!isWithoutComposition)
        compareTotals(*bid, stated);
    return bid;
}

QString KPFXML2BidBDSTransfer::configName(int /*nodeType*/) const
{
    return m_standard.transferFile;
}

void KPFXML2BidBDSTransfer::execute(const QString& path, IKPFBidService& bid)
{
    KPFInterfaceStandard standard = m_standard;
    standard.transferFile = configName(0);
    const QByteArray content = readEBiddingFile(path);
    try {
        const KPFBDSData data = readEBiddingXml(content, standard);
        fillBid(bid, data, path, standard, m_progress, m_settings);
        showUnitsInBid(bid);
        compareTotals(bid, data.bid.table(ptnBidNode).first().value(pfnAmount));
    } catch (const KPFException& failure) {
        throw KPFException(QString("无法导入标书文件“%1”：%2").arg(path, failure.message()));
    }
}
