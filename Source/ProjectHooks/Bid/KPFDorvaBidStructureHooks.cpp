// How a bid's structure may change: which nodes, unit projects and bids come in, which are alike, and what travels
// between a unit project and the bid.

#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Source/ProjectHooks/Bid/KPFDorvaBidHooks.h"

namespace {

using Utils = KPFDorvaUtils;

constexpr char kRepairClassification[] = "Dorva房屋修缮工程量清单(2021)";
constexpr char kStandard2018[] = "Dorva18清单计价规范";
constexpr char kDifferentNormDBs[] = "当前工程与导入工程数据库不一致";

/// Norm databases that a quick job of general value-added tax cannot start from.
const QList<int> kSimpleVatNormDBs = {NormDB::RailCivil2020, NormDB::RailInstallation2020, NormDB::RepairBuilding2021,
                                      NormDB::RepairInstallation2021, NormDB::Maintenance2022};
const QList<int> kOldGeneralVatNormDBs = {NormDB::HefeiMunicipal2009, NormDB::HefeiLandscape2009};

bool isUnitProject(const WLXRecord& node)
{
    return node.as<NodeType>(pfnNodeType) == NodeType::UnitProject;
}

WLXPropTable optionOf(const WLXModel& model)
{
    return model ? WLXPropTable(model.findTable(ptnOption)) : WLXPropTable();
}

void carryField(const WLXPropTable& from, const WLXPropTable& to, const QString& field)
{
    if (from && to && from.hasField(field) && to.hasField(field))
        to.setValue(field, from.value(field));
}

} // namespace

/// A 2018 BQ bid is the project, its buildings and their unit projects: no building inside a building, and no unit
/// project straight below the project.
void KPFDorvaBeforeNewBidStruRulePlugin::doBeforeNewBidStruRule(int kind, const WLXRecord& node, bool& allowed)
{
    if (!m_bid || !node || !Utils::isBQEsti(m_bid) || !Utils::is2018SeriesIDOr2019BQEsti(m_bid))
        return;
    const NewBidNodeKind adding = NewBidNodeKind(kind);
    const NodeType below = node.as<NodeType>(pfnNodeType);
    if ((adding == NewBidNodeKind::Building && below == NodeType::Building) ||
        (adding == NewBidNodeKind::UnitProject && below == NodeType::Bid))
        allowed = false;
}

void KPFDorvaBidFieldRangeFillPlugin::doFieldRangeFill(const WLXRecord& source, const WLXRecord& target,
                                                       const QString& fieldName, bool& allowed)
{
    if (Utils::is2019BQEsti(m_bid) || !sameText(fieldName, pfnSupplyTypeID)) {
        allowed = true;
        return;
    }
    // Nothing to fill is no conflict; the target is looked at only once it is known to be there.
    if (!target) {
        allowed = true;
        return;
    }
    if (!Utils::isCanModifySupplyTypeID(target)) {
        allowed = false;
        return;
    }
    const bool sourceIsOwners = source && source.as<SupplyType>(pfnSupplyTypeID) == SupplyType::Owner;
    const bool sourceIsProvisional = source && source.asBoolean(pfnIsProvisional);
    allowed = !(target.asBoolean(pfnIsProvisional) && sourceIsOwners) &&
              !(target.as<SupplyType>(pfnSupplyTypeID) == SupplyType::Owner && sourceIsProvisional);
}

void KPFDorvaQueryCanImportPlugin::doQueryCanImport(IKPFBidService* bid, const WLXRecord& node, bool& allowed)
{
    allowed = bid && bid->pricingMode() == PricingMode::BQ && Utils::is2018SeriesIDOr2019BQEsti(m_bid) && node &&
              node.as<NodeType>(pfnNodeType) == NodeType::Bid;
}

void KPFDorvaBidQuerySameTradePlugin::doQuerySameTrade(QString& filter, const WLXRecord& unitProject)
{
    if (!unitProject)
        return;
    filter = wlxFilter("(%1 = 2) and (%2 = %3) and (%4 = '%5')", WLXName{pfnNodeType}, WLXName{pfnNormDBID},
                       unitProject.value(pfnNormDBID), WLXName{pfnNormTradeName}, unitProject.value(pfnNormTradeName));
}

void KPFDorvaBidIsSameJobNode::doBidIsSameJobNode(const IKPFNewJobWizardInfo& first, const IKPFNewJobWizardInfo& second,
                                                  bool& same)
{
    same = first.getBQDBID() == second.getBQDBID() && first.getBQTradeID() == second.getBQTradeID() &&
           first.getNormDBID() == second.getNormDBID() && first.getNormTradeID() == second.getNormTradeID() &&
           first.getJobTplTypeID() == second.getJobTplTypeID() && first.getSumWayID() == second.getSumWayID() &&
           first.getName() == second.getName() && first.getRateTypeID() == second.getRateTypeID();
}

/// A filing or cost-index e-bid names each unit project by its code, so every one needs a code of its own.
void KPFDorvaCustomCheckNodeCodeDataPligin::doCustomCheckNodeCodeData(bool& valid)
{
    if (!Utils::isBAEbidding(m_bid) && !Utils::isIndexEbidding(m_bid))
        return;
    const WLXTable nodes = m_bid->model().table(ptnBidNode);
    const WLXRecordList all = nodes.records();
    for (const WLXRecord& node : all) {
        if (node.as<NodeType>(pfnNodeType) != NodeType::Building && !isUnitProject(node))
            continue;
        const QString stored = node.asString(pfnNodeCode);
        const QString code = trim(stored);
        if (code.isEmpty() && isUnitProject(node)) {
            TXRBMessageBox::tip(QString("单位工程【%1】的工程编号为空，请设置编号！").arg(node.asString(pfnNodeName)));
            valid = false;
            return;
        }
        // A code stored with blanks around it is the same code as without them.
        const auto sameCode = [&](const WLXRecord& other) {
            const QString otherCode = other.asString(pfnNodeCode);
            return isUnitProject(other) && (otherCode == code || otherCode == stored);
        };
        if (std::count_if(all.begin(), all.end(), sameCode) > 1) {
            TXRBMessageBox::tip(QString("单位工程编号【%1】有重复项，请重新设置编号！").arg(stored));
            valid = false;
            return;
        }
    }
}

void KPFDorvaSyncBidOptionsToJobPlugin::doSyncBidOptionsToJob(IKPFBidService* bid, IKPFJobService* job)
{
    if (!bid || !job || !Utils::is2018SeriesIDOr2019BQEsti(job))
        return;
    for (const char* field : {"RiskScopeHigh", "RiskScopeLow"})
        carryField(bid->option(), job->option(), field);
}

void KPFDorvaBidCustomIgnoreCompareCostPlugin::doBidCustomIgnoreCompareCost(const WLXField& field,
                                                                            const WLXRecord& record, bool& ignore)
{
    if (!field || !record || !Utils::is2006SeriesID(m_bid))
        return;
    if (sameText(field.fieldName(), "Ratio600") || sameText(field.fieldName(), "Ratio700"))
        return;
    if (!record.hasField(pfnBidNodeID))
        return;
    const IKPFJobService* job = m_bid->job(record.asInteger(pfnBidNodeID));
    if (!job || Utils::isFullCostRatioWay(job))
        return;
    const WLXPropTable option = job->option();
    const bool byNorm = option.asInteger(pfnEstiType) != 1 || option.asInteger(pfnGrossRateCalcStyle) != 0;
    const QString tradeField = byNorm ? pfnTradeSummaryID : pfnBQTradeSummaryID;
    ignore = option.value(tradeField) != record.value(pfnTradeSummaryID);
}

void KPFDorvaAfterSyncKPFtoBidPlugin::doAfterSyncKPFtoBid(const WLXRecord& unitProjectRow, const WLXModel& job)
{
    if (!unitProjectRow || !job)
        return;
    if (Utils::is2006SeriesID(m_bid)) {
        // An information table that does not list its entries by title and description has nothing to carry.
        const auto listedInfo = [](const WLXModel& model) {
            const WLXTable info = model.findTable(ptnProjectInfo);
            return info && info.hasField("ProjectInfoTitleID") && info.hasField(pfnDescription) ? info : WLXTable();
        };
        const WLXTable bidInfo = listedInfo(unitProjectRow.model());
        const WLXTable jobInfo = listedInfo(job);
        static const std::pair<const char*, const char*> kCarried[] = {
            {"(ProjectInfoTitleID=2) and (Description='招标人代表')",
             "(ProjectInfoTitleID=2) and (Description='招标代表人')"},
            {"(ProjectInfoTitleID=2) and (Description='编制日期')",
             "(ProjectInfoTitleID=2) and (Description='编制时间')"},
            {"(ProjectInfoTitleID=3) and (Description='投标人代表')",
             "(ProjectInfoTitleID=3) and (Description='法定代表人')"},
        };
        for (const auto& [inBid, inJob] : kCarried) {
            const WLXRecord to = bidInfo ? bidInfo.locateEx(inBid) : WLXRecord();
            const WLXRecord from = jobInfo ? jobInfo.locateEx(inJob) : WLXRecord();
            if (to && from)
                to.setValue(pfnContent, from.value(pfnContent));
        }
    }
    const WLXPropTable option = optionOf(job);
    if (!option || !option.hasField(pfnProjectType) || !option.hasField(pfnBQEstiStyle) ||
        !option.hasField("TaxArea") || !option.hasField(pfnLaborRate))
        return;
    // A bid that keeps none of these figures for its unit projects has nothing to take.
    if (!unitProjectRow.hasField(pfnBQEstiStyle) || !unitProjectRow.hasField(pfnLaborRate) ||
        !unitProjectRow.hasField("UnPriceResAmount"))
        return;
    unitProjectRow.setValue(pfnBQEstiStyle, option.value(pfnBQEstiStyle));
    const QString summary = WLXPropTable(job.findTable(ptnOptionEx)).asString(pfnSummaryTplFileName);
    const bool isProvincial = !summary.contains("(合肥)") && !summary.contains("(三县)");
    if (summary.contains("2012人工费调整") && isProvincial)
        unitProjectRow.setAsFloat(pfnLaborRate, 57);
    else if (summary.contains("2013人工费调整") && isProvincial)
        unitProjectRow.setAsFloat(pfnLaborRate, 68);
    double unpriced = 0;
    for (const char* titles : {ptnFBFXBQItemTitle, ptnCSXMMeasureItemTitle}) {
        if (const WLXRecord first = job.findTable(titles).first())
            unpriced += first.asFloat(pfnEquipmentAmount) + first.asFloat(pfnPrimaryMaterialAmount);
    }
    unitProjectRow.setAsFloat("UnPriceResAmount", unpriced);
}

void KPFDorvaQueryCanAddQuickJobActionPlugin::doQueryCanAddQuickJobAction(const WLXRecord& templateJob,
                                                                          const QString& seriesID, bool& allowed,
                                                                          bool& answered)
{
    const int taxMethod = int(m_bid->taxMethod());
    const int normDB = templateJob ? templateJob.asInteger(pfnNormDBID) : 0;
    const int taxAdjust =
        optionOf(m_bid->model()).hasField(pfnTaxAdjustID) ? optionOf(m_bid->model()).asInteger(pfnTaxAdjustID) : 0;
    answered = sameText(seriesID, NormSeries::DV2006) ||
               (taxMethod != int(TaxMethod::VatShownAsSimple) && kSimpleVatNormDBs.contains(normDB)) ||
               (taxMethod == int(TaxMethod::GeneralVat) && m_bid->pricingMode() == PricingMode::BQ &&
                kOldGeneralVatNormDBs.contains(normDB)) ||
               (taxAdjust >= 8 && taxAdjust <= 10 && kSimpleVatNormDBs.contains(normDB));
    if (answered)
        allowed = false;
}

void KPFDorvaQueryNeedQuickJobMenuPlugin::doQueryNeedQuickJobMenu(bool& need)
{
    const WLXPropTable option = optionOf(m_bid->model());
    need = !(option && option.hasField(pfnNormDBSeriesID) &&
             sameText(option.asString(pfnNormDBSeriesID), NormSeries::DV2006));
}

void KPFDorvaQueryCanAddBidToBidPlugin::doQueryCanAddBidToBid(const WLXModel& added, bool& allowed)
{
    const WLXTable options = added ? added.findTable(ptnBidOption) : WLXTable();
    const QString classification = options ? options.first().asString(pfnBidClassificationID) : QString();
    const QString standard = m_bid->interfaceStandard();
    if ((sameText(classification, kRepairClassification) && sameText(standard, kStandard2018)) ||
        sameText(standard, c_s18NewInterface2021))
        allowed = true;
    Utils::isSameNormDBSelectID(added, m_bid->model(), allowed);
    // Also shown when the host had refused already.
    if (!allowed)
        TXRBMessageBox::tip(kDifferentNormDBs);
}

void KPFDorvaQueryCanAddJobToBidExPlugin::doQueryCanAddJobToBidEx(const WLXModel& added, bool& allowed)
{
    Utils::isSameNormDBSelectID(added, m_bid->model(), allowed);
    if (!allowed)
        TXRBMessageBox::tip(kDifferentNormDBs);
}
