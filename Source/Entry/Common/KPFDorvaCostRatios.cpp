/*
 * Gathers a project's cost ratios into its table of ratios per trade and finds the files that
 * belong to them. refreshCostRatios first restores the cost conditions and then collects from
 * gross-rate templates, measures and summary lines, each passing its "name=value" entries through
 * setRatio. The other methods choose ratio files and grid layouts by norm database, template name
 * and tax method, update the dictionary of fee types and set the default template type. Where the
 * project does not give enough to decide, they mostly leave the caller's data unchanged or return
 * an empty text.
 */
#include "Host/Base/ZKRStringObjectList.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

using Ratios = KPFCostRatiosSettingUtils;
using NamedIDs = std::vector<std::pair<const char*, int>>;

/// The kinds of fee of the measures that older dictionaries lack.
const NamedIDs kMeasureFees = {{"夜间施工增加费", 1206},       {"二次搬运费", 1210},     {"冬雨季施工增加费", 1214},
                               {"已完工程及设备保护费", 1208}, {"工程定位复测费", 1229}, {"非夜间施工照明费", 12061},
                               {"临时保护设施费", 12062},      {"赶工措施费", 1245},     {"行车行人干扰增加费", 1265},
                               {"反季节栽植措施费", 12069}};
// The 2000 series numbers its templates differently: "马鞍山市" is 5 here and 3 in the list below. An
// ID therefore has a meaning only together with the series.
const NamedIDs kJobTplTypes2000 = {{"通用(综合取费)", 1}, {"通用(一般取费)", 2}, {"蚌埠市", 3},
                                   {"合肥市", 4},         {"马鞍山市", 5},       {"Dorva省", 6}};
const NamedIDs kJobTplTypes = {{"Dorva省", 1}, {"马鞍山市", 3}, {"芜湖市", 4},  {"黄山市", 5},
                               {"池州市", 6},  {"铜陵市", 7},   {"安庆市", 16}, {"宣城市", 17}};

/// -1 for an unknown name.
int idOf(const NamedIDs& list, const QString& name)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& each) { return sameText(each.first, name); });
    return found == list.end() ? -1 : found->second;
}

int getMainTradeSummaryID(const WLXModel& model)
{
    // Measures and summary lines carry no trade of their own here, so their ratios go to the
    // project's main trade. In a BQ estimate that calculates gross rates by item, that is the BQ
    // trade.
    const WLXPropTable option = model.findTable(ptnOption);
    const bool byBQItem = KPFDorvaUtils::isBQEsti(model) &&
                          option.as<GrossRateCalcStyle>(pfnGrossRateCalcStyle) == GrossRateCalcStyle::ByBQItem;
    return option.asInteger(byBQItem ? pfnBQTradeSummaryID : pfnTradeSummaryID);
}

void setRatio(const WLXModel& model, int tradeSummaryID, const QString& entry)
{
    Ratios::doRefreshJobTradeRatios(model.findTable(ptnTradeCostRatios), tradeSummaryID, entry);
}

void collectGrossRateTempletRatios(const WLXModel& model)
{
    for (const WLXRecord& grossRate : model.findTable(ptnGrossRateTempletDict).records()) {
        // A template that no trade uses has nowhere to put its ratios and is skipped.
        const WLXRecord trade = model.findTable(ptnTradeSummary).locate(pfnGrossRateTempletID, grossRate.id());
        if (!trade)
            continue;
        for (const WLXRecord& line : grossRate.asTable(pfnTempletDetail).records()) {
            // Null means that no ratio was given; a ratio of 0 is passed on.
            if (!line.isNull(pfnCostRatio))
                setRatio(model, trade.id(), Ratios::ratioEntry(line));
        }
    }
}

void collectZJCSRatios(const WLXModel& model)
{
    for (const WLXRecord& formula : model.findTable(ptnCSXMFormulaEstiItem).records()) {
        // The fee is known only by the description of the measure's type, two links away from the
        // formula.
        const WLXRecord type = formula.masterRecord(pfnMeasureItemID).masterRecord(pfnMeasureItemTypeID);
        if (!type || formula.isNull(pfnCostRatio))
            continue;
        const QString name = type.asString(pfnDescription);
        const WLXRecord fee = model.findTable(ptnGrossRateTypeDict).locate(pfnDescription, name);
        // The project's own dictionary takes precedence over the built-in list. If it lacks
        // "二次搬运费", the list gives 1210, and a ratio of 0.5 is stored as the name for 1210 followed
        // by "=0.5". A name that neither knows is dropped.
        if (const int id = fee ? fee.id() : idOf(kMeasureFees, name); id != -1)
            setRatio(model, getMainTradeSummaryID(model), Ratios::ratioName(id) + '=' + formula.asString(pfnCostRatio));
    }
}

void collectSummaryRatios(const WLXModel& model)
{
    for (const WLXRecord& line : model.findTable(ptnSummary).records()) {
        // Takes only lines that have both a fee type and a ratio.
        if (!line.isNull(pfnGrossRateTypeID) && !line.isNull(pfnCostRatio))
            setRatio(model, getMainTradeSummaryID(model), Ratios::ratioEntry(line));
    }
}

/// Empty where the province has published no ratios.
QString ratioFileName(const WLXModel& model)
{
    const WLXPropTable option = model.findTable(ptnOption);
    const int normDB = option.asInteger(pfnNormDBID);
    const auto tax = option.as<TaxMethod>(pfnTaxMethod);
    // Picks a name by tax method; an unknown method gives an empty one, as does a file that does
    // not exist for that method.
    const auto byTax = [&](const char* business, const char* general, const char* simple) {
        return tax == TaxMethod::BusinessTax  ? business
               : tax == TaxMethod::GeneralVat ? general
               : tax == TaxMethod::SimpleVat  ? simple
                                              : "";
    };

    // Hefei is tested first, so its template name outweighs the norm database. Municipal2009 by
    // itself counts as Hefei only under business tax: with general VAT and another template it
    // falls through to "费率文件_Dorva(增值税).WLX".
    if (KPFDorvaUtils::isHeFeiJobTplName(model) ||
        isOneOf(normDB, {NormDB::HefeiBuilding2000, NormDB::HefeiDecoration2000, NormDB::HefeiMunicipal2009,
                         NormDB::HefeiLandscape2009}) ||
        (normDB == NormDB::Municipal2009 && tax == TaxMethod::BusinessTax))
        return byTax("费率文件_合肥(营业税).WLX", "费率文件_合肥(增值税).WLX", "费率文件_合肥(简易计税).WLX");
    if (isOneOf(normDB, {NormDB::Repair1993, NormDB::Repair1998}))
        return byTax("费率文件_93_98(营业税).WLX", "", "");
    return byTax("费率文件_Dorva(营业税).WLX", "费率文件_Dorva(增值税).WLX", "");
}

// Expects a project of the 2000, 2006 or 2009 series; whatever is neither 2000 nor 2009 gets a
// 2006 name.
const char* costRatioWLFName(const IKPFService* service)
{
    const int normDB = service->mainNormDBID();
    const bool isHefei = KPFDorvaUtils::isHeFeiJobTplName(service);
    const bool isBusinessTax = KPFDorvaUtils::isBTMethod(service);
    if (KPFDorvaUtils::is2000SeriesID(service))
        return isHefei || isOneOf(normDB, {NormDB::HefeiBuilding2000, NormDB::HefeiDecoration2000})
                   ? "Job_CostRatiosSetting_2000_合肥.WLF"
                   : "Job_CostRatiosSetting_2000_Dorva.WLF";
    if (KPFDorvaUtils::is2009SeriesID(service)) {
        // Follows the same rule for Municipal2009 as ratioFileName, so that layout and ratio file
        // agree on what counts as Hefei.
        if (isHefei || isOneOf(normDB, {NormDB::HefeiMunicipal2009, NormDB::HefeiLandscape2009}) ||
            (isBusinessTax && normDB == NormDB::Municipal2009))
            return isBusinessTax ? "Job_CostRatiosSetting_2009_合肥.WLF" : "Job_CostRatiosSetting_2009_合肥_AVT.WLF";
        return isBusinessTax ? "Job_CostRatiosSetting_2009_Dorva.WLF" : "Job_CostRatiosSetting_2009_Dorva_AVT.WLF";
    }
    // Outside Hefei the 2006 layout does not depend on the tax method.
    if (!isHefei)
        return "Job_CostRatiosSetting_2006_Dorva.WLF";
    return isBusinessTax ? "Job_CostRatiosSetting_2006_合肥营业税.WLF" : "Job_CostRatiosSetting_2006_合肥.WLF";
}

/// -1 when the project does not tell.
int jobTplTypeID(const IKPFService* service)
{
    const QString name = service->option().asString(pfnJobTplName);
    if (!KPFDorvaUtils::is2000SeriesID(service))
        return idOf(kJobTplTypes, name);
    // Only the 2000 series falls back on the stored type ID when the name is empty. "合肥市" gives 4
    // in that series and -1 in the others, whose list does not contain it.
    return name.isEmpty() ? strToInt(service->option().asString(pfnJobTplTypeID)) : idOf(kJobTplTypes2000, name);
}

} // namespace

void KPFDorvaUtils::refreshCostRatios(const WLXModel& model)
{
    refreshCostCondition(model, {});
    collectGrossRateTempletRatios(model);
    collectZJCSRatios(model);
    collectSummaryRatios(model);
}

void KPFDorvaUtils::refreshCostCondition(const WLXModel& model, QString conditions)
{
    // The parameter is taken by value so that the project's stored conditions can stand in for an
    // empty text.
    if (conditions.isEmpty())
        conditions = KPFDorvaProject(model).option().asString("CostRationInfos");
    for (const QString& entry : conditions.split(',')) {
        QStringList pieces = entry.split('=');
        if (pieces.size() != 2)
            continue;
        // The entry names an ID field, the table its dictionary: "TaxID=2" sets the row for
        // "TaxDict" to 2. Entries without exactly one "=", with an unknown name or with the value
        // -1 change nothing.
        const WLXRecord row = model.findTable(ptnCostConditions).locate(pfnTableName, pieces[0].replace("ID", "Dict"));
        if (const int value = strToInt(pieces[1]); row && value != -1)
            row.setAsInteger(pfnContent, value);
    }
}

void KPFDorvaUtils::doUpdateTradeCostRatios(const WLXModel& model, bool useJobTable)
{
    // Appends without looking at the existing entries, so it is meant for rows that do not have
    // this one yet.
    for (const WLXRecord& trade : model.findTable(useJobTable ? ptnJobTradeCostRatios : ptnTradeCostRatios).records())
        trade.setAsString(pfnCostRatios, trade.asString(pfnCostRatios) + ",Ratio991=0");
}

QString KPFDorvaUtils::getGrossRateTypeDictModel(const WLXModel& model, IKPFContextService* context)
{
    const INormDBInfo* normDB =
        context ? context->normDBList().findNormDB(KPFDorvaProject(model).option().asInteger(pfnNormDBID)) : nullptr;
    // The cast turns a negative type into a very large number, so the single comparison below
    // guards both ends of the array.
    const auto estiType = size_t(getEstiType(model));
    if (!normDB || estiType >= std::size(c_EstiTemplatePaths))
        return {};
    const INormDBSeries& series = normDB->series();
    return series.fullPath(series.location + c_EstiTemplatePaths[estiType] + "费用文件\\费用项字典.WLX");
}

void KPFDorvaUtils::doUpdateGrossRateTypeDict(const WLXModel& model, IKPFContextService* context)
{
    const QString path = getGrossRateTypeDictModel(model, context);
    const WLXTable types = model.findTable(ptnGrossRateTypeDict);
    if (!types || !fileExists(path))
        return;
    for (const WLXRecord& type : KPFShareWLXUtils::loadWLXModel(path).findTable(ptnGrossRateTypeDict).records()) {
        // Merges and never removes: with types 1 and 2 in the project and 2 and 3 in the file, 2
        // is overwritten, 3 is added and 1 stays.
        if (const WLXRecord known = types.locate(pfnGrossRateTypeID, type.id()))
            known.assign(type);
        else
            types.appendFrom({type});
    }
}

void KPFDorvaUtils::getRatioFiles(std::vector<KPFRatioFile>& files, const IKPFService* service)
{
    // For other series the list is not touched, so files that the caller already has remain.
    if (is2000SeriesID(service) || is2006SeriesID(service) || is2009SeriesID(service))
        getRatioFiles(files, service->model(), service->context().normDBList().findSeries(getSeriesID(service)));
}

void KPFDorvaUtils::getRatioFiles(std::vector<KPFRatioFile>& files, const WLXModel& model, const INormDBSeries* series)
{
    if (!series || !model)
        return;
    // From here on the list is replaced, not extended. It ends up with one file, or empty when
    // there is no name or the file is not installed.
    files.clear();
    const QString name = ratioFileName(model);
    if (const QString path = series->fullPath(series->location + name); !name.isEmpty() && fileExists(path))
        files.push_back({series->name, path});
}

QString KPFDorvaUtils::getCostRatioWLFFile(const IKPFService* service)
{
    return service
               ? KPFInstallPathUtils::getRegionWLFPath(service->context()) + "统一设置费率/" + costRatioWLFName(service)
               : QString();
}

void KPFDorvaUtils::doInitDefaultCostConditionsJobTplType(const IKPFService* service, QString& conditions)
{
    if (!service || !service->option().hasField(pfnJobTplName))
        return;
    const WLXRecord row = service->model().findTable(ptnCostConditions).locate(pfnTableName, ptnJobTplTypeDict);
    const int id = jobTplTypeID(service);
    // An unknown template type leaves both the row and the text as they were; "芜湖市", for example,
    // has no number in the 2000 series.
    if (!row || id == -1)
        return;
    row.setAsInteger(pfnContent, id);
    ZKRStringObjectList list(conditions);
    // The text gets the same ID as the row, because refreshCostCondition can later write the text
    // back into the rows.
    list.setValueFromIndex(list.indexOfName(pfnJobTplTypeID), intToStr(id));
    conditions = list.delimitedText();
}
