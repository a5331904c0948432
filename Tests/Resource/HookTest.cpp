// The resource hooks that answer features of the host which it does not have yet (the material lists, their logs,
// the resource import and transfer), asked the way those features would ask them.

#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Tests/Support/TestProject.h"

using testing::ElementsAre;

namespace {

struct Materials : TestProject
{
    explicit Materials(int normDB) : TestProject(Options(normDB))
    {
        sand = add.resource("S", CostType::Material, 100);
        cement = add.resource("C", CostType::Material, 50);
    }
    template<class Hook, class... Parameters, class... Arguments>
    void ask(void (Hook::*operation)(Parameters...), Arguments&&... arguments)
    {
        job.plugin<IKPFResourceServicePlugin>().call(operation, std::forward<Arguments>(arguments)...);
    }
    /// Whether linking the resources as provisional materials is refused; `told` lives as long as one action.
    bool refusesProvisional(const WLXRecordList& selected, bool& told)
    {
        bool refused = false;
        ask(&IKPFQueryExistRelationPlugin::doQueryExistRelation, refused, told, selected, WLXTable());
        return refused;
    }

    WLXRecord sand;
    WLXRecord cement;
};

} // namespace

TEST(MaterialLists, AnOwnerSuppliedMaterialIsNotMadeProvisional)
{
    Materials p(NormDB::Building2018);
    const WLXRecord supplied = p.table(ptnOSMRes).appendNew({});
    p.table(ptnRelatedOSMResDetail).appendNew({{"OSMResID", supplied.id()}, {pfnResID, p.cement.id()}});
    bool told = false;
    EXPECT_FALSE(p.refusesProvisional({p.sand}, told));
    for (int tries = 0; tries < 2; ++tries)
        EXPECT_TRUE(p.refusesProvisional({p.sand, p.cement}, told));
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("列表中存在已被关联发包人供应材料，请先取消关联，再设置暂估材料."));

    // Marking a provisional material as owner-supplied is refused with a reason; clearing the mark is not.
    p.sand.setAsBoolean(pfnIsProvisional, true);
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
    const WLXRecord evaluated = p.table(ptnMaterialForEvaluation).appendNew({});
    p.cement.setAsBoolean(pfnIsProvisional, true);
    for (const auto& [chosen, isAllowed] :
         {std::pair{WLXRecordList{p.sand, p.cement}, true}, {WLXRecordList{p.cement, p.sand}, false}}) {
        bool allowed = true;
        QString message;
        p.ask(&IKPFQueryBeforeRelationExecute::doQueryBeforeRelationExecute, allowed, evaluated, chosen, message);
        EXPECT_EQ(allowed, isAllowed);
        EXPECT_EQ(message.isEmpty(), isAllowed);
    }
    p.sand.setValue(pfnSupplyTypeID, SupplyType::Owner);
    bool told = false;
    EXPECT_TRUE(p.refusesProvisional({p.sand}, told));
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("甲供材料或甲方评标材料")));

    // The user-action log names the lists as the old series calls them.
    const auto logged = [&](const char* table, QString text) {
        p.ask(&IKPFCustomOSMResouceLogInfo::doCustomOSMResouceLogInfo, p.table(table), text);
        return text;
    };
    EXPECT_EQ(logged(ptnRelatedOSMResDetail, "取消关联发包人供应材料和设备"), "取消关联甲供材料");
    EXPECT_EQ(logged(ptnRelatedOSMResDetail, "选择"), "从人材机汇总中选择甲供材料");
    EXPECT_EQ(logged(ptnEvaluationDetailResource, "选择"), "从人材机汇总中选择甲方评标材料");
    EXPECT_EQ(logged(ptnEvaluationDetailResource, "取消关联评标材料"), "取消关联评标材料");
    bool done = false;
    QString text;
    p.ask(&IKPFCustomLogMessageInfo::doCustomLogMessageInfo, p.table(ptnOSMRes), done, text);
    EXPECT_EQ(text, "关联甲供材料");
    for (const auto& [table, command] : {std::pair{ptnOSMRes, "甲供材料"}, {ptnPartyEvaluationMaterial, ""}}) {
        text = "材料";
        p.ask(&IKPFQueryMFEExtraLogCommandInfo::doQueryMFEExtraLogCommandInfo, text, QString(table));
        EXPECT_EQ(text, command);
    }

    // The main-material list leaves out the nine sundry and machine-share codes.
    QString filter = "(IsMainMaterial) ";
    p.ask(&IKPFDoCustomMainMaterialFilter::doCustomMainMaterialFilter, filter);
    EXPECT_THAT(filter, Mentions("(IsMainMaterial) and (not (Code in ['0000A23B01CM',"));
    EXPECT_EQ(filter.count("'"), 18);
}

TEST(MaterialLists, DetailViewKeepsItsFilterAsItIsStored)
{
    Materials p(NormDB::Building2018);
    QString filter;
    p.ask(&IKPFLMMDetailGridViewFilterPlugin::doLMMDetailGridViewFilter, filter);
    EXPECT_THAT(filter, Mentions("Option.HideDeltaUsage and" + QString(26, ' ') + "((("));
    EXPECT_THAT(filter, Mentions("or" + QString(28, ' ') + "(pos('JXFBC'"));
    EXPECT_TRUE(filter.endsWith("(not isNull(~ResID.DBID)))" + QString(26, ' ') + ')'));
    EXPECT_EQ(filter.size(), 495);
}
