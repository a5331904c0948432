/*
 * Calls the province's Excel import hooks directly, with no dialog or workbook file, and checks
 * what they leave behind. A test builds a TestProject whose options pick the norm series, then
 * reaches the job's IKPFImportExcelServicePlugin and invokes a hook through a member pointer,
 * mostly by way of askImport. Answers come back through reference or pointer arguments or in the
 * records passed in, so start values are set before a call and compared after it. Where the 2018
 * and 2006 series answer differently, both run through the same steps.
 */
#include "Host/Features/Excel/KPFImportExcelService.h"
#include "Source/Import/Excel/KPFDorvaJobImportExcelServicePlugin.h"
#include "Tests/Support/TestProject.h"

namespace {

// Arguments are deduced apart from the hook's Parameters, so a caller may hand over a literal, a
// temporary or a local to be written to; forwarding keeps a local an lvalue, which a hook with a
// reference parameter needs.
template<class Hook, class... Parameters, class... Arguments>
void askImport(IKPFJobService& job, void (Hook::*operation)(Parameters...), Arguments&&... arguments)
{
    job.plugin<IKPFImportExcelServicePlugin>().call(operation, std::forward<Arguments>(arguments)...);
}

QStringList captions(const KPFExcelColMenu& menu)
{
    QStringList result;
    for (const KPFExcelColMenuEntry& entry : menu.entries)
        result << entry.caption + "=" + entry.fieldName;
    return result;
}

} // namespace

static_assert(!std::is_copy_constructible_v<KPFDorvaJobImportExcelServicePlugin> &&
                  !std::is_copy_assignable_v<KPFDorvaJobImportExcelServicePlugin>,
              "a copy would share the hooks, and delete them twice");

TEST(ExcelImportHooks, RegistersItsHooksAndTheResourceFieldsOnlyForBQPricing)
{
    TestProject bq(Options(NormDB::Building2018));
    // Both projects share one norm series, so a difference in their hook lists can come from the
    // pricing mode alone.
    TestProject norm(Options(NormDB::Building2018).with(PricingMode::Norm));
    auto& bqHooks = bq.job.plugin<IKPFImportExcelServicePlugin>();
    auto& normHooks = norm.job.plugin<IKPFImportExcelServicePlugin>();
    EXPECT_EQ(bqHooks.hookCount(), 10) << "the process hook stands in two lists";
    EXPECT_EQ(bqHooks.hooks<IKPFCustomImportExcelBaseAmountPlugin>().size(), 1u);
    EXPECT_EQ(bqHooks.hooks<IKPFCustomImportExcelResFieldPlugin>().size(), 1u);
    EXPECT_EQ(normHooks.hooks<IKPFCustomImportExcelResFieldPlugin>().size(), 0u);
}

TEST(ExcelImportHooks, QuantityExpressionsOfTheFormXTimesZeroTakeTheUnitsMultiple)
{
    TestProject p(Options(NormDB::Building2018));
    const WLXRecord item = p.add.bqItem("010101001001", 1, "平整场地", "100m2");
    // The unit 100m2 gives the multiple: 2.5 × 100 = 250, and the blanks go. A sum in the brackets
    // is not taken as a number and yields 0. The field name matches in any case, while a factor of
    // 1 or another field leaves both the expression and the flag alone.
    const struct
    {
        const char* field;
        const char* expression;
        const char* becomes;
        bool changed;
    } cases[] = {
        {"QuantityExpr", "( 2.5 ) * 0", "(250)*0", true},
        {"quantityexpr", "(2+3)*0", "(0)*0", true},
        {"QuantityExpr", "(2.5)*1", "(2.5)*1", false},
        {"Quantity", "(2.5)*0", "(2.5)*0", false},
    };
    for (const auto& row : cases) {
        item.setExpression(pfnQuantityExpr, row.expression);
        bool changed = false;
        // The hook gets a copy of the record, yet the result is read through item: both must refer
        // to the same row.
        askImport(p.job, &IKPFCustomQuantityExprPlugin::customQuantityExpr, WLXRecord(item), QString(row.field),
                  changed);
        EXPECT_EQ(item.expression(pfnQuantityExpr), row.becomes) << row.expression;
        EXPECT_EQ(changed, row.changed) << row.expression;
    }
}

TEST(ExcelImportHooks, TheOwnerSuppliedMenuHoldsTheProvincesTwelveColumns)
{
    for (const int normDB : {int(NormDB::Building2018), int(NormDB::Building2006)}) {
        TestProject p(Options(normDB).with(TaxMethod::BusinessTax));
        KPFExcelColMenu menu{{{"编码", "Code"}, {"不含税基准单价", "X"}, {"名称", "Description"}}};
        bool ownerSupplied = false;
        askImport(p.job, &IKPFCustomMainMaterialAfterInitColMenu::afterInitColMenu, &menu, ownerSupplied);
        EXPECT_EQ(captions(menu), normDB == NormDB::Building2006
                                      ? QStringList({"编码=Code", "名称=Description", "单价=_Rate"})
                                      : QStringList({"编码=Code", "名称=Description"}));
        // The menu already altered by the first call goes in again. Twelve entries with a new
        // first caption mean that the owner-supplied menu replaces what was there instead of
        // adding to it.
        ownerSupplied = true;
        askImport(p.job, &IKPFCustomMainMaterialAfterInitColMenu::afterInitColMenu, &menu, ownerSupplied);
        ASSERT_EQ(menu.entries.size(), 12);
        EXPECT_EQ(menu.entries[0].caption, normDB == NormDB::Building2006 ? "甲供材料号" : "发包人材料号");
        EXPECT_EQ(captions(menu).mid(4, 2), QStringList({"甲供数量=OSMQuantity", "单价=OSMMarketRate"}));
        EXPECT_EQ(menu.entries[11].fieldName, "Remark");
    }
}

TEST(ExcelImportHooks, AnswersBySeries)
{
    TestProject p18(Options(NormDB::Building2018));
    TestProject p06(Options(NormDB::Building2006));
    const auto analysis = [](TestProject& p, const QString& first, const QString& second) {
        bool isAnalysis = false;
        askImport(p.job, &IKPFQueryCustomZHDJFXPlugin::queryCustomZHDJFX, static_cast<const TVNExcelModel*>(nullptr),
                  first, second, isAnalysis);
        return isAnalysis;
    };
    EXPECT_TRUE(analysis(p18, "", "综合单价分析表"));
    EXPECT_TRUE(analysis(p18, "表一 综合单价分析表", ""));
    EXPECT_FALSE(analysis(p06, "", "综合单价分析表"));
    // The 2006 series wants the longer title. A digit after it is accepted, as with a numbered
    // sheet, but a trailing blank is not.
    EXPECT_TRUE(analysis(p06, "分部分项工程量清单综合单价分析表1", ""));
    EXPECT_FALSE(analysis(p06, "分部分项工程量清单综合单价分析表 ", ""));

    for (TestProject* p : {&p18, &p06}) {
        const bool is2006 = p == &p06;
        QString dayWork = "计日工";
        QString caption = "发包人材料号";
        QStringList keywords;
        QStringList entries{"分部分项", "措施项目", "单价措施", "其他项目"};
        askImport(p->job, &IKPFImportSettingPlugin::customizeDayWorkText, dayWork);
        askImport(p->job, &IKPFCustomImportExcelPartACodePlugin::customPartACodeCaption,
                  static_cast<const TVNExcelModel*>(nullptr), caption);
        askImport(p->job, &IKPFCustomImportExcelMatchKeywordsPlugin::customMatchKeywords, keywords);
        askImport(p->job, &IKPFImportSettingPlugin::removeMeasureEntries, 0, entries);
        EXPECT_EQ(dayWork, is2006 ? "零星工作/计日工" : "计日工");
        EXPECT_EQ(caption, is2006 ? "甲方材料号" : "发包人材料号");
        EXPECT_EQ(keywords, is2006 ? QStringList{"零星工作"} : QStringList{});
        // Both measure entries go in both series, and the remaining two keep their order.
        EXPECT_EQ(entries, QStringList({"分部分项", "其他项目"}));
    }
}

TEST(ExcelImportHooks, MeasureRowsBecomeDivisionsAndBQRowsOnlyInAMeasureImport)
{
    TestProject p(Options(NormDB::Building2018));
    TVNExcelModel sheet(QList<QStringList>{{"a"}, {"b"}, {"c"}}, {});
    sheet.addRowIdentity(0, "二级措施标题");
    sheet.addRowIdentity(1, "措施清单行");
    sheet.addRowIdentity(2, "措施清单行");
    KPFExcelRowKinds rows(sheet);
    auto& hooks = p.job.plugin<IKPFImportExcelServicePlugin>();
    // Row 2 is asked before beginImport and again after endImport, and keeps its kind both times;
    // rows 0 and 1 are asked in between and change. The relabelling therefore depends on state
    // that beginImport opens and endImport must close.
    hooks.call(&IKPFImportProcessPlugin::relabelMeasureRow, 2, &sheet);
    hooks.call(&IKPFImportProcessPlugin::beginImport, 0, &rows, QString(), 3);
    hooks.call(&IKPFImportProcessPlugin::relabelMeasureRow, 0, &sheet);
    hooks.call(&IKPFImportProcessPlugin::relabelMeasureRow, 1, &sheet);
    hooks.call(&IKPFImportProcessPlugin::endImport);
    hooks.call(&IKPFImportProcessPlugin::relabelMeasureRow, 2, &sheet);
    EXPECT_EQ(sheet.rowIdentity(0), "一级分部行");
    EXPECT_EQ(sheet.rowIdentity(1), "清单行");
    EXPECT_EQ(sheet.rowIdentity(2), "措施清单行") << "outside the import";
}

TEST(ExcelImportHooks, OwnerSuppliedQuantitiesAndPricesAreCleaned)
{
    TestProject p(Options(NormDB::Building2018));
    const WLXModel source = WLXModel::create();
    const WLXTable rows = source.addTable("Rows", {"OSMQuantity: text", "OSMMarketRate: text", "QualityGrade: text"});
    const WLXTable target = p.job.model().table(ptnOSMRes);
    // Commas of either width and line breaks are dropped, not read as decimal marks: "1,234" gives
    // 1234, "12，5" gives 125 and "1\r\n2" gives 12. Text without a figure gives 0.
    for (const auto& [quantity, rate] : {std::pair{"1,234", "12，5"}, std::pair{"1\r\n2", "abc"}}) {
        WLXRecord row =
            rows.appendNew({{pfnOSMQuantity, quantity}, {pfnOSMMarketRate, rate}, {pfnQualityGrade, "一等"}});
        WLXRecord material = target.appendNew({});
        askImport(p.job, &IKPFCustomImportExcelResFieldPlugin::customResField, material, row);
        EXPECT_EQ(material.asFloat(pfnOSMQuantity), QString(quantity) == "1,234" ? 1234 : 12);
        EXPECT_EQ(material.asFloat(pfnOSMMarketRate), QString(rate) == "abc" ? 0 : 125);
        EXPECT_EQ(material.asString(pfnQualityGrade), "一等");
    }
}
