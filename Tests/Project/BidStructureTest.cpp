/*
 * Runs the plugin hooks and the structure service of a bid on real project models and checks what
 * they answer, write or refuse. The hook tests call one hook by its member pointer with an in-out
 * argument and read that argument back, so its starting value decides what a result proves. The
 * structure tests copy, import, move or delete nodes, then look at the bid's tables, its unit
 * project count or its revision. Refusals come in two ways: as an exception with a message, or as
 * an empty result with the message left in a project's prompt, where it stays until it is taken.
 */
#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Host/Features/Job/KPFBidProjectService.h"
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Tests/Support/TestProject.h"

#include <optional>

namespace {

// Gives the one object through which the hooks are called. The tests name the hook by member
// pointer and pass its arguments after it, so a changed hook signature shows up here at compile
// time.
IKPFBidProjectServicePlugin& hooksOf(IKPFBidService& bid)
{
    return bid.plugin<IKPFBidProjectServicePlugin>();
}

// Starts from true, so a false result can only come from the hook, while a true one may just mean
// that no hook objected. The reason for a refusal is not returned; it waits in the project's
// prompt.
bool codesPass(TestProject& p)
{
    bool valid = true;
    hooksOf(*p.bid).call(&IKPFCustomCheckNodeCodeDataPlugin::doCustomCheckNodeCodeData, valid);
    return valid;
}

using Refusals = std::vector<std::pair<std::function<void()>, QString>>;

/// Each step is refused with its message.
void expectRefusals(const Refusals& steps)
{
    // A step that is not refused is recorded as a failure without ending the loop, so the later
    // steps still run. They then run on a bid that the accepted step may have changed.
    for (const auto& [step, message] : steps) {
        try {
            step();
            ADD_FAILURE() << "not refused: " << message.toStdString();
        } catch (const KPFException& refusal) {
            // The whole text is compared, so rewording a message in the service breaks the tests
            // that use this helper. Exceptions of other types are not caught here and fail the
            // whole test.
            EXPECT_EQ(refusal.message(), message);
        }
    }
}

} // namespace

TEST(BidStructure, UnitProjectCodesOfAFilingEBidAreFilledAndUnique)
{
    {
        // The block ends this project before the next one opens, so its codes and its filing flag
        // cannot reach the second half.
        TestProject p{"2018"};
        // Every unit project gets the same code, which passes as long as the filing flag is unset.
        // The same codes fail once it is set, so the flag alone makes the difference.
        for (IKPFJobService* unit : p.bid->jobs())
            unit->bidNode().setValue(pfnNodeCode, "01 ");
        EXPECT_TRUE(codesPass(p)) << "an ordinary e-bid names no unit project by its code";
        KPFDorvaUtils::setIsBAEbidding(p.bid.get(), true);
        EXPECT_FALSE(codesPass(p)) << "two codes stored as \"01 \" are one code twice";
        // One message is expected for the pair, not one for each unit project, and it quotes the
        // code as stored, with its trailing blank.
        EXPECT_EQ(p.prompt.takeMessages(), QStringList{"单位工程编号【01 】有重复项，请重新设置编号！"});
    }
    TestProject p{"2018"};
    KPFDorvaUtils::setIsBAEbidding(p.bid.get(), true);
    std::vector<IKPFJobService*> units = p.bid->jobs();
    units.at(0)->bidNode().setValue(pfnNodeCode, "01");
    units.at(1)->bidNode().setValue(pfnNodeCode, " 01");
    EXPECT_FALSE(codesPass(p)) << "blanks around a code do not make it another";
    // Throws away the message about the repeated code. Without this the last check would find two
    // messages instead of one.
    p.prompt.takeMessages();
    units.at(1)->bidNode().setValue(pfnNodeCode, "02");
    EXPECT_TRUE(codesPass(p));
    // Three blanks count as no code at all. The message then names the unit project by its name,
    // as there is no code to quote.
    units.at(1)->bidNode().setValue(pfnNodeCode, "   ");
    EXPECT_FALSE(codesPass(p));
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"单位工程【装饰装修工程】的工程编号为空，请设置编号！"});
}

TEST(BidStructure, RangeFillKeepsProvisionalAndOwnerSuppliedApart)
{
    TestProject p{"2018"};
    const WLXTable resources = p.bid->model().table(ptnResource);
    // Each of the three records has at most one of the two properties: A is provisional, B has a
    // supply type, C has neither. A refusal therefore depends on the pair and not on one record
    // alone.
    const WLXRecord provisional = resources.appendNew({{pfnCode, "A"}, {pfnIsProvisional, true}});
    const WLXRecord owners = resources.appendNew({{pfnCode, "B"}, {pfnSupplyTypeID, 2}});
    const WLXRecord plain = resources.appendNew({{pfnCode, "C"}});
    const auto fills = [&](const WLXRecord& source, const WLXRecord& target, const QString& field) {
        // Starting from false makes the hook responsible for every true below. A hook that was not
        // reached would fail the four permissive checks.
        bool allowed = false;
        hooksOf(*p.bid).call(&IKPFFieldRangeFillPlugin::doFieldRangeFill, source, target, field, allowed);
        return allowed;
    };
    // The conflict holds in both directions: a provisional source may not fill an owner-supplied
    // target, nor the other way round.
    EXPECT_FALSE(fills(provisional, owners, pfnSupplyTypeID));
    EXPECT_FALSE(fills(owners, provisional, pfnSupplyTypeID));
    EXPECT_TRUE(fills(plain, owners, pfnSupplyTypeID));
    EXPECT_TRUE(fills(owners, provisional, pfnUnit)) << "any other field";
    EXPECT_TRUE(fills(owners, {}, pfnSupplyTypeID)) << "no target, nothing to refuse";
    EXPECT_TRUE(fills({}, provisional, pfnSupplyTypeID)) << "no source, no conflict";
}

TEST(BidStructure, AnotherNormDatabaseSelectionIsRefusedWithTheHooksMessage)
{
    TestProject p{"2018"};
    // Uses the norm database of 2018 with the selection before the revision, so the refusal below
    // comes from the selection within the database.
    TestProject other{KPFProjectOptions(NormDB::Building2018).with(NormDBSelection::BeforeRevision)};
    for (const auto& [model, expected] : {std::pair{p.job.model(), true}, {other.job.model(), false}}) {
        // Reset on each pass, so the refusal of one model cannot carry over to the next. The bid's
        // own unit project must leave it true.
        bool allowed = true;
        hooksOf(*p.bid).call(&IKPFQueryCanAddJobToBidPluginEx::doQueryCanAddJobToBidEx, model, allowed);
        EXPECT_EQ(allowed, expected);
    }
    // The user is reached through the prompt opened last.
    EXPECT_EQ(other.prompt.takeMessages(), QStringList{"当前工程与导入工程数据库不一致"});
}

TEST(BidStructure, TwoJobNodesAreTheSameOnlyWhenAllEightValuesAgree)
{
    // Only the name and the norm database are set; the other values keep their defaults and are
    // equal in both copies.
    TestProject p{"2018"};
    IKPFNewJobWizardInfo first;
    first.name = "建筑工程";
    first.normDBID = 2705;
    const auto same = [&](const IKPFNewJobWizardInfo& second) {
        // Starts from false, so the hook itself has to report that the two nodes agree.
        bool answer = false;
        hooksOf(*p.bid).call(&IKPFBidIsSameJobNode::doBidIsSameJobNode, first, second, answer);
        return answer;
    };
    IKPFNewJobWizardInfo second = first;
    EXPECT_TRUE(same(second));
    second.rateTypeID = 2;
    EXPECT_FALSE(same(second));
    // Goes back to the equal state, so that the name is the only difference in the last check and
    // the rate type cannot cause the result.
    second = first;
    // One trailing blank makes another name. Names are compared as stored, unlike the unit project
    // codes above, where blanks around the code are ignored.
    second.name = "建筑工程 ";
    EXPECT_FALSE(same(second));
}

TEST(BidSettings, TaxMethodAndQuickJobsBySeries)
{
    struct Case
    {
        // The options to open the bid with, followed by what the two hooks must answer for it.
        KPFProjectOptions options;
        int taxMethod;
        bool quickJobMenu;
    };
    // In the last row -1 is also the value the test starts from, so that row expects the tax
    // method to be left as it was. The other rows need a 1 or a 2 written by the hook.
    const Case cases[] = {
        {KPFProjectOptions(NormDB::Building2006).with(TaxMethod::SimpleVat), 2, false},
        {KPFProjectOptions(NormDB::Building2018), 1, true},
        {KPFProjectOptions(NormDB::Building2018).with(TaxMethod::SimpleVat), 2, true},
        {KPFProjectOptions(NormDB::Building2000).with(TaxMethod::BusinessTax), -1, true},
    };
    for (const Case& each : cases) {
        TestProject p{each.options};
        int taxMethod = -1;
        hooksOf(*p.bid).call(&IKPFCustomTaxMethodPlugin::doCustomTaxMethod, taxMethod);
        EXPECT_EQ(taxMethod, each.taxMethod) << each.options.normDBID;
        // Starts from the opposite of the expected answer, so the hook has to write the value in
        // both cases and a silent hook fails.
        bool need = !each.quickJobMenu;
        hooksOf(*p.bid).call(&IKPFQueryNeedQuickJobMenuPlugin::doQueryNeedQuickJobMenu, need);
        EXPECT_EQ(need, each.quickJobMenu) << each.options.normDBID;
    }
}

TEST(BidSettings, CostRatioSettingFileOfA2018NormEstimate)
{
    TestProject p{KPFProjectOptions(NormDB::Building2018).with(PricingMode::Norm)};
    // A name the host could have chosen. The hook has to replace it as a whole, since the expected
    // path contains nothing of it.
    QString file = "host.WLF";
    hooksOf(*p.bid).call(&IKPFGetWLFFilePlugin::doGetWLFFile, file);
    EXPECT_EQ(file,
              KPFInstallPathUtils::getRegionWLFPath(p.bid->context()) + "统一设置费率/Job_CostRatiosSetting_AVT.WLF");
}

TEST(BidSettings, TheRatioSettingsOfA2006BidListTheMajorTradesFirst)
{
    for (const auto& [normDB, sorted] : {std::pair{NormDB::Building2006, true}, {NormDB::Building2018, false}}) {
        TestProject p{KPFProjectOptions(normDB)};
        const WLXModel settings = WLXModel::create();
        // The model has just this one table with the two columns the test needs, so the hook must
        // manage without further columns here.
        const WLXTable ratios = settings.addTable(ptnTradeCostRatios, {"Name: text", "IsMajorTrade: bool"});
        // The minor trade goes in first. An untouched table therefore starts with \"minor\", and
        // only a hook that sorts can bring \"major\" to the front.
        ratios.appendNew({{"Name", "minor"}, {"IsMajorTrade", false}});
        ratios.appendNew({{"Name", "major"}, {"IsMajorTrade", true}});
        hooksOf(*p.bid).call(
            &IKPFAfterPopulateCostRatiosSettingTempModelPlugin::doAfterPopulateCostRatiosSettingTempModel, settings);
        EXPECT_EQ(ratios.records().first().asString("Name"), sorted ? "major" : "minor") << normDB;
    }
}

TEST(BidStructure, CopyAndImportUnitProjectsAndRefuseAnotherNormDatabase)
{
    TestProject p{"2018"};
    QTemporaryDir folder;
    auto& structure = p.bid->service<IKPFBidStructureService>();
    IKPFJobService& building = *p.bid->jobs().at(0);
    // The copy joins the same bid, which then holds three unit projects: the sample's two and this
    // one.
    IKPFJobService& copy = structure.copyUnitProject(building.bidNode());
    EXPECT_EQ(copy.bidNode().asString(pfnNodeName), "建筑工程(复制)");
    EXPECT_DOUBLE_EQ(copy.total(), building.total());

    TestProject same{"2018"};
    same.bid->save(folder.filePath("same.kpf"));
    TestProject other{KPFProjectOptions(NormDB::Building2018).with(NormDBSelection::BeforeRevision)};
    other.bid->save(folder.filePath("other.kpf"));
    // The node that the first unit project hangs under. Imports need such a parent, and this one
    // is known to take unit projects.
    const WLXRecord parent = building.bidNode().masterRecord(pfnPID);
    EXPECT_EQ(structure.importUnitProjects(parent, folder.filePath("same.kpf")).size(), 2u);
    // Two from the sample, one copy and two imported make five.
    EXPECT_EQ(p.bid->jobs().size(), 5u);
    // This refusal is not an exception. The caller gets an empty list and the reason goes to the
    // prompt, so code that only catches exceptions would miss it.
    EXPECT_TRUE(structure.importUnitProjects(parent, folder.filePath("other.kpf")).empty());
    // The message is taken from the project opened last, although the import ran on the first bid.
    EXPECT_EQ(other.prompt.takeMessages(), QStringList{"当前工程与导入工程数据库不一致"});
    EXPECT_EQ(p.bid->jobs().size(), 5u);
}

TEST(BidStructure, OnlyA2018BQBidTakesTheUnitProjectsOfAnotherBidWhole)
{
    QTemporaryDir folder;
    // Each pass saves its own project and imports that same file, so the norm database always
    // matches. What remains to decide the answer is the kind of bid.
    for (const auto& [options, importable] : {std::pair{KPFProjectOptions(NormDB::Building2018), true},
                                              {KPFProjectOptions(NormDB::Building2018).with(PricingMode::Norm), false},
                                              {KPFProjectOptions(NormDB::Building2006), false}}) {
        TestProject p{options};
        SCOPED_TRACE(p.bid->model().table(ptnOption).first().asString(pfnNormDBSeriesID).toStdString());
        const QString path = folder.filePath("另一项目.kpf");
        p.bid->save(path);
        // Taken after saving, so that a difference at the end can only come from the import.
        const std::string before = snapshot(p.bid->model());
        const auto import = [&] {
            return p.bid->service<IKPFBidStructureService>().importUnitProjects(p.job.bidNode().masterRecord(pfnPID),
                                                                                path);
        };
        if (importable) {
            EXPECT_EQ(import().size(), 1u);
            continue;
        }
        // The message names the file without its folder.
        EXPECT_EQ(failureOf(import), "当前项目不能整体导入“另一项目.kpf”中的单位工程。");
        EXPECT_EQ(snapshot(p.bid->model()), before);
    }
}

TEST(BidStructure, BadStepsAreRefusedAndLeaveTheBidAsItWas)
{
    // This project has a single unit project, which is what the refused deletion below depends on.
    TestProject p{KPFProjectOptions(NormDB::Building2018)};
    QTemporaryDir folder;
    // The file has the extension of a project but holds plain text, so the import has to judge it
    // by its content.
    const QString notABid = folder.filePath("清单.kpf");
    QFile file(notABid);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("编码,名称\n");
    file.close();

    auto& structure = p.bid->service<IKPFBidStructureService>();
    const WLXRecord building = p.bid->addBuilding("服务楼");
    const WLXRecord inner = p.bid->addBuilding("附楼");
    // The parent is written straight into the record, because the service refuses a building
    // within a building in a bid of this kind. The move into a descendant needs this nesting.
    inner.setValue(pfnPID, building.id());
    const WLXRecord unit = p.job.bidNode();
    // Read after all preparations. Any write by a refused step would raise it, even one that
    // leaves the same number of nodes.
    const quint64 revision = p.bid->model().revision();
    // The two moves cover both ways to close a loop in the tree: a node below itself, and a node
    // below its own child.
    const Refusals cases = {
        {[&] { structure.deleteUnitProject(unit); }, "项目中至少要保留一个单位工程，不能删除。"},
        {[&] { structure.moveNode(building, building); }, "不能把“服务楼”移动到它自己或它的下级中。"},
        {[&] { structure.moveNode(building, inner); }, "不能把“服务楼”移动到它自己或它的下级中。"},
        {[&] { structure.importUnitProjects(p.bid->rootNode(), notABid); }, "“清单.kpf”不是项目文件，无法导入。"},
    };
    expectRefusals(cases);
    EXPECT_EQ(p.bid->model().revision(), revision);
    EXPECT_EQ(p.bid->jobs().size(), 1u);
    // An allowed move on the same tree shows that the refusals above were about the loops and not
    // about moving nodes in general.
    structure.moveNode(unit, inner);
    EXPECT_EQ(unit.asInteger(pfnPID), inner.id());
}

TEST(BidStructure, A2018BQBidHasNoBuildingInABuildingAndNoUnitProjectStraightBelowTheProject)
{
    TestProject p{KPFProjectOptions(NormDB::Building2018)};
    QTemporaryDir folder;
    // Saved before the building is added, so the file holds one unit project, the number the
    // import below returns.
    p.bid->save(folder.filePath("same.kpf"));
    auto& structure = p.bid->service<IKPFBidStructureService>();
    // An empty parent means the top of the project, as the next check shows.
    const WLXRecord building = structure.addBuilding({}, "教学楼");
    EXPECT_EQ(building.asInteger(pfnPID), p.bid->rootNode().id());
    const quint64 revision = p.bid->model().revision();
    // Both steps fail because of the parent they are given. The same file goes in further down
    // once the building is the parent.
    const Refusals refused = {
        {[&] { structure.addBuilding(building, "附楼"); }, "“教学楼”下不能再新建单项工程。"},
        {[&] { structure.importUnitProjects(p.bid->rootNode(), folder.filePath("same.kpf")); },
         QString("“%1”下不能直接放单位工程，请先选择单项工程。").arg(p.bid->rootNode().asString(pfnNodeName))},
    };
    expectRefusals(refused);
    EXPECT_EQ(p.bid->model().revision(), revision);
    EXPECT_EQ(structure.importUnitProjects(building, folder.filePath("same.kpf")).size(), 1u);

    TestProject norms{KPFProjectOptions(NormDB::Building2018).with(PricingMode::Norm)};
    auto& free = norms.bid->service<IKPFBidStructureService>();
    const WLXRecord outer = free.addBuilding({}, "教学楼");
    EXPECT_EQ(free.addBuilding(outer, "附楼").asInteger(pfnPID), outer.id()) << "a norm estimate nests freely";
}

TEST(BidStructure, AUnitProjectThatComesInTakesTheBidsRiskScopeIn2018Only)
{
    for (const auto& [normDB, carried] : {std::pair{NormDB::Building2018, true}, {NormDB::Building2006, false}}) {
        TestProject p{KPFProjectOptions(normDB)};
        // Set on the bid's option only. The unit project's own option still reads 0, so a 6 or a
        // -3 on the copy must have come from the bid.
        p.bid->option().setValue("RiskScopeHigh", 6);
        p.bid->option().setValue("RiskScopeLow", -3);
        IKPFJobService& copy = p.bid->service<IKPFBidStructureService>().copyUnitProject(p.job.bidNode());
        EXPECT_EQ(copy.option().asFloat("RiskScopeHigh"), carried ? 6 : 0) << normDB;
        EXPECT_EQ(copy.option().asFloat("RiskScopeLow"), carried ? -3 : 0) << normDB;
        // Carrying the scope over must write to the new unit project and not to its source.
        EXPECT_EQ(p.job.option().asFloat("RiskScopeHigh"), 0) << "the unit project that stayed keeps its own";
    }
}

TEST(BidSettings, QuickJobsRefuseTemplatesThatTheBidsTaxCannotPrice)
{
    struct Case
    {
        // The template is described by series and norm database. The extra folder depends on the
        // bid's own options, not on the template.
        KPFProjectOptions options;
        QString series;
        int normDB;
        bool refused;
        QString extraFolder;
    };
    const KPFProjectOptions general(NormDB::Building2018);
    const KPFProjectOptions shownAsSimple = KPFProjectOptions(general).with(TaxMethod::VatShownAsSimple);
    // The first two rows have the same bid and norm database and differ only in the series text,
    // so the norm database alone does not settle the answer. The DV2020 pair differs only in the
    // tax method; the DV2009 rows are refused until pricing mode or tax method changes.
    const Case cases[] = {
        {general, "dv2006", NormDB::Building2018, true, "host"},
        {general, "DV2018", NormDB::Building2018, false, "host"},
        {general, "DV2020", NormDB::RailCivil2020, true, "host"},
        {shownAsSimple, "DV2020", NormDB::RailCivil2020, false, "增值税(一般计税方法)"},
        {general, "DV2009", NormDB::HefeiMunicipal2009, true, "host"},
        {KPFProjectOptions(general).with(PricingMode::Norm), "DV2009", NormDB::HefeiMunicipal2009, false, "host"},
        {KPFProjectOptions(general).with(TaxMethod::SimpleVat), "DV2009", NormDB::HefeiMunicipal2009, false,
         "增值税(简易计税方法)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(each.series).arg(each.normDB).toStdString());
        TestProject p{each.options};
        const WLXRecord templateJob = p.job.bidNode();
        // The bid's own unit project serves as the template; only its norm database number is
        // replaced.
        templateJob.setValue(pfnNormDBID, each.normDB);
        bool allowed = true;
        // A refusal sets this to true and the permission to false. When the hook has no objection,
        // both keep the values they start with here.
        bool answered = false;
        hooksOf(*p.bid).call(&IKPFQueryCanAddQuickJobActionPlugin::doQueryCanAddQuickJobAction, templateJob,
                             each.series, allowed, answered);
        EXPECT_EQ(answered, each.refused);
        EXPECT_EQ(allowed, !each.refused);
        // Stays \"host\" under the plain general tax method, and is replaced by a folder name for
        // the two other tax methods in the table.
        QString folder = "host";
        hooksOf(*p.bid).call(&IKPFQueryExtraTempletPathPlugin::doQueryExtraTempletPath, folder);
        EXPECT_EQ(folder, each.extraFolder);
    }
}

TEST(BidSettings, TheStatusBarOfTheBidNamesItsNormDatabaseRevision)
{
    // No selection is given here, so this also fixes the revised norms as the default.
    TestProject revised{KPFProjectOptions(NormDB::Building2018)};
    EXPECT_EQ(KPFStatusBarUtils::bidInfo(*revised.bid), QStringList{"修编定额"});
    TestProject before{KPFProjectOptions(NormDB::Building2018).with(NormDBSelection::BeforeRevision)};
    EXPECT_EQ(KPFStatusBarUtils::bidInfo(*before.bid), QStringList{"修编前定额"});
}

TEST(BidStructure, ABidOfAnotherClassificationComesInOnlyWhereTheRegionAllowsIt)
{
    TestProject p{"2018"};
    // The two answers below hold for a bid of this standard. If the sample changed, the test
    // should stop here rather than fail further down for an unclear reason.
    ASSERT_EQ(p.bid->interfaceStandard(), "Dorva18清单计价规范");
    const WLXRecord parent = p.bid->jobs().at(0)->bidNode().masterRecord(pfnPID);
    QTemporaryDir folder;
    for (const auto& [classification, allowed] :
         {std::pair{"Dorva房屋修缮工程量清单(2021)", true}, {"Dorva市政养护清单", false}}) {
        SCOPED_TRACE(classification);
        TestProject other{"2018"};
        // Only the classification differs from the receiving bid, as both projects come from the
        // same sample. It has to be changed before saving, because the import reads the file.
        other.bid->model().table(ptnBidOption).first().setValue(pfnBidClassificationID, classification);
        const QString path = folder.filePath(QString(classification) + ".kpf");
        other.bid->save(path);
        // Counted anew on each pass, since the first one adds unit projects: the bid goes from two
        // to four and then stays at four.
        const std::size_t before = p.bid->jobs().size();
        const auto added = p.bid->service<IKPFBidStructureService>().importUnitProjects(parent, path);
        EXPECT_EQ(added.size(), allowed ? other.bid->jobs().size() : 0u);
        EXPECT_EQ(p.bid->jobs().size(), before + added.size());
        // A refused classification is reported with the same text as a differing norm database.
        EXPECT_EQ(other.prompt.takeMessages(), allowed ? QStringList() : QStringList{"当前工程与导入工程数据库不一致"});
    }
}

TEST(BidStructure, TheQuickJobMenuOffersOnlyNormDatabasesThatTheBidCanPrice)
{
    TestProject p{KPFProjectOptions(NormDB::Building2018)};
    QList<int> offered;
    for (const WLXRecord& normDB : p.bid->service<IKPFBidStructureService>().quickJobTemplates())
        offered << normDB.asInteger(pfnNormDBID);
    EXPECT_TRUE(offered.contains(NormDB::Building2018));
    EXPECT_TRUE(offered.contains(NormDB::Building2009));
    // The menu must agree with the hook tested above, which refuses the rail and municipal
    // templates for the same kind of bid.
    for (const int refused : {int(NormDB::Building2006), int(NormDB::RailCivil2020), int(NormDB::Maintenance2022),
                              int(NormDB::HefeiMunicipal2009)})
        EXPECT_FALSE(offered.contains(refused)) << refused;

    TestProject old{KPFProjectOptions(NormDB::Building2006)};
    EXPECT_EQ(old.bid->service<IKPFBidStructureService>().quickJobTemplates().count(), 0)
        << "a 2006 bid has no quick-job menu";
}

TEST(BidStructure, AUnitProjectThatComesInGivesItsNodeItsStyleLabourRateAndUnpricedAmounts)
{
    TestProject p{"2018"};
    auto& structure = p.bid->service<IKPFBidStructureService>();
    const WLXPropTable summary(p.job.model().table(ptnOptionEx));
    // Changes the summary template of the source first and then copies it, so each copy reflects
    // the source at that moment. Every call leaves one more unit project in the bid.
    const auto copied = [&](const QString& summaryTemplate) {
        summary.setAsString(pfnSummaryTplFileName, summaryTemplate);
        return structure.copyUnitProject(p.job.bidNode()).bidNode();
    };

    const WLXRecord plain = copied("建筑工程");
    EXPECT_EQ(plain.asInteger(pfnBQEstiStyle), int(BQEstiStyle::Standard));
    EXPECT_TRUE(plain.isNull(pfnLaborRate)) << "a summary without a labour adjustment names no rate";
    EXPECT_EQ(plain.asFloat("UnPriceResAmount"), 0) << "the sample prices no equipment or main material";

    // 10 boards: a main material of 1,200 and an equipment of 3,500 each.
    p.add.title("电气");
    // The board's quantity of 10 multiplies everything entered below it.
    p.add.bqItem("030404017001", 10, "配电箱", "台");
    p.add.customNormItem("B-1", "QDL", "台");
    p.add.resource("ZC-01", CostType::PrimaryMaterial, 1200, "台");
    p.add.detail("ZC-01", 1);
    p.add.resource("SB-01", CostType::Equipment, 3500, "台");
    p.add.detail("SB-01", 1);
    const WLXRecord adjusted = copied("建筑工程(2013人工费调整)");
    // 10 x (1,200 + 3,500) = 47,000, so main material and equipment are added together.
    EXPECT_EQ(adjusted.asFloat("UnPriceResAmount"), 47000);
    EXPECT_EQ(adjusted.asFloat(pfnLaborRate), 68);
    EXPECT_EQ(copied("建筑工程(2012人工费调整)").asFloat(pfnLaborRate), 57);
    // The same template name gave 57 one line earlier; the suffix alone leaves the rate null.
    // Looking for the year in the name is therefore not enough.
    EXPECT_TRUE(copied("建筑工程(2012人工费调整)(合肥)").isNull(pfnLaborRate)) << "Hefei adjusts by its own rate";
}

// The samples' unit projects joined their bids as a copied one does, so a sample opens with what the bid keeps of each:
// its BQ style, no unpriced equipment or main material (the recipes enter none), no labour rate (their summaries make
// no labour adjustment), its main trade, and a ratio row of each of its template's five trades, which the bid lists for
// itself once. Every unit prices its trades by their own ratios, so no trade is marked the main one.
TEST(BidStructure, TheSamplesOpenWithWhatTheBidKeepsOfEachUnitProject)
{
    // The order matters, because the lists read from the ratio table are compared with this one
    // element by element.
    const std::vector<int> templateTrades = {1000, 1003, 2000, 3000, 4005};
    for (const auto& [sample, mainTrades] :
         {std::pair{"2018", std::vector<int>{1000, 2000}}, {"2006", std::vector<int>{1000}}}) {
        TestProject p{sample};
        const WLXTable ratios = p.bid->model().table(ptnTradeCostRatios);
        ASSERT_EQ(p.bid->jobs().size(), mainTrades.size()) << sample;
        // One set of five for each unit project and one for the bid: 5 x 3 = 15 rows in the 2018
        // sample and 5 x 2 = 10 in the 2006 one.
        EXPECT_EQ(ratios.recordCount(), int(templateTrades.size() * (mainTrades.size() + 1))) << sample;
        // Collects the trades of one node in table order and checks both flags on the way. Rows of
        // a unit project are marked as referred to, the bid's own rows are not.
        const auto tradesOf = [&](const WLXRecord& node, bool refered) {
            std::vector<int> trades;
            for (const WLXRecord& row : ratios.locateAll(pfnBidNodeID, node.id())) {
                trades.push_back(row.asInteger(pfnTradeSummaryID));
                EXPECT_EQ(row.asBoolean(pfnIsRefered), refered) << sample << ' ' << trades.back();
                EXPECT_FALSE(row.asBoolean(pfnIsMajorTrade)) << sample << ' ' << trades.back();
            }
            return trades;
        };
        EXPECT_EQ(tradesOf(p.bid->rootNode(), false), templateTrades) << sample;
        for (std::size_t i = 0; i < mainTrades.size(); ++i) {
            const WLXRecord node = p.bid->jobs()[i]->bidNode();
            EXPECT_EQ(node.asInteger(pfnBQEstiStyle), int(BQEstiStyle::Standard)) << sample;
            // Checked apart from the amount, so that the 0 is known to be a stored value and not a
            // missing one.
            EXPECT_FALSE(node.isNull("UnPriceResAmount")) << sample;
            EXPECT_EQ(node.asFloat("UnPriceResAmount"), 0) << sample;
            EXPECT_TRUE(node.isNull(pfnLaborRate)) << sample;
            EXPECT_EQ(node.asInteger("TradeSummaryIDInOption"), mainTrades[i]) << sample;
            EXPECT_EQ(tradesOf(node, true), templateTrades) << sample << ' ' << i;
        }
    }
}

// In the 2006 series a unit project that prices by BQ item has its BQ trade as its main trade, and the bid marks that
// trade's ratios, for the unit project and for the bid itself.
TEST(BidStructure, AUnitProjectThatComesInListsItsTradesWithTheBidAndTheMainOneIsMarked)
{
    TestProject p{"2006"};
    const WLXRecordList trades = p.table(ptnTradeCostRatios).records();
    ASSERT_GE(trades.count(), 2);
    // The second trade is taken because the first becomes the option's trade below. With the two
    // apart, a mark on the wrong one is noticed.
    const int main = trades[1].asInteger(pfnTradeSummaryID);
    // A unit project that prices all its trades by one trade's ratios.
    const WLXPropTable option = p.job.option();
    option.setValue(pfnMultiTradeCalcCost, false);
    option.setValue(pfnEstiType, 1);
    option.setValue(pfnGrossRateCalcStyle, int(GrossRateCalcStyle::ByBQItem));
    option.setValue(pfnBQTradeSummaryID, main);
    option.setValue(pfnTradeSummaryID, trades[0].asInteger(pfnTradeSummaryID));

    const WLXRecord node = p.bid->service<IKPFBidStructureService>().copyUnitProject(p.job.bidNode()).bidNode();
    const WLXTable ratios = p.bid->model().table(ptnTradeCostRatios);
    const WLXRecordList own = ratios.locateAll(pfnBidNodeID, node.id());
    ASSERT_EQ(own.count(), trades.count());
    for (const WLXRecord& row : own) {
        EXPECT_TRUE(row.asBoolean(pfnIsRefered));
        // Checks both sides: the main trade has the mark and all others lack it.
        EXPECT_EQ(row.asBoolean(pfnIsMajorTrade), row.asInteger(pfnTradeSummaryID) == main)
            << row.asInteger(pfnTradeSummaryID);
    }
    // The copy brings the same trades as the unit project already there, so they must be merged
    // into the bid's rows and not added again.
    const WLXRecordList bids = ratios.locateAll(pfnBidNodeID, p.bid->rootNode().id());
    ASSERT_EQ(bids.count(), trades.count()) << "the bid holds each trade once";
    for (const WLXRecord& row : bids)
        EXPECT_EQ(row.asBoolean(pfnIsMajorTrade), row.asInteger(pfnTradeSummaryID) == main);

    // Priced by norm item, the project's own trade is the main one; pricing each trade by its own ratios, none is.
    option.setValue(pfnGrossRateCalcStyle, int(GrossRateCalcStyle::ByNormItem));
    const WLXRecord byNorm = p.bid->service<IKPFBidStructureService>().copyUnitProject(p.job.bidNode()).bidNode();
    const WLXRecord first =
        ratios.locate({{pfnBidNodeID, byNorm.id()}, {pfnTradeSummaryID, trades[0].value(pfnTradeSummaryID)}});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.asBoolean(pfnIsMajorTrade));
    // Only this switch changes between the two copies, so the mark disappears because of it.
    option.setValue(pfnMultiTradeCalcCost, true);
    const WLXRecord multi = p.bid->service<IKPFBidStructureService>().copyUnitProject(p.job.bidNode()).bidNode();
    for (const WLXRecord& row : ratios.locateAll(pfnBidNodeID, multi.id()))
        EXPECT_FALSE(row.asBoolean(pfnIsMajorTrade));
}

// A unit project of the 2006 series lists the trades it takes on as in use, and the region marks the main one among
// them when one trade's ratios price them all: priced by BQ item, its BQ trade.
TEST(BidStructure, AUnitProjectOfThe2006SeriesMarksItsMainTradeAmongTheTradesItUses)
{
    TestProject p{"2006"};
    const WLXPropTable option = p.job.option();
    const WLXRecordList trades = p.table(ptnTradeCostRatios).records();
    ASSERT_GE(trades.count(), 2);
    for (const WLXRecord& row : trades) {
        EXPECT_TRUE(row.asBoolean(pfnIsRefered)) << row.asInteger(pfnTradeSummaryID);
        // No mark has been stored at this point, so reading the field falls back on the comparison
        // with the option's trade.
        EXPECT_EQ(row.asBoolean(pfnIsMajorTrade), row.value(pfnTradeSummaryID) == option.value(pfnTradeSummaryID))
            << "without a mark, the option's trade is the main one";
    }

    option.setValue(pfnMultiTradeCalcCost, false);
    option.setValue(pfnGrossRateCalcStyle, int(GrossRateCalcStyle::ByBQItem));
    option.setValue(pfnBQTradeSummaryID, trades[1].value(pfnTradeSummaryID));
    auto& catalog = p.job.service<IKPFCostRatioCatalogService>();
    // Changing the options does not by itself store a mark here; the catalog is run again over the
    // existing rows to apply them.
    for (const WLXRecord& row : trades)
        catalog.newTradeRatios(row);
    EXPECT_FALSE(trades[0].asBoolean(pfnIsMajorTrade)) << "the option's trade, but not the BQ trade";
    EXPECT_TRUE(trades[1].asBoolean(pfnIsMajorTrade));
    // The boolean alone cannot tell a stored mark from the fallback, so the field is asked whether
    // it holds data.
    EXPECT_FALSE(trades[1].field(pfnIsMajorTrade).dataIsNull()) << "the region's mark stands";
}

// Only where one trade's ratios price them all does the region mark a main trade: by the BQ trade when BQ items are
// priced, by the option's trade otherwise.
TEST(BidStructure, TheRegionMarksTheMainTradeOnlyWhenOneTradePricesThemAll)
{
    struct Case
    {
        KPFEstiType estimate;
        GrossRateCalcStyle style;
        bool multiTrade;
        std::optional<int> mainRow; // none: the mark is left to the option
    };
    // Row 1 holds the BQ trade and row 0 the option's trade. The BQ trade wins only when estimate,
    // style and single-trade pricing all agree; changing either of the first two gives row 0, and
    // multi-trade pricing stores no mark.
    for (const Case& c : {Case{KPFEstiType::BQ, GrossRateCalcStyle::ByBQItem, false, 1},
                          Case{KPFEstiType::BQ, GrossRateCalcStyle::ByNormItem, false, 0},
                          Case{KPFEstiType::Norm, GrossRateCalcStyle::ByBQItem, false, 0},
                          Case{KPFEstiType::BQ, GrossRateCalcStyle::ByBQItem, true, std::nullopt}}) {
        TestProject p{"2006"};
        const WLXPropTable option = p.job.option();
        const WLXRecordList trades = p.table(ptnTradeCostRatios).records();
        option.setValue(pfnEstiType, int(c.estimate));
        option.setValue(pfnGrossRateCalcStyle, int(c.style));
        option.setValue(pfnMultiTradeCalcCost, c.multiTrade);
        option.setValue(pfnTradeSummaryID, trades[0].value(pfnTradeSummaryID));
        option.setValue(pfnBQTradeSummaryID, trades[1].value(pfnTradeSummaryID));
        for (const WLXRecord& row : trades) {
            // Clears what the sample may have stored, so that data found afterwards was written by
            // the call that follows.
            row.setIsNull(pfnIsMajorTrade);
            p.job.service<IKPFCostRatioCatalogService>().newTradeRatios(row);
        }
        for (int i = 0; i < trades.count(); ++i) {
            SCOPED_TRACE(QString("case %1/%2/%3 row %4")
                             .arg(int(c.estimate))
                             .arg(int(c.style))
                             .arg(c.multiTrade)
                             .arg(i)
                             .toStdString());
            // When a main trade is decided, every row gets a stored value, the unmarked ones
            // included. With several trades pricing, every row stays null.
            EXPECT_EQ(trades[i].field(pfnIsMajorTrade).dataIsNull(), !c.mainRow.has_value());
            // Without a stored mark, row 0 still reads as the main one, because the fallback
            // compares with the option's trade. That is why the missing value is replaced by 0
            // here.
            EXPECT_EQ(trades[i].asBoolean(pfnIsMajorTrade), i == c.mainRow.value_or(0));
        }
    }
}
