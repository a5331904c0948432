#include "Source/Bid/ServicePlugin/KPFDorvaKPFBDSTransferPlugin.h"

#include <QProcess>

namespace {

constexpr char kMacAddress[] = "MacAddr";
constexpr char kProjectRegion[] = "GCSZD";
constexpr char kProjectCategory[] = "ProjCategoryID";

/// The categories of resources as the interface numbers them.
enum ResourceCategory { kMaterial = 2, kEquipment = 3, kMachineLabor = 4, kMachineFuel = 5, kMachineOther = 6 };

QString evalToText(const WLXTable& table, const QString& expression)
{
    try {
        return table.evaluate(expression).asString();
    } catch (const KPFException&) {
        return "0";
    }
}

void setIfPresent(const WLXRecord& row, const QString& field, const WLXValue& value)
{
    if (row && row.hasField(field))
        row.setValue(field, value);
}

void copyTemplateDetails(const WLXModel& project, const WLXModel& unit)
{
    for (const WLXRecord& copy : unit.findTable(ptnGrossRateTempletDict).records()) {
        if (const WLXRecord original = project.findTable(ptnGrossRateTempletDict).findByID(copy.id())) {
            const WLXTable details = copy.asTable(pfnTempletDetail);
            details.clear();
            details.appendFrom(original.asTable(pfnTempletDetail).records());
        }
    }
}

void fillProvisionalSums(const WLXTable& source, const WLXTable& summary)
{
    if (!source || !summary)
        return;
    constexpr std::pair<int, const char*> kParts[] = {
        {1100, "FBFX:BQItemTitle.ProvisionalMaterialAmount[IsNull(PID) or (PID=-1)].SUM"},
        {1200, "CSXM:MeasureItem.ProvisionalMaterialAmount[IsNull(PID) or (PID=-1)].SUM"},
    };
    double sum = evalToText(source, "Sum(OtherItem.Amount[OtherItemTypeID=6])").toDouble();
    for (const auto& [type, expression] : kParts) {
        if (const WLXRecord row = summary.locate(pfnGrossRateTypeID, type)) {
            const double amount = evalToText(source, expression).toDouble();
            row.setAsFloat(pfnProvisionalMaterialAmount, amount);
            sum += amount;
        }
    }
    setIfPresent(summary.locate(pfnGrossRateTypeID, GrossRateType::Total), pfnProvisionalMaterialAmount, sum);
}

void fillNormItemRatios(const WLXPropTable& option, const WLXTable& normItems, const WLXTable& owners,
                        const char* ownerField)
{
    constexpr std::pair<int, const char*> kRatioFields[] = {{GrossRateType::Overhead, pfnOverheadRatio},
                                                            {GrossRateType::Profit, pfnProfitRatio}};
    if (!option || !normItems)
        return;
    const auto style = option.as<GrossRateCalcStyle>(pfnGrossRateCalcStyle);
    if (style != GrossRateCalcStyle::ByNormItem && style != GrossRateCalcStyle::ByBQItem)
        return;
    const WLXTable templates = normItems.model().findTable(ptnGrossRateTempletDict);
    for (const WLXRecord& item : normItems.records()) {
        const WLXRecord charged =
            style == GrossRateCalcStyle::ByNormItem ? item : owners.findByID(item.asInteger(ownerField));
        const WLXRecord feeTemplate = charged ? templates.findByID(charged.asInteger(pfnGrossRateTempletID)) : charged;
        if (!feeTemplate)
            continue;
        for (const auto& [type, field] : kRatioFields) {
            if (const WLXRecord line = feeTemplate.asTable(pfnTempletDetail).locate(pfnGrossRateTypeID, type)) {
                const double ratio = line.asFloat(pfnCostRatio);
                setIfPresent(item, field, sameFloat(ratio, 0) ? 100 : ratio);
            }
        }
    }
}

/// `master` is the mixed resource that holds it, if any.
int categoryOf(const WLXRecord& resource, const WLXRecord& master)
{
    const auto type = resource.as<CostType>(pfnCostTypeID);
    const QString name = resource.asString(pfnDescription);
    if (!master) {
        if (type == CostType::PrimaryMaterial)
            return kMaterial;
        if (type == CostType::Equipment)
            return kEquipment;
    } else if (master.as<CostType>(pfnCostTypeID) == CostType::Machine) {
        if (type == CostType::Labor || name == "人工")
            return kMachineLabor;
        return QStringList{"汽油", "柴油", "煤", "电", "木柴", "水"}.contains(name) ? kMachineFuel : kMachineOther;
    } else if (name == "机械费补差") {
        return kMachineOther;
    }
    return type == CostType::MixedMaterial ? kMaterial : int(type);
}

void fillMachinePriceDiffItems(const WLXTable& resources, const WLXTable& components)
{
    if (!components)
        return;
    for (const WLXRecord& resource : resources.records()) {
        const WLXRecord component = components.locate(pfnResID, resource.id());
        const WLXRecord master = component ? resources.findByID(component.asInteger(pfnMasterResID)) : WLXRecord();
        if (!component || master)
            resource.setAsInteger("RCJLBMX", categoryOf(resource, master));
    }
}

void assignNormItemGuids(const WLXTable& normItems)
{
    for (const WLXRecord& item : normItems.records())
        item.setAsString("DeGuid", KPFSysUtils::getGUIDString());
}

/// Walks the pieces of two texts side by side; texts of different build stay as they are.
void mapPieces(QChar separator, QString& base, QString& remark, const std::function<void(QString&, QString&)>& map)
{
    QStringList bases = base.split(separator);
    QStringList remarks = remark.split(separator);
    if (bases.size() != remarks.size())
        return;
    for (int i = 0; i < bases.size(); ++i)
        map(bases[i], remarks[i]);
    base = bases.join(separator);
    remark = remarks.join(separator);
}

void copyCostConditionRegionToBDS(const WLXModel& project, const WLXModel& bid, int nodeID)
{
    const WLXRecord condition = project.findTable(ptnCostConditions).locate("tableName", kProjectRegion);
    setIfPresent(bid.findTable(ptnBidNode).findByID(nodeID), kProjectRegion,
                 condition ? condition.asInteger(pfnContent) : 0);
}

void copyProjectCategory(const WLXModel& project, const WLXModel& bid, int nodeID)
{
    if (const WLXPropTable option = project.findTable(ptnOption); option.hasField(kProjectCategory))
        setIfPresent(bid.findTable(ptnBidNode).findByID(nodeID), kProjectCategory, option.value(kProjectCategory));
}

/// Empty when the tool is missing, fails or hangs.
QString runEncryptTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace

KPFDorvaKPFBDSTransferPlugin::KPFDorvaKPFBDSTransferPlugin(IKPFBidService* bid) : m_bid(bid)
{
    const QString path = KPFInstallPathUtils::getRegionWLXPath(bid->context()) + "基数说明映射表.WLX";
    if (fileExists(path)) {
        m_mappingModel = KPFShareWLXUtils::loadWLXModel(path);
        m_mapping = m_mappingModel.findTable("BaseAmountRemarkMapping");
    }
}

void KPFDorvaKPFBDSTransferPlugin::beforeKPF2BDSTransfer(const WLXModel&, const WLXModel& project, const WLXModel& bid,
                                                         int nodeID)
{
    if (isNormalExport(m_bid)) {
        writeMachineIdsToBidOption(project);
    } else {
        copyProjectCategory(project, bid, nodeID);
        writeFilingMachineIds(bid);
    }
}

void KPFDorvaKPFBDSTransferPlugin::afterKPF2BDSTransfer(const WLXModel& unit, const WLXModel& project,
                                                        const WLXModel& bid, int nodeID)
{
    if (isNormalExport(m_bid)) {
        fillUnitExtras(project, unit);
    } else {
        fillRegionalSummaryRows(project, unit);
        copyCostConditionRegionToBDS(project, bid, nodeID);
        if (KPFDorvaUtils::is2018SeriesID(m_bid) && KPFDorvaUtils::isBAEbidding(m_bid))
            fillBQTitles(project, unit);
        if (KPFDorvaUtils::isBAEbidding(m_bid))
            fillMeasureBases(project, unit);
    }
    if (hasNewInterface2021(m_bid))
        copyCostConditionRegionToBDS(project, bid, nodeID);
}

void KPFDorvaKPFBDSTransferPlugin::afterBuildBid(const WLXModel& bid)
{
    if (isNormalExport(m_bid)) {
        writeMachineIdsToBidOption(bid);
        writeSoftNumToUnits(bid);
    }
}

void KPFDorvaKPFBDSTransferPlugin::fillUnitExtras(const WLXModel& project, const WLXModel& unit) const
{
    const WLXPropTable option = project.findTable(ptnOption);
    copyTemplateDetails(project, unit);
    fillProvisionalSums(project.findTable(ptnSummary), unit.findTable(ptnSummary));
    fillNormItemRatios(option, unit.findTable(ptnFBFXNormItem), unit.findTable(ptnFBFXBQItem), pfnBQItemID);
    fillNormItemRatios(option, unit.findTable(ptnCSXMNormItem), unit.findTable(ptnCSXMMeasureItem), pfnMeasureItemID);
    fillMachinePriceDiffItems(unit.findTable(ptnResource), unit.findTable(ptnMixResLMMDetail));
    mapTableBaseAmountRemarks(project.findTable(ptnCSXMFormulaEstiItem), unit.findTable(ptnCSXMFormulaEstiItem));
    mapTableBaseAmountRemarks(project.findTable(ptnGrossRateTempletDict), unit.findTable("GrossRateTempletDetail"));
    assignNormItemGuids(unit.findTable(ptnFBFXNormItem));
    fillFeeRowsF01ToF05(project, unit);
}

void KPFDorvaKPFBDSTransferPlugin::fillFeeRowsF01ToF05(const WLXModel& project, const WLXModel& unit) const
{
    QHash<int, QString> suffixByType{{1205, "F-01"}, {1233, "F-02"}, {827, "F-03"}, {1203, "F-04"}, {802, "F-05"}};
    if (hasNewInterface2021(m_bid))
        suffixByType[991] = "F-05";
    const QHash<int, QString> prefixByNormDB{{int(NormDB::Building2018), "J"},
                                             {int(NormDB::Decoration2018), "Z"},
                                             {int(NormDB::Installation2018), "A"},
                                             {int(NormDB::Municipal2018), "S"},
                                             {int(NormDB::Landscape2018), "Y"}};
    const QString prefix = prefixByNormDB.value(WLXPropTable(project.findTable(ptnOption)).asInteger(pfnNormDBID), "F");
    for (const WLXRecord& row : unit.findTable(ptnSummary).records()) {
        if (const QString suffix = suffixByType.value(row.asInteger(pfnGrossRateTypeID)); !suffix.isEmpty())
            row.setAsString(pfnCostCode, prefix + suffix);
    }
}

void KPFDorvaKPFBDSTransferPlugin::mapTableBaseAmountRemarks(const WLXTable& source, const WLXTable& target) const
{
    if (!m_mapping)
        return;
    const auto mapTerm = [&](QString& base, QString& remark) { mapBaseAmountRemark(source, target, base, remark); };
    for (const WLXRecord& row : target.records()) {
        QString base = row.asString(pfnBaseAmount);
        QString remark = row.asString(pfnBaseAmountRemark);
        mapPieces('+', base, remark,
                  [&](QString& bases, QString& remarks) { mapPieces('-', bases, remarks, mapTerm); });
        row.setAsString(pfnBaseAmountRemark, remark);
        row.setAsString(pfnBaseAmount, base);
    }
}

void KPFDorvaKPFBDSTransferPlugin::mapBaseAmountRemark(const WLXTable& source, const WLXTable& target, QString& base,
                                                       QString& remark) const
{
    if (target.hasField(pfnCostCode) && target.locate(pfnCostCode, base)) {
        remark = base;
        return;
    }
    WLXRecord rule = m_mapping.locate({{"IsKPFToBDS", true}, {pfnBaseAmountRemark, remark}});
    if (!rule)
        rule = m_mapping.locateEx(wlxFilter("IsKPFToBDS and (pos(BaseAmountRemark, %1) > 0)", remark));
    if (!rule)
        return;
    const auto destination = [&](const char* field) {
        return rule.asBoolean("CalcBaseAmount") ? evalToText(source, rule.asString(pfnBaseAmount))
                                                : rule.asString(field);
    };
    remark.replace(rule.asString(pfnBaseAmountRemark), destination("DestBaseAmountRemark"));
    if (!rule.isNull("DestBaseAmount"))
        base.replace(rule.asString(pfnBaseAmount), destination("DestBaseAmount"));
}

void KPFDorvaKPFBDSTransferPlugin::writeFilingMachineIds(const WLXModel& bid) const
{
    if (const WLXPropTable option = bid.findTable(ptnBidOption)) {
        option.setAsString(pfnDogSer, KPFSysUtils::getDogSerial(m_bid->context()));
        option.setAsString(kMacAddress, KPFSysUtils::getMACAddress());
    }
}

void KPFDorvaKPFBDSTransferPlugin::writeMachineIdsToBidOption(const WLXModel& model) const
{
    const WLXPropTable option = model.findTable(ptnBidOption);
    if (!option.hasField(pfnDogSer) || !option.hasField(kMacAddress))
        return;
    const auto ifItFits = [](const QString& id) { return id.size() <= 99 ? id : QString(); };
    option.setAsString(pfnDogSer, ifItFits(KPFSysUtils::getDogSerial(m_bid->context())));
    option.setAsString(kMacAddress, ifItFits(KPFSysUtils::getMACAddress().trimmed()));
}

void KPFDorvaKPFBDSTransferPlugin::writeSoftNumToUnits(const WLXModel& bid) const
{
    const QString code = computeSoftNum();
    for (const WLXRecord& node : bid.findTable(ptnBidNode).locateAll(pfnNodeType, int(NodeType::UnitProject)))
        node.setAsString("softNum", code);
}

QString KPFDorvaKPFBDSTransferPlugin::computeSoftNum() const
{
    const WLXTable regions = KPFDorvaUtils::getExportEbiddingFileExtTbl(&m_bid->context(), m_bid->interfaceStandard());
    const WLXRecord config =
        regions.locate(pfnOwnerDocumentDefaultExt, m_bid->bidOption().asString(pfnOwnerDocumentDefaultExt));
    const WLXRecord root = m_bid->rootNode();
    if (!config || !root)
        return {};
    const QString region = KPFInstallPathUtils::getJOVRegionPath(m_bid->context());
    return runEncryptTool(resolvePath(region + "EBidding\\Dorva18清单计价规范\\RunDllTool.exe"),
                          {resolvePath(region + config.asString("EptEncryptPath")), "EpEncryptStr",
                           config.asString("VarnelSoft"), root.asString(pfnAmount)});
}
