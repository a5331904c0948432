// An e-bid file may list an element's attributes in any order, leave some out and add some of its own: every value
// still lands in its own field, in every unit project of the file.

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Support/TestProject.h"

namespace {

QString unitWith(const QString& bill)
{
    return R"(<Dwgcxx><Fywj Dek="2705" Jsfs="4"><Qfmb Id="1" Mc="模板"><QfmbMx Fylb="600" Fl="15"/></Qfmb></Fywj>
<Qdxm>)" + bill +
           "</Qdxm></Dwgcxx>";
}

/// Each BQ item of the unit project as description, unit, quantity, limiting rate and remark.
QStringList itemsOf(const IKPFJobService& job)
{
    QStringList items;
    for (const WLXRecord& item : job.model().table(ptnFBFXBQItem).records())
        items << item.evaluate("Concat(Description, ' ', Unit, ' ', Quantity, ' ', LimitingRate, ' ', Remark)")
                     .asString()
                     .trimmed();
    return items;
}

} // namespace

TEST(EBidImport, AttributesInAnyOrderFillTheirOwnFieldsInEveryUnitProject)
{
    TestProject p(Options(NormDB::Building2018).underStandard(c_s18NewInterface2021));
    const QTemporaryDir folder;
    const QString path = folder.filePath("bid.HF21ZB");
    // The second item puts an unknown attribute where the first had its code; the third one where the first had
    // its description, and has one attribute more; the second unit project lists them back to front. A norm item
    // in each brings the file's prices in.
    const QString norm = QString(R"(<QdxdezjMx Id="%1" Debh="%2" Sl="1" QfmbId="1"/>)")
                             .arg("%1", p.job.mainNormDB()->model().table(ptnNormItem)[0].asString(pfnCode));
    writeFile(path, (R"(<JingJiBiao><TouBiaoXx Jkbz="Dorva18清单计价规范-建标[2021]42号新接口"/><Dxgcxx>)" +
                     unitWith(QString(R"(
<Qdmx Qdbm="010101001001" Mc="平整场地" Dw="m2" Sl="10" Zhdj="2.5">%1</Qdmx>
<Qdmx Xx="甲" Mc="挖一般土方" Qdbm="010101002001" Sl="20" Dw="m3"/>
<Qdmx Qdbm="010101003001" Xx="乙" Dw="m3" Sl="30" Mc="挖沟槽土方" Bz="人工" Zhdj="4"/>)")
                                  .arg(norm.arg(1))) +
                     unitWith(QString(R"(
<Qdmx Zhdj="6" Sl="40" Dw="t" Mc="现浇钢筋" Qdbm="010515001001">%1</Qdmx>
<Qdmx Qdbm="010515002001" Mc="预制钢筋" Dw="t" Sl="50"/>)")
                                  .arg(norm.arg(2))) +
                     "</Dxgcxx></JingJiBiao>")
                        .toUtf8());

    const auto bid = importEBiddingFile(p.application, path);
    p.prompt.takeMessages(); // the file states no total to compare with
    ASSERT_TRUE(bid);
    ASSERT_EQ(bid->jobs().size(), 2u);
    EXPECT_THAT(itemsOf(*bid->jobs().at(0)),
                testing::ElementsAre("平整场地 m2 10 2.5", "挖一般土方 m3 20", "挖沟槽土方 m3 30 4 人工"));
    EXPECT_THAT(itemsOf(*bid->jobs().at(1)), testing::ElementsAre("现浇钢筋 t 40 6", "预制钢筋 t 50"));
    EXPECT_EQ(bid->jobs().at(1)->model().table(ptnFBFXBQItem)[1].asString(pfnCode), "010515002001");
}
