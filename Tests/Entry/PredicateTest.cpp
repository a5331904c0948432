/*
 * Pins down the yes-or-no questions that KPFDorvaUtils answers about a job, a model or a bid. One
 * function puts a whole set of them to a job and joins the names of those that hold, so a single
 * string comparison catches a missing trait as well as an unexpected one. The first three tests
 * feed it samples, special combinations of options, and empty or null jobs. The others look at
 * predicates that depend on single options of the job or bid, and at the file filter built from an
 * installed table.
 */
#include "Tests/Support/TestProject.h"

using U = KPFDorvaUtils;

namespace {

/// The names of the predicates that hold for the job.
QString traits(IKPFJobService* job)
{
    // A null job gets an empty model, so that the predicates which take a model are asked as well
    // and must cope with one that has no tables.
    const WLXModel model = job ? job->model() : WLXModel();
    // The order here is the order of the words in every expected string below, so moving or adding
    // an entry means revising those strings.
    const std::pair<const char*, bool> answers[] = {
        {"2000", U::is2000SeriesID(job)},
        {"2006", U::is2006SeriesID(job)},
        {"2009", U::is2009SeriesID(job)},
        {"2018", U::is2018SeriesID(job)},
        {"only18", U::isOnly2018SeriesID(job)},
        {"2019", U::is2019BQEsti(job)},
        {"2020", U::is2020SeriesID(job)},
        {"2021", U::is2021SeriesID(job)},
        {"2022", U::is2022SeriesID(job)},
        {"old", U::isOldNormDBSelect(model)},
        {"vat", U::isAVTTaxMethod(job)},
        {"bt", U::isBTMethod(job)},
        {"simple", U::isAVTJYMethod(job)},
        {"bq", U::isBQEsti(job)},
        {"fullCost", U::isNeedFullCostRatioWay(model)},
        {"addiCost", U::canExcuteAddiCost(job)},
        {"overHigh", U::canExcuteOverHighAndVerticalTransport(job)},
        {"formwork", U::isFormboardLinkVisible(job)},
        {"labor", U::isLaborAdjustEnable(job)},
        {"advance", U::isNeedAdvancePayment(job)},
    };
    QStringList names;
    for (const auto& [name, holds] : answers) {
        if (holds)
            names << name;
    }
    return names.join(' ');
}

} // namespace

TEST(Predicates, TellTheSamplesApart)
{
    // Series are not exclusive: the 2021 sample also answers to 2018, and only "only18" separates
    // the two.
    const struct
    {
        const char* sample;
        const char* traits;
        const char* city;
        bool isBiddersCopy;
    } cases[] = {
        {"2018", "2018 only18 vat bq addiCost overHigh formwork advance", "合肥市", true},
        {"2021", "2018 2021 vat bq addiCost overHigh formwork advance", "芜湖市", true},
        {"2009", "2009 vat bq fullCost overHigh formwork advance", "安庆市", false},
        {"2006", "2006 bt bq overHigh formwork labor", "滁州市", false},
        {"2000", "2000 bt addiCost labor", "蚌埠市", false},
    };
    for (const auto& expected : cases) {
        TestProject p{expected.sample};
        EXPECT_EQ(traits(&p.job), expected.traits);
        EXPECT_EQ(U::getCityName(U::getBidService(&p.job)), expected.city);
        EXPECT_EQ(U::isTBFileService(&p.job), expected.isBiddersCopy) << expected.sample;
        EXPECT_FALSE(U::isBAEbidding(p.bid.get()) || U::isIndexEbidding(p.bid.get()));
    }
}

TEST(Predicates, KnowTheExceptions)
{
    // Combinations in which a trait departs from what its series or option suggests.
    // BeforeRevision yields "old" for database 3331 but not for 2705, and 3126 counts as 2021
    // without counting as 2018, unlike the 2021 sample above.
    const std::pair<Options, const char*> cases[] = {
        {Options(2705).with(BQEstiStyle::Estimate2019).with(NormDBSelection::BeforeRevision),
         "2019 vat bq addiCost overHigh"},
        {Options(2921).with(BQEstiStyle::Estimate2019), "2019 vat bq addiCost"},
        {Options(3126).with(BQEstiStyle::Estimate2019), "2019 2021 vat bq addiCost overHigh formwork advance"},
        {Options(3331).with(NormDBSelection::BeforeRevision), "2018 only18 2022 old vat bq formwork advance"},
        {Options(2706).with(TaxMethod::VatShownAsSimple), "2018 only18 bq fullCost addiCost overHigh advance"},
        {Options(597).fromTemplate("合肥市").inCity("黄山市"), "2006 vat bq overHigh formwork labor advance"},
        {Options(597).with(TaxMethod::BusinessTax).inCity("马鞍山市"), "2006 bt bq overHigh formwork"},
        {Options(453).with(TaxMethod::BusinessTax).with(PricingMode::Norm), "2000 bt addiCost"},
        {Options(1165).with(TaxMethod::SimpleVat).with(PricingMode::Norm), "2009 simple overHigh formwork"},
    };
    // The temporary project lives until the end of the full expression, so the pointer to its job
    // is valid throughout the call.
    for (const auto& [options, expected] : cases)
        EXPECT_EQ(traits(&TestProject(options).job), expected);
}

TEST(Predicates, AreFalseForNothingAndForMissingTables)
{
    TestProject p{Options(NormDB::Building2018)};
    // A service on a model without tables: each predicate has to answer false and the series
    // location has to be empty, without failing on what is absent.
    IKPFJobService bare(p.application, WLXModel::create());
    EXPECT_EQ(traits(nullptr), "");
    EXPECT_EQ(traits(&bare), "");
    EXPECT_EQ(U::getSeriesLocation(&bare), "");
    EXPECT_FALSE(U::is18Index(&bare) || U::isJobCostRatiosSettingNeeded(&bare) || U::isAvgOverHigh(&bare) ||
                 U::isOwner(&bare));
    // The exception among the null checks: no job at all counts as a bidder's file.
    EXPECT_TRUE(U::isTBFileService(nullptr));
}

TEST(Predicates, ServiceAndModelHaveTheirOwnEstimateTypes)
{
    TestProject p{Options(NormDB::Building2006)};
    // Writes the job's own option only. The two overloads of the predicate then disagree, true for
    // the service and false for its model, so one cannot stand in for the other.
    p.job.option().setValue(pfnEstiType, KPFEstiType::Norm);
    p.job.option().setAsString(pfnNormDBSeriesID, "dv2006");
    EXPECT_TRUE(U::is06SeriesBQEstiAVTTaxMethod(&p.job));
    EXPECT_FALSE(U::is06SeriesBQEstiAVTTaxMethod(p.job.model()));
}

TEST(EBidModes, AreKeptApartInTheBid)
{
    TestProject p{
        Options(NormDB::Prefabricated2018).underStandard(BidStandard::CostIndex2018).with(ProductRole::Bidder)};
    U::setIsIndexEbidding(p.bid.get(), true);
    EXPECT_TRUE(U::isIndexEbidding(p.bid.get()));
    EXPECT_FALSE(U::isBAEbidding(p.bid.get()));
    // Clearing the mode has to work as well as setting it, and setting it must not switch on the
    // other mode.
    U::setIsIndexEbidding(p.bid.get(), false);
    EXPECT_FALSE(U::isIndexEbidding(p.bid.get()));

    EXPECT_TRUE(U::is18Index(&p.job) && U::isHasNewInterFaceJob(p.bid.get()));
    EXPECT_FALSE(U::isEbiddingFile(p.bid.get()));
    // This one option turns the bid into an e-bidding file. It is not enough for
    // isImportedBidFileOfKind, which stays false.
    p.bid->bidOption().setAsBoolean(pfnIsImportBidFile, true);
    EXPECT_TRUE(U::isEbiddingFile(p.bid.get()));
    EXPECT_FALSE(U::isImportedBidFileOfKind(p.bid.get()));
}

TEST(EBidModes, FileFilterFallsBackToAllExtensions)
{
    // A private installation, so that the table of extensions can be written and later removed by
    // the test.
    const TestInstallation installation;
    installation.write("Regions/Dorva/WLXFiles/ExportEbiddingFileExt.WLX",
                       R"({"format": "WLX", "tables": [{"name": "ExportEbiddingFileExt",
        "fields": ["OwnerDocumentDefaultExt: text", "OwnerEstimateDocumentDefaultExt: text"], "rows": [
        {"OwnerDocumentDefaultExt": "a", "OwnerEstimateDocumentDefaultExt": "A"},
        {"OwnerDocumentDefaultExt": "b", "OwnerEstimateDocumentDefaultExt": "B"}]}]})");
    TestProject p{Options(NormDB::Building2018), installation.path()};
    // "b" matches the second row, whose estimate extension is "B", so the filter offers *.B alone.
    p.bid->bidOption().setAsString(pfnOwnerDocumentDefaultExt, "b");
    EXPECT_EQ(U::getZBPriceFileExt(p.bid.get()), "标书文件(*.B)");
    // No row has "c", so the filter lists the estimate extensions of all rows, each followed by a
    // semicolon.
    p.bid->bidOption().setAsString(pfnOwnerDocumentDefaultExt, "c");
    EXPECT_EQ(U::getZBPriceFileExt(p.bid.get()), "标书文件(*.A;*.B;)");
    // The open project notices the removal: the same call now gives an empty filter, so the
    // extensions listed before are not kept. Only a null bid yields *.*.
    installation.remove("Regions/Dorva/WLXFiles/ExportEbiddingFileExt.WLX");
    EXPECT_EQ(U::getZBPriceFileExt(p.bid.get()), "标书文件()");
    EXPECT_EQ(U::getZBPriceFileExt(nullptr), "标书文件(*.*)");
}
