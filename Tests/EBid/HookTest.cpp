// The e-bid hooks that answer features of the host which it does not have yet (its self-check, reports, the update
// from a tender file and the import's choice of configuration), asked the way those features would ask them.

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Tests/Support/TestProject.h"

namespace {

constexpr char kInterfaceFolder[] = "Regions/Dorva/InterfaceStandardFile/Dorva18清单计价规范/";

// Each test builds its own bid, so the role, standard and installation are fixed before any hook
// is asked. Hooks answer by changing the arguments passed to call(), which is why the tests hand
// in variables and read them afterwards.
struct Bid : TestProject
{
    explicit Bid(const Options& options = Options(NormDB::Building2018),
                 const QString& installation = KPFBuildTree::installationPath())
        : TestProject(options, installation)
    {
    }
    IKPFEBiddingServicePlugin& service() { return bid->plugin<IKPFEBiddingServicePlugin>(); }
    IKPFEBiddingFileGenerateServicePlugin& generation() { return bid->plugin<IKPFEBiddingFileGenerateServicePlugin>(); }
};

} // namespace

TEST(EBidHooks, TheSelfCheckLooksOnlyAtTheBillAndABidderNotEvenAtThat)
{
    for (const auto& [role, checksBQ] : {std::pair{ProductRole::Owner, true}, {ProductRole::Bidder, false}}) {
        Bid p{Options(NormDB::Building2018).with(role)};
        // All three start as true, so a false afterwards shows that the hook cleared it. For the
        // owner the result is true, false, false; for the bidder all three are false.
        bool flags[] = {true, true, true};
        p.generation().call(&IKPFEBiddingQueryNeedCheckFramePlugin::queryNeedCheckFrame, flags[0], flags[1], flags[2]);
        EXPECT_EQ(flags[0], checksBQ);
        EXPECT_FALSE(flags[1] || flags[2]);
    }
}

TEST(EBidHooks, AnImportTakesTheCitysTransferConfigurationWhenThereIsOne)
{
    // Only 合肥市 gets a Transfer.XKW of its own here. Declared before the bid, the installation is
    // also destroyed after it.
    const TestInstallation installation;
    installation.write(QString(kInterfaceFolder) + "合肥市/Transfer.XKW", "{}");
    Bid p{Options(NormDB::Building2018), installation.path()};
    const QString standard = installation.path() + kInterfaceFolder + "Transfer.XKW";
    // The path is taken by value, so the hook rewrites a copy and `standard` stays fit for the
    // next comparison.
    const auto configured = [&](QString path) {
        p.generation().call(&IKPFReSetImoprtEBdiddingRegionTransCfgFilePlugin::reSetImportCfgFile, path);
        return path;
    };
    EXPECT_EQ(configured(standard), standard);
    // 芜湖市 has no file in the installation, so its path comes back unchanged. 合肥市 must come last,
    // because the checks after the loop rely on that city still being set. The expected path joins
    // the city folder with a backslash, and the comparison is of exact text.
    for (const auto& [city, path] : {std::pair<QString, QString>{"芜湖市", standard},
                                     {"合肥市", installation.path() + kInterfaceFolder + "合肥市\\Transfer.XKW"}}) {
        p.bid->bidOption().setAsString(pfnCityName, city);
        EXPECT_EQ(configured(standard), path) << city.toStdString();
    }
    // The extension is matched whatever its letter case.
    EXPECT_EQ(configured(installation.path() + kInterfaceFolder + "Transfer.xkw"),
              installation.path() + kInterfaceFolder + "合肥市\\Transfer.xkw");
    // Even with 合肥市 set, a file other than the transfer configuration keeps its path.
    const QString schema = installation.path() + kInterfaceFolder + "Dorva省2018计价接口.xsd";
    EXPECT_EQ(configured(schema), schema);
}

TEST(EBidHooks, TheTenderFileFilterListsEveryCitysExtension)
{
    Bid p;
    QString filter;
    p.service().call(&IKPFQueryEBiddingFileFilterPlugin::queryFileFilter, filter);
    EXPECT_EQ(filter, "标书文件(*.DVZB;*.HFZB;*.WHZB;*.BBZB;*.CZZB;*.AQZB;*.HSZB;)");

    // The answer is the opposite of the flag. Since isSame starts as true, the second pass can
    // succeed only if a hook really answers; with several hooks the last answer counts.
    bool isSame = true;
    for (const bool flag : {false, true}) {
        for (IKPFSameAccordCheckAndUpdateOwner* hook : p.service().hooks<IKPFSameAccordCheckAndUpdateOwner>())
            isSame = hook->checkSameAccord(flag);
        EXPECT_EQ(isSame, !flag);
    }
}

TEST(EBidHooks, TheNewInterfaceHasItsOwnSummaryReport)
{
    const TestInstallation installation;
    const QString layout = "Regions/Dorva/WLFFiles/Common/AccordanceCheck/CheckResult/"
                           "Dorva18清单计价规范-建标[2021]42号新接口/Summary.WLF";
    installation.write(layout, R"({"format": "WLF", "columns": []})");
    // The first case asks for the report in lower case although the file is Summary.WLF. The other
    // two each change one condition: another report, then another standard.
    for (const auto& [standard, report, isOwn] : {std::tuple{c_s18NewInterface2021, "summary", true},
                                                  {c_s18NewInterface2021, "Resource", false},
                                                  {"Dorva18清单计价规范", "Summary", false}}) {
        Bid p{Options(NormDB::Building2018).underStandard(standard), installation.path()};
        QString path = "host.WLF";
        p.bid->plugin<IKPFEBiddingServicePlugin>().call(&IKPFCustomizeReportWLFFileNamePlugin::reportLayoutFile,
                                                        QString(report), path);
        // The leading slash demands a whole file name, so the initial "host.WLF" does not match.
        EXPECT_EQ(path.endsWith("/summary.WLF", Qt::CaseInsensitive), isOwn) << standard << report;
    }
}
