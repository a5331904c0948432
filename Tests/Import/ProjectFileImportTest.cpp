// Another project file's unit project, taken into the open one, by the import and by the transfer.

#include "Host/Features/ProjectFile/KPFProjectFileImport.h"
#include "Host/Features/Resources/KPFResourceNames.h"
#include "Source/Import/ProjectFile/KPFDorvaTransKPFFileToHJXFileServicePlugin.h"
#include "Tests/Support/TestProject.h"

#include <QDir>

#include <optional>

namespace {

/// The sample bid, copied where a test may do with it as it likes.
class SampleCopy
{
public:
    // The copy takes the sample's name, so a message that names the file can be checked against
    // "2006.kpf".
    explicit SampleCopy(const QString& sample) : path(m_folder.filePath(sample + ".kpf"))
    {
        QFile::copy(KPFBuildTree::samplePath(sample), path);
        // QFile::copy carries the sample's permissions over, and a read-only sample would give a
        // copy that cannot be rewritten.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The bytes as they lie on disk, for a test that cuts the file short.
    QByteArray content() const
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    // Must stay declared before path: members are initialised in the order of declaration, and
    // path is built from this folder. The folder is deleted with the object, so path is good only
    // while the SampleCopy lives.
    QTemporaryDir m_folder;

public:
    const QString path;
};

// Lists the bill items first, then the norm items with their parent's code. No record ids enter
// the text, so an imported project can equal its source although its rows were numbered anew. Both
// lists keep table order, so a changed order counts as a difference.
QStringList itemsOf(const WLXModel& model)
{
    QStringList rows;
    for (const WLXRecord& item : model.table(ptnFBFXBQItem).records())
        rows << QString("%1|%2|%3")
                    .arg(item.asString(pfnCode))
                    .arg(item.asFloat(pfnQuantity))
                    .arg(item.asFloat(pfnRate));
    // The parent is named by its code, reached through the link field; a norm item hung under the
    // wrong bill item changes the text.
    for (const WLXRecord& norm : model.table(ptnFBFXNormItem).records())
        rows << QString("%1 under %2").arg(norm.asString(pfnCode), norm.masterRecord(pfnBQItemID).asString(pfnCode));
    return rows;
}

// Code and market rate of each resource, sorted, so the order in which an import adds resources
// does not matter. Duplicates stay in the list, and a resource brought in twice is noticed.
QStringList resourcesOf(const WLXModel& model)
{
    QStringList rows;
    for (const WLXRecord& resource : model.table(ptnResource).records())
        rows << QString("%1|%2").arg(resource.asString(pfnCode)).arg(resource.asFloat(pfnMarketRate));
    rows.sort();
    return rows;
}

// Gives the hook lists by reference, so a test can call one hook by itself without running a whole
// import.
KPFImportFileHookLists& importHooks(IKPFJobService& job)
{
    return job.plugin<IKPFImportFileServicePlugin>().own();
}

} // namespace

// Compares the importing project with the sample opened directly, then takes the import back with
// a single undo.
TEST(ProjectFileImport, TakesTheUnitProjectOfAFileWithItsItemsResourcesAndPricesAsOneStep)
{
    const SampleCopy file("2006");
    const TestProject sample("2006");
    TestProject p{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    // History has to be on before the import, or the undo below would have no step to take back.
    p.bid->keepHistory();

    const KPFProjectFileImportResult result = KPFProjectFileImporter::importProjectFile(p.job, file.path, false);
    EXPECT_EQ(result.bqItems, sample.table(ptnFBFXBQItem).recordCount());
    EXPECT_EQ(result.normItems, sample.table(ptnFBFXNormItem).recordCount());
    EXPECT_EQ(itemsOf(p.job.model()), itemsOf(sample.job.model()));
    EXPECT_EQ(resourcesOf(p.job.model()), resourcesOf(sample.job.model()));
    // The totals are floating-point sums, so they are held equal to within half a cent.
    EXPECT_NEAR(p.job.total(), sample.job.total(), 0.005);
    // The last argument of importProjectFile, false here, ends up in the job's option.
    EXPECT_EQ(p.job.option().asBoolean(ResField::IsUseCurrProjPrice), false);

    p.bid->history().undo();
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 0) << "one step";
    EXPECT_EQ(p.table(ptnResource).recordCount(), 0);
}

// The file's tax method differs from the open project's, yet each norm item must carry a hash
// code: the same for equal codes, different for different codes.
TEST(ProjectFileImport, NormItemsFromAFileOfAnotherTaxMethodAreKnownByTheirCodeInTheirNormDatabase)
{
    const SampleCopy file("2018");
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::SimpleVat)};
    KPFProjectFileImporter::importProjectFile(p.job, file.path, false);
    p.prompt.takeMessages();

    QHash<QString, QString> markOf;
    for (const WLXRecord& norm : p.table(ptnFBFXNormItem).records()) {
        const QString mark = norm.asString(pfnHashCodeInNormDB);
        EXPECT_FALSE(mark.isEmpty()) << qPrintable(norm.asString(pfnCode));
        // value() falls back to the mark itself for a code not met before, so the first row of a
        // code passes and later rows are held to the mark stored for it.
        EXPECT_EQ(markOf.value(norm.asString(pfnCode), mark), mark) << qPrintable(norm.asString(pfnCode));
        markOf.insert(norm.asString(pfnCode), mark);
    }
    // With a single code the comparison below would hold whatever the marks were.
    ASSERT_GT(markOf.size(), 1);
    // The set drops repeated marks: three codes with marks x, y, x would give a set of 2 against a
    // hash of 3.
    EXPECT_EQ(QSet<QString>(markOf.begin(), markOf.end()).size(), markOf.size()) << "other norms, other marks";
}

// Each case must throw with the expected text in its message and leave the model's snapshot as it
// was.
TEST(ProjectFileImport, RefusesAFileThatTheRegionRefusesOrThatCannotBeReadAndChangesNothing)
{
    const SampleCopy file("2006");
    const SampleCopy truncated("2006");
    const QByteArray whole = truncated.content();
    // Half of the bytes keep the beginning of a real project file but lose its end, unlike the
    // workbook below, which is another kind of file altogether.
    writeLocalFile(truncated.path, whole.left(whole.size() / 2));

    TestProject vat2006{Options(NormDB::Building2006).with(TaxMethod::GeneralVat)};
    TestProject before2018{Options(NormDB::Building2018).with(NormDBSelection::BeforeRevision)};
    TestProject open{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    // Saved beside the copy, so it goes away with the temporary folder. Saving makes it the file
    // of the bid that is open, which is what the fourth case needs.
    const QString openPath = QDir(QFileInfo(file.path).path()).filePath("open.kpf");
    open.bid->save(openPath);

    // The message needs only to occur in the failure's text. For the truncated file that is its
    // name, so the user learns which file could not be read.
    const struct
    {
        IKPFJobService& job;
        QString path;
        QString message;
    } cases[] = {
        {vat2006.job, file.path, "不同计税方式工程不能相互导入，请重新选择"},
        {before2018.job, file.path, "当前工程与导入工程数据库不一致"},
        {open.job, truncated.path, "2006.kpf"},
        {open.job, openPath, "文件open.kpf已经打开，不能导入。"},
        {open.job, KPFBuildTree::workbookPath("空文件.xlsx"), "不是工程文件"},
    };
    for (const auto& each : cases) {
        // Taken anew for each case, since three of them share the project "open" and a change left
        // by one must not pass as the starting state of the next.
        const std::string before = snapshot(each.job.model());
        EXPECT_THAT(failureOf([&] { KPFProjectFileImporter::importProjectFile(each.job, each.path, true); }),
                    Mentions(each.message));
        EXPECT_EQ(snapshot(each.job.model()), before) << each.path.toStdString();
    }
}

// Unlike importProjectFile, which throws, the transfer answers a refusal with a message in the
// prompt and a result of zero items.
TEST(ProjectFileImport, TheTransferRefusesAnotherNormDatabaseChoiceWithATipAndReadsNoUnreadableFile)
{
    const SampleCopy file("2006");
    TestProject p{Options(NormDB::Building2018).with(NormDBSelection::BeforeRevision)};
    EXPECT_EQ(KPFProjectFileImporter::transferProjectFile(p.job, file.path).bqItems, 0);
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"当前工程与导入工程数据库不一致"});
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 0);

    // A file that cannot be read leaves the flag as it came, and a refusal from before is still told.
    auto& hooks = p.job.plugin<IKPFTransKPFFileToHJXFileServicePlugin>().own();
    // Calls the query hook directly with both incoming values. With true, nothing is said and the
    // flag stays true; with false, it stays false and one message is shown.
    for (const bool given : {true, false}) {
        bool canImport = given;
        hooks.call(&IKPFQueryCanImportProjectPlugin::doQueryCanImportProject, &p.job, canImport,
                   KPFBuildTree::workbookPath("空文件.xlsx"));
        EXPECT_EQ(canImport, given);
        EXPECT_EQ(p.prompt.takeMessages().size(), given ? 0 : 1);
    }

    // The counterpart to the refusal: the same file goes into a project of its own norm database
    // and tax method, and brings its 5 bill items.
    TestProject same{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    EXPECT_EQ(KPFProjectFileImporter::transferProjectFile(same.job, file.path).bqItems, 5);
}

// Hook counts show a registration that is missing or doubled. A hook added to or taken from these
// plugins changes the numbers here as well.
TEST(ProjectFileImportHooks, AreEachInTheirListOnceAndTheirPluginsCannotBeCopied)
{
    // Checked while compiling: a plugin that became copyable would stop the build, not fail at run
    // time.
    static_assert(!std::is_copy_constructible_v<KPFDorvaJobImportFileServicePlugin>);
    static_assert(!std::is_copy_assignable_v<KPFDorvaJobImportFileServicePlugin>);
    static_assert(!std::is_copy_constructible_v<KPFDorvaTransKPFFileToHJXFileServicePlugin>);
    TestProject p{Options(NormDB::Building2018)};
    EXPECT_EQ(p.job.plugin<IKPFImportFileServicePlugin>().hookCount(), 8);
    auto& transfer = p.job.plugin<IKPFTransKPFFileToHJXFileServicePlugin>();
    EXPECT_EQ(transfer.hookCount(), 4);
    EXPECT_EQ(transfer.own().hooks<IKPFQueryCanImportProjectPlugin>().size(), 1u);
    EXPECT_EQ(transfer.importer().hooks<IKPFImporterFinalizePlugin>().size(), 1u);
}

// Calls the query hook without any file on disk: the model of a second project stands for the
// file.
TEST(ProjectFileImportHooks, TheQueryRefusesAnotherTaxMethodInOlderSeriesAndAnotherNormDatabaseChoiceElsewhere)
{
    TestProject p2009{Options(NormDB::Building2009).with(TaxMethod::GeneralVat)};
    TestProject p2006{Options(NormDB::Building2006).with(TaxMethod::GeneralVat)};
    TestProject p2018{Options(NormDB::Building2018).with(NormDBSelection::Revised)};
    TestProject other{Options(NormDB::Building2018).with(TaxMethod::SimpleVat).with(NormDBSelection::Revised)};
    TestProject before{Options(NormDB::Building2018).with(NormDBSelection::BeforeRevision)};
    // "given" is the flag as earlier hooks left it, "answer" the flag after the call. The 2006
    // project turns false into true when the tax methods agree, while the 2018 project keeps a
    // false even for a matching norm database choice.
    const struct
    {
        IKPFJobService& job;
        WLXModel file;
        bool given;
        bool answer;
        QString message;
    } cases[] = {
        {p2009.job, other.job.model(), true, false, "不同计税方式工程不能相互导入，请重新选择"},
        // Equal tax methods allow the import, whatever came before and whatever the norm databases.
        {p2006.job, before.job.model(), false, true, ""},
        {p2018.job, other.job.model(), true, true, ""},
        {p2018.job, before.job.model(), true, false, "当前工程与导入工程数据库不一致"},
        // This branch never allows what another hook refused.
        {p2018.job, other.job.model(), false, false, "当前工程与导入工程数据库不一致"},
    };
    for (const auto& each : cases) {
        bool canImport = each.given;
        QString message;
        // The flag and the message are both handed in as variables and read back afterwards; the
        // message starts empty, so an allowed import must leave it so.
        importHooks(each.job).call(&IKPFQueryCanImportPlugin::doQueryCanImport, canImport, each.file, message);
        EXPECT_EQ(canImport, each.answer) << each.message.toStdString();
        EXPECT_EQ(message, each.message);
    }
}

namespace {

// Builds a resource table in a model of its own, with just the fields named here, so the lookup
// can be tried without a project. Fields a row does not give are left unset.
WLXTable resourceTable(const std::vector<WLXFieldValues>& rows)
{
    const WLXTable table =
        WLXModel::create().addTable(ptnResource, {"Code: text", "Description: text", "Spec: text", "Unit: text",
                                                  "Quantity: float", "IsRefered: bool"});
    for (const WLXFieldValues& row : rows)
        table.appendNew(row);
    return table;
}

} // namespace

TEST(ProjectFileImportHooks, ACopiedResourceFindsItsSourceByWhatItIsOnlyUnderTheSameRootCode)
{
    // The lower-case code with the suffix @2 matches none of the source codes letter for letter,
    // so a hit has to come from the root code JZ001 together with the description, spec and unit.
    const WLXTable target = resourceTable({{{pfnCode, "jz001@2"},
                                            {pfnDescription, "水泥"},
                                            {pfnSpec, "P.O 42.5"},
                                            {pfnUnit, "t"},
                                            {pfnQuantity, 0},
                                            {pfnIsRefered, true}}});
    const WLXRecord wanted = target.first();
    const WLXFieldValues cement{{pfnDescription, "水泥"}, {pfnSpec, "P.O 42.5"}, {pfnUnit, "t"}, {pfnIsRefered, true}};
    // Copies the shared cement values before adding code and quantity, so rows built earlier or
    // later do not affect each other.
    auto with = [&cement](const QString& code, double quantity) {
        WLXFieldValues row = cement;
        row.emplace_back(pfnCode, code);
        row.emplace_back(pfnQuantity, quantity);
        return row;
    };
    // Of two fitting sources the one with a quantity wins: JZ001@3 with 2 over JZ001@1 with 0. A
    // lone source with quantity 0 is still taken. Another root code, or the same root with another
    // description, finds nothing.
    const struct
    {
        WLXTable source;
        QString found;
    } cases[] = {
        {resourceTable({with("JZ001@1", 0), with("JZ001@3", 2)}), "JZ001@3"},
        {resourceTable({with("JZ001@1", 0)}), "JZ001@1"},
        {resourceTable({with("JZ002@1", 2)}), ""},
        {resourceTable({{{pfnCode, "JZ001"}, {pfnDescription, "砂"}}}), ""},
    };
    for (const auto& each : cases) {
        const WLXRecord found = KPFDorvaImporterFinalizePlugin::getSrcRecord(each.source, wanted);
        // A lookup without a hit gives a record that tests false, which is turned into an empty
        // string to compare with the table.
        EXPECT_EQ(found ? found.asString(pfnCode) : QString(), each.found);
    }
    // A code without any @ suffix is its own root and finds its equal.
    EXPECT_EQ(KPFDorvaImporterFinalizePlugin::getSrcRecord(resourceTable({with("JZ009", 1)}),
                                                           resourceTable({with("JZ009", 1)}).first())
                  .asString(pfnCode),
              "JZ009");
}

TEST(ProjectFileImportHooks, AFileOfAnotherTaxMethodRepricesTheResourcesAndKeepsUsagesThatHaveNoOtherKind)
{
    // The mix is priced 300 with tax and 280 without; its sand takes 1.2 with tax and 0.8 without. The other
    // component is one that no norm database knows: it has no usage without tax.
    const struct
    {
        TaxMethod open, file;
        std::optional<double> budgetRate;
        double sandUsage, otherUsage;
    } cases[] = {
        {TaxMethod::GeneralVat, TaxMethod::SimpleVat, 280, 0.8, 3},
        {TaxMethod::SimpleVat, TaxMethod::GeneralVat, 300, 1.2, 3.3},
        // The same tax method changes nothing.
        {TaxMethod::GeneralVat, TaxMethod::GeneralVat, std::nullopt, 1, 3},
    };
    // Fresh projects for each case, because finalizing overwrites the rates and usages that the
    // next case starts from.
    for (const auto& each : cases) {
        TestProject p{Options(NormDB::Building2018).with(each.open)};
        TestProject file{Options(NormDB::Building2018).with(each.file)};
        const WLXTable resources = p.table(ptnResource);
        // Holds both backup rates, 300 and 280, but no budget or market rate yet; a rate found
        // after the call was therefore written by the hook.
        const WLXRecord mix =
            resources.appendNew({{pfnCode, "HH01"}, {kBackupBudgetRate, 300}, {kBackupBudgetPreTaxRate, 280}});
        const WLXRecord sand = resources.appendNew({{pfnCode, "SZ01"}});
        const WLXRecord unknown = resources.appendNew({{pfnCode, "QT01"}});
        file.table(ptnResource).appendNew({{pfnCode, "HH01"}});
        const WLXTable components = p.table(ptnMixResLMMDetail);
        const WLXRecord known = components.appendNew({{pfnMasterResID, mix.id()},
                                                      {pfnResID, sand.id()},
                                                      {pfnUsage, 1},
                                                      {pfnPreTaxUsage, 0.8},
                                                      {kTaxUsage, 1.2}});
        // No pre-tax usage is given. An open project under general VAT therefore keeps 3, while
        // one under simple VAT finds the taxed usage and takes 3.3.
        const WLXRecord other = components.appendNew(
            {{pfnMasterResID, mix.id()}, {pfnResID, unknown.id()}, {pfnUsage, 3}, {kTaxUsage, 3.3}});

        WLXModel source = file.job.model();
        WLXModel target = p.job.model();
        // Both maps stay empty: the finalizing hook is called by itself, with no import before it
        // to fill them.
        ZKRHash<int, int> resourceIDs, normItemIDs;
        p.job.plugin<IKPFImportFileServicePlugin>().importer().call(&IKPFImporterFinalizePlugin::doFinalize, source,
                                                                    target, resourceIDs, normItemIDs);
        const std::string name = std::to_string(int(each.open));
        // Tells a rate never written from a rate of zero, which the case of equal tax methods
        // depends on: it expects no value at all.
        const auto price = [&mix](const char* field) {
            return mix.isNull(field) ? std::nullopt : std::optional<double>(mix.asFloat(field));
        };
        EXPECT_EQ(price(pfn_BudgetRate), each.budgetRate) << name;
        EXPECT_EQ(price(pfn_MarketRate), each.budgetRate) << name;
        EXPECT_DOUBLE_EQ(known.asFloat(pfnUsage), each.sandUsage) << name;
        EXPECT_DOUBLE_EQ(other.asFloat(pfnUsage), each.otherUsage) << name;
        // A resource without the region's budget rates that no norm database knows keeps its prices, without a word.
        EXPECT_TRUE(sand.isNull(pfn_BudgetRate));
        EXPECT_TRUE(p.prompt.takeMessages().isEmpty());
    }
}

// Three files go one after another into the same open project, so anything the hook kept from an
// earlier import would show in a later one.
TEST(ProjectFileImportHooks, EveryImportJudgesTheTaxRatiosOfItsOwnResources)
{
    TestProject p{Options(NormDB::Building2006)};
    const INormDBInfo& normDB = *p.job.mainNormDB();
    // Adds the rows to the file, links its resources to the norm database, runs the hook that
    // precedes an import, and returns the codes flagged as having a changed ratio.
    auto importOf = [&](TestProject& file, const std::vector<std::pair<QString, double>>& rows) {
        for (const auto& [code, ratio] : rows)
            file.table(ptnResource).appendNew({{pfnCode, code}, {pfnTaxRatio, ratio}});
        // Covers resources that were in the table before the call too; the locked case below
        // relies on this and passes no rows.
        for (const WLXRecord& resource : file.table(ptnResource).records()) {
            resource.setValue(pfnDBID, normDB.id());
            resource.setValue(pfnDBItemID, normDB.findResource(resource.asString(pfnCode)).id());
        }
        importHooks(p.job).call(&IKPFbeforeImportKPFFileDataPlugin::doBeforeImportKPFFileData, &file.job);
        QStringList flagged;
        for (const WLXRecord& resource : file.table(ptnResource).records()) {
            // A table without the TaxRatioChange field counts as having nothing flagged.
            if (resource.hasField("TaxRatioChange") && resource.asBoolean("TaxRatioChange"))
                flagged << resource.asString(pfnCode);
        }
        return flagged;
    };
    // The norm database gives JZC001 and JZC002 a ratio of 0.8547. Each import is judged against the database's
    // resources that it brings: what the first one fetched does not hold the second one's.
    TestProject first{Options(NormDB::Building2006)};
    // 0.9 differs from the database's 0.8547 and is flagged; JZC003 carries 0.8547 and is not.
    EXPECT_EQ(importOf(first, {{"JZC001", 0.9}, {"JZC003", 0.8547}}), QStringList{"JZC001"});
    TestProject second{Options(NormDB::Building2006)};
    EXPECT_EQ(importOf(second, {{"JZC002", 0.9}, {"JZC010", 0.8547}}), QStringList{"JZC002"});

    // A market rate that the user locked is flagged though its ratio agrees, unless the resource is provisional.
    TestProject locked{Options(NormDB::Building2006)};
    // Both have the agreeing ratio and a locked market rate, so the provisional mark alone
    // decides: JZC001 is flagged, JZC002 is not.
    for (const auto& [code, provisional] : {std::pair{"JZC001", false}, std::pair{"JZC002", true}})
        locked.table(ptnResource)
            .appendNew(
                {{pfnCode, code}, {pfnTaxRatio, 0.8547}, {pfnMarketRateLocked, true}, {pfnIsProvisional, provisional}});
    EXPECT_EQ(importOf(locked, {}), QStringList{"JZC001"});
}

TEST(ProjectFileImportHooks, TheImportLeavesSurchargesAndControlPricesBehindAndFoldsSupplyType2)
{
    TestProject source{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    const WLXRecord item = source.add.bqItem("010101003001", 10);
    source.add.normItem("A1-8", 10);
    // This mark is what sets A3-1 apart from A1-8, and the row that carries it must not arrive.
    source.add.normItem("A3-1", 10).setAsInteger("IsCZYSNormItem", 1);
    item.setAsFloat(pfnLimitingRate, 99);
    for (const WLXRecord& resource : source.table(ptnResource).records())
        resource.setAsInteger(pfnSupplyTypeID, int(SupplyType::Owner));
    // Used for its temporary folder; the sample inside is not read.
    const SampleCopy folder("2006");
    const QString path = QFileInfo(folder.path).path() + "/带超高.kpf";
    source.bid->save(path);
    // Lets go of the source bid, so the import reads what was saved and not a project still open.
    source.bid.reset();

    TestProject p{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    const KPFProjectFileImportResult result = KPFProjectFileImporter::importProjectFile(p.job, path, true);
    EXPECT_EQ(result.bqItems, 1);
    EXPECT_THAT(valuesOf(p.table(ptnFBFXNormItem).records(), pfnCode), testing::ElementsAre("A1-8"));
    // The control price of 99 must be absent, not merely zero.
    EXPECT_TRUE(p.table(ptnFBFXBQItem).first().isNull(pfnLimitingRate));
    // With no resources the loop below would pass without checking anything.
    ASSERT_GT(result.resources, 0);
    for (const WLXRecord& resource : p.table(ptnResource).records())
        EXPECT_EQ(resource.asInteger(pfnSupplyTypeID), int(SupplyType::Contractor))
            << resource.asString(pfnCode).toStdString();
}

TEST(ProjectFileImportHooks, TheFilesMeasureRatiosGoToTheOpenTradeByTheirOwnOrTheirParentsTypeAndTheStandardFollows)
{
    // Night work, second handling and winter work (types 12, 13, 14) are the ratios 1206, 1210 and 1214, in that
    // order. A measure of an unnamed type takes its parent's; of two types that both name one, the earlier ratio wins;
    // a measure priced by its quantity, or without a formula, gives none.
    TestProject file{Options(NormDB::Building2018)};
    const WLXTable measures = file.table(ptnCSXMMeasureItem);
    const WLXTable formulas = file.table(ptnCSXMFormulaEstiItem);
    // Returns the new measure's id so that calls can be nested: the inner call adds the parent
    // first, and its id becomes the child's pfnPID. Without a ratio no formula row is written.
    const auto measure = [&](int type, int parent, std::optional<double> ratio, bool quantifiable = false) {
        const WLXRecord item =
            measures.appendNew({{pfnMeasureItemTypeID, type}, {pfnPID, parent}, {pfnIsQuantifiableBill, quantifiable}});
        if (ratio)
            formulas.appendNew({{pfnMeasureItemID, item.id()}, {pfnCostRatio, *ratio}});
        return item.id();
    };
    // Type 99 names no ratio, so 2.5 goes by its parent's type 13 to Ratio1210.
    measure(99, measure(13, 0, {}), 2.5);
    // Type 14 would mean Ratio1214 and its parent's type 12 means Ratio1206; the earlier one takes
    // the 0.9.
    measure(14, measure(12, 0, {}), 0.9);
    // Priced by quantity, so its 7 must not replace the 0.9 in Ratio1206.
    measure(12, 0, 7, true);

    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord trade = p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, 1000);
    const WLXRecord standard = p.table(ptnCostConditions).locate("TableName", "ProjectCostStandard");
    ASSERT_TRUE(trade && standard);
    // Cleared first, so that the trade's id found at the end must have been written by the second
    // hook.
    standard.setAsInteger(pfnContent, 0);
    importHooks(p.job).call(&IKPFCustomImportMeasureItemCostRatiosPlugin::doCustomImportMeasureItemCostRatios,
                            file.job.model(), p.job.model());
    importHooks(p.job).call(&IKPFAfterImportJobCostRatioPlugin::doAfterImportJobCostRatio, 1000, &p.job);

    EXPECT_DOUBLE_EQ(trade.asFloat("Ratio1206"), 0.9);
    EXPECT_DOUBLE_EQ(trade.asFloat("Ratio1210"), 2.5);
    // No measure above supplies this ratio, so the trade keeps its own 0.8.
    EXPECT_DOUBLE_EQ(trade.asFloat("Ratio1214"), 0.8);
    EXPECT_EQ(standard.asInteger(pfnContent), trade.id()) << "the cost standard points at the open project's trade";
}

TEST(ProjectFileImportHooks, TheOpenProjectsOwnOwnerSuppliedMaterialsStayOwnerSupplied)
{
    // Supply type 2 is folded on what the file brings; the resources that the open project had keep theirs.
    const SampleCopy file("2018");
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("010101001001", 10);
    p.add.normItem("J1-1", 10);
    // Taken before the import, so the list holds just the project's own resources; the same
    // records are read again afterwards.
    const WLXRecordList own = p.table(ptnResource).records();
    ASSERT_FALSE(own.isEmpty());
    for (const WLXRecord& resource : own)
        resource.setAsInteger(pfnSupplyTypeID, int(SupplyType::Owner));
    // The file has to bring resources of its own, or unchanged supply types would say nothing
    // about the import.
    ASSERT_GT(KPFProjectFileImporter::importProjectFile(p.job, file.path, false).resources, 0);
    for (const WLXRecord& resource : own)
        EXPECT_EQ(resource.asInteger(pfnSupplyTypeID), int(SupplyType::Owner))
            << resource.asString(pfnCode).toStdString();
}
