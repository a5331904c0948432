// The norm item hooks, the items filler, batch replacement and the query forms, through the host's norm features.

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/Conversion/KPFNormStdConvService.h"
#include "Host/Features/NormLibrary/KPFBatchReplaceService.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Tests/Support/TestProject.h"

using testing::ElementsAre;

namespace {

// Calls one hook of the job's plugin directly, so a test can hand it arguments that the host's own
// screens would rarely produce. Parameters and Arguments are deduced separately, so an argument
// may be of a type that converts to the hook's parameter. Forwarding keeps a named variable a
// reference, which lets a hook write its answer back into a local such as section or shown.
template<class Plugin, class Hook, class... Parameters, class... Arguments>
void ask(IKPFJobService& job, void (Hook::*operation)(Parameters...), Arguments&&... arguments)
{
    job.plugin<Plugin>().call(operation, std::forward<Arguments>(arguments)...);
}

/// A standard conversion as the norm book's condition file gives it.
WLXRecord condition(const QString& convString)
{
    // The remark repeats the conversion text, so "*-2" stands in both fields and a test can see
    // whether the sign is taken out of both.
    return WLXModel::create()
        .addTable("StdConvCondition", {"ConvString: text", "Remark: text", "Description: text"})
        .appendNew({{pfnConvString, convString}, {pfnRemark, "乘以系数" + convString}, {pfnDescription, "反向"}});
}

} // namespace

// Follows one item through conversion, replay and undo with three kinds of detail: an ordinary
// material, a percentage, and a percentage with a factor of its own. The item's amount must be the
// same whether the minus sits on the usage or on the quantity.
TEST(NormItems, ANegativeStandardConversionMovesTheSignToTheQuantity)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.resource("C", CostType::Material, 10);
    p.add.bqItem("010101001001", 10);
    const WLXRecord item = p.add.customNormItem("J1-25", 10);
    // A detail joins the norm item added last, and its resource must exist already, so the order
    // of the add calls decides which item is built.
    const WLXRecord detail = p.add.detail("C", 1.5);
    p.add.resource("QT", CostType::Material, 20, "%");
    const WLXRecord percentage = p.add.detail("QT", 0.5);
    p.add.resource("QS", CostType::Material, 4, "%");
    const WLXRecord factored = p.add.detail("QS", 1);
    // With this factor the usage of 1 counts as 2. The detail shows that a sign change keeps a
    // factor's size.
    factored.setAsFloat(pfnFactor1, 2);
    p.job.service<IKPFNormStdConvService>().execute(item, condition("*-2"));

    const WLXRecord conversion = IKPFNormConvService::records(item).first();
    EXPECT_EQ(conversion.asString(pfnConvString), "*2");
    EXPECT_EQ(conversion.asString(pfnRemark), "乘以系数*2");
    // The old expression is wrapped whole, because a sum such as 2+3 would otherwise have only its
    // first term turned.
    EXPECT_EQ(item.expression(pfnQuantityExpr), "-1*(10)");
    EXPECT_EQ(item.asString(pfnCode), "J1-25") << "the norm's own hyphen stays";
    // The factor reached only the material: -3 × 10 + 0.5 × 20 + 2 × 4 = -12 a unit, -120 for the ten. With the
    // sign on the quantity every detail turns over: (3 × 10 - 0.5 × 20 - 2 × 4) × -10 is still -120.
    EXPECT_DOUBLE_EQ(detail.asFloat(pfnUsage), 3);
    // The conversion's 2 does not reach the percentages, they just change sign. Here the original
    // usage turns, while for the next detail the factor goes from 2 to -2.
    EXPECT_DOUBLE_EQ(percentage.asFloat(pfnOriginalUsage), -0.5);
    EXPECT_DOUBLE_EQ(percentage.asFloat(pfnUsage), -0.5);
    EXPECT_DOUBLE_EQ(factored.asFloat(pfnFactor1), -2);
    EXPECT_DOUBLE_EQ(factored.asFloat(pfnUsage), -2);
    EXPECT_DOUBLE_EQ(item.asFloat(pfnMaterialRate), 12);
    EXPECT_DOUBLE_EQ(item.asFloat(pfnQuantity), -10);
    EXPECT_DOUBLE_EQ(item.asFloat(pfnMaterialAmount), -120);
    // Replaying the conversions gives the same usages.
    p.job.service<IKPFNormConvService>().reExecute(item, IKPFNormConvService::getConvInfos(item));
    // A replay must start from the unconverted usage. Applying *2 to the present 3 would give 6,
    // and turning the signs a second time would bring the percentage back to 0.5.
    EXPECT_DOUBLE_EQ(detail.asFloat(pfnUsage), 3);
    EXPECT_DOUBLE_EQ(percentage.asFloat(pfnUsage), -0.5);
    EXPECT_DOUBLE_EQ(factored.asFloat(pfnUsage), -2);
    EXPECT_DOUBLE_EQ(item.asFloat(pfnMaterialAmount), -120);

    // Undone, the item has its quantity and usages again: 1.5 × 10 + 0.5 × 20 + 2 × 4 = 33 a unit, 330 for the ten.
    p.job.service<IKPFNormStdConvService>().undoLast(item);
    // Undo restores the plain text and does not wrap the expression in a second -1*( ).
    EXPECT_EQ(item.expression(pfnQuantityExpr), "10");
    EXPECT_DOUBLE_EQ(detail.asFloat(pfnUsage), 1.5);
    EXPECT_DOUBLE_EQ(percentage.asFloat(pfnUsage), 0.5);
    EXPECT_DOUBLE_EQ(factored.asFloat(pfnFactor1), 2);
    EXPECT_DOUBLE_EQ(item.asFloat(pfnMaterialAmount), 330);
    EXPECT_TRUE(IKPFNormConvService::records(item).isEmpty());
    // The single conversion is gone by now, so a further undo is refused with an exception.
    EXPECT_THROW(p.job.service<IKPFNormStdConvService>().undoLast(item), KPFException);

    // A positive factor leaves the item's quantity alone.
    for (const QString text : {"*2", "*0.5"}) {
        // Each factor gets an item of its own, so the conversion recorded for "*2" has no part in
        // the result for "*0.5".
        const WLXRecord other = p.add.customNormItem("J1-26", 4);
        p.add.detail("C", 1);
        p.job.service<IKPFNormStdConvService>().execute(other, condition(text));
        EXPECT_EQ(other.expression(pfnQuantityExpr), "4") << text.toStdString();
    }
}

TEST(NormItems, ADetailWithoutAFactorOfItsOwnKeepsItsUsageUnderANegativeConversion)
{
    // A percentage that a file brought without a factor counts its usage once; turned over, it is still 3 % of 20.
    TestProject p{Options(NormDB::Building2018)};
    p.add.resource("QT", CostType::Material, 20, "%");
    p.add.bqItem("010101001001", 10);
    const WLXRecord item = p.add.customNormItem("J1-25", 10);
    const WLXRecord detail = p.add.detail("QT", 3);
    // Null is neither 0 nor 1 here: a null factor read as 0 would wipe out the usage, yet the
    // detail must still count its 3.
    detail.setIsNull(pfnFactor1);
    p.job.service<IKPFNormStdConvService>().execute(item, condition("*-2"));
    EXPECT_DOUBLE_EQ(detail.asFloat(pfnUsage), -3);
    EXPECT_DOUBLE_EQ(item.asFloat(pfnMaterialAmount), 600) << "-3 × 20 × -10";
    p.job.service<IKPFNormStdConvService>().undoLast(item);
    // A factor of 1 would give the same usage of 3, so this check makes sure that undo puts back
    // the missing factor itself.
    EXPECT_TRUE(detail.isNull(pfnFactor1));
    EXPECT_DOUBLE_EQ(detail.asFloat(pfnUsage), 3);
}

// The quantity refers to the BQ item's own quantity through QDL. Under the new parent that name
// would mean 3, so the move has to write the old parent's number into the expression first.
TEST(NormItems, AMovedItemKeepsItsQuantityAtFullPrecision)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("010101001001", 12345.678);
    const WLXRecord item = p.add.customNormItem("1", "QDL*2");
    const WLXRecord target = p.add.bqItem("010101002001", 3);
    const WLXRecord moved = p.job.service<IKPFNormItemService>().moveToBQItem(item, target);
    // The number is taken unrounded. At two decimals it would read 12345.68 and the moved item
    // would change its quantity.
    EXPECT_EQ(moved.expression(pfnQuantityExpr), "12345.678*2");
    EXPECT_EQ(moved.asInteger(pfnBQItemID), target.id());
    // One record is left in the table, so the item was moved and not copied. An empty target is
    // refused on the next line.
    EXPECT_EQ(p.table(ptnFBFXNormItem).recordCount(), 1);
    EXPECT_THROW(p.job.service<IKPFNormItemService>().moveToBQItem(moved, WLXRecord()), KPFException);

    // The hook on its own: the whole expression comes out in capitals, and an unknown parent kind counts as 0.
    const WLXRecord source = p.add.customNormItem("2", "qdl+a");
    // The source stands under the BQ item of 3, so kind 0 puts 3 in place of qdl. The name a is no
    // quantity of the parent and stays in the text.
    for (const auto& [kind, expected] : {std::pair{0, "3+A"}, {7, "0+A"}}) {
        // The hook rewrites the copy's expression, so the second round needs a fresh copy that
        // still contains qdl.
        const WLXRecord copy = p.add.customNormItem("3", "qdl+a");
        ask<IKPFNormServicePlugin>(p.job, &IKPFAfterMoveNormPlugin::doAfterMoveNorm, kind, source, copy, WLXRecord());
        EXPECT_EQ(copy.expression(pfnQuantityExpr), expected);
    }
}

TEST(NormItems, AReplacedDetailIsTestedBeforeItIsRead)
{
    TestProject p{Options(NormDB::Building2006)};
    p.add.bqItem("010101001001", 1);
    p.add.customNormItem("1", 1);
    const WLXRecord labour = p.add.resource("R", CostType::Labor, 100, "工日");
    const WLXRecord concrete = p.add.resource("C", CostType::Material, 300, "m3");
    labour.setAsFloat(pfnTaxRatio, 0.9);
    concrete.setAsFloat(pfnTaxRatio, 0.9);
    const WLXRecord detail = p.add.detail("R", 1);
    // Passes a detail before and after replacement straight to the hook. Either may be empty, and
    // the three remaining records are empty in all calls here.
    const auto replace = [&](const WLXRecord& before, const WLXRecord& after) {
        ask<IKPFNormServicePlugin>(p.job, &IKPFAfterReplaceLMMPlugin::doAfterReplaceLMM, before, after, WLXRecord(),
                                   WLXRecord(), WLXRecord());
    };
    // With nothing after the replacement the hook has no resource to look at and must return
    // quietly.
    EXPECT_NO_THROW(replace(detail, WLXRecord()));
    // An empty detail before the replacement does not stop the rule for the new one: the labour's
    // ratio goes from 0.9 to 1. No mix was replaced, so no balance row appears.
    replace(WLXRecord(), detail);
    EXPECT_EQ(labour.asFloat(pfnTaxRatio), 1) << "labour days carry no input tax";
    EXPECT_TRUE(p.table("FBFX:ResConvBalance").records().isEmpty());
    // The same detail now points at a material, to which the labour rule does not apply, so its
    // ratio of 0.9 must survive.
    detail.setAsInteger(pfnResID, concrete.id());
    replace(detail, detail);
    EXPECT_EQ(concrete.asFloat(pfnTaxRatio), 0.9);
}

TEST(NormItems, EditingADetailsResourceAsksTheRegion)
{
    TestProject p{Options(NormDB::Building2006)};
    p.add.bqItem("010101001001", 1);
    const WLXRecord item = p.add.customNormItem("1", 1);
    const WLXRecord provisional = p.add.resource("C", CostType::Material, 100, "m3");
    provisional.setAsBoolean(pfnIsProvisional, true);
    provisional.setAsFloat(pfnTaxRatio, 0.9);
    p.add.detail("C", 1);
    KPFGridDriver items = p.grid();
    // The detail grid shows the details of the selected norm item, so the item has to be selected
    // before a detail row can be edited.
    items.select(items.row(item));
    KPFGridDriver details = p.grid(KPFJobFrameURLUtils::lmmDetailGridFrameURLs(fnLMMDetailGridFrame).first());
    // The specification belongs to the resource behind the detail, so typing it changes the
    // resource record. That edit is what makes the region reset the ratio of 0.9.
    details.type(0, "规格型号", "C30");
    EXPECT_EQ(provisional.asString(pfnSpec), "C30");
    EXPECT_EQ(provisional.asFloat(pfnTaxRatio), 1) << "an estimated price carries no ratio of its own";
}

TEST(QueryForms, OpenAtTheSectionOfTheOriginalTrade)
{
    TestProject p{Options(NormDB::Building2018)};
    p.job.option().setAsInteger("OriginalTradeSummaryID", 1010);
    // The cases are the chapter already found, the trade and the expected section. Section starts
    // at 5, so an answer of 5 means that the hook left it alone: it does so when chapter 3 is
    // already known, and for trade 1005, for which it has no section.
    for (const auto& [chapter, code, expected] :
         {std::tuple{-1, 1010, 200000000}, {3, 1010, 5}, {-1, 1005, 5}, {-1, 3003, 800000000}}) {
        p.job.option().setAsInteger("OriginalTradeSummaryID", code);
        int section = 5;
        ask<IKPFQueryFormServicePlugin>(p.job, &IKPFLocateNormSectionForBQPlugin::doLocateNormSectionForBQ, WLXRecord(),
                                        QString(), section, chapter, -1);
        EXPECT_EQ(section, expected) << code;
    }
}

TEST(QueryForms, OneBQSpecificationOffersItsWholeFamily)
{
    TestProject p{Options(NormDB::Building2018)};
    const auto offered = [&](int selected, const QList<int>& listed) {
        KPFIndexDBSelection selection{selected, {}};
        // The selection holds pointers to these entries. A deque keeps its elements in place as it
        // grows at the end, whereas a vector could move them and leave the pointers dangling.
        std::deque<KPFIndexDBEntry> entries;
        for (const int id : listed)
            selection.offered << &entries.emplace_back(KPFIndexDBEntry{id, {}, {}});
        QList<KPFIndexDBEntry*>* answer = nullptr;
        ask<IKPFQueryFormServicePlugin>(p.job, &IKPFBQIndexDBComboBoxGetIndexDBsPlugin::doGetIndexDBs, selection,
                                        answer);
        QList<int> ids;
        // The hook extends the selection's own list, so the ids are read from there and not from
        // answer.
        for (const KPFIndexDBEntry* entry : selection.offered)
            ids << entry->id;
        return ids;
    };
    // A lone 3012 brings in its two relatives behind it. In the next call 2731 is already listed
    // and must not come twice, and 607 has no relatives to add.
    EXPECT_THAT(offered(3012, {3012}), ElementsAre(3012, 2731, 3128));
    EXPECT_THAT(offered(3012, {3012, 2731}), ElementsAre(3012, 2731, 3128));
    EXPECT_THAT(offered(607, {607}), ElementsAre(607));

    // The flag starts as true, so the check passes only if the hook turns it off.
    bool shown = true;
    ask<IKPFQueryFormServicePlugin>(p.job, &IKPFBQIndexDBComboBoxPlugin::doBQIndexDBComboBox,
                                    QString("dorva2009定额指引"), shown);
    EXPECT_FALSE(shown);
}

TEST(QueryForms, ValueAddedTaxShownAsSimpleReadsTheEditionsSettingFiles)
{
    for (const auto& [method, edition] :
         {std::pair{TaxMethod::VatShownAsSimple, true}, {TaxMethod::SimpleVat, false}}) {
        TestProject p{Options(NormDB::Building2018).with(method)};
        // The preset text does not end in either of the file names checked below, so a match means
        // that the hook supplied the path.
        QString resources = "host", norms = "host";
        ask<IKPFQueryFormServicePlugin>(
            p.job, &IKPFResourceQueryFrameRegionWLFFilePathPlugin::doResourceQueryFrameRegionWLFFilePath, resources);
        ask<IKPFQueryFormServicePlugin>(
            p.job, &IKPFNormDBQueryFrameRegionWLFFilePathPlugin::doNormDBQueryFrameRegionWLFFilePath, norms);
        EXPECT_EQ(resources.endsWith("Job_Query_ResourceDB_AKE.WLF"), edition);
        EXPECT_EQ(norms.endsWith("Job_Query_NormDB_AKE.WLF"), edition);
    }
}

// Two norm items use 2 of C1 at 100 each, one of them under a BQ item of 3 and one of 1: 800 of material in all.
// C2 at 120 in its place, priced without tax at its link's ratio of 0.95 (114), makes it 912.
TEST(BatchReplace, AResourceTakesAnothersPlaceAcrossTheProject)
{
    TestProject p{Options(NormDB::Building2006)};
    const WLXRecord c1 = p.add.resource("C1", CostType::Material, 100);
    const WLXRecord c2 = p.add.resource("C2", CostType::Material, 120);
    // The two ids tie C2 to an item of the norm database, and the related record then supplies the
    // ratio for that link.
    c2.setValue(pfnDBID, NormDB::Building2006);
    c2.setValue(pfnDBItemID, 7);
    p.table(ptnRelatedResDetail).appendNew({{pfnResID, c2.id()}, {pfn_TaxRatio, 0.95}});
    p.add.bqItem("010101001001", 3);
    const WLXRecord first = p.add.customNormItem("1");
    p.add.detail("C1", 2);
    p.add.bqItem("010101002001", 1);
    const WLXRecord second = p.add.customNormItem("2");
    p.add.detail("C1", 2);
    // Weighs the two rates by their BQ quantities, 3 and 1, and reads them anew at each call.
    // Before the replacement it is 200 × 3 + 200, afterwards 228 × 3 + 228.
    const auto material = [&] { return first.asFloat(pfnMaterialRate) * 3 + second.asFloat(pfnMaterialRate); };
    EXPECT_EQ(material(), 800);

    auto& service = p.job.service<IKPFBatchReplaceService>();
    const WLXRecordList replaced = service.replaceResource(c1, c2, {first, second});
    EXPECT_EQ(replaced.count(), 2);
    EXPECT_EQ(material(), 912);
    EXPECT_EQ(c2.asFloat(pfnTaxRatio), 0.95) << "a linked resource keeps its link's tax ratio";

    // A deleted resource, or the same one, is refused and changes nothing.
    const WLXRecord gone = p.add.resource("C3", CostType::Material, 1);
    // The handle outlives the record, so the service has to notice by itself that the resource is
    // gone.
    gone.Delete();
    EXPECT_THROW(service.replaceResource(c2, gone, {first}), KPFException);
    EXPECT_THROW(service.replaceResource(c2, c2, {first}), KPFException);
    EXPECT_EQ(material(), 912);
}

TEST(NormItems, TheDetailGridReplacesOneResourceAndTheRegionSettlesItsRatio)
{
    TestProject p{Options(NormDB::Building2006).with(TaxMethod::GeneralVat)};
    p.add.bqItem("010101001001", 1);
    p.add.customNormItem("1", 1);
    const WLXRecord labour = p.add.resource("R", CostType::Labor, 100, "工日");
    const WLXRecord mason = p.add.resource("M", CostType::Labor, 120, "工日");
    mason.setAsFloat(pfnTaxRatio, 0.9);
    const WLXRecord detail = p.add.detail("R", 2);
    const WLXRecord normItem = detail.masterRecord(pfnNormItemID);
    // The norm item is selected in the main grid first, because the detail grid follows that
    // selection and row "R" would otherwise not be there.
    p.grid().select(p.grid().row(normItem));
    KPFGridDriver details = p.grid(KPFJobFrameURLUtils::bqLMMDetailGridFrameURL());
    details.select(details.row("R"));

    // The replacement is deleted while the dialog stands open: refused, and the detail stays.
    p.prompt.willRun([&](QDialog& form) {
        // The resource disappears after the dialog has opened, so a check made at opening would
        // not be enough. The refused confirmation leaves the dialog open, and the cancel that
        // follows closes it so that the test can go on.
        mason.Delete();
        ::press(form, "确定");
        ::press(form, "取消");
    });
    // The button does not return until the dialog closes, so the steps to run inside the dialog
    // must be registered beforehand.
    p.press("替换人材机");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("要替换的人材机已被删除或不属于本工程。"));
    EXPECT_EQ(IKPFNormItemService::details(normItem).first().masterRecord(pfnResID), labour);

    const WLXRecord fitter = p.add.resource("F", CostType::Labor, 150, "工日");
    fitter.setAsFloat(pfnTaxRatio, 0.9);
    details.select(details.row("R"));
    p.prompt.willRun([](QDialog& form) { ::press(form, "确定"); });
    p.press("替换人材机");
    // The details are read again because a replacement can leave a new detail record in the old
    // one's place. One record means that nothing was added beside it, and the usage of 2 carries
    // over.
    const WLXRecordList now = IKPFNormItemService::details(normItem);
    ASSERT_EQ(now.count(), 1);
    EXPECT_EQ(now.first().masterRecord(pfnResID), fitter);
    EXPECT_EQ(now.first().asFloat(pfnUsage), 2);
    // Labour days carry no input tax in a 2006 BQ estimate under value-added tax.
    EXPECT_EQ(fitter.asFloat(pfnTaxRatio), 1);
}

TEST(NormItems, ReplacingOneSiteMixByAnotherRecordsTheBalanceOfBoth)
{
    TestProject p{Options(NormDB::HefeiBuilding2000)};
    p.add.bqItem("010101001001", 1);
    p.add.customNormItem("1", 1);
    const WLXRecord c20 = p.add.resource("C20", CostType::MixedMaterial, 300, "m3");
    const WLXRecord c30 = p.add.resource("C30", CostType::MixedMaterial, 320, "m3");
    for (const WLXRecord& mix : {c20, c30})
        mix.setAsInteger(pfnMixResTypeID, int(MixResType::SiteConcrete));
    const WLXRecord detail = p.add.detail("C20", 1);

    // The returned record is the detail after the replacement. The balance row must carry its id,
    // together with the resource that stood there before.
    const WLXRecord fresh = p.job.service<IKPFNormItemService>().replaceResource(detail, c30);
    const WLXRecordList balance = p.table("FBFX:ResConvBalance").records();
    ASSERT_EQ(balance.count(), 1);
    EXPECT_EQ(balance.first().asInteger(pfnOriginalResID), c20.id());
    EXPECT_EQ(balance.first().asInteger(pfnLMMDetailID), fresh.asInteger(pfnLMMDetailID));
}
