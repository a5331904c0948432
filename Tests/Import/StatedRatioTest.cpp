#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Support/TestProject.h"

namespace {

/// The overhead and profit ratios of the fee template that an imported norm item is priced by.
std::pair<double, double> templateRatiosOf(const WLXRecord& norm)
{
    const WLXTable lines = norm.masterRecord(pfnGrossRateTempletID).asTable(pfnTempletDetail);
    return {lines.locate(pfnGrossRateTypeID, GrossRateType::Overhead).asFloat(pfnCostRatio),
            lines.locate(pfnGrossRateTypeID, GrossRateType::Profit).asFloat(pfnCostRatio)};
}

} // namespace

TEST(PriceComposition, NormItemsTakeTheirStatedRatiosElseThoseOfTheirTemplateInTheFile)
{
    // The file's template asks 15 % overhead and no profit. A stated ratio stands, a missing one is the template's,
    // and a stated 100 means the template's ratio where that is 0.
    TestProject p{Options(NormDB::Building2018).underStandard(c_s18NewInterface2021)};
    const QString code = p.job.mainNormDB()->model().table(ptnNormItem)[0].asString(pfnCode);
    const QString norm = QString(R"(<QdxdezjMx Id="%1" Debh="%2" Sl="1" QfmbId="1" %3/>)");
    const QTemporaryDir folder;
    const QString path = folder.filePath("bid.HF21ZB");
    writeFile(path, QString(R"(<JingJiBiao><TouBiaoXx Jkbz="Dorva18清单计价规范-建标[2021]42号新接口"/>
      <Dxgcxx><Dwgcxx><Fywj Dek="2705" Jsfs="4">
        <Qfmb Id="1" Mc="模板"><QfmbMx Fylb="600" Fl="15"/><QfmbMx Fylb="700" Fl="0"/></Qfmb></Fywj>
      <Qdxm><Qdmx Qdbm="1" Sl="1">%1%2%3</Qdmx></Qdxm></Dwgcxx></Dxgcxx></JingJiBiao>)")
                        .arg(norm.arg("1", code, R"(Glffl="12" Lrfl="100")"), norm.arg("2", code, ""),
                             norm.arg("3", code, R"(Glffl="100" Lrfl="5")"))
                        .toUtf8());
    const auto bid = importEBiddingFile(p.application, path);
    ASSERT_TRUE(bid);
    p.prompt.takeMessages(); // the file states no total to compare with
    const WLXTable norms = bid->jobs().at(0)->model().table(ptnFBFXNormItem);
    ASSERT_EQ(norms.recordCount(), 3);
    EXPECT_EQ(templateRatiosOf(norms[0]), std::pair(12.0, 0.0));
    EXPECT_EQ(templateRatiosOf(norms[1]), std::pair(15.0, 0.0));
    EXPECT_EQ(templateRatiosOf(norms[2]), std::pair(100.0, 5.0));
}
