// The province's answers to the wizards' questions, asked through the host's lists after real registration.
#include "Host/Features/Surcharges/KPFSurcharges.h"
#include "Host/Features/Wizard/KPFNewProjectWizard.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaNewWizardUIPlugin.h"
#include "Tests/Support/TestProject.h"

namespace {

// The fixture puts both wizards on one application and one set of choices, so what a test writes
// through job() or bid() is what the hooks answer from.
struct Wizards
{
    explicit Wizards(const QString& installation = KPFBuildTree::installationPath())
        : application(KPFBuildTree::libraryPath(), installation), wizard(application, &ui)
    {
    }

    IKPFNewJobWizardInfo& job() { return *wizard.jobWizard().getNewJobWizardInfo(); }
    IKPFNewBidWizardInfo& bid() { return wizard.choices(); }
    // Hands out the first registered hook of the type, the one at index 0. A test may therefore
    // ask only for types that the region has registered.
    template<class Hook>
    Hook& jobHook()
    {
        return *wizard.jobWizard().hooks<Hook>().at(0);
    }
    template<class Hook>
    Hook& bidHook()
    {
        return *wizard.bidWizard().hooks<Hook>().at(0);
    }

    // Members are built in this order and destroyed in the reverse one. The wizard takes the
    // application and the address of the UI plugin, so both must stand above it.
    KPFScriptedPrompt prompt;
    KPFApplication application;
    KPFDorvaNewWizardUIPlugin ui;
    KPFNewProjectWizard wizard;
};

} // namespace

TEST(WizardHooks, EachWizardRegistersItsHooksAndTakesThemOut)
{
    Wizards w;
    EXPECT_EQ(w.wizard.jobWizard().plugin<IKPFNewJobWizardServicePlugin>().hookCount(), 23);
    // Fifteen hooks of its own, the filing-file creation among them, and five self-registrations.
    EXPECT_EQ(w.wizard.bidWizard().plugin<IKPFNewBidWizardServicePlugin>().hookCount() +
                  w.wizard.bidWizard().plugin<IKPFNewBidWizardImportServicePlugin>().hookCount(),
              20);
    // Both wizards share the fixture, so each is told separately to take out its region.
    w.wizard.jobWizard().unregisterRegion();
    w.wizard.bidWizard().unregisterRegion();
    EXPECT_EQ(w.wizard.jobWizard().plugin<IKPFNewJobWizardServicePlugin>().hookCount(), 0);
    EXPECT_EQ(w.wizard.bidWizard().plugin<IKPFNewBidWizardServicePlugin>().hookCount(), 0);
}

TEST(WizardHooks, TaxMethodsFollowTheCity)
{
    Wizards w;
    // The codes are compared in order as well as by value: 合肥市 must offer 1, 4, 2 in just that
    // sequence. 蚌埠市 stands for a city without an answer of its own, where the list stays empty and
    // handled stays false.
    const struct
    {
        QString city;
        QList<int> methods;
    } cases[] = {{"合肥市", {1, 4, 2}}, {"宣城市", {1}},     {"安庆市", {1}}, {"铜陵市", {2}},
                 {"马鞍山市", {2}},     {"Dorva省", {1, 2}}, {"蚌埠市", {}}};
    for (const auto& c : cases) {
        // The job and bid wizards have separate hooks for this question and must give the same
        // answer. The list and the flag are made anew for each call, so nothing carries over from
        // the call before.
        for (const bool ofBid : {false, true}) {
            KPFTaxMethodChoices choices;
            bool handled = false;
            if (ofBid)
                w.bidHook<IKPFRefreshTaxMethodPlugin>().refreshTaxMethod(choices, c.city, handled);
            else
                w.jobHook<IKPFJobRefreshTaxMethodPlugin>().refreshTaxMethod(choices, c.city, handled);
            QList<int> codes;
            for (const auto& [code, name] : choices)
                codes << code;
            EXPECT_EQ(codes, c.methods) << c.city.toStdString();
            EXPECT_EQ(handled, !c.methods.isEmpty()) << c.city.toStdString();
        }
    }
}

TEST(WizardHooks, JobWizardAnswersFromTheCurrentChoices)
{
    Wizards w;
    IKPFNewJobWizardInfo& job = w.job();
    // The norm database decides the caption: 2018 gives 工程类别, 2006 gives 定额专业 and 2009 gives none.
    // The folder depends on more than the tax method, since method 5 gives no folder with BQ 607
    // but one with BQ 2731.
    const struct
    {
        int bqDB, normDB, estiType, tax;
        QString folder, caption;
    } cases[] = {{607, NormDB::Building2018, 1, 5, "", "工程类别 ："},
                 {607, NormDB::Building2006, 1, 1, "增值税", "定额专业 ："},
                 {607, NormDB::Building2006, 1, 4, "增值税(简易计税方法)", "定额专业 ："},
                 {2731, NormDB::Building2018, 1, 5, "增值税(一般计税方法)", "工程类别 ："},
                 {1163, NormDB::Building2009, 1, 1, "", ""}};
    for (const auto& c : cases) {
        job.bqDBID = c.bqDB, job.normDBID = c.normDB, job.estiType = c.estiType, job.taxMethodID = c.tax;
        EXPECT_EQ(w.jobHook<IKPFWizardCustomExtraTempletPathPlugin>().queryExtraTempletPath(), c.folder);
        // Starts empty for each case, so the 2009 row shows that the hook both returns false and
        // leaves the caption alone.
        QString caption;
        EXPECT_EQ(w.jobHook<IKPFQueryCustomNormTradeNamePlugin>().queryCustomNormTradeName(0, 0, caption),
                  !c.caption.isEmpty());
        EXPECT_EQ(caption, c.caption);
    }

    // Only these two choices are set again. The norm database is still the 2009 one from the last
    // row above, and the template types are filtered under it.
    job.bqDBID = 607, job.estiType = 1;
    WLXRecordList types;
    const WLXModel scratch = WLXModel::create();
    const WLXTable table = scratch.addTable("JobTplType", {"Description: text"});
    for (const char* name : {"蚌埠市", "合肥市", "芜湖市"})
        types.add(table.appendNew({{pfnDescription, name}}));
    // The hook edits the list it is given: 蚌埠市 drops out and the other two keep their order.
    w.jobHook<IKPFCustomGetJobTplTypeRecordsPlugin>().customGetJobTplTypeRecords(0, 0, types);
    EXPECT_EQ(valuesOf(types, pfnDescription), QStringList({"合肥市", "芜湖市"}));

    QString path = "host";
    // The digits of the classification end up in the file name, DV2000 giving 造价指标_2000.WLX. The
    // path starts as "host" to show that the hook replaces it.
    job.classificationID = "DV2000", job.normDBID = NormDB::Building2018;
    w.jobHook<IKPFAfterLoadCostIndexFilePlugin>().doAfterLoadCostIndexFile("C:/", "Dorva", 2, 0, path);
    EXPECT_EQ(path, "C:/Regions\\Dorva\\NewWizard\\定额计价工料法\\数据交换\\造价指标_2000.WLX");

    bool visible = false;
    job.normDBID = NormDB::Building2018;
    // The flag is false before this call and must stay so with tax method 2. The next call, with
    // method 5 and no city, has to turn the same flag on.
    w.jobHook<IKPFQueryJobCostWayVisiblePlugin>().queryJobCostWayVisible(2, 1, "Dorva省", visible);
    EXPECT_FALSE(visible) << "not under business tax";
    w.jobHook<IKPFQueryJobCostWayVisiblePlugin>().queryJobCostWayVisible(5, 1, "", visible);
    EXPECT_TRUE(visible);
}

TEST(WizardHooks, BidWizardReadsBidDocumentsAndSpecifications)
{
    const TestInstallation installation;
    // The wizard opens on the region's default specification, which reads the table of the newer interface.
    installation.write("Regions/Dorva/WLXFiles/ExportEbiddingFileExt_New.WLX",
                       R"({"format": "WLX", "tables": [{"name": "ExportEbiddingFileExt",
                           "fields": ["CityName: text", "OwnerDocumentDefaultExt: text"],
                           "rows": [{"CityName": "芜湖市", "OwnerDocumentDefaultExt": "ABCzb"},
                                    {"CityName": "合肥市", "OwnerDocumentDefaultExt": "XJ"}]}]})");
    // The application starts on the temporary installation only now, with the table already
    // written. The installation is declared first and so outlives the fixture that reads from it.
    Wizards w(installation.path());
    QString filter;
    // The filter lists the extensions in the order of the table's rows and puts a semicolon after
    // each, the last one included.
    w.bidHook<IKPFQueryBDSFileFilterEvent>().queryBDSFileFilter(filter);
    EXPECT_EQ(filter, "标书文件(*.ABCzb;*.XJ;)");

    const auto bid = KPFProjectFactory::newBid(w.application, "标书", KPFProjectOptions(NormDB::Building2018));
    auto& importing = *w.wizard.bidWizard().importHooks<IKPFBeforeImportBDSDataEvent>().at(0);
    // The file ends in ABCxj while the table holds ABCzb. The hook finds the row all the same and
    // writes its city and its owner's extension into the bid's options.
    importing.doBeforeImportBDSData("招标.ABCxj", true, bid->model(), 0);
    EXPECT_EQ(bid->bidOption().asString(pfnCityName), "芜湖市");
    EXPECT_EQ(bid->bidOption().asString(pfnOwnerDocumentDefaultExt), "ABCzb");
    // The same bid is imported into again, so the city of the first import must be overwritten.
    importing.doBeforeImportBDSData("招标.XJ", true, bid->model(), 0);
    EXPECT_EQ(bid->bidOption().asString(pfnCityName), "合肥市") << "an upper-case XJ is looked up as it stands";

    const WLXModel unit = WLXModel::create();
    const WLXTable items = unit.addTable(ptnFBFXBQItem, {"Code: text", "AddiCode: text"});
    // The first row moves its lower-case prefix over: "wb010101001" becomes code "010101001" with
    // addition "wb". The other two keep their codes and lose the additions "X" and "WB".
    for (const auto& [code, addi] : {std::pair{"wb010101001", ""}, {"WB1", "X"}, {"010101001001", "WB"}})
        items.appendNew({{pfnCode, code}, {pfnAddiCode, addi}});
    w.wizard.bidWizard().importHooks<IKPFAfterImportJobPlugin>().at(0)->doAfterImportJob(unit);
    EXPECT_EQ(valuesOf(items.records(), pfnCode), QStringList({"010101001", "WB1", "010101001001"}));
    EXPECT_EQ(valuesOf(items.records(), pfnAddiCode), QStringList({"wb", "", ""}));

    // Both results are shared by the two calls below. The first call must leave them untouched, or
    // the second would not show its own answer alone.
    KPFTplTypeChoices types;
    bool handled = false;
    w.bid().bqName = "合肥市05清单计价规范", w.bid().kindA = 3;
    w.bidHook<IKPFGetTplTypesEvent>().getTplTypes(types, handled, 0, {});
    EXPECT_TRUE(types.isEmpty());
    EXPECT_FALSE(handled);
    // With kind 1 the same specification gives one template type, taken from the city in its name.
    w.bid().kindA = 1;
    w.bidHook<IKPFGetTplTypesEvent>().getTplTypes(types, handled, 0, {});
    EXPECT_EQ(types, KPFTplTypeChoices({{2, "合肥市"}}));

    // The choices carry on from above, so kindA is still 1 here. The ids are compared in order, 8
    // before 11.
    w.bid().bqName = "Dorva13清单计价规范", w.bid().taxMethodID = 4;
    std::vector<int> files;
    for (const KPFTaxAdjustChoice& file : w.wizard.taxAdjustFiles())
        files.push_back(file.id);
    EXPECT_EQ(files, std::vector<int>({8, 11})) << "general VAT files of the province and of template type 3 alone";

    // The tax method chosen above is still 4. The hook is asked about single methods first, then
    // the wizard's own list shows that the host leaves out what the hook refuses.
    w.bid().bqName = "Dorva省城市轨道工程工程量清单(2020)";
    EXPECT_FALSE(w.bidHook<IKPFQueryTaxMethodCanShowPlugin>().doQueryTaxMethodCanShowPlugin(4));
    EXPECT_TRUE(w.bidHook<IKPFQueryTaxMethodCanShowPlugin>().doQueryTaxMethodCanShowPlugin(1));
    EXPECT_EQ(w.wizard.taxMethods().size(), 2) << "the simple method is not offered";

    // Both candidates have the norm database of the node and differ only in the BQ database: 2731
    // is the one asked for below, 0 is none.
    IKPFNewJobWizardInfo exact, repair;
    exact.bqDBID = 2731, exact.normDBID = NormDB::RepairInstallation2021;
    repair.bqDBID = 0, repair.normDBID = NormDB::RepairInstallation2021;
    const WLXRecord node = WLXModel::create()
                               .addTable(ptnBidNode, {"NormDBID: int"})
                               .appendNew({{pfnNormDBID, NormDB::RepairInstallation2021}});
    auto& nodes = w.bidHook<IKPFQueryNewJobWizardNodePlugin>();
    // The hook returns one of the pointers it was given, and here it also changes the object
    // behind it: BQ database 0 becomes 3128.
    EXPECT_EQ(nodes.queryNewJobWizardNode(2731, node, {&repair}), &repair);
    EXPECT_EQ(repair.getBQDBID(), 3128) << "re-pointed to the 2021 BQ";
    // With both on offer, the candidate whose BQ database is the 2731 asked for is taken. With no
    // candidates the answer is null.
    EXPECT_EQ(nodes.queryNewJobWizardNode(2731, node, {&exact, &repair}), &exact);
    EXPECT_EQ(nodes.queryNewJobWizardNode(3012, node, {}), nullptr);
}

TEST(WizardHooks, PagesOfTheProvince)
{
    // The fixture is not used here, because the last wizard needs an open bid as its third
    // argument and the UI plugin is first asked directly.
    KPFScriptedPrompt prompt;
    KPFApplication application(KPFBuildTree::libraryPath(), KPFBuildTree::installationPath());
    KPFDorvaNewWizardUIPlugin ui;
    // The entry starts with an old text, so the test shows that the plugin replaces it.
    QMap<QString, QString> instructions{{"Dorva21清单计价规范(体验版)", "旧"}};
    EXPECT_TRUE(ui.needRegionInstruction(instructions));
    EXPECT_EQ(instructions.value("Dorva21清单计价规范(体验版)"), c_sRegion19BQInstruction);

    QString file = "host";
    const auto bid2009 = IKPFBidService::open(application, KPFBuildTree::samplePath("2009"));
    EXPECT_FALSE(ui.isNeedCustomRegionWLFFile(bid2009.get(), file));
    EXPECT_EQ(file, "host");
    const auto bid2006 = IKPFBidService::open(application, KPFBuildTree::samplePath("2006"));
    // The wizard gets a plain pointer to the bid, which is declared before it and so outlives it.
    KPFNewProjectWizard wizard(application, &ui, bid2006.get());
    EXPECT_EQ(wizard.unitColumns(), QStringList({"单位工程", "定额专业"}));
    EXPECT_TRUE(wizard.isTplTypeChoiceEnabled()) << "a unit of a 2005 BQ bid may take its own template type";
}

TEST(WizardHooks, ARevisedJobStartsItsTopDivisionsAndNormItemsInTheLowestBand)
{
    TestProject p{Options(NormDB::Building2018)};
    // The top division comes with the test project. It is the row without a parent, and it is
    // looked up before the test adds rows of its own.
    const WLXRecord top = p.table(ptnFBFXBQItemTitle).locateEx("PID = NULL");
    const WLXRecord division = p.add.title("砌筑");
    const WLXRecord bqItem = p.add.bqItem("010401001001", 1);
    const WLXRecord normItem = p.add.customNormItem("A-1", 1);
    // All four rows start in band 5, so a 0 or a null afterwards can only come from the service.
    for (const WLXRecord& row : {top, division, bqItem, normItem})
        row.setAsInteger(pfnCZYSStatType, 5);
    IKPFNewJobWizardInfo info;
    const IKPFNewJobWizardService wizard(p.application, info, &p.job);
    wizard.call(&IKPFAfterFillJobServicePlugin::doAfterFillJobService, &p.job, true);
    EXPECT_EQ(top.asInteger(pfnCZYSStatType), 0);
    // A null field also reads as 0, so the value alone cannot tell a stored 0 from a missing one.
    // The null checks here and below make that difference.
    EXPECT_FALSE(top.field(pfnCZYSStatType).dataIsNull());
    EXPECT_EQ(normItem.asInteger(pfnCZYSStatType), 0);
    EXPECT_FALSE(normItem.field(pfnCZYSStatType).dataIsNull());
    // The division and its BQ item hold no band of their own: they take the top division's.
    for (const WLXRecord& row : {division, bqItem}) {
        EXPECT_TRUE(row.field(pfnCZYSStatType).dataIsNull());
        EXPECT_EQ(row.asInteger(pfnCZYSStatType), 0);
    }
}
