#include "Host/Features/Excel/KPFImportExcelListController.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Project/KPFHistory.h"

#include <QMap>
#include <QRegularExpression>

#include <functional>

namespace {

/// The words of a header cell that tell what its column holds, by the field the column fills. The first field whose
/// word the cell holds takes the column, so "合价" is tried before "单价" and "单价" before "单位".
struct HeaderWords
{
    const char* field;
    QStringList words;
};

const QList<HeaderWords>& headerWords()
{
    static const QList<HeaderWords> words{
        {"OSMMarketAmount", {"合价", "金额"}},
        {pfnAmount, {"合价", "金额"}},
        {pfnBaseAmountRemark, {"计算基础", "取费基数"}},
        {pfnCostRatio, {"费率"}},
        {pfnMarketPreTaxRate, {"不含税"}},
        {pfnTaxRatio, {"除税系数"}},
        {pfnOSMMarketRate, {"单价"}},
        {pfnMarketTaxRate, {"单价"}},
        {pfnRate, {"单价"}},
        {pfnPartACode, {"材料号"}},
        {pfnCode, {"编码", "编号"}},
        {pfnDescription, {"名称"}},
        {pfnSpec, {"规格", "特征"}},
        {pfnUnit, {"单位"}},
        {pfnOSMQuantity, {"数量"}},
        {pfnQuantity, {"数量", "工程量"}},
        {pfnQualityGrade, {"质量"}},
        {pfnSupplyTime, {"供应时间"}},
        {pfnDeliveryMode, {"交货"}},
        {pfnServiceLocations, {"送达", "地点"}},
        {pfnRemark, {"备注"}},
    };
    return words;
}

/// The head of a list stands within its first rows.
constexpr int kHeaderRows = 10;

/// A measure's code is that of a BQ item, nine or twelve figures, which a supplement may precede by "WB".
bool isBQCode(const QString& code)
{
    static const QRegularExpression bqCode("^(WB)?\\d{9}(\\d{3})?$");
    return bqCode.match(code).hasMatch();
}

/// A row without code and unit heads the measures below it; a row with another code than a BQ item's, below a measure,
/// is one of the norm items that price it.
const char* measureRowKind(const QString& code, const QString& unit, const QString& kindAbove)
{
    if (code.isEmpty() && unit.isEmpty())
        return kExcelMeasureTitleRow;
    if (!code.isEmpty() && !isBQCode(code) && (kindAbove == kExcelMeasureRow || kindAbove == kExcelNormRow))
        return kExcelNormRow;
    return kExcelMeasureRow;
}

/// Whether the text works out as the field's expression in the project; a text that does not is taken back.
bool takesExpression(const WLXRecord& record, const char* field, const QString& text)
{
    try {
        WLXTransactionGuard transaction(record.model());
        record.setExpression(field, text);
        record.asFloat(pfnAmount);
        transaction.commit();
        return true;
    } catch (const WLXException&) {
        return false;
    }
}

bool isTotal(const QString& name)
{
    static const QRegularExpression total(R"(小\s*计|合\s*计)");
    return total.match(name).hasMatch();
}

/// The kind of day work that a title row of the sheet opens ("一 人工", "材料", "施工机械").
int dayWorkTypeOf(const QString& title)
{
    if (title.contains("人工"))
        return int(CostType::Labor);
    if (title.contains("机械"))
        return int(CostType::Machine);
    return int(CostType::Material);
}

} // namespace

void KPFImportExcelListController::initColumnMenus(TVNExcelModel* /*model*/)
{
    switch (catalogType()) {
    case KPFImportCatalogType::Measures:
        addColMenu("项目编码", pfnCode, 2, true, false);
        addColMenu("项目名称", pfnDescription, 2, true, true);
        addColMenu("项目特征", pfnSpec, 2, true, false);
        addColMenu("计量单位", pfnUnit, 2, true, false);
        addColMenu("工程量", pfnQuantity, 2, true, false);
        addColMenu("计算基础", pfnBaseAmountRemark, 2, true, false);
        addColMenu("费率(%)", pfnCostRatio, 2, true, false);
        addColMenu("合价", pfnAmount, 2, true, false);
        addColMenu("备注", pfnRemark, 2, true, false);
        break;
    case KPFImportCatalogType::DayWork:
        // The province's day-work sheets number their rows under "编码", and its recognition calls that column the
        // sequence number; the number is the day work's code either way.
        addColMenu("序号", pfnCode, 2, true, false);
        addColMenu("项目名称", pfnDescription, 2, true, true);
        addColMenu("单位", pfnUnit, 2, true, true);
        addColMenu("暂定数量", pfnQuantity, 2, true, false);
        addColMenu("综合单价", pfnRate, 2, true, false);
        addColMenu("备注", pfnRemark, 2, true, false);
        break;
    default: {
        const bool ownerSupplied = forOwnerSuppliedMaterials();
        addColMenu("材料编码", pfnCode, 2, true, false);
        addColMenu("材料名称", pfnDescription, 2, true, true);
        addColMenu("规格型号", pfnSpec, 2, true, false);
        addColMenu("单位", pfnUnit, 2, true, true);
        addColMenu("数量", ownerSupplied ? pfnOSMQuantity : pfnQuantity, 2, true, false);
        addColMenu("单价", ownerSupplied ? pfnOSMMarketRate : pfnMarketTaxRate, 2, true, false);
        if (!ownerSupplied) {
            addColMenu("不含税单价", pfnMarketPreTaxRate, 2, true, false);
            addColMenu("除税系数", pfnTaxRatio, 2, true, false);
        }
        addColMenu("备注", pfnRemark, 2, true, false);
        break;
    }
    }
}

int KPFImportExcelListController::recognizeColumns(TVNExcelModel* model)
{
    // The column of the owner's material number goes by the caption that the project uses for it.
    QString partACaption = "发包人材料号";
    if (IKPFJobService* job = getJobService())
        job->plugin<IKPFImportExcelServicePlugin>().call(&IKPFCustomImportExcelPartACodePlugin::customPartACodeCaption,
                                                         static_cast<const TVNExcelModel*>(model), partACaption);
    const auto clean = [](QString text) { return text.remove(' ').remove('\r').remove('\n'); };
    // A cell that reads as a caption of the menu decides first; a cell that merely holds a word takes what is left.
    const auto exactCaption = [&](const QString& text) -> QString {
        for (const KPFExcelColMenuEntry& entry : colMenus()) {
            if (text == entry.caption || (entry.fieldName == pfnPartACode && text.contains(partACaption)))
                return entry.caption;
        }
        return {};
    };
    const auto wordCaption = [&](const QString& text) -> QString {
        for (const HeaderWords& kind : headerWords()) {
            const auto entry = std::find_if(colMenus().begin(), colMenus().end(),
                                            [&](const KPFExcelColMenuEntry& e) { return e.fieldName == kind.field; });
            if (entry == colMenus().end())
                continue;
            for (const QString& word : kind.words) {
                if (text.contains(word))
                    return entry->caption;
            }
        }
        return {};
    };
    for (int row = 0; row < std::min(kHeaderRows, model->rowCount()); ++row) {
        QMap<int, QString> found;
        for (const auto& captionOf : {std::function<QString(const QString&)>(exactCaption), {wordCaption}}) {
            for (int col = 0; col < model->colCount(); ++col) {
                const QString text = clean(model->asString(row, col));
                if (text.isEmpty() || found.contains(col))
                    continue;
                if (const QString caption = captionOf(text); !caption.isEmpty() && !found.values().contains(caption))
                    found.insert(col, caption);
            }
        }
        if (found.size() < 2)
            continue;
        for (auto mark = found.cbegin(); mark != found.cend(); ++mark)
            addColIdentity(model, mark.key(), row, mark.value());
        return found.size();
    }
    return 0;
}

void KPFImportExcelListController::recognizeRows(TVNExcelModel* model)
{
    const auto cell = [&](int row, const char* field) {
        for (const KPFExcelColMenuEntry& entry : colMenus()) {
            if (entry.fieldName == field)
                return model->asString(row, model->matchCol(entry.caption)).trimmed();
        }
        return QString();
    };
    int header = -1;
    for (int index = 0; index < model->colRuleCount(); ++index)
        header = std::max(header, model->colRule(index).matchRow);
    if (header < 0)
        return;
    QString lastMeasureKind;
    for (const int row : model->usedRows()) {
        if (row <= header)
            continue;
        const QString code = cell(row, pfnCode);
        const QString name = cell(row, pfnDescription);
        const QString unit = cell(row, pfnUnit);
        const char* kind = kExcelNoneRow;
        if (name.isEmpty() || isTotal(name))
            kind = kExcelNoneRow;
        else if (catalogType() == KPFImportCatalogType::Measures)
            kind = measureRowKind(code, unit, lastMeasureKind);
        else if (catalogType() == KPFImportCatalogType::DayWork)
            kind = unit.isEmpty() ? kExcelDayWorkTitleRow : kExcelDayWorkRow;
        else if (!unit.isEmpty())
            kind = kExcelMaterialRow;
        addRowIdentity(model, row, kind);
        if (kind != kExcelNoneRow)
            lastMeasureKind = kind;
    }
}

bool KPFImportExcelListController::forOwnerSuppliedMaterials() const
{
    return catalogType() == KPFImportCatalogType::MaterialList && m_materialTable == ptnOSMRes;
}

void KPFImportExcelListController::rowTypeNames(const QString& prefix, QStringList& names)
{
    switch (catalogType()) {
    case KPFImportCatalogType::Measures:
        names << prefix + kExcelMeasureTitleRow << prefix + kExcelMeasureRow << prefix + kExcelNormRow;
        break;
    case KPFImportCatalogType::DayWork:
        names << prefix + kExcelDayWorkTitleRow << prefix + kExcelDayWorkRow;
        break;
    default:
        names << prefix + kExcelMaterialRow;
        break;
    }
    names << prefix + kExcelNoneRow;
}

QString KPFImportExcelListController::materialField(const QString& column)
{
    // The owner's material number is the material's code in the job's list, and a list's price is with tax.
    if (column == pfnPartACode)
        return pfnCode;
    if (column == pfnMarketTaxRate)
        return pfnRate;
    return column;
}

WLXValue KPFImportExcelListController::figure(const WLXRecord& row, const QString& field) const
{
    if (!row.hasField(field))
        return {};
    const QString text = row.asString(field).trimmed();
    if (text.isEmpty())
        return {};
    if (!isNumeric(text))
        throw KPFException(QString("工作表“%1”第%2行的“%3”不是数字，没有导入任何内容。")
                               .arg(sheetName())
                               .arg(row.asInteger("_Row"))
                               .arg(text));
    return strToFloat(text);
}

void KPFImportExcelListController::importBQRows(bool /*flag*/)
{
    const WLXModel project = getJobService()->model();
    const WLXTable rows = m_convertedModel.table("ExcelTable");
    const KPFHistory::Action action("导入Excel");
    WLXUpdateGuard update(project);
    switch (catalogType()) {
    case KPFImportCatalogType::Measures:
        importMeasures(rows);
        break;
    case KPFImportCatalogType::DayWork:
        importDayWork(rows);
        break;
    default:
        importMaterials(rows);
        break;
    }
    update.commit();
}

void KPFImportExcelListController::importMeasures(const WLXTable& rows)
{
    // The sheet follows the project's last measure, under that measure's title or, like it, under none; a project
    // without measures takes it under its first title. A parent row of the sheet holds the items below it, and a norm
    // row prices the measure above it.
    const WLXModel project = getJobService()->model();
    const WLXTable items = project.table(ptnCSXMMeasureItem);
    const WLXTable titles = project.table(ptnCSXMMeasureItemTitle);
    WLXValue titleID;
    if (items.recordCount() > 0) {
        if (const WLXRecord title = items[items.recordCount() - 1].masterRecord(pfnMeasureItemTitleID))
            titleID = title.id();
    } else if (const WLXRecord first = titles.first())
        titleID = first.id();
    else
        titleID = titles.appendNew({{pfnDescription, "措施项目"}}).id();
    auto& hooks = getJobService()->plugin<IKPFImportExcelServicePlugin>();
    int parent = 0;
    WLXRecord measure;
    QStringList unpriced;
    for (const WLXRecord& row : rows.createRecordList(
             wlxFilter("_RecordType in [%1]", QStringList{kExcelMeasureRow, kExcelMeasureTitleRow, kExcelNormRow}))) {
        const auto text = [&](const char* field) { return cellText(row, field); };
        const QString kind = row.asString("_RecordType");
        if (kind == kExcelNormRow) {
            if (measure)
                importMeasureNorm(row, measure);
            continue;
        }
        const bool isParent = kind == kExcelMeasureTitleRow;
        tellProcess(
            isParent ? &IKPFImportProcessPlugin::beforeImportTitle : &IKPFImportProcessPlugin::beforeImportRecord, row);
        // A measure's quantity may be a formula of figures, as in the sub-item works.
        const QString quantity = cellText(row, pfnQuantity);
        if (!isQuantityText(quantity))
            figure(row, pfnQuantity);
        WLXRecord item = items.appendNew({{pfnMeasureItemTitleID, titleID},
                                          {pfnPID, isParent ? 0 : parent},
                                          {pfnCode, text(pfnCode)},
                                          {pfnDescription, text(pfnDescription)},
                                          {pfnSpec, text(pfnSpec)},
                                          {pfnUnit, isParent ? QString() : text(pfnUnit)},
                                          {pfnRemark, text(pfnRemark)}});
        if (isParent) {
            // A parent is priced by the measures below it.
            item.setValue(pfnEstiStyle, int(MeasureEstiStyle::ByBQItems));
            parent = item.id();
            measure = {};
            tellProcess(&IKPFImportProcessPlugin::afterImportTitle, row, item);
            continue;
        }
        // A measure with a base, a rate or no quantity is priced by a formula, any other by its norm items.
        const bool byFormula =
            quantity.isEmpty() || !text(pfnBaseAmountRemark).isEmpty() || !text(pfnCostRatio).isEmpty();
        item.setValue(pfnIsQuantifiableBill, !quantity.isEmpty());
        item.setValue(pfnEstiStyle, int(byFormula ? MeasureEstiStyle::Formula : MeasureEstiStyle::ByNormItems));
        item.setValue(pfnQuantityExpr, quantity.isEmpty() ? QString("1") : quantity);
        bool changed = false;
        hooks.call(&IKPFCustomQuantityExprPlugin::customQuantityExpr, item, QString(pfnQuantityExpr), changed);
        if (byFormula && !importMeasureFormula(row, item))
            unpriced << QString("第%1行“%2”的计算基础“%3”")
                            .arg(row.asInteger("_Row"))
                            .arg(text(pfnDescription), text(pfnBaseAmountRemark));
        measure = item;
        tellProcess(&IKPFImportProcessPlugin::afterImportRecord, row, item);
    }
    tellProcess(&IKPFImportProcessPlugin::afterImportTable, items);
    if (!unpriced.isEmpty() && messages())
        messages()->warn(QString("工作表“%1”中以下措施项目的计算基础无法对应本工程的费用代码，保留了表中的金额：\n%2")
                             .arg(sheetName(), unpriced.join('\n')));
}

void KPFImportExcelListController::importMeasureNorm(const WLXRecord& row, const WLXRecord& measure)
{
    tellProcess(&IKPFImportProcessPlugin::beforeImportRecord, row);
    const QString quantity = cellText(row, pfnQuantity);
    if (!isQuantityText(quantity))
        figure(row, pfnQuantity);
    // Norms listed below a measure are what it costs, whatever base or rate the sheet also gives it: a measure keeps
    // no formula beside its norm items, which would count it twice.
    if (measure.asInteger(pfnEstiStyle) == int(MeasureEstiStyle::Formula)) {
        measure.setValue(pfnEstiStyle, int(MeasureEstiStyle::ByNormItems));
        const WLXTable formulas = getJobService()->model().table(ptnCSXMFormulaEstiItem);
        for (const WLXRecord& formula : formulas.locateAll(pfnMeasureItemID, measure.id()))
            formulas.remove(formula);
    }
    const WLXRecord norm =
        getJobService()->model().table(ptnCSXMNormItem).appendNew({{pfnMeasureItemID, measure.id()}});
    const QString code = cellText(row, pfnCode);
    try {
        getJobService()->service<IKPFNormItemSmartInput>().fillByCode(norm, code);
    } catch (const KPFException&) {
        // A norm that the library does not know stays as the sheet wrote it, to be priced by hand.
        norm.setValue(pfnCode, code);
        norm.setValue(pfnDescription, cellText(row, pfnDescription));
        norm.setValue(pfnUnit, cellText(row, pfnUnit));
    }
    // Without a quantity of its own a norm item takes the measure's. A sheet counts a norm in its unit ("3.2" of
    // "100m2"), the item's expression in the plain one.
    const QString unit = cellText(row, pfnUnit).isEmpty() ? norm.asString(pfnUnit) : cellText(row, pfnUnit);
    const double factor = KPFStrUtils::getUnitFactor(unit);
    if (quantity.isEmpty())
        norm.setValue(pfnQuantityExpr, QString(kMeasureNormQuantity));
    else if (isNumeric(quantity))
        norm.setValue(pfnQuantityExpr, strToFloat(quantity) * factor);
    else
        norm.setValue(pfnQuantityExpr, factor == 1 ? quantity : QString("(%1)*%2").arg(quantity).arg(factor));
    tellProcess(&IKPFImportProcessPlugin::afterImportRecord, row, norm);
}

bool KPFImportExcelListController::importMeasureFormula(const WLXRecord& row, const WLXRecord& measure)
{
    const QString base = cellText(row, pfnBaseAmountRemark);
    const WLXValue ratio = figure(row, pfnCostRatio);
    const WLXValue amount = figure(row, pfnAmount);
    if (base.isEmpty() && ratio.isNull() && amount.isNull())
        return true;
    const WLXRecord formula =
        getJobService()
            ->model()
            .table(ptnCSXMFormulaEstiItem)
            .appendNew({{pfnMeasureItemID, measure.id()}, {pfnBaseAmountRemark, base}, {pfnCostRatio, ratio}});
    // The base is worked out when the project knows it, in the words of the sheet or put into cost codes by the
    // region; otherwise the sheet's amount stands.
    QString codes = base;
    getJobService()->plugin<IKPFImportExcelServicePlugin>().call(
        &IKPFCustomImportExcelBaseAmountPlugin::customBaseAmount, codes);
    if (!base.isEmpty() && (takesExpression(formula, pfnBaseAmount, base) ||
                            (codes != base && takesExpression(formula, pfnBaseAmount, codes))))
        return true;
    if (!amount.isNull()) {
        formula.setValue(pfnBaseAmount, amount);
        formula.setIsNull(pfnCostRatio);
    }
    return base.isEmpty();
}

void KPFImportExcelListController::importDayWork(const WLXTable& rows)
{
    const WLXTable dayWork = getJobService()->model().table(ptnDayWork);
    int type = int(CostType::Labor);
    for (const WLXRecord& row : rows.createRecordList(
             wlxFilter("_RecordType in [%1]", QStringList{kExcelDayWorkRow, kExcelDayWorkTitleRow}))) {
        const auto text = [&](const char* field) { return cellText(row, field); };
        if (row.asString("_RecordType") == kExcelDayWorkTitleRow) {
            type = dayWorkTypeOf(text(pfnDescription));
            continue;
        }
        tellProcess(&IKPFImportProcessPlugin::beforeImportRecord, row);
        const WLXRecord target = dayWork.appendNew({{pfnCode, text(pfnCode)},
                                                    {pfnDescription, text(pfnDescription)},
                                                    {pfnDayWorkTypeID, type},
                                                    {pfnUnit, text(pfnUnit)},
                                                    {pfnQuantity, figure(row, pfnQuantity)},
                                                    {pfnRate, figure(row, pfnRate)},
                                                    {pfnRemark, text(pfnRemark)}});
        tellProcess(&IKPFImportProcessPlugin::afterImportRecord, row, target);
    }
    tellProcess(&IKPFImportProcessPlugin::afterImportTable, dayWork);
}

void KPFImportExcelListController::importMaterials(const WLXTable& rows)
{
    const WLXTable materials = getJobService()->model().table(m_materialTable);
    auto& hooks = getJobService()->plugin<IKPFImportExcelServicePlugin>();
    const bool regionCleans =
        forOwnerSuppliedMaterials() && !hooks.hooks<IKPFCustomImportExcelResFieldPlugin>().empty();
    const bool provisional = m_materialTable.compare(ptnProvisionalResource, Qt::CaseInsensitive) == 0;
    const QStringList figures{pfnOSMQuantity, pfnOSMMarketRate, pfnQuantity, pfnMarketTaxRate};
    // The price without tax and the ratio of a provisional material the region may take from the sheet itself.
    const QStringList preTaxFigures{pfnMarketPreTaxRate, pfnTaxRatio};
    int sequence = materials.recordCount();
    for (WLXRecord row : rows.createRecordList(wlxFilter("_RecordType = %1", QString(kExcelMaterialRow)))) {
        tellProcess(&IKPFImportProcessPlugin::beforeImportRecord, row);
        WLXRecord material = materials.appendNew({{pfnSequenceNo, ++sequence}});
        const auto take = [&](const QStringList& fields) {
            for (const KPFExcelColMenuEntry& entry : colMenus()) {
                const QString target = materialField(entry.fieldName);
                if (fields.contains(entry.fieldName) && rows.hasField(entry.fieldName) && materials.hasField(target))
                    material.setValue(target, figure(row, entry.fieldName));
            }
        };
        for (const KPFExcelColMenuEntry& entry : colMenus()) {
            const QString target = materialField(entry.fieldName);
            if (!rows.hasField(entry.fieldName) || !materials.hasField(target) ||
                preTaxFigures.contains(entry.fieldName))
                continue;
            if (figures.contains(entry.fieldName)) {
                // A region that cleans the figures of owner-supplied materials has its say instead.
                if (!regionCleans)
                    material.setValue(target, figure(row, entry.fieldName));
            } else {
                material.setValue(target, row.asString(entry.fieldName).trimmed());
            }
        }
        bool handled = false;
        if (provisional)
            getJobService()->plugin<IKPFJobMarketPriceServicePlugin>().call(
                &IKPFCustomLoadExcelProvisionalResPlugin::doCustomLoadExcelProvisionalRes, row, material, handled);
        if (!handled)
            take(preTaxFigures);
        hooks.call(&IKPFCustomImportExcelResFieldPlugin::customResField, material, row);
        tellProcess(&IKPFImportProcessPlugin::afterImportRecord, row, material);
    }
    tellProcess(&IKPFImportProcessPlugin::afterImportTable, materials);
}
