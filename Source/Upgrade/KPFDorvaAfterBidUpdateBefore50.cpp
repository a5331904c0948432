/*
 * Carries values of an old bid model into the new one by matching row descriptions, then rebuilds
 * the cost ratios from the service's template. Tenders and bidders get their cost rows, budget
 * reviews their compiler rows, and other bid types go straight to the ratios. A row found on one
 * side only is skipped, so the new model keeps what it had there. The ratio step fills default
 * conditions, applies those of the first unit project's file on top, and derives the ratios from
 * the result, so that order has to stay.
 */
#include "Source/Upgrade/KPFDorvaAfterBidUpdateBefore50.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

/// Old description and today's, in the order of the old one.
using Renames = std::initializer_list<std::pair<const char*, const char*>>;
// The texts in these lists are lookup keys that must match what the files store, so they cannot be
// reworded or translated. The deposit's two names differ in their unit, which is why its amount is
// converted and not just copied.
const Renames kBidderCosts = {{"投标保证金(万元)", "投标保证金(元)"}, {"担保类型", "担保类型"}};
const Renames kBidders = {{"投标人", "投标人"}, {"投标人代表", "投标人代表"}};
const Renames kCompilers = {{"审核人", "复核人"}, {"编制人", "编制人"}, {"编制日期", "编制时间"}};
// The old row holds the name of the surety kind as its content, the new row holds the code.
const std::pair<const char*, const char*> kSuretyCodes[] = {{"支票", "0"}, {"现金", "1"}, {"电汇", "2"},
                                                            {"汇票", "3"}, {"保函", "4"}, {"其他", "5"}};
constexpr char kBidderInfo[] = "BidderInfo";
constexpr int kBidderTitle = 3;
constexpr double kTenThousand = 10000;

// The filter narrows the rows by text, and the kind is compared in code; the first row that fits
// both wins. A missing table or field gives an empty record, which callers test before writing.
WLXRecord getDestRec(const WLXTable& table, const QString& kindField, int kindValue, const QString& field,
                     const QString& value)
{
    if (!table || !table.hasField(field) || !table.hasField(kindField))
        return {};
    for (const WLXRecord& record : table.createRecordList(wlxFilter("%1 = '%2'", WLXName{field}, value))) {
        if (record.asInteger(kindField) == kindValue)
            return record;
    }
    return {};
}

// A missing table, a table without descriptions and an unmatched description all end in an empty
// record, so callers need one test only.
WLXRecord oldRow(const WLXModel& oldModel, const QString& table, const QString& description)
{
    const WLXTable rows = oldModel.findTable(table);
    return rows && rows.hasField(pfnDescription) ? rows.locate(pfnDescription, description) : WLXRecord();
}

// A name outside the list gives an empty string, and the caller writes that as the content.
QString suretyCode(const QString& kind)
{
    for (const auto& [name, code] : kSuretyCodes) {
        if (kind == name)
            return code;
    }
    return {};
}

// Tenders and bidders share the descriptions, so the view type picks between rows of the same
// name: 2 for a bidder, 1 for a tender.
void dealBidderCostInfoUpdate(const WLXModel& newModel, const WLXModel& oldModel, KPFBidType bidType)
{
    const int viewType = bidType == KPFBidType::Bidder ? 2 : 1;
    for (const auto& [oldName, newName] : kBidderCosts) {
        const WLXRecord source = oldRow(oldModel, kBidderInfo, oldName);
        const WLXRecord target = getDestRec(newModel.findTable(ptnBidderCostView), "BidderCostViewTypeDictID", viewType,
                                            pfnDescription, newName);
        if (!source || !target)
            continue;
        const QString code = target.asString(pfnCode);
        // The code of the new row decides the conversion, not its description. A deposit of "12.5"
        // becomes 125000, and text that is no number becomes 0. A row with some other code is left
        // as it is.
        if (sameText(code, "BidSuretyKind") || sameText(code, "BidderSuretyKind"))
            target.setAsString(pfnContent, suretyCode(source.asString(pfnContent)));
        else if (sameText(code, "BidDeposit") || sameText(code, "BidderDeposit"))
            // Old files kept the deposit in ten thousands of yuan.
            target.setAsString(pfnContent, floatToStr(source.asString(pfnContent).toDouble() * kTenThousand));
    }
}

// The old table varies with the caller, but the target is in both cases the project info under the
// title kBidderTitle. The content is copied as text without conversion.
void moveInfo(const WLXModel& newModel, const WLXModel& oldModel, const QString& oldTable, const Renames& renames)
{
    for (const auto& [oldName, newName] : renames) {
        const WLXRecord source = oldRow(oldModel, oldTable, oldName);
        const WLXRecord target =
            getDestRec(newModel.findTable(ptnProjectInfo), "ProjectInfoTitleID", kBidderTitle, pfnDescription, newName);
        if (source && target)
            target.setAsString(pfnContent, source.asString(pfnContent));
    }
}

} // namespace

void KPFDorvaAfterBidUpdate_Before50::doAfterBidUpdate(IKPFBidDataProvider* provider, WLXModel newModel,
                                                       KPFBidType bidType, WLXModel oldModel)
{
    if (bidType == KPFBidType::Tender || bidType == KPFBidType::Bidder) {
        dealBidderCostInfoUpdate(newModel, oldModel, bidType);
        if (KPFDorvaUtils::is2006SeriesID(newModel))
            moveInfo(newModel, oldModel, kBidderInfo, kBidders);
        dealTplTypes(newModel);
    } else if (bidType == KPFBidType::BudgetReview) {
        moveInfo(newModel, oldModel, ptnBidInfo, kCompilers);
        if (const WLXPropTable option = newModel.findTable(ptnOption); option.hasField("EstiByMarketRate"))
            option.setAsBoolean("EstiByMarketRate", false);
    }
    // The ratios and the norm database repair run for every bid type, after the rows above have
    // been moved.
    handleCostRatios(provider, newModel, oldModel);
    KPFDorvaUtils::repairV4OptionNormDBSelectID(newModel);
}

void KPFDorvaAfterBidUpdate_Before50::handleCostRatios(IKPFBidDataProvider* provider, const WLXModel& newModel,
                                                       const WLXModel& oldModel)
{
    // Without a template the method stops before it touches the conditions or the ratios of the
    // new model.
    const WLXModel costRatioTemplate = m_service->getCostRatioTemplateModel();
    if (!costRatioTemplate)
        return;
    const WLXTable conditions = newModel.findTable(ptnCostConditions);
    std::vector<std::pair<QString, int>> defaults;
    KPFCostRatiosSettingUtils::getDefaultRatioConditions(costRatioTemplate, defaults, -1);
    KPFCostRatiosSettingUtils::initDefaultCostConditionsTbl(conditions, defaults);

    // An old bid kept the conditions of its first unit project in that project's file beside it.
    const WLXTable oldNodes = oldModel.findTable(ptnBidNode);
    // Only the first unit project found is consulted. Without one, or without a provider to ask
    // for paths, the defaults stand.
    if (const WLXRecord unit = oldNodes ? oldNodes.locate(pfnNodeType, NodeType::UnitProject) : WLXRecord();
        unit && provider) {
        QString bidFile = provider->getBidFilePath();
        if (!fileExists(bidFile))
            bidFile = provider->getProjectFilePath() + "/Bid.WLX";
        // The unit's file lies beside the bid file and is named by the node's id: "D/Bid.WLX" with
        // id 7 gives "D/KPF_7.WLX".
        const QString unitFile = QString(bidFile).replace("Bid.WLX", QString("KPF_%1.WLX").arg(unit.id()));
        // A bid path that does not contain "Bid.WLX" comes back from the replacement unchanged;
        // the comparison keeps the bid file itself from being read as the unit's.
        if (unitFile != bidFile && fileExists(unitFile)) {
            const WLXPropTable unitOption = KPFShareWLXUtils::loadWLXModel(unitFile).findTable(ptnOption);
            KPFDorvaUtils::refreshCostCondition(newModel, unitOption.asString("CostRationInfos"));
        }
    }

    // The old ratios go only once the new ones can be made.
    const WLXTable trades = newModel.findTable(ptnTradeCostRatios);
    const WLXTable map = costRatioTemplate.findTable(ptnCostRatioMap);
    if (!conditions || !trades || !map)
        return;
    // The conditions are read here, after the unit's own have been applied, so that the ratios
    // follow them and not the bare defaults.
    const QString projectConditions =
        KPFCostRatiosSettingUtils::getProjectModelConditions(costRatioTemplate, conditions);
    trades.clear();
    KPFCostRatiosSettingUtils::initTradeCostRatiosTbl(map, trades, projectConditions, true);
}

void KPFDorvaAfterBidUpdate_Before50::dealTplTypes(const WLXModel& newModel)
{
    const WLXPropTable option = newModel.findTable(ptnOption);
    const WLXTable nodes = newModel.findTable(ptnBidNode);
    if (!KPFDorvaUtils::is2006SeriesID(newModel) || !option || !nodes)
        return;
    const WLXRecord unit = nodes.locate(pfnNodeType, NodeType::UnitProject);
    if (!unit || !nodes.hasField(pfnJobTplTypeID))
        return;
    // Text that is empty or no number turns into 0, and that 0 is also what the option receives as
    // its type further down.
    const int id = unit.asString(pfnJobTplTypeID).toInt();
    const WLXTable dictionary = getJobTplTypeDict();
    // Without the dictionary's name the project keeps its own, which the city rules read.
    if (const WLXRecord type = dictionary ? dictionary.findByID(id) : WLXRecord();
        type && option.hasField(pfnJobTplName))
        option.setAsString(pfnJobTplName, type.asString(pfnDescription));
    if (option.hasField(pfnJobTplTypeID))
        option.setAsString(pfnJobTplTypeID, intToStr(id));
}

WLXTable KPFDorvaAfterBidUpdate_Before50::getJobTplTypeDict()
{
    // The region path and the file name are joined without a separator, so the path has to end
    // with one. An absent file gives an empty table, and the caller then leaves the template name
    // alone.
    const QString path = KPFInstallPathUtils::getRegionWLXPath(*m_service->getContextService()) + "JobTplDict_06.WLX";
    if (!fileExists(path))
        return {};
    return KPFShareWLXUtils::loadWLXModel(path).findTable("JobTplTypeDict");
}
