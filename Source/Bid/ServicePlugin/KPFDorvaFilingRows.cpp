// The rows that the province's filing and cost-index interfaces expect beyond those of an e-bid.
#include "Source/Bid/ServicePlugin/KPFDorvaKPFBDSTransferPlugin.h"

#include "Host/Base/KPFExprTokens.h"
#include "Host/Features/EBid/KPFPriceAnalysis.h"
#include "Source/Bid/ServicePlugin/KPFDorvaExportOmissions.h"

namespace {

using Utils = KPFDorvaUtils;

constexpr char kLawFees[] = "LawfeeAndTaxItem";
constexpr char kSectionInfo[] = "FBFX:BQTitleInfo";
constexpr char kBQGrossRates[] = "FBFX:BQGrossRate";
constexpr char kBaseAmountValue[] = "BaseAmountValue";
constexpr char kIsLeafTitle[] = "IsLeafTitle";
constexpr char kCostBaseMapping[] = "CostBaseMapping";
constexpr char kMeasureBaseWords[] = "_BaseAmountValue";
constexpr char kMeasureTableKind[] = "MeasureTable";

// Kinds strictly between this one and kTaxType are the single law fees, so 802 is one of them,
// while 800 and 900 are not.
constexpr int kLawFeeParentType = 800;
constexpr int kTaxType = 900;
constexpr int kLawFeeTotalType = 33;
constexpr int kPollutionFeeType = 802;
constexpr int kEngineeringFeeType = 103;
constexpr int kInstallLabourAdjustType = 177;
// Unlike the other kinds here, this is compared with the id of a row in the table of fee kinds,
// not with its GrossRateTypeID.
constexpr int kCompositeRateTypeID = 1400;
constexpr int kOtherRateComponentType = 1600;
constexpr int kLabourRateType = 101;
constexpr int kMachineRateType = 301;

/// The sections that the authority reports the works of a trade in.
struct KPFTradeSections
{
    // Matched against the project's BQTradeID option.
    int trade;
    QChar letter;
    /// The first digit of the section codes of the norm books.
    int prefix;
    // The order is part of the data: a name's position gives both the code that is written and the
    // prefix that items are matched by.
    QStringList names;
};

// For trade 1 the third name gets the code "A3" and collects the items of section 103. Inserting
// or moving a name shifts the codes and prefixes of all names after it.
const KPFTradeSections kTradeSections[] = {
    {1,
     'A',
     1,
     {"土石方工程", "桩基工程", "砌筑工程", "混凝土及钢筋混凝土工程", "厂库房大门、特种门、木结构工程", "金属结构工程",
      "屋面及防水工程", "防腐、隔热、保温工程"}},
    {2, 'B', 2, {"楼地面工程", "墙、柱面工程", "天棚工程", "门窗工程", "油漆、涂料、裱糊工程", "其他工程"}},
    {3,
     'C',
     3,
     {"机械设备安装工程", "电气设备安装工程", "热力设备安装工程", "炉窑砌筑工程", "静置设备与工艺金属结构制作安装工程",
      "工业管道工程", "消防工程", "给排水、采暖、燃气工程", "通风空调工程", "自动化控制仪表安装工程",
      "通信设备及线路工程", "建筑智能化系统设备安装工程", "长距离输送管道工程"}},
    {4,
     'D',
     4,
     {"土石方工程", "道路工程", "桥涵护岸工程", "隧道工程", "市政管网工程", "地铁工程", "钢筋工程", "拆除工程"}},
    {5,
     'E',
     5,
     {"绿化工程", "园路、园桥、假山工程", "园林景观工程", "砖细工程", "石作工程", "屋面工程", "木作工程", "油漆工程"}},
};

/// How the 2006 interface numbers the kinds of measure items; others are 0.
const QHash<int, int> kMeasureTypes2006{{3, 1}, {4, 2}, {5, 3}, {6, 4}, {19, 5}};

// A failed evaluation throws from here; the caller decides whether it becomes 0 or a note for the
// user.
QString textOf(const WLXTable& table, const QString& expression)
{
    return table.evaluate(expression).asString();
}

/// A cost code that the project's fee templates do not define counts as 0.
QString costOf(const WLXTable& summary, const QString& expression)
{
    // The expression fails as a whole: one undefined code in a sum makes the entire result "0",
    // not just its own share.
    try {
        return textOf(summary, expression);
    } catch (const KPFException&) {
        return "0";
    }
}

/// The law fees hang below their parent, and a total closes them.
void fillLawFeeAndTaxItems(const WLXModel& project, const WLXModel& unit, const QString& unitName)
{
    const WLXTable fees = unit.findTable(kLawFees);
    if (!fees)
        return;
    // Without a parent row the single fees stay as they are, and the total is still attempted.
    if (const WLXRecord parent = fees.locate(pfnGrossRateTypeID, kLawFeeParentType)) {
        for (const WLXRecord& row : fees.records()) {
            const int type = row.asInteger(pfnGrossRateTypeID);
            // Only rows without a parent are linked, so a link that the data already has is kept.
            if (row.isNull(pfnPID) && type > kLawFeeParentType && type < kTaxType)
                row.setAsInteger(pfnPID, parent.id());
        }
    }
    try {
        // "in" names the two kinds, the parent and the tax, not the kinds between them.
        const QString sum = textOf(fees, "Sum(LawfeeAndTaxItem.Amount[GrossRateTypeID in [800,900]])");
        // The row is created after the sum has been worked out, so a failed sum leaves no
        // half-filled total in the table.
        const WLXRecord total = fees.newRecord();
        total.setAsInteger(pfnGrossRateTypeID, kLawFeeTotalType);
        total.setAsString(pfnSequenceNo, "三");
        total.setAsString(pfnDescription, "合计");
        total.setAsBoolean(pfnIsTotal, true);
        // The total is written as 100 percent of its own base: with 120 on kind 800 and 330 on
        // kind 900, base value and amount are both 450.
        total.setAsString(kBaseAmountValue, sum);
        total.setAsFloat(pfnCostRatio, 100);
        total.setAsFloat(pfnAmount, sum.toDouble());
        fees.append(total);
    } catch (const KPFException& failure) {
        // The file does without the total rather than without the fees, and the user hears of it.
        KPFDorvaExportOmissions::note(QString("单位工程“%1”的规费、税金合计").arg(unitName), failure);
    }
    if (!Utils::is2018SeriesIDOr2019BQEsti(project))
        return;
    // The base is written twice, as the formula and as its value from the project's summary. The
    // ratio is set to 0, and the row's amount is left alone.
    if (const WLXRecord pollution = fees.locate(pfnGrossRateTypeID, kPollutionFeeType)) {
        constexpr char kBase[] = "DERGF+DEJXF-DXJX_DERGF-DXJX_DEJXF";
        pollution.setAsString(pfnBaseAmount, kBase);
        pollution.setAsString(kBaseAmountValue, costOf(project.table(ptnSummary), kBase));
        pollution.setAsFloat(pfnCostRatio, 0);
    }
}

/// The authority reads the overhead and profit of each norm item; a 2006-series file is sent as its prices stand.
void runPriceAnalysis(const WLXModel& project, const WLXModel& unit, const QString& unitName)
{
    // The list of kinds is all that differs between the series; the analysis itself runs for both.
    const QList<int> kinds =
        Utils::is2006SeriesID(project) ? QList<int>() : QList<int>{GrossRateType::Overhead, GrossRateType::Profit};
    try {
        KPFPriceAnalysis(project, unit, kinds).dealPriceAnalysis(true, false);
    } catch (const KPFException& failure) {
        // The file goes out with the figures the interface copy already holds, and the user hears of it.
        KPFDorvaExportOmissions::note(QString("单位工程“%1”的综合单价分析").arg(unitName), failure);
    }
}

bool belongsToSection(const WLXRecord& item, const QString& prefix)
{
    // A section id decides alone when there is one; the code is consulted only where the id is
    // missing or null. All prefixes have three digits, so none is the start of another and an id
    // falls into one section at most.
    if (item.hasField(pfnSectionID) && !item.isNull(pfnSectionID))
        return item.asString(pfnSectionID).startsWith(prefix);
    // A supplementary item carries its section in its code, after the letters of its book.
    const QString code = item.asString(pfnCode);
    // The mark must be present but not open the code, and the prefix must first occur at the fifth
    // character. For "101", "ABCD101补1" belongs to the section and "AB101补1" does not.
    const int mark = code.indexOf("补");
    return mark > 0 && code.indexOf(prefix) == 4;
}

void addSectionTitleRows(const WLXTable& items, const WLXTable& sections, const KPFTradeSections& trade)
{
    for (int i = 0; i < trade.names.size(); ++i) {
        // The tenth name of trade 3 gives the prefix "310" and the code "C10".
        const QString prefix = QString::number(trade.prefix * 100 + i + 1);
        const WLXRecord row = sections.newRecord();
        row.setAsString(pfnCode, trade.letter + QString::number(i + 1));
        row.setAsString(pfnName, trade.names[i]);
        double amount = 0;
        double provisional = 0;
        // Tells a section without items from one whose items add up to 0: the first keeps its
        // amounts unset, the second is written with 0. The row itself is appended in both cases,
        // so the authority's list is complete.
        bool any = false;
        for (const WLXRecord& item : items.records()) {
            if (belongsToSection(item, prefix)) {
                amount += item.asFloat(pfnAmount);
                provisional += item.asFloat(pfnProvisionalMaterialAmount);
                any = true;
            }
        }
        if (any) {
            row.setAsFloat(pfnAmount, amount);
            row.setAsFloat(pfnProvisionalAmount, provisional);
        }
        sections.append(row);
    }
}

void fillSectionNamesByTrade(const WLXModel& project, const WLXModel& unit)
{
    const WLXTable sections = unit.findTable(kSectionInfo);
    const WLXPropTable option = project.findTable(ptnOption);
    // The items are read from the project, while the section rows go into the interface copy.
    const WLXTable items = project.findTable(ptnFBFXBQItem);
    if (!sections || !option.hasField(pfnBQTradeID) || !items)
        return;
    const int trade = option.asInteger(pfnBQTradeID);
    // A trade that the list above does not hold adds no rows.
    for (const KPFTradeSections& sectionsOfTrade : kTradeSections) {
        if (sectionsOfTrade.trade == trade)
            addSectionTitleRows(items, sections, sectionsOfTrade);
    }
}

void recodeMeasureItemTypes(const WLXModel& unit)
{
    const WLXTable measures = unit.findTable(ptnCSXMMeasureItem);
    if (!measures.hasField(pfnMeasureItemTypeID))
        return;
    for (const WLXRecord& item : measures.records()) {
        // An unset kind stays unset and an unlisted one becomes 0. The recoding must run once per
        // copy, because old and new numbers overlap: 5 becomes 3, and a second pass would turn
        // that into 1.
        if (!item.isNull(pfnMeasureItemTypeID))
            item.setAsInteger(pfnMeasureItemTypeID, kMeasureTypes2006.value(item.asInteger(pfnMeasureItemTypeID), 0));
    }
}

void addInstallLabourAdjustRow(const WLXModel& project, const WLXModel& unit)
{
    const WLXTable summary = unit.findTable(ptnSummary);
    const WLXRecord engineering = summary ? summary.locate(pfnGrossRateTypeID, kEngineeringFeeType) : WLXRecord();
    if (!engineering)
        return;
    // A project without this cost code still gets the row, with "0" as its value.
    const QString value = costOf(project.table(ptnSummary), "AZFYRGFTZ");
    const WLXRecord row = summary.newRecord();
    row.setAsString(pfnSequenceNO, "5.1.1");
    row.setAsString(pfnDescription, "安装人工费调整");
    row.setAsString(pfnCostCode, "E11");
    row.setAsString(pfnBaseAmount, value);
    row.setAsString(kBaseAmountValue, value);
    row.setAsFloat(pfnAmount, value.toDouble());
    row.setAsInteger(pfnGrossRateTypeID, kInstallLabourAdjustType);
    const WLXRecordList rows = summary.records();
    // Inserted directly below the engineering fee instead of at the end: if that row has index 2,
    // the new one gets index 3.
    summary.insert(int(std::find(rows.begin(), rows.end(), engineering) - rows.begin()) + 1, row);
}

void addSummaryRow(const WLXModel& project, const WLXModel& unit, const QString& sequence, const QString& description,
                   const QString& type, const QString& expression)
{
    const WLXTable summary = unit.findTable(ptnSummary);
    if (!summary)
        return;
    const WLXRecord row = summary.newRecord();
    row.setAsString(pfnSequenceNO, sequence);
    row.setAsString(pfnDescription, description);
    row.setValue(pfnGrossRateTypeID, type);
    // An expression that cannot be worked out gives 0, and the row is appended all the same.
    row.setAsFloat(pfnAmount, costOf(project.table(ptnSummary), expression).toDouble());
    summary.append(row);
}

/// The composite component sums the components that its base names.
void sumCompositeRateRow(const WLXTable& rates, const WLXRecord& composite, int itemID)
{
    const QString base = composite.asString(pfnBaseAmount);
    double sum = 0;
    // Looks at this item's rows alone, so its components must already be in the table when this
    // runs.
    for (const WLXRecord& row : rates.createRecordList(wlxFilter("BQItemID = %1", itemID))) {
        // A component counts when its description occurs anywhere in the base text. With the base
        // "X+Y" and rows X 12, Y 8 and Z 5 the sum is 20. The composite row itself is left out, or
        // it could add its own amount.
        if (row != composite && base.contains(row.asString(pfnDescription)))
            sum += row.asFloat(pfnAmount);
    }
    composite.setAsFloat(pfnAmount, sum);
}

void addBaseRateRow(const WLXTable& rates, const WLXTable& types, const WLXRecord& item, const QString& code, int type,
                    const char* rateField)
{
    // The description comes from the table of fee kinds, so a kind that the table lacks gets no
    // row.
    const WLXRecord kind = types.locate(pfnGrossRateTypeID, type);
    if (!kind)
        return;
    const WLXRecord row = rates.newRecord();
    row.setAsString(pfnDescription, kind.asString(pfnDescription));
    row.setAsString(pfnCostCode, code);
    row.setAsInteger(pfnGrossRateTypeID, type);
    row.setAsString(pfnBaseAmount, kind.asString(pfnDescription));
    // An item without the field still gets its row, but with the amount unset.
    if (item.hasField(rateField))
        row.setAsFloat(pfnAmount, item.asFloat(rateField));
    row.setAsInteger(pfnBQItemID, item.id());
    rates.append(row);
}

void fillBQGrossRateDetails(const WLXTable& types, const WLXModel& unit, const WLXRecord& item,
                            const WLXRecordList& details, const QString& unitName)
{
    const WLXTable rates = unit.findTable(kBQGrossRates);
    if (!rates || !types)
        return;
    // Remembered while the details are written and summed only after the loop, since components
    // may follow the composite row. If several details are composite, the last one is summed.
    WLXRecord composite;
    for (const WLXRecord& detail : details) {
        // The number of the kind is tried first, then its description; a detail that matches by
        // neither is left out of the file.
        WLXRecord kind = types.locate(pfnGrossRateTypeID, detail.asInteger(pfnGrossRateTypeID));
        if (!kind)
            kind = types.locate(pfnDescription, detail.asString(pfnDescription));
        if (!kind)
            continue;
        const WLXRecord row = rates.newRecord();
        // The amount comes from the item's field that the kind names, if the item has it. Failing
        // that, only the other-rate component is calculated; for any remaining kind the amount
        // stays unset.
        if (const QString amountField =
                kind.hasField(pfnAmountFieldName) ? kind.asString(pfnAmountFieldName) : QString();
            !amountField.isEmpty() && item.hasField(amountField)) {
            row.setValue(pfnAmount, item.value(amountField));
        } else if (detail.asInteger(pfnGrossRateTypeID) == kOtherRateComponentType) {
            try {
                row.setAsFloat(pfnAmount, item.evalExpr(wlxFilter("KPF4GrossRateByType(%1, AmountDetail)",
                                                                  kOtherRateComponentType)));
            } catch (const KPFException& failure) {
                // The component is written without its amount, and the user hears of it.
                KPFDorvaExportOmissions::note(
                    QString("单位工程“%1”清单“%2”的单价组成“%3”的金额")
                        .arg(unitName, item.asString(pfnCode), detail.asString(pfnDescription)),
                    failure);
            }
        }
        row.setAsString(pfnDescription, detail.asString(pfnDescription));
        row.setAsString(pfnSequenceNo, detail.hasField(pfnSequenceNo) ? detail.asString(pfnSequenceNo) : QString());
        row.setAsString(pfnCostCode,
                        detail.hasField(pfnCostCode) ? detail.asString(pfnCostCode) : detail.asString(pfnCode));
        row.setAsInteger(pfnGrossRateTypeID, detail.asInteger(pfnGrossRateTypeID));
        row.setAsString(pfnCostRatio, detail.asString(pfnCostRatio));
        // The base is taken from the template's remark, and sumCompositeRateRow later searches
        // this very text for the names of the components.
        row.setAsString(pfnBaseAmount, detail.asString(pfnBaseAmountRemark));
        row.setAsInteger(pfnBQItemID, item.id());
        rates.append(row);
        if (kind.id() == kCompositeRateTypeID)
            composite = row;
    }
    // Must come before the two base rate rows below: they carry the same item id, and their
    // descriptions could also occur in the composite's base.
    if (composite)
        sumCompositeRateRow(rates, composite, item.id());
    addBaseRateRow(rates, types, item, "DERGF", kLabourRateType, pfnBudgetLaborRate);
    addBaseRateRow(rates, types, item, "DEJXF", kMachineRateType, pfnBudgetMachineRate);
}

/// The project's kinds of fee; a project that carries none goes by the installation's.
WLXTable feeKindsOf(const WLXModel& project, const IKPFContextService& context)
{
    if (const WLXTable own = project.findTable(ptnGrossRateTypeDict))
        return own;
    const QString path = context.installationPath() + "Templates/GrossRateTypes.WLX";
    // Without this file the result is a null table, and fillBQGrossRateDetails then writes
    // nothing.
    return fileExists(path) ? KPFShareWLXUtils::loadWLXModel(path).findTable(ptnGrossRateTypeDict) : WLXTable();
}

void fillBQGrossRates(const WLXModel& project, const WLXModel& unit, const IKPFContextService& context,
                      const QString& unitName)
{
    const WLXTable types = feeKindsOf(project, context);
    const WLXTable projectItems = project.findTable(ptnFBFXBQItem);
    const WLXTable templates = project.findTable(ptnGrossRateTempletDict);
    if (!projectItems || !templates)
        return;
    for (const WLXRecord& copy : unit.table(ptnFBFXBQItem).records()) {
        // A row of the interface copy has the same id as the project item it was made from; the
        // amounts are read from that project item.
        const WLXRecord item = projectItems.findByID(copy.id());
        // An item without a template has no breakdown to give. Where the project's item names none of its own, the
        // interface row gives that of the item's trade.
        const WLXRecord named = item && item.hasField(pfn_GrossRateTempletID) ? item : copy;
        // The two tables name the template in different fields, so the field has to follow the
        // record that was chosen above.
        const char* templateField = named == item ? pfn_GrossRateTempletID : pfnGrossRateTempletID;
        // The project item is required even when the interface row names the template, because
        // fillBQGrossRateDetails takes the amounts from it.
        const WLXRecord feeTemplate = item && named.hasField(templateField) && !named.isNull(templateField)
                                          ? templates.findByID(named.asInteger(templateField))
                                          : WLXRecord();
        if (feeTemplate)
            fillBQGrossRateDetails(types, unit, item, feeTemplate.asTable(pfnTempletDetail).records(), unitName);
    }
}

void linkOwnerSuppliedResources(const WLXModel& unit)
{
    const WLXTable supplied = unit.findTable(ptnOSMRes);
    const WLXTable resources = unit.findTable(ptnResource);
    if (!supplied || !resources || !supplied.first())
        return;
    for (const WLXRecord& row : supplied.records()) {
        // A row without a code cannot be matched, and one that already has a resource keeps it.
        if (row.isNull(pfnCode) || !row.isNull(pfnResID))
            continue;
        if (const WLXRecord resource = resources.locate(pfnCode, row.asString(pfnCode)))
            row.setAsInteger(pfnResID, resource.id());
    }
}

/// The name that the user gave the unit project of this model.
QString unitNameOf(const IKPFBidService& bid, const WLXModel& project)
{
    // The job is found by its model. Without a match the name is empty, which affects only the
    // wording of the notes to the user.
    for (const IKPFJobService* job : bid.jobs()) {
        if (job->model() == project)
            return job->bidNode().asString(pfnNodeName);
    }
    return {};
}

/// The root of a title's branch; a chain that breaks off ends at the last title that was found.
WLXRecord findRootTitle(const WLXTable& titles, WLXRecord title)
{
    // The title passed in must not be null. One without a parent is returned as it is, and the
    // chain of parents must be free of loops for the walk to end.
    while (!title.isNull(pfnPID)) {
        const WLXRecord parent = titles.findByID(title.asInteger(pfnPID));
        if (!parent)
            break;
        title = parent;
    }
    return title;
}

} // namespace

void KPFDorvaKPFBDSTransferPlugin::fillRegionalSummaryRows(const WLXModel& project, const WLXModel& unit) const
{
    if (!unit)
        return;
    // Needed only for the notes on omissions, so that the user can tell which unit project a
    // missing figure belongs to.
    const QString unitName = unitNameOf(*m_bid, project);
    fillLawFeeAndTaxItems(project, unit, unitName);
    runPriceAnalysis(project, unit, unitName);
    fillSectionNamesByTrade(project, unit);
    if (Utils::is2006SeriesID(project))
        recodeMeasureItemTypes(unit);
    // Tied to one city's interface standard and to the general VAT method; both must hold.
    if (m_bid->interfaceStandard() == "合肥市05清单计价规范" && m_bid->taxMethod() == TaxMethod::GeneralVat)
        addInstallLabourAdjustRow(project, unit);
    // Everything below is for the 2018 series alone. The 2019 estimate, which
    // fillLawFeeAndTaxItems treats alike, ends here if it is not of that series.
    if (!Utils::is2018SeriesID(project))
        return;
    fillBQGrossRates(project, unit, m_bid->context(), unitName);
    // Both rows are appended at the end of the summary, so the order of these two calls decides
    // the order in the file.
    addSummaryRow(project, unit, "七", "大型机械定额人工费", "10001", "DXJX_DERGF");
    addSummaryRow(project, unit, "八", "大型机械定额机械费", "10002", "DXJX_DEJXF");
    linkOwnerSuppliedResources(unit);
}

// Flattens the tree of titles for the interface: afterwards the items below a leaf point straight
// to the root of their branch. A unit without any title gets a single one that holds all its
// items.
void KPFDorvaKPFBDSTransferPlugin::fillBQTitles(const WLXModel& project, const WLXModel& unit) const
{
    const WLXTable titles = unit.findTable(ptnFBFXBQItemTitle);
    const WLXTable items = unit.findTable(ptnFBFXBQItem);
    if (!titles || !items)
        return;
    if (!titles.first()) {
        const WLXRecord title = titles.newRecord();
        title.setAsString(pfnCode, "01");
        title.setAsString(pfnDescription, "分部分项工程");
        // A project without a title of its own leaves the copied figures at their defaults.
        if (const WLXRecord whole = project.findTable(ptnFBFXBQItemTitle).first()) {
            // A figure is copied only where both tables have the field, as the two need not have
            // the same columns.
            for (const char* field : {pfnAmount, pfnRemark, pfnProvisionalMaterialAmount}) {
                if (title.hasField(field) && whole.hasField(field))
                    title.setValue(field, whole.value(field));
            }
        }
        titles.append(title);
        for (const WLXRecord& item : items.records())
            item.setAsInteger(pfnBQItemTitleID, title.id());
        return;
    }
    // Where the table does not mark its leaves, every title with a parent is treated as one, so
    // items at any depth are moved. Items that hang on a root directly need no change.
    const QString leaves = titles.hasField(kIsLeafTitle) ? "(!isNULL(PID)) and (IsLeafTitle = true)" : "!isNULL(PID)";
    for (const WLXRecord& leaf : titles.createRecordList(leaves)) {
        // If title 5 lies below 2 and 2 below root 1, the items of 5 are moved to 1.
        const WLXRecord root = findRootTitle(titles, leaf);
        for (const WLXRecord& item : items.locateAll(pfnBQItemTitleID, leaf.id()))
            item.setAsInteger(pfnBQItemTitleID, root.id());
    }
    // Only gaps are filled; a code or description that is present stays. Several roots without a
    // code would each get "01".
    for (const WLXRecord& root : titles.createRecordList("isNULL(PID)")) {
        if (root.isNull(pfnCode))
            root.setAsString(pfnCode, "01");
        if (root.isNull(pfnDescription))
            root.setAsString(pfnDescription, "分部分项工程");
    }
}

// Gives each measure its base in two forms, in the project's cost codes and in the interface's
// words, and lists the pairs used in the mapping table. It does nothing unless all three tables
// and the field for the words are present.
void KPFDorvaKPFBDSTransferPlugin::fillMeasureBases(const WLXModel& project, const WLXModel& unit) const
{
    const WLXTable mapping = unit.findTable(kCostBaseMapping);
    const WLXTable measures = unit.findTable(ptnCSXMMeasureItem);
    const WLXTable formulas = unit.findTable(ptnCSXMFormulaEstiItem);
    if (!mapping || !measures || !formulas || !measures.hasField(kMeasureBaseWords))
        return;
    // The province's word for each cost code of the project that the interface words otherwise.
    QStringList codes;
    QStringList words;
    // Without mapping rules both lists stay empty, and the loop over the measures still fills in
    // their bases.
    if (m_mapping) {
        for (const WLXRecord& rule : m_mapping.createRecordList("IsKPFToBDS and (DestBaseAmount <> NULL)")) {
            const QString code = rule.asString(pfnBaseAmount);
            const QString word = rule.asString("DestBaseAmount");
            // Codes that the project does not define are skipped, and of several rules for one
            // code the first wins, whatever the case of its letters. codes and words grow
            // together, so equal positions always belong to each other.
            if (project.hasMacro(code) && !word.isEmpty() && !codes.contains(code, Qt::CaseInsensitive)) {
                codes << code;
                words << word;
                mapping.appendNew({{"TableKind", kMeasureTableKind}, {"CostBase", word}, {"CostCode", code}});
            }
        }
    }
    for (const WLXRecord& measure : measures.records()) {
        // A measure priced by a formula is priced on the base of its first one.
        const WLXRecord formula = formulas.locate(pfnMeasureItemID, measure.id());
        // A measure without a formula, or whose formula has an empty base, keeps both fields as
        // they are.
        const QString base = formula ? formula.asString(pfnBaseAmount) : QString();
        if (base.isEmpty())
            continue;
        measure.setAsString(pfn_BaseAmount, base);
        // The replacement works on the project's wording and goes into a separate field, so the
        // cost codes remain readable beside the words.
        measure.setAsString(kMeasureBaseWords, KPFExprReplacer::replaceVar(base, codes, words));
    }
}
