/*
 * Fits a project's templates, cost conditions and measure ratios to the standard or the full-cost
 * way of charging fees. A trade's ratios are one comma-separated text of name=value entries:
 * dealMeasureCostRatio appends sums to it, and deleteMesaureSumRatioItem, the last step of
 * addCostWayStyle, takes them out again. The methods that take a guide row turn it into template
 * ids and file names, while updateTeplateName writes the names into the job's own table.
 */
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"

#include "Host/Features/Fees/KPFTemplateService.h"

namespace {

struct RatioSum
{
    QString name;
    QStringList members;
};

// Both the appending and the deleting loop run over this list, so a sum added here is handled by
// both. Neither sum is a member of the other.
const RatioSum kMeasureSums[] = {
    {"Ratio1200",
     {"Ratio1206", "Ratio1208", "Ratio1210", "Ratio1214", "Ratio1229", "Ratio1245", "Ratio1265", "Ratio12061",
      "Ratio12062", "Ratio12069"}},
    {"Ratio1204", {"Ratio1203", "Ratio827", "Ratio1233", "Ratio1205"}},
};

WLXRecordList ratioRows(const WLXModel& model, const QString& tableName)
{
    const WLXTable table = model.findTable(tableName);
    // A table without the ratio column yields no rows, so the callers' loops do nothing.
    return table.hasField(pfnCostRatios) ? table.records() : WLXRecordList();
}

void addCondition(const WLXTable& conditions, const char* tableName, const WLXValue& content)
{
    // A row that already exists for this table keeps its content, so a repeated call changes
    // nothing.
    if (conditions.locate(pfnTableName, tableName))
        return;
    const WLXRecord row = conditions.appendNew({{pfnTableName, tableName}, {pfnContent, content}});
    if (row.hasField(pfnBidNodeID))
        row.setAsInteger(pfnBidNodeID, 0);
}

} // namespace

int KPFDorvaTemplateTransUtils::getRateType(const WLXModel& model)
{
    const WLXField rateType = KPFDorvaProject(model).option().findField(pfnRateTypeID);
    return rateType ? rateType.asInteger() : -1;
}

bool KPFDorvaTemplateTransUtils::hasAllFeeNode(const WLXRecord& node)
{
    // A unit project counts 1, or 2 when it is full-cost, and the nodes above it hold the sum.
    const WLXField field = node.findField("IsAllFee");
    if (!field)
        return false;
    const int sum = int(field.asFloat());
    const auto type = node.as<NodeType>(pfnNodeType);
    if (type > NodeType::Building)
        return sum == int(RateType::FullCost);
    // Each unit adds at least 1, so a sum above the number of children means that some unit is
    // full-cost. Three units with one full-cost give 1 + 2 + 1 = 4, and 4 > 3.
    if (type == NodeType::Building)
        return sum > node.detailRecords(node.table(), pfnPID).count();
    // The nodes are counted by type here, because a bid's direct children can be buildings that
    // already hold the sum of several units.
    return type == NodeType::Bid && sum > node.evalExpr("bidNode.BidNodeID[NodeType in [2, 3, 4]].Count");
}

void KPFDorvaTemplateTransUtils::addCostWayStyle(const WLXModel& model)
{
    const WLXTable conditions = model.findTable(ptnCostConditions);
    const WLXValue taxAdjustment = KPFDorvaProject(model).option().value(pfnTaxAdjustID);
    // Leaving here also skips the removal of the sums below, so they stay in the ratio texts of
    // such projects.
    if (getEstiType(model) != KPFEstiType::BQ || !conditions.first() || taxAdjustment.asInteger() == -1)
        return;
    if (KPFDorvaUtils::isAVTFAKETaxMethod(model))
        addCondition(conditions, ptnCostRatioWayDict, RateType::Standard);
    addCondition(conditions, ptnTaxAdjustDict, taxAdjustment);
    deleteMesaureSumRatioItem(model, ptnTradeCostRatios);
    deleteMesaureSumRatioItem(model, ptnJobTradeCostRatios);
}

QString KPFDorvaTemplateTransUtils::calcRatioSum(const ZKRStringObjectList& ratios, const QStringList& names,
                                                 const QString& resultName)
{
    double sum = 0;
    for (int i = 0; i < ratios.count(); ++i) {
        // Whole names are compared, so Ratio1206 does not pick up Ratio12061. From Ratio1203=2,
        // Ratio827=1.5 and Ratio1206=4, the members of Ratio1204 give 2 + 1.5 = 3.5. With no
        // member present the sum is 0.
        if (names.contains(ratios.name(i)))
            sum += strToFloat(ratios.valueFromIndex(i));
    }
    return resultName + '=' + floatToStr(sum);
}

void KPFDorvaTemplateTransUtils::dealMeasureCostRatio(const WLXModel& model, const QString& tableName)
{
    for (const WLXRecord& trade : ratioRows(model, tableName)) {
        QString text = trade.asString(pfnCostRatios);
        const ZKRStringObjectList ratios(text);
        // Appends without looking for an earlier entry, so the rows must not hold the sums yet
        // when this runs.
        for (const RatioSum& sum : kMeasureSums)
            text += ',' + calcRatioSum(ratios, sum.members, sum.name);
        trade.setAsString(pfnCostRatios, text);
    }
}

void KPFDorvaTemplateTransUtils::deleteMesaureSumRatioItem(const WLXModel& model, const QString& tableName)
{
    for (const WLXRecord& trade : ratioRows(model, tableName)) {
        ZKRStringObjectList ratios(trade.asString(pfnCostRatios));
        for (const RatioSum& sum : kMeasureSums) {
            // The index is looked up anew for each sum, because a deletion shifts the entries
            // behind it.
            if (const int index = ratios.indexOfName(sum.name); index >= 0)
                ratios.Delete(index);
        }
        trade.setAsString(pfnCostRatios, ratios.delimitedText());
    }
}

void KPFDorvaTemplateTransUtils::fillTradeSummary(const WLXModel& model, RateType rateType, const WLXRecord& guideRow)
{
    const WLXField ids = guideRow.findField("GrossRateTplIDs_QFY");
    if (!ids || rateType != RateType::FullCost)
        return;
    // With spaces removed, "12, 15" gives 12 and 15. Where two templates list the same trade, the
    // later one wins.
    for (const QString& id : ids.asString().remove(' ').split(',')) {
        const WLXRecord offered =
            isInt(id) ? guideRow.table().sibling(ptnGrossRateTplDict).findByID(strToInt(id)) : WLXRecord();
        // The project's own dictionary must know the template too, or its trades would point to an
        // id it cannot resolve.
        if (!offered || !model.findTable(ptnGrossRateTempletDict).findByID(offered.id()))
            continue;
        for (const auto& [table, field] :
             {std::pair{ptnBQTradeSummary, pfnBQTradeSummaryIDs}, {ptnTradeSummary, pfnTradeSummaryIDs}}) {
            if (offered.hasField(field))
                setGrossRateID(model.findTable(table), offered.asString(field).split(','), offered.id());
        }
    }
}

void KPFDorvaTemplateTransUtils::setGrossRateID(const WLXTable& trades, const QStringList& ids, int templateID)
{
    for (const QString& id : ids) {
        if (const WLXField field = trades.findByID(strToInt(id)).findField(pfnGrossRateTempletID); field && isInt(id))
            field.setAsInteger(templateID);
    }
}

void KPFDorvaTemplateTransUtils::getDefaultGrossRate(const QString& pathPattern, const QString& folder,
                                                     const WLXRecord& guideRow, const QStringList& allowedIDs,
                                                     DefaultTemplates& defaults)
{
    if (!guideRow)
        return;
    const WLXTable offered = KPFWizardGuide::table(guideRow.model(), dbnBQEstiDB, ptnGrossRateTplDict);
    const auto takeFullCostTwin = [&](const char* field, int& id) {
        const WLXRecord standard = guideRow.masterRecord(field);
        if (!standard || !offered.findByID(standard.id()))
            return;
        const QString name = kFullCostFolder + standard.asString(pfnFileName);
        const WLXRecord twin = offered.locate(pfnFileName, name);
        // A standard file A has its twin under the name 全费用模板\A. The twin replaces the default
        // only if the guide offers it, its id is allowed and its file exists; otherwise the
        // caller's value stays.
        if (twin && allowedIDs.contains(intToStr(twin.id())) && fileExists(pathPattern.arg(folder, name)))
            id = twin.id();
    };
    takeFullCostTwin(pfnBQDefaultGrossRateTpl, defaults.bqTemplateID);
    takeFullCostTwin(pfnMeasureDefaultGrossRateTpl1, defaults.measureTemplateID);

    const QString measureFile = pathPattern.arg(folder, "全费用模板\\措施项目.CSX");
    // The field's value is not read: its presence, together with the file, is what switches the
    // measure file on.
    if (guideRow.hasField(pfnMeasureDefaultGrossRateTpl2) && fileExists(measureFile))
        defaults.measureFile = measureFile;
}

QString KPFDorvaTemplateTransUtils::getSummaryTplFileName(const WLXRecord& guideRow, RateType rateType)
{
    if (rateType == RateType::Standard)
        return trim(guideRow.asString(pfnSummaryTpl));
    return rateType == RateType::FullCost ? "全费用模板\\费用汇总.FY" : "";
}

void KPFDorvaTemplateTransUtils::updateTeplateName(const IKPFJobService* job)
{
    if (!KPFDorvaUtils::isFullCostRatioWay(job))
        return;
    const WLXPropTable names = job->model().findTable(ptnOptionEx);
    const bool is2009 = KPFDorvaUtils::is2009SeriesID(job);
    const QString place = job->location().isEmpty() ? "Dorva省" : job->location();
    names.setAsString(pfnSummaryTplFileName,
                      is2009 ? kFullCostFolder + place + "建筑、装饰装修、安装工程" : "全费用模板\\费用汇总");

    // The 2006 branch puts the folder before the name already stored, so the table must still hold
    // the standard name at that point. In series that match neither branch the measure template
    // name stays unchanged.
    if (is2009 || KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(job))
        names.setAsString(pfnMeasureTplFileName, "全费用模板\\措施项目");
    else if (KPFDorvaUtils::is2006SeriesID(job))
        names.setAsString(pfnMeasureTplFileName, kFullCostFolder + names.asString(pfnMeasureTplFileName));
}
