/*
 * Writes small bid files, imports them through importEBiddingFile and checks the norm items that
 * arrive, or the message when the import fails. The fixture puts a test's BQ items into one fixed
 * frame whose fee template 1 has the ratios 15 and 7. Norm codes are read from the project's own
 * main norm database, so the files name norm items it holds.
 */
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Support/TestProject.h"

namespace {

struct Importing : TestProject
{
    Importing() : TestProject(Options(NormDB::Building2018).underStandard(c_s18NewInterface2021)) {}

    std::unique_ptr<IKPFBidService> import(const QString& bill)
    {
        writeFile(path, QString(R"(<JingJiBiao><TouBiaoXx Jkbz="Dorva18清单计价规范-建标[2021]42号新接口"/>
<Dxgcxx><Dwgcxx><Fywj Dek="2705" Jsfs="4">
<Qfmb Id="1" Mc="模板"><QfmbMx Fylb="600" Fl="15"/><QfmbMx Fylb="700" Fl="7"/></Qfmb></Fywj>
<Qdxm>%1</Qdxm></Dwgcxx></Dxgcxx></JingJiBiao>)")
                            .arg(bill)
                            .toUtf8());
        auto bid = importEBiddingFile(application, path);
        prompt.takeMessages(); // the file states no total to compare with
        return bid;
    }

    QString normCode(int row) const { return job.mainNormDB()->model().table(ptnNormItem)[row].asString(pfnCode); }

    // Declared before the path, whose initializer asks it for a file name; members are initialized
    // in the order of declaration.
    QTemporaryDir folder;
    QString path = folder.filePath("bid.HF21ZB");
};

} // namespace

TEST(PriceComposition, ItemsThatReadAlikeTakeTheFilesCompositionsInTurn)
{
    // Two BQ items of one code, name and description; the second norm item lists its attributes back to front.
    Importing p;
    // The two items differ only in their norm items: code 0 with quantity 2, and code 1 with
    // quantity 3. A swapped composition therefore shows in the code and in the quantity, which is
    // 2 + row.
    const auto bid = p.import(QString(R"(
<Qdmx Qdbm="1" Mc="墙" Sl="1"><QdxdezjMx Id="1" Debh="%1" Sl="2" QfmbId="1"/></Qdmx>
<Qdmx Sl="1" Mc="墙" Qdbm="1"><QdxdezjMx QfmbId="1" Sl="3" Debh="%2" Id="2"/></Qdmx>)")
                                  .arg(p.normCode(0), p.normCode(1)));
    ASSERT_TRUE(bid);
    const WLXModel unit = bid->jobs().at(0)->model();
    const WLXTable items = unit.table(ptnFBFXBQItem);
    ASSERT_EQ(items.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const WLXRecordList norms = unit.table(ptnFBFXNormItem).locateAll(pfnBQItemID, items[row].id());
        ASSERT_EQ(norms.count(), 1);
        EXPECT_EQ(norms[0].asString(pfnCode), p.normCode(row));
        EXPECT_EQ(norms[0].asFloat(pfnQuantity), 2 + row);
    }
}

TEST(PriceComposition, AStatedZeroRatioStandsAndABlankOneIsTheTemplates)
{
    Importing p;
    const auto bid =
        p.import(QString(R"(<Qdmx Qdbm="1" Sl="1"><QdxdezjMx Id="1" Debh="%1" Sl="1" QfmbId="1" Glffl="0" Lrfl=" "/>
<QdxdezjMx Id="2" Debh="%1" Sl="1" QfmbId="1" Glffl="" Lrfl="0"/></Qdmx>)")
                     .arg(p.normCode(0)));
    ASSERT_TRUE(bid);
    const WLXTable norms = bid->jobs().at(0)->model().table(ptnFBFXNormItem);
    ASSERT_EQ(norms.recordCount(), 2);
    // The ratios are not fields of the norm item: they stand in the detail lines of the template
    // it refers to, one line for each type of rate.
    const auto ratiosOf = [](const WLXRecord& norm) {
        const WLXTable lines = norm.masterRecord(pfnGrossRateTempletID).asTable(pfnTempletDetail);
        return std::pair(lines.locate(pfnGrossRateTypeID, GrossRateType::Overhead).asFloat(pfnCostRatio),
                         lines.locate(pfnGrossRateTypeID, GrossRateType::Profit).asFloat(pfnCostRatio));
    };
    // The 0 stands, and the blank profit is the template's 7. In the second item the empty
    // overhead is the template's 15 and the 0 stands, although both name template 1.
    EXPECT_EQ(ratiosOf(norms[0]), std::pair(0.0, 7.0));
    EXPECT_EQ(ratiosOf(norms[1]), std::pair(15.0, 0.0));
}

TEST(EBidImport, RefusesATextWhereANumberBelongsNamingItsLineAndField)
{
    Importing p;
    const QString failure = failureOf([&] {
        p.import(QString(R"(<Qdmx Qdbm="1" Sl="1">
<QdxdezjMx Id="1" Debh="%1" Sl="两" QfmbId="1"/></Qdmx>)")
                     .arg(p.normCode(0)));
    });
    EXPECT_THAT(failure, Mentions(p.path));
    EXPECT_THAT(failure, Mentions("第 5 行"));
    // The message names the table and field the value was meant for, not the attribute Sl it was
    // read from.
    EXPECT_THAT(failure, Mentions("“两”不是数字，不能写入字段“FBFX:NormItem.Quantity”"));
}
