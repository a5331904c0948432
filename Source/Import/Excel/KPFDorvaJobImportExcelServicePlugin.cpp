#include "Source/Import/Excel/KPFDorvaJobImportExcelServicePlugin.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"

namespace {

using Utils = KPFDorvaUtils;

/// Price columns that the province's material lists do not carry.
const QStringList kForeignPriceCaptions{"基本价格指数F0", "现行价格指数F1", "不含税基准单价", "不含税投标单价"};

QString cleanNumberText(QString text)
{
    for (const char* removed : {"\r", "\n", ",", "，"})
        text.remove(QString::fromUtf8(removed));
    return !text.isEmpty() && isNumeric(text) ? text : "0";
}

} // namespace

void KPFDorvaJobImportExcelServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaImportProcessPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaImportSettingPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomQuantityExprPlugin>(*m_host);
    m_hooks.add<KPFDorvaCustomAfterInitColMenuPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryCustomZHDJFXPlugin>(*m_host, m_job);
    if (m_job->pricingMode() == PricingMode::BQ)
        m_hooks.add<KPFDorvaCustomImportExcelResFieldPlugin>(*m_host);
    m_hooks.add<KPFDorvaCustomImportExcelPartACodePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomImportExcelMatchKeywordsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomImportExcelBaseAmountPlugin>(*m_host, m_job);
}

void KPFDorvaImportProcessPlugin::beginImport(int kind, KPFExcelRowKinds* rows, const QString& /*sheetName*/,
                                              int /*rowCount*/)
{
    m_kind = kind;
    m_rows = rows;
}

void KPFDorvaImportProcessPlugin::relabelMeasureRow(int row, const TVNExcelModel* /*sheet*/)
{
    if (!m_rows || m_kind != 0)
        return;
    const QString kind = m_rows->rowKind(row);
    if (sameText(kind, "二级措施标题")) {
        m_rows->clearRowKind(row);
        m_rows->setRowKind(row, "一级分部行");
    } else if (sameText(kind, "措施清单行")) {
        m_rows->clearRowKind(row);
        m_rows->setRowKind(row, "清单行");
    }
}

void KPFDorvaImportSettingPlugin::customizeDayWorkText(QString& text)
{
    if (Utils::is2006SeriesID(m_job))
        text = "零星工作/计日工";
}

void KPFDorvaImportSettingPlugin::removeMeasureEntries(int kind, QStringList& entries)
{
    if (kind != 0)
        return;
    for (int index = entries.size() - 1; index >= 0; --index) {
        if (entries[index].contains("措施"))
            entries.removeAt(index);
    }
}

void KPFDorvaCustomQuantityExprPlugin::customQuantityExpr(WLXRecord record, QString fieldName, bool& changed)
{
    if (!sameText(fieldName, "QuantityExpr"))
        return;
    const QString expr = record.expression(pfnQuantityExpr).remove(' ');
    if (expr.size() < 4 || expr.left(1) + expr.right(3) != "()*0")
        return;
    // Only the figure inside counts: "(2+3)*0" is no figure and becomes "(0)*0".
    const double value =
        strToFloatDef(expr.mid(1, expr.size() - 4), 0) * KPFStrUtils::getUnitFactor(record.asString(pfnUnit));
    record.setExpression(pfnQuantityExpr, "(" + QString::number(value, 'g', QLocale::FloatingPointShortest) + ")*0");
    changed = true;
}

void KPFDorvaCustomAfterInitColMenuPlugin::afterInitColMenu(KPFExcelColMenu* menu, bool& forOwnerSuppliedMaterials)
{
    if (!menu)
        return;
    QList<KPFExcelColMenuEntry>& entries = menu->entries;
    for (int index = entries.size() - 1; index >= 0; --index) {
        if (kForeignPriceCaptions.contains(entries[index].caption))
            entries.removeAt(index);
    }
    const bool is2006 = Utils::is2006SeriesID(m_job);
    if (forOwnerSuppliedMaterials) {
        entries = {
            {is2006 ? "甲供材料号" : "发包人材料号", "PartACode"},
            {"材料名称", "Description"},
            {"规格型号", "Spec"},
            {"单位", "Unit"},
            {"甲供数量", "OSMQuantity"},
            {"单价", "OSMMarketRate"},
            {"合价", "OSMMarketAmount"},
            {"质量等级", "QualityGrade"},
            {"供应时间", "SupplyTime"},
            {"交货方式", "DeliveryMode"},
            {"送达地点", "ServiceLocations"},
            {"备注", "Remark"},
        };
    } else if (is2006 && !m_job->isVat()) {
        entries.append(KPFExcelColMenuEntry{"单价", "_Rate"});
    }
}

void KPFDorvaQueryCustomZHDJFXPlugin::queryCustomZHDJFX(const TVNExcelModel* /*sheet*/, QString firstText,
                                                        QString secondText, bool& isAnalysisSheet)
{
    if ((secondText == "综合单价分析表" || secondText == "E.2 分部分项工程量清单综合单价分析表" ||
         firstText.contains("综合单价分析表")) &&
        Utils::is2018SeriesIDOr2019BQEsti(m_job))
        isAnalysisSheet = true;
    else if (isOneOf(firstText, {"表-13 分部分项工程量清单综合单价分析表", "分部分项工程量清单综合单价分析表",
                                 "分部分项工程量清单综合单价分析表1", "工程量清单综合单价分析表（含量）3"}) &&
             Utils::is2006SeriesID(m_job))
        isAnalysisSheet = true;
}

void KPFDorvaCustomImportExcelResFieldPlugin::customResField(WLXRecord& target, WLXRecord& source)
{
    if (!target || !sameText(target.table().fullName(), ptnOSMRes))
        return;
    for (const char* field : {pfnOSMQuantity, pfnOSMMarketRate}) {
        if (source.hasField(field))
            target.setAsFloat(field, strToFloat(cleanNumberText(source.asString(field))));
    }
    for (const char* field : {pfnQualityGrade, pfnSupplyTime}) {
        if (source.hasField(field))
            target.setAsString(field, source.asString(field));
    }
}

void KPFDorvaCustomImportExcelPartACodePlugin::customPartACodeCaption(const TVNExcelModel* /*sheet*/, QString& caption)
{
    if (Utils::is2006SeriesID(m_job))
        caption = "甲方材料号";
}

void KPFDorvaCustomImportExcelMatchKeywordsPlugin::customMatchKeywords(QStringList& keywords)
{
    if (Utils::is2006SeriesID(m_job))
        keywords << "零星工作";
}

void KPFDorvaCustomImportExcelBaseAmountPlugin::customBaseAmount(QString& base)
{
    const QString path = KPFInstallPathUtils::getRegionWLXPath(m_job->context()) + "Job/MeasureBaseWords.WLX";
    if (!fileExists(path))
        return;
    const WLXTable words = KPFShareWLXUtils::loadWLXModel(path).findTable("MeasureBaseWords");
    // Each term of the sums and differences is put into its code; a term that is no word of the province stays as
    // the sheet writes it, and the base is then one that the project cannot work out.
    QStringList sums = base.split('+');
    for (QString& sum : sums) {
        QStringList terms = sum.split('-');
        for (QString& term : terms) {
            if (const WLXRecord word = words.locate("Words", term.trimmed()))
                term = word.asString("CostCode");
        }
        sum = terms.join('-');
    }
    base = sums.join('+');
}
