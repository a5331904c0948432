// The resource hooks that answer features of the host which it does not have yet (the material lists, their logs,
// the resource import and transfer), asked the way those features would ask them.

#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Tests/Support/TestProject.h"

using testing::ElementsAre;

namespace {

// A project of the given series with two materials at known prices, sand at 100 and cement at 50,
// from which many expected figures below are worked out. `ask` puts a question to the job's
// resource hooks the way a host feature would, and tests read the answer from their own variables
// or from the two records.
struct Materials : TestProject
{
    explicit Materials(int normDB) : TestProject(Options(normDB))
    {
        sand = add.resource("S", CostType::Material, 100);
        cement = add.resource("C", CostType::Material, 50);
    }
    // The hook type and its parameter types are deduced from the member pointer, the argument
    // types from the call. Keeping the two packs apart lets an argument convert to the parameter's
    // type, and forwarding keeps lvalues as references, so a hook can write its answer into the
    // caller's variable.
    template<class Hook, class... Parameters, class... Arguments>
    void ask(void (Hook::*operation)(Parameters...), Arguments&&... arguments)
    {
        job.plugin<IKPFResourceServicePlugin>().call(operation, std::forward<Arguments>(arguments)...);
    }
    /// Whether linking the resources as provisional materials is refused; `told` lives as long as one action.
    bool refusesProvisional(const WLXRecordList& selected, bool& told)
    {
        // Starts as false, so the resources count as allowed unless a hook refuses them. `told`
        // comes from the caller because it has to outlast a single question.
        bool refused = false;
        ask(&IKPFQueryExistRelationPlugin::doQueryExistRelation, refused, told, selected, WLXTable());
        return refused;
    }

    // Set in the constructor's body, once the base project exists to add them to. Tests read what
    // a hook wrote to the rows through these records.
    WLXRecord sand;
    WLXRecord cement;
};

} // namespace

TEST(MaterialLists, AnOwnerSuppliedMaterialIsNotMadeProvisional)
{
    Materials p(NormDB::Building2018);
    const WLXRecord supplied = p.table(ptnOSMRes).appendNew({});
    // This link is what makes cement owner-supplied; its own supply type is not touched. Sand has
    // no link and stays free.
    p.table(ptnRelatedOSMResDetail).appendNew({{"OSMResID", supplied.id()}, {pfnResID, p.cement.id()}});
    // One flag serves all three questions, as within one user action.
    bool told = false;
    EXPECT_FALSE(p.refusesProvisional({p.sand}, told));
    // Asked twice with the same flag: both times the answer is a refusal, but the message list
    // below must hold the text once.
    for (int tries = 0; tries < 2; ++tries)
        EXPECT_TRUE(p.refusesProvisional({p.sand, p.cement}, told));
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("列表中存在已被关联发包人供应材料，请先取消关联，再设置暂估材料."));

    // Marking a provisional material as owner-supplied is refused with a reason; clearing the mark is not.
    p.sand.setAsBoolean(pfnIsProvisional, true);
    // Sand is provisional in both rounds, so only the mark decides: false leaves the message
    // empty, true fills it.
    for (const bool mark : {false, true}) {
        QString message;
        QVariant value = mark;
        p.ask(&IKPFCustomMaterailMutexTip::doCustomMaterailMutexTip, supplied, p.sand, message, value);
        EXPECT_EQ(message.isEmpty(), !mark);
    }
    bool isSupplyTypeFixed = false;
    p.ask(&IKPFBatchModifyResouresFormPlugin::doBatchModifyResouresForm, p.sand, isSupplyTypeFixed);
    EXPECT_FALSE(isSupplyTypeFixed);
}

TEST(MaterialLists, TheOldSeriesLooksAtTheFirstChosenRowAndSpeaksOfItsOwnLists)
{
    Materials p(NormDB::Building2006);
    // The chosen resources are to be linked to this row of the evaluation list.
    const WLXRecord evaluated = p.table(ptnMaterialForEvaluation).appendNew({});
    p.cement.setAsBoolean(pfnIsProvisional, true);
    // Both lists hold the same two resources and only cement is provisional. With sand first the
    // link is allowed, with cement first it is refused, so the order of selection matters.
    for (const auto& [chosen, isAllowed] :
         {std::pair{WLXRecordList{p.sand, p.cement}, true}, {WLXRecordList{p.cement, p.sand}, false}}) {
        // Starts as true, since this hook answers by taking permission away, and it gives a
        // message only when it does.
        bool allowed = true;
        QString message;
        p.ask(&IKPFQueryBeforeRelationExecute::doQueryBeforeRelationExecute, allowed, evaluated, chosen, message);
        EXPECT_EQ(allowed, isAllowed);
        EXPECT_EQ(message.isEmpty(), isAllowed);
    }
    // Here the supply type alone brings the refusal, without a link row as in the 2018 test.
    p.sand.setValue(pfnSupplyTypeID, SupplyType::Owner);
    bool told = false;
    EXPECT_TRUE(p.refusesProvisional({p.sand}, told));
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("甲供材料或甲方评标材料")));

    // The user-action log names the lists as the old series calls them.
    const auto logged = [&](const char* table, QString text) {
        // `text` is a by-value parameter, so the hook rewrites a copy and each call below starts
        // from its own literal.
        p.ask(&IKPFCustomOSMResouceLogInfo::doCustomOSMResouceLogInfo, p.table(table), text);
        return text;
    };
    EXPECT_EQ(logged(ptnRelatedOSMResDetail, "取消关联发包人供应材料和设备"), "取消关联甲供材料");
    // The same command gives a different sentence for each table, so the hook has to look at the
    // table as well as the text.
    EXPECT_EQ(logged(ptnRelatedOSMResDetail, "选择"), "从人材机汇总中选择甲供材料");
    EXPECT_EQ(logged(ptnEvaluationDetailResource, "选择"), "从人材机汇总中选择甲方评标材料");
    // Unlinking from the evaluation list comes back as it went in, while the same action on the
    // owner-supplied list is renamed.
    EXPECT_EQ(logged(ptnEvaluationDetailResource, "取消关联评标材料"), "取消关联评标材料");
    bool done = false;
    QString text;
    p.ask(&IKPFCustomLogMessageInfo::doCustomLogMessageInfo, p.table(ptnOSMRes), done, text);
    EXPECT_EQ(text, "关联甲供材料");
    for (const auto& [table, command] : {std::pair{ptnOSMRes, "甲供材料"}, {ptnPartyEvaluationMaterial, ""}}) {
        // Set again in each round because the hook overwrites it. The second table empties the
        // text, which shows that the old command is replaced and not kept.
        text = "材料";
        p.ask(&IKPFQueryMFEExtraLogCommandInfo::doQueryMFEExtraLogCommandInfo, text, QString(table));
        EXPECT_EQ(text, command);
    }

    // The main-material list leaves out the nine sundry and machine-share codes.
    QString filter = "(IsMainMaterial) ";
    // The hook adds to the filter it is given: the condition already there must still open the
    // result.
    p.ask(&IKPFDoCustomMainMaterialFilter::doCustomMainMaterialFilter, filter);
    EXPECT_THAT(filter, Mentions("(IsMainMaterial) and (not (Code in ['0000A23B01CM',"));
    // Nine codes with two quotes each make 18, which checks the number of codes without spelling
    // them all out.
    EXPECT_EQ(filter.count("'"), 18);
}

TEST(MaterialLists, DetailViewKeepsItsFilterAsItIsStored)
{
    Materials p(NormDB::Building2018);
    QString filter;
    p.ask(&IKPFLMMDetailGridViewFilterPlugin::doLMMDetailGridViewFilter, filter);
    // The runs of 26 and 28 blanks are part of the expected text, so tidying the filter's layout
    // makes this test fail.
    EXPECT_THAT(filter, Mentions("Option.HideDeltaUsage and" + QString(26, ' ') + "((("));
    EXPECT_THAT(filter, Mentions("or" + QString(28, ' ') + "(pos('JXFBC'"));
    EXPECT_TRUE(filter.endsWith("(not isNull(~ResID.DBID)))" + QString(26, ' ') + ')'));
    // The exact length also catches a change in the stretches that the checks above do not look
    // at.
    EXPECT_EQ(filter.size(), 495);
}

TEST(ResourceCopies, AReplicaCarriesItsPriceWithoutTaxAndComesFromTheContractor)
{
    // 100 with tax at a ratio of 0.885 is 88.5 without.
    Materials p(NormDB::Building2009);
    p.sand.setAsFloat(pfnTaxRatio, 0.885);
    KPFResourcePrices info;
    // A value the hook would not give, so that the 1 below can only have been written by it. The
    // ratio becomes 1 because the prices handed over are already without tax.
    info.taxRatio = 100;
    p.ask(&IKPFSetResourceInfoBeforeReplicatePlugin::doSetResourceInfoBeforeReplicate, info, p.sand);
    EXPECT_EQ(info.taxRatio, 1);
    EXPECT_EQ((std::vector{info.budgetRate, info.marketRate, info.marketPreTaxRate}), (std::vector{88.5, 88.5, 88.5}));

    const WLXRecord provisional = p.table(ptnProvisionalResource).appendNew({});
    // Ties the provisional row to sand. The hook has to find this link from the resource and write
    // the price without tax into it.
    const WLXRecord link =
        p.table(ptnRelatedResDetail).appendNew({{"ProvisionalResourceID", provisional.id()}, {pfnResID, p.sand.id()}});
    // Sand plays the copy here: provisional and supplied by the owner, as if taken over from its
    // source. Afterwards it must be the contractor's.
    p.sand.setAsBoolean(pfnIsProvisional, true);
    p.sand.setValue(pfnSupplyTypeID, SupplyType::Owner);
    p.ask(&IKPFAfterReplicatedResourcePlugin::doAfterReplicatedResource, p.sand);
    EXPECT_EQ(link.asFloat(pfn_MarketPreTaxRate), 88.5);
    EXPECT_EQ(p.sand.as<SupplyType>(pfnSupplyTypeID), SupplyType::Contractor);
}

TEST(ResourceCopies, ATransferredPriceReachesASimpleTaxProjectUnlessItIsLocked)
{
    Materials p(NormDB::Building2018);
    // The tax method is changed on the open project before the hook is asked, since the transfer
    // depends on it.
    p.job.option().setValue(pfnTaxMethod, TaxMethod::SimpleVat);
    p.cement.setAsBoolean(pfnMarketRateLocked, true);
    for (const WLXRecord& resource : {p.sand, p.cement}) {
        KPFTransferredPrice info{77, 1};
        bool allow = false;
        p.ask(&IKPFJobdoCustomTransferResourcePlugin::doCustomTransferResource, resource, info, allow, -1);
        // `allow` stays false for both resources, so the difference lies only in the price
        // written: sand takes 77, while the locked cement keeps its 50.
        EXPECT_FALSE(allow);
    }
    EXPECT_EQ(valuesOf({p.sand, p.cement}, pfnMarketRate), (QStringList{"77", "50"}));
}

TEST(ResourceHooks, OldSeriesWorkPricesOutFromThePriceWithoutTax)
{
    Materials p(NormDB::Building2009);
    p.sand.setAsFloat(pfnTaxRatio, 0.885);
    bool handled = false;
    // The price with tax follows from the one without: 88.5 / 0.885 = 100.
    p.ask(&IKPFSetMarketPreTaxRatePlugin::doSetMarketPreTaxRate, p.sand, 88.5, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(p.sand.asFloat(pfn_MarketRate), 100);
    EXPECT_EQ(p.sand.asFloat(pfn_MarketPreTaxRate), 88.5);

    // A price list's price without tax gives the one with tax at the project's ratio, not at the list's.
    QJsonObject values{{jsk_PricePreTaxRate, 44.25}, {jsk_TaxRatio, 0.5}};
    // 44.25 / 0.885 = 50 at the project's ratio, whereas the list's 0.5 would give 88.5. The
    // list's ratio is also removed from the values, so it cannot be applied later.
    p.ask(&IKPFBeforeSetMarketRatePlugin::doBeforeSetMarketRate, p.sand, values);
    EXPECT_FALSE(values.contains(jsk_TaxRatio));
    EXPECT_EQ(values.value(jsk_PriceTaxRate).toDouble(), 50);

    // In the 2006 series an owner-supplied price of a norm's material is a price without tax.
    double price = 70.8;
    handled = false;
    Materials old(NormDB::Building2006);
    // The series id and item id make sand a material that comes from a norm, the case in which the
    // price is read as one without tax.
    old.sand.setAsInteger(pfnDBID, NormDB::Building2006);
    old.sand.setAsInteger(pfnDBItemID, 5000);
    old.ask(&IKPFGetOSMMarketRatePlugin::doGetOSMMarketRate, price, old.sand, handled);
    EXPECT_TRUE(handled);
    // The 70.8 goes into the price without tax, and the price with tax keeps its 100.
    EXPECT_EQ(valuesOf({old.sand}, pfn_MarketPreTaxRate), QStringList{"70.8"});
    EXPECT_EQ(old.sand.asFloat(pfn_MarketRate), 100);

    // The 2006 series runs every price question in its own service mode.
    for (const auto& [mode, setsMode] :
         {std::pair{OperationState::Surcharges, true}, {OperationState::ImportResources, false}}) {
        // The hook itself may change the job's state, so each round starts again from idle.
        old.job.setOperationState(OperationState::Idle);
        bool need = false;
        old.ask(&IKPFQueryIsNeedJobServiceModePlugin::doQueryIsNeedJobServiceMode, mode, need);
        EXPECT_TRUE(need);
        // The answer is yes in both rounds, but only the surcharges question also puts the job
        // into the resource-editing state. Importing resources must not end up there.
        EXPECT_EQ(old.job.operationState() == OperationState::EditResource, setsMode);
    }
}

TEST(ResourceHooks, QuestionsOfTheHostGetTheSeriesAnswer)
{
    Materials simple(NormDB::Building2018);
    simple.job.option().setValue(pfnTaxMethod, TaxMethod::SimpleVat);
    QString field = pfnQuantity;
    // The field name is passed by reference and replaced: an edit of the quantity is turned into
    // one of the usage.
    simple.ask(&IKPFdoQueryModifyFieldNamePlugin::doQueryModifyFieldName, field);
    EXPECT_EQ(field, pfnUsage);
    KPFTransferredPrice collected;
    simple.ask(&IKPFdoAfterCollectResInfoPlugin::doAfterCollectResInfo, collected, simple.sand);
    EXPECT_EQ(collected.price, 100);
    simple.cement.setAsBoolean(pfnMarketRateLocked, true);
    // Only the locked resource reports a need for handling.
    for (const auto& [resource, isLocked] : {std::pair{simple.sand, false}, {simple.cement, true}}) {
        bool need = false;
        simple.ask(&IKPFdoQueryNeedHandleResourcePlugin::doQueryNeedHandleResource, resource, need);
        EXPECT_EQ(need, isLocked);
    }

    // The switches of a price adjustment, by series and tax; all start on.
    const auto switches = [](Materials& p) {
        KPFAdjustResParam param;
        // All switches start on, so each 0 in the strings below is one the hook turned off. The
        // digits follow the order of the array, which makes the strings sensitive to a reordering
        // of the flags.
        param.flags.fill(true);
        p.ask(&IKPFdoQueryAdjustResParamPlugin::doQueryAdjustResParam, param);
        QString on;
        for (const bool flag : param.flags)
            on += flag ? '1' : '0';
        return on;
    };
    EXPECT_EQ(switches(simple), "100001011");
    Materials old(NormDB::Building2006);
    EXPECT_EQ(switches(old), "001000011");

    QString expression;
    old.ask(&IKPFQueryUnPriceableResMarketTaxRateExprPlugin::doQueryUnPriceableResMarketTaxRateExpr, expression);
    // An empty or zero ratio counts as 1 inside the expression, so it never divides by 0. The `%1`
    // must still stand in the returned text.
    EXPECT_EQ(expression, "FRound(Rate / IIF(IsNull(TaxRatio) or (TaxRatio=0), 1, TaxRatio), %1)");

    const WLXModel temp = WLXModel::create();
    const WLXTable copies = temp.addTable(ptnResource, {"Rate: float", "_Rate: float"});
    // The first row has no `Rate` and takes the 5 of `_Rate`. The second has its own 3, which must
    // not be overwritten.
    copies.appendNew({{pfn_Rate, 5}});
    copies.appendNew({{pfnRate, 3}, {pfn_Rate, 5}});
    old.ask(&IKPFAfterInitTempDataPlugin::doAfterInitTempData, temp);
    EXPECT_EQ(valuesOf(copies.records(), pfnRate), (QStringList{"5", "3"}));

    const WLXRecord component =
        temp.addTable(ptnMixResLMMDetail, {"PreTaxUsage: float", "TaxUsage: float"}).appendNew({{pfnPreTaxUsage, 0.5}});
    component.setAsFloat("TaxUsage", 0.6);
    QString text;
    old.ask(&IKPFAfterGetMixResLMMFromRecordPlugin::doAfterGetMixResLMMFromRecord, component, text);
    // Both usages are written out as name and value, joined by a semicolon, so neither is lost
    // when they differ.
    EXPECT_EQ(text, "PreTaxUsage=0.5;TaxUsage=0.6");
}

TEST(ResourceHooks, TheOldSeriesKeepRatiosAndRoundsPricesWithoutTax)
{
    Materials p(NormDB::Building2009);
    // A new resource shown at 113 whose budget price is 100 with tax.
    const WLXRecord shown = WLXModel::create().addTable("Shown", {"ShowRate: float"}).appendNew({{"ShowRate", 113}});
    // The shown 113 becomes the price without tax while the price with tax stays at 100. The ratio
    // remains 1 and is not worked out from the two prices.
    p.ask(&IKPFSetMarketPreTaxRateAfterNewResourcePlugin::doSetMarketPreTaxRateAfterNewResource, p.sand, shown);
    EXPECT_EQ(p.sand.asFloat(pfnTaxRatio), 1);
    EXPECT_EQ(valuesOf({p.sand}, pfn_MarketPreTaxRate), QStringList{"113"});
    EXPECT_NEAR(p.sand.asFloat(pfn_MarketRate), 100, 1e-9);

    p.cement.setAsFloat(pfn_MarketPreTaxRate, 12.3456);
    // Rounds the stored price in place to two decimals: 12.3456 becomes 12.35.
    p.ask(&IKPFAfterSetMarketRatePlugin::doAfterSetMarketRate, p.cement);
    EXPECT_EQ(p.cement.asFloat(pfn_MarketPreTaxRate), 12.35);

    // Leaving the provisional list gives a repriced resource the ratio it had before.
    p.cement.setAsFloat(pfnTaxRatio, 0.9);
    // A price other than the 50 it started with makes cement a repriced resource, the case in
    // which the earlier ratio comes back.
    p.cement.setAsFloat(pfn_MarketRate, 60);
    // Going from provisional to not provisional between the two maps is what counts as leaving the
    // list. The 0.95 stands only in `before`, under the second ratio field, and that is the value
    // to be restored.
    const QVariantMap before{{pfnTaxRatio, 0.9}, {pfnIsProvisional, true}, {pfn_TaxRatio, 0.95}};
    const QVariantMap after{{pfnTaxRatio, 0.9}, {pfnIsProvisional, false}};
    p.ask(&IKPFAfterAssignResPlugin::doAfterAssignRes, before, p.cement, after);
    EXPECT_EQ(p.cement.asFloat(pfnTaxRatio), 0.95);

    // 2006 BQ estimates under value-added tax: a ratio follows its related resource, and the host's
    // resource-information record carries prices without tax.
    Materials old(NormDB::Building2006);
    old.sand.setAsFloat(pfnTaxRatio, 0.885);
    // The changed field is sand's and the record is cement's: the hook copies the ratio from the
    // first to the second.
    old.ask(&IKPFAfterRelationResFieldUpdatePlugin::doAfterRelationResFieldUpdate, old.sand.field(pfnTaxRatio),
            old.cement);
    EXPECT_EQ(old.cement.asFloat(pfnTaxRatio), 0.885);
    KPFResourcePrices info;
    info.taxRatio = 100;
    old.ask(&IKPFCustomExtInfoFieldsPlugin::doCustomExtInfoFields, info, old.sand);
    // The ratio is replaced by 1 and both plain prices are 100 × 0.885 = 88.5, while the derived
    // price keeps the 100 with tax.
    EXPECT_EQ((std::vector{info.taxRatio, info.budgetRate, info.marketPreTaxRate, info.derivedPreTaxRate}),
              (std::vector{1.0, 88.5, 88.5, 100.0}));
}

TEST(MarketPriceHooks, TheOldSeriesAddTaxToAPriceAndApplyFactorsWithoutTax)
{
    // 88.5 without tax at a ratio of 0.885 is 100 with tax.
    Materials p(NormDB::Building2009);
    auto& prices = p.job.plugin<IKPFJobMarketPriceServicePlugin>();
    p.sand.setAsFloat(pfnTaxRatio, 0.885);
    // A ratio of 0 cannot be divided by and counts as 1, so cement's 88.5 comes back unchanged
    // below.
    p.cement.setAsFloat(pfnTaxRatio, 0);
    for (const auto& [resource, expected] : {std::pair{p.sand, 100.0}, {p.cement, 88.5}}) {
        // Both variables are declared inside the loop because the hook overwrites them: the second
        // resource must not start from the first one's answer.
        double price = 88.5;
        bool handled = false;
        prices.call(&IKPFGetMarketTaxRatePlugin::doGetMarketTaxRate, resource, price, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(price, expected);
    }
    double withTax = 0;
    // The factor of 2 goes into the stored price without tax, 100 × 0.885 × 2 = 177. The price
    // handed back stays at 100, before the factor.
    prices.call(&IKPFQueryResMarketTaxRatePlugin::doQueryResMarketTaxRate, p.sand, withTax, 2.0);
    EXPECT_EQ(withTax, 100);
    EXPECT_EQ(p.sand.asFloat(pfn_MarketPreTaxRate), 177);

    // A 2006 BQ estimate adjusts the price without tax; a factor of 1 changes nothing.
    Materials old(NormDB::Building2006);
    old.sand.setAsFloat(pfnTaxRatio, 0.885);
    // Both rounds work on the same record, so the factor of 1 has to come first. It leaves the
    // price at 100 and the price source empty. The factor of 2 gives 88.5 × 2 = 177 without tax,
    // which is 177 / 0.885 = 200 with tax, and sets the source.
    for (const auto& [factor, market, source] :
         {std::tuple{1.0, 100.0, QString()}, {2.0, 200.0, QString(c_sCMarketPriceStrBid)}}) {
        bool handled = false;
        old.job.plugin<IKPFJobMarketPriceServicePlugin>().call(&IKPFAdjustMarketPricePlugin::doAdjustMarketPrice,
                                                               old.sand, 0.0, factor, false, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(old.sand.asFloat(pfnMarketRate), market);
        EXPECT_EQ(old.sand.asString(pfnPriceSource), source);
    }

    // A project whose value-added tax is shown as simple takes no price with tax from another table's file.
    Materials shown(NormDB::Building2018);
    shown.job.option().setValue(pfnTaxMethod, TaxMethod::VatShownAsSimple);
    // The answer depends on the table the record belongs to: a row of the resource table may use
    // the price, a row of the owner-supplied list may not.
    for (const auto& [record, isUsable] :
         {std::pair{shown.sand, true}, {shown.table(ptnOSMRes).appendNew({}), false}}) {
        bool canUse = true;
        shown.job.plugin<IKPFJobMarketPriceServicePlugin>().call(
            &IKPFQueryCanUseMarketTaxRateInAVTFilePlugin::doQueryCanUseMarketTaxRateInAVTFile, record, canUse);
        EXPECT_EQ(canUse, isUsable);
    }
}

TEST(MarketPriceHooks, ABidsBalanceIsTheRoundedMarketPriceOverTheBudgetPrice)
{
    Materials p(NormDB::Building2009);
    const WLXRecord listed =
        p.bid->model()
            .table(ptnResource)
            .appendNew({{pfnCode, "S"}, {pfnMarketRate, 10.456}, {pfnBudgetRate, 10}, {pfnTaxRatio, 0.885}});
    auto& prices = p.bid->plugin<IKPFBidMarketPriceServicePlugin>();
    double balance = 0;
    prices.call(&IKPFCustomBalancePlugin::doCustomBalance, listed, balance);
    // The market price is rounded before the subtraction: 10.46 − 10 = 0.46, where the raw price
    // would give 0.456. The tolerance is there because the difference is not exact in binary.
    EXPECT_NEAR(balance, 0.46, 1e-9);
    double price = 88.5;
    bool handled = false;
    // A bid's row works with its own ratio: 88.5 / 0.885 = 100, as in a unit project.
    prices.call(&IKPFBidGetMarketTaxRatePlugin::doBidGetMarketTaxRate, listed, price, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(price, 100);
}

TEST(ResourceHooks, ProvisionalRowsAndLongTextsFollowTheHostsRules)
{
    Materials p(NormDB::Building2009);
    const WLXRecord provisional = p.table(ptnProvisionalResource).appendNew({{pfnTaxRatio, 0}});
    // With a ratio of 0 no price with tax is written and the text stays empty, unlike the market
    // price hook, which counts 0 as 1. This round comes first, because the second one fills the
    // field with 88.5 / 0.885 = 100.
    for (const auto& [ratio, rate] : {std::pair{0.0, QString()}, {0.885, QString("100")}}) {
        provisional.setAsFloat(pfnTaxRatio, ratio);
        bool handled = false;
        p.ask(&IKPFCustomModifyMarketPreTaxRatePlugin::doCustomModifyMarketPreTaxRate, provisional, 88.5, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(provisional.asFloat(pfnMarketPreTaxRate), 88.5);
        EXPECT_EQ(valuesOf({provisional}, pfn_Rate), QStringList{rate});
    }

    // A workbook of provisional prices: under business tax the price with tax is only rounded.
    Materials business(NormDB::Building2009);
    business.job.option().setValue(pfnTaxMethod, TaxMethod::BusinessTax);
    // No ratio is given, as business tax needs none: the price is rounded from 12.3456 to 12.35
    // and nothing else happens to it.
    const WLXRecord listed = business.table(ptnProvisionalResource).appendNew({{pfnRate, 12.3456}});
    bool handled = false;
    business.job.plugin<IKPFJobMarketPriceServicePlugin>().call(
        &IKPFCustomLoadExcelProvisionalResPlugin::doCustomLoadExcelProvisionalRes, WLXRecord(), listed, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(listed.asFloat(pfnRate), 12.35);

    // The two lengths sit on either side of the limit: 255 characters pass, 256 are refused with a
    // message.
    for (const int length : {255, 256}) {
        // The character fits in one QChar, so the text's size equals its number of characters.
        QString text(length, QChar(0x6C99));
        QString message;
        bool refused = false;
        p.ask(&IKPFJudgeStringPlugin::doJudgeString, text, QString(pfnDescription), message,
              p.sand.field(pfnDescription), 2, refused);
        EXPECT_EQ(refused, length > 255);
        // The text is cut to 255 even when it is refused, so the caller is left with one that
        // fits.
        EXPECT_EQ(text.size(), 255);
        EXPECT_EQ(message.isEmpty(), length == 255);
    }
}
