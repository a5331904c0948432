/*
 * Hooks the province's steps into the import of a project file, from the question whether the file
 * may come in to the settling of prices afterwards. doRegister puts each hook in the importer's
 * list or in this feature's own, and the host calls them from there. The hooks share no members:
 * what one leaves for later steps is written into the models, such as the TaxRatioChange field on
 * the resources. Tax method, trade and tax adjustment are read from the models' option tables and
 * steer the choices.
 */
#include "Source/Import/ProjectFile/KPFDorvaJobImportFileServicePlugin.h"

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Resources/KPFResourceNames.h"
#include "Source/CostRatio/Templates/KPFDorvaCostRatioReplaceTempletSerive.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

namespace {

using Utils = KPFDorvaUtils;

// The delete statement in doInitialize spells this field name out in its text, so the two have to
// change together.
constexpr char kVerticalTransportFlag[] = "IsCZYSNormItem";
constexpr char kTaxRatioChange[] = "TaxRatioChange";
constexpr char kProjectCostStandard[] = "ProjectCostStandard";
/// The tax adjustment under which this cement keeps its own ratio whatever its norm database says.
constexpr int kCementTaxAdjust = 8;
constexpr char kCementCode[] = "JZ13651";
constexpr double kCementTaxRatio = 0.8849;
constexpr int kNoTrade = -1;

WLXValue optionValue(const WLXModel& model, const char* field)
{
    const WLXPropTable option = model.findTable(ptnOption);
    return option && option.hasField(field) ? option.value(field) : WLXValue();
}

bool isTrue(const WLXRecord& record, const char* field)
{
    return record.hasField(field) && record.asBoolean(field);
}

// Adds the field on first use, which changes the schema of the whole resource table: rows that are
// not flagged read false through the default. Later calls find the field and only set the value.
void flagTaxRatioChange(const WLXRecord& resource)
{
    if (!resource.hasField(kTaxRatioChange))
        resource.table().tableSchema().addField(QString(kTaxRatioChange) + ": bool default false");
    resource.setAsBoolean(kTaxRatioChange, true);
}

} // namespace

void KPFDorvaJobImportFileServicePlugin::doRegister()
{
    IKPFImporterServicePlugin& importer = m_host->importer();
    KPFImportFileHookLists& own = m_host->own();
    m_hooks.add<KPFDorvaImportAfterInsertPlugin>(importer, m_job);
    m_hooks.add<KPFDorvaAfterImportJobCostRatioPlugin>(own);
    m_hooks.add<KPFDorvaCustomImportMeasureItemCostRatiosPlugin>(own, m_job);
    m_hooks.add<KPFDorvaImporterInitializePlugin>(importer, m_job);
    m_hooks.add<KPFDorvaImporterFinalizePlugin>(importer, m_job);
    m_hooks.add<KPFDorvaDealImportFileMaterialSupplyTypePlugin>(own);
    m_hooks.add<KPFDorvaBeforeImportKPFFileDataPlugin>(own, m_job);
    m_hooks.add<KPFDorvaJobQueryCanImportPlugin>(own, m_job);
}

void KPFDorvaJobQueryCanImportPlugin::doQueryCanImport(bool& canImport, WLXModel sourceModel, QString& message)
{
    // In these series the tax method alone decides, and the norm-database choice is not compared.
    // A tax method that is null on either side counts as different, so the import is refused.
    if (Utils::is2006SeriesID(m_job) || Utils::is2000SeriesID(m_job) || Utils::is2009SeriesID(m_job)) {
        const WLXValue theirs = optionValue(sourceModel, pfnTaxMethod);
        const WLXValue ours = optionValue(m_job->model(), pfnTaxMethod);
        // Equal tax methods allow the import even where an earlier hook refused it.
        if (!theirs.isNull() && !ours.isNull() && theirs.asInteger() == ours.asInteger()) {
            canImport = true;
            return;
        }
        message = "不同计税方式工程不能相互导入，请重新选择";
        canImport = false;
        return;
    }
    // Tax methods are not compared here, so a file of another tax method can get through;
    // KPFDorvaImporterFinalizePlugin then resets the prices.
    Utils::isSameNormDBSelectID(m_job->model(), sourceModel, canImport);
    if (!canImport)
        message = "当前工程与导入工程数据库不一致";
}

// Applies to the 2006 and 2009 series only. A resource stays unflagged when its norm database or
// its item there cannot be found, since there is then no ratio to compare with.
void KPFDorvaBeforeImportKPFFileDataPlugin::doBeforeImportKPFFileData(IKPFJobService* service)
{
    m_normResources.clear();
    if (!service || !(Utils::is2006SeriesID(service) || Utils::is2009SeriesID(service)))
        return;
    const WLXModel model = service->model();
    const WLXTable resources = model.findTable(ptnResource);
    if (!resources)
        return;
    const WLXTable links = model.findTable(ptnRelatedResDetail);
    const int taxAdjust = optionValue(model, pfnTaxAdjustID).asInteger();
    const auto fromNormDB = [](const WLXRecord& resource) {
        return !resource.isNull(pfnDBID) && !resource.isNull(pfnDBItemID);
    };
    // The ids are gathered over all databases before the main loop, so that a database can be
    // asked for its resources in one call. With resources (database 1, item 10) and (database 2,
    // item 20), both databases are asked for 10 and 20, and the look-up by item id below picks the
    // right one.
    QList<int> itemIds;
    for (const WLXRecord& resource : resources.records()) {
        if (fromNormDB(resource) && !itemIds.contains(resource.asInteger(pfnDBItemID)))
            itemIds << resource.asInteger(pfnDBItemID);
    }
    for (const WLXRecord& resource : resources.records()) {
        if (!fromNormDB(resource))
            continue;
        const int dbID = resource.asInteger(pfnDBID);
        auto cached = m_normResources.find(dbID);
        if (cached == m_normResources.end()) {
            INormDBInfo* normDB = service->context().normDBList().findNormDB(dbID);
            const WLXModel normModel = normDB ? normDB->resourceModel(itemIds) : WLXModel();
            if (!normModel)
                continue;
            cached = m_normResources.emplace(dbID, normModel).first;
        }
        const WLXRecord original = cached->second.findTable(ptnResource).findByID(resource.asInteger(pfnDBItemID));
        if (!original)
            continue;
        // The exception needs all three: root code JZ13651, tax adjustment 8 and a ratio of 0.8849
        // within the tolerance. Otherwise the cement is treated like any other resource. The test
        // stands before the link step, which could overwrite the ratio.
        if (KPFResourceUtils::getRootCode(resource.asString(pfnCode)).compare(kCementCode, Qt::CaseInsensitive) == 0 &&
            taxAdjust == kCementTaxAdjust && sameValue(resource.asFloat(pfnTaxRatio), kCementTaxRatio, kTolerance))
            continue;
        // A resource whose market rate is locked and which is expressly not provisional is flagged
        // without comparing ratios. It also keeps its own ratio, because the link step is passed
        // over. Where the table has no provisional field, this case does not apply.
        if (isTrue(resource, pfnMarketRateLocked) && resource.hasField(pfnIsProvisional) &&
            !resource.asBoolean(pfnIsProvisional)) {
            flagTaxRatioChange(resource);
            continue;
        }
        // The link's ratio replaces the resource's before the comparison. Say the resource has
        // 0.90, its link 0.97 and the norm database 0.97: the resource becomes 0.97 and is not
        // flagged. With a link of 0.95 it becomes 0.95 and is flagged, given a tolerance smaller
        // than 0.02.
        if (links) {
            if (const WLXRecord link = links.locateEx(wlxFilter("ResID=%1", resource.asInteger(pfnResID))))
                resource.setValue(pfnTaxRatio, link.value(pfn_TaxRatio));
        }
        if (!sameValue(resource.asFloat(pfnTaxRatio), original.asFloat(pfnTaxRatio), kTolerance))
            flagTaxRatioChange(resource);
    }
}

void KPFDorvaImporterInitializePlugin::doInitialize(WLXModel& source, WLXModel& target, bool /*keepsQuantities*/,
                                                    bool useCurrentProjectPrice)
{
    if (source.findTable(ptnFBFXNormItem).hasField(kVerticalTransportFlag))
        source.executeSQL("delete from FBFX:NormItem where IsCZYSNormItem == 1");
    const WLXPropTable option = target.findTable(ptnOption);
    // The choice is kept twice, in the job's settings and in the target's option table; both are
    // written only if the option table has the field.
    if (option && option.hasField(ResField::IsUseCurrProjPrice)) {
        m_job->context().settings().setValue(sopQueryHistoryProject, sopHistoryProjectPrice, useCurrentProjectPrice);
        option.setAsBoolean(ResField::IsUseCurrProjPrice, useCurrentProjectPrice);
    }
    Utils::dealBQItemOwnerRate(source, ptnFBFXBQItem);
}

void KPFDorvaImportAfterInsertPlugin::doAfterInsert(WLXRecord /*sourceRecord*/, WLXRecord insertedRecord,
                                                    const QString& /*tableName*/)
{
    Utils::changeRecordTradeSummaryID(insertedRecord, m_job->model());
}

void KPFDorvaDealImportFileMaterialSupplyTypePlugin::doDealMaterialSupplyType(WLXTable& resources, int carried)
{
    if (!resources || carried == 0)
        return;
    for (const WLXRecord& resource : resources.locateAll(pfnSupplyTypeID, int(SupplyType::Owner)))
        resource.setAsInteger(pfnSupplyTypeID, int(SupplyType::Contractor));
}

void KPFDorvaCustomImportMeasureItemCostRatiosPlugin::doCustomImportMeasureItemCostRatios(WLXModel source,
                                                                                          WLXModel target)
{
    const WLXTable measures = source.findTable(ptnCSXMMeasureItem);
    const WLXTable tradeRatios = target.findTable(ptnTradeCostRatios);
    const WLXPropTable option = target.findTable(ptnOption);
    if (!measures || !tradeRatios || !option)
        return;
    const WLXTable formulas = source.findTable(ptnCSXMFormulaEstiItem);
    for (const WLXRecord& item : measures.records()) {
        if (isTrue(item, pfnIsQuantifiableBill))
            continue;
        // Also in BQ estimates, whose measures keep a trade of their own: the option's trade is the one meant.
        const int trade = option.asInteger(pfnTradeSummaryID);
        const QString name = costRatioFieldName(item);
        if (trade == kNoTrade || name.isEmpty() || !formulas)
            continue;
        // Only the first formula row of the measure supplies the ratio. For a field F and a ratio
        // of 5, the call below receives the text F=5 for the option's trade.
        const WLXRecordList details = formulas.locateAll(pfnMeasureItemID, item.id());
        if (details.isEmpty())
            continue;
        KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(tradeRatios, trade,
                                                           name + "=" + details.first().asString(pfnCostRatio));
    }
}

// The measure type, with an underscore before it, is compared with the field aliases of the ratio
// map. For a measure of type 12 under a parent of type 3 the search accepts _12 or _3, and the
// first such field in schema order wins, whether it matched the measure or the parent.
QString KPFDorvaCustomImportMeasureItemCostRatiosPlugin::costRatioFieldName(const WLXRecord& measureItem) const
{
    if (!m_job)
        return {};
    const WLXModel ratios = m_job->service<IKPFRatioFilesService>().model();
    const WLXTable map = ratios.findTable(ptnCostRatioMap);
    if (!map)
        return {};
    const QString own = "_" + measureItem.asString(pfnMeasureItemTypeID);
    const WLXRecord parent = measureItem.hasField(pfnPID) ? measureItem.masterRecord(pfnPID) : WLXRecord();
    const QString parents = parent ? "_" + parent.asString(pfnMeasureItemTypeID) : QString();
    const WLXTableSchema schema = map.tableSchema();
    for (int index = 0; index < schema.fieldCount(); ++index) {
        const WLXFieldSchema field = schema.fieldSchema(index);
        const QString alias = field.aliasName();
        // Without a parent its text is empty and would match a field whose alias is empty, so the
        // second comparison is made only when there is a parent.
        if (alias.compare(own, Qt::CaseInsensitive) == 0 ||
            (parent && alias.compare(parents, Qt::CaseInsensitive) == 0))
            return field.fieldName();
    }
    return {};
}

// The trade comes from the option table, not from the argument. The id of that trade's ratio row
// becomes the content of the ProjectCostStandard condition; if either row is missing, the
// condition stays as it was.
void KPFDorvaAfterImportJobCostRatioPlugin::doAfterImportJobCostRatio(int /*tradeSummaryID*/, IKPFJobService* service)
{
    const WLXModel model = service ? service->model() : WLXModel();
    if (!model)
        return;
    const WLXTable conditions = model.findTable(ptnCostConditions);
    const WLXTable tradeRatios = model.findTable(ptnTradeCostRatios);
    const WLXPropTable option = model.findTable(ptnOption);
    if (!conditions || !tradeRatios || !option)
        return;
    if (const WLXRecord ratios = tradeRatios.locate(pfnTradeSummaryID, option.value(pfnTradeSummaryID))) {
        if (const WLXRecord standard = conditions.locate("tableName", kProjectCostStandard))
            standard.setAsInteger(pfnContent, ratios.id());
    }
    if (!Utils::is2006SeriesID(model) && Utils::isNeedFullCostRatioWay(model))
        KPFDorvaCostRatioReplaceTempletSerive(service).doChangeCostRatioWay();
}

void KPFDorvaImporterFinalizePlugin::doFinalize(WLXModel& source, WLXModel& target, ZKRHash<int, int>& /*resources*/,
                                                ZKRHash<int, int>& /*normItems*/)
{
    dealDiffRTaxMethod(source, target);
}

// Does nothing when both projects have the same tax method. Otherwise the prices come first, taken
// from the two backup rates of each resource, then the usages of the mixes, and last the hash
// codes.
void KPFDorvaImporterFinalizePlugin::dealDiffRTaxMethod(const WLXModel& source, const WLXModel& target)
{
    const WLXPropTable sourceOption = source.findTable(ptnOption);
    const WLXPropTable targetOption = target.findTable(ptnOption);
    if (!sourceOption || !targetOption)
        return;
    if (sameValue(sourceOption.asFloat(pfnTaxMethod), targetOption.asFloat(pfnTaxMethod), kTolerance))
        return;
    const WLXTable sourceResources = source.findTable(ptnResource);
    const WLXTable resources = target.findTable(ptnResource);
    if (!sourceResources || !resources)
        return;

    const bool notSimple = targetOption.as<TaxMethod>(pfnTaxMethod) != TaxMethod::SimpleVat;
    const bool fromOld = sourceOption.hasField(pfnIsUpdateFromV4) && sourceOption.asBoolean(pfnIsUpdateFromV4);
    const WLXTable mixes = target.findTable(ptnMixResLMMDetail);
    const bool missingPreTax = mixes && !mixes.createRecordList("isNull(PreTaxUsage)").isEmpty();
    bool allFilled = true;
    for (const WLXRecord& resource : resources.records()) {
        // Missing backup rates are looked up in the norm database only for files updated from V4
        // or when some mix row lacks its PreTaxUsage. Otherwise the resource keeps its price and
        // does not lead to the message below.
        if (resource.isNull(kBackupBudgetRate) || resource.isNull(kBackupBudgetPreTaxRate)) {
            if (!fromOld && !missingPreTax)
                continue;
            INormDBInfo* normDB = m_job->context().normDBList().findNormDB(resource.asInteger(pfnDBID));
            if (!normDB)
                continue;
            Utils::fillingDiffTaxField(normDB->model(), resource, allFilled);
        }
        if (!resource.isNull(kBackupBudgetRate) && !resource.isNull(kBackupBudgetPreTaxRate))
            reSetResourcePrice(sourceResources, resource, notSimple);
    }
    if (!allFilled)
        TXRBMessageBox::tip("计税模式不同，价格需要自行确认！");
    if (mixes) {
        // A row that no norm database knows has no usage of the other kind: it keeps the one it has.
        const char* chosen = notSimple ? pfnPreTaxUsage : kTaxUsage;
        for (const WLXRecord& component : mixes.records()) {
            if (const WLXValue usage = valueOrNull(component, chosen); !usage.isNull())
                component.setValue(pfnUsage, usage);
        }
    }
    refreshNormItemHashCode(target);
}

// A resource without a source record keeps its prices, so rows that the open project already had
// are left alone unless they match one of the file.
void KPFDorvaImporterFinalizePlugin::reSetResourcePrice(const WLXTable& sourceResources, const WLXRecord& resource,
                                                        bool notSimple) const
{
    const WLXRecord original = getSrcRecord(sourceResources, resource);
    if (!original)
        return;
    const WLXValue price = resource.value(notSimple ? kBackupBudgetPreTaxRate : kBackupBudgetRate);
    resource.setValue(pfn_BudgetRate, price);
    if (!resource.asBoolean(pfnIsRefered))
        resource.setValue(pfn_MarketRate, price);
    // The forced-price mark is dropped, together with the rate cleared beside it, only if both the
    // file's resource and the open project's carry it.
    if (isTrue(original, pfnIsForceModifyBudgetRate) && isTrue(resource, pfnIsForceModifyBudgetRate)) {
        resource.setIsNull(pfn__BudgetRate);
        resource.setIsNull(pfnIsForceModifyBudgetRate);
    }
}

// A code without @ is looked up as it stands. For a code with @, description, spec and unit
// identify the row instead, first among referred rows with a quantity above 0, then among referred
// rows of any quantity.
WLXRecord KPFDorvaImporterFinalizePlugin::getSrcRecord(const WLXTable& sourceResources, const WLXRecord& resource)
{
    const QString code = resource.asString(pfnCode);
    if (!code.contains('@'))
        return sourceResources.locate(pfnCode, code);
    WLXRecord found = sourceResources.locateEx(
        wlxFilter("(Description = %1) and (Spec = %2) and (Unit = %3) and (Quantity > 0) and IsRefered",
                  resource.asString(pfnDescription), resource.asString(pfnSpec), resource.asString(pfnUnit)));
    if (!found)
        found = sourceResources.locate({{pfnDescription, resource.value(pfnDescription)},
                                        {pfnSpec, resource.value(pfnSpec)},
                                        {pfnUnit, resource.value(pfnUnit)},
                                        {pfnIsRefered, true}});
    // Neither look-up finding anything means there is no source record.
    if (!found)
        return {};
    // Equal description, spec and unit are not enough: the root codes have to agree too, without
    // regard to case. If they differ, the result is empty and no further row is tried.
    return KPFResourceUtils::getRootCode(found.asString(pfnCode))
                       .compare(KPFResourceUtils::getRootCode(code), Qt::CaseInsensitive) == 0
               ? found
               : WLXRecord();
}

// The old codes are set to null in every row before the helper fills them. This object is passed
// along to answer token queries, which doQueryDefToken hands on to the job's hooks.
void KPFDorvaImporterFinalizePlugin::refreshNormItemHashCode(const WLXModel& target)
{
    const WLXTable normItems = target.findTable(ptnFBFXNormItem);
    if (!normItems || !normItems.hasField(pfnHashCodeInNormDB))
        return;
    for (const WLXRecord& item : normItems.records())
        item.setIsNull(pfnHashCodeInNormDB);
    KPFNormItemUtils::fillNormItemHashCode(normItems, m_job->context().normDBList(), this);
}

void KPFDorvaImporterFinalizePlugin::doQueryDefToken(const QString& queryName, QString& tokens)
{
    m_job->plugin<IKPFJobContextProxyPlugin>().call(&IKPFQueryDefTokenPlugin::doQueryDefToken, queryName, tokens);
}

void KPFDorvaImporterFinalizePlugin::doQueryNormDBToken(int normDBID, QString& token)
{
    doQueryDefToken(intToStr(normDBID), token);
}
