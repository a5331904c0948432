#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Source/Import/Composition/KPFDorvaImportXMLDataHandler.h"
#include "Tests/Support/TestProject.h"

namespace {

/// The rows of the table whose code is exactly this one, found by reading every row.
QList<int> idsHolding(const WLXTable& table, const QString& code)
{
    QList<int> ids;
    for (const WLXRecord& row : table.records()) {
        if (row.asString(pfnCode) == code)
            ids << row.id();
    }
    return ids;
}

int componentsOf(const WLXModel& model, const WLXRecord& mix)
{
    return model.table(ptnMixResLMMDetail).locateAll(pfnMasterResID, mix.id()).count();
}

} // namespace

TEST(NormDatabaseCodes, LookUpsFindWhatTheTablesHoldAndNothingElse)
{
    TestProject p{Options(NormDB::Building2018)};
    const INormDB& normDB = *p.job.mainNormDB();
    const WLXTable norms = normDB.model().table(ptnNormItem);
    const WLXTable resources = normDB.model().table(ptnResource);
    const QString norm = norms[0].asString(pfnCode);
    const QString resource = resources[0].asString(pfnCode);

    // A code that a database lacks first, so that a look-up that went wrong once would show on those after it.
    for (const QString& code :
         {QString("no-such-code"), norm, norm.toLower(), norm + ' ', resource, resource.toLower(), QString()}) {
        SCOPED_TRACE(code.toStdString());
        const QList<int> heldNorms = idsHolding(norms, code);
        EXPECT_EQ(idsOf(normDB.findNorms(code)), heldNorms);
        EXPECT_EQ(normDB.findNorm(code) ? QList<int>{normDB.findNorm(code).id()} : QList<int>(), heldNorms.mid(0, 1));
        const QList<int> heldResources = idsHolding(resources, code);
        EXPECT_EQ(normDB.findResource(code) ? QList<int>{normDB.findResource(code).id()} : QList<int>(),
                  heldResources.mid(0, 1));
    }
    EXPECT_FALSE(idsHolding(norms, norm).isEmpty());
    EXPECT_FALSE(idsHolding(resources, resource).isEmpty());
}

TEST(NormDatabaseCodes, LookUpsFollowADatabaseThatMovesToAnotherFolder)
{
    // The province's 2018 books can be switched to the edition before their revision, which lies in another folder.
    TestProject p{Options(NormDB::Building2018)};
    const INormDB& building = *p.job.mainNormDB();
    const INormDB& decoration = *p.job.context().normDBList().findNormDB(int(NormDB::Decoration2018));
    const QString buildingCode = building.model().table(ptnNormItem)[0].asString(pfnCode);
    const QString decorationCode = decoration.model().table(ptnNormItem)[0].asString(pfnCode);
    ASSERT_FALSE(building.findNorm(decorationCode));

    INormDBInfo moved(building.id(), building.name(), building.series(), building.location());
    ASSERT_TRUE(moved.findNorm(buildingCode));
    moved.setLocation(decoration.location());
    EXPECT_TRUE(moved.findNorm(decorationCode));
    EXPECT_FALSE(moved.findNorm(buildingCode));
}

TEST(PriceComposition, NormsOfEveryDatabaseAreFoundWhateverTheOrderOfTheFile)
{
    // Codes of the main database, of another database, of none, and of a conversion, one after another, so that
    // an item that a database resolves is not asked of the next one and an unresolved one still is.
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("1", 1);
    const WLXModel source = WLXModel::create();
    source.addTable(ptnFBFXBQItem, {"Code: text default '1'", "Description: text", "Spec: text"}).appendNew({});
    source.addTable(ptnFBFXLMMDetail, {"NormItemID: ref NormItem", "ResID: int"});
    const WLXTable sourceNorms =
        source.addTable(ptnFBFXNormItem, {"BQItemID: int default 1", "Code: text", "Description: text", "Unit: text",
                                          "Quantity: float", "Rate: float", "LaborRate: float", "MachineRate: float",
                                          "OverheadRatio: float default 0.2", "ProfitRatio: float default 0.07"});
    const QString mainCode = p.job.mainNormDB()->model().table(ptnNormItem)[0].asString(pfnCode);
    for (const QString& code : {QString("Z1-1"), mainCode, QString("X9-99"), QString("Z1-1换"), mainCode + " *2"})
        sourceNorms.appendNew({{pfnCode, code}});

    KPFDorvaImportXMLDataHandler(nullptr, {}).importPriceComposition(source, &p.job);
    const WLXTable norms = p.table(ptnFBFXNormItem);
    ASSERT_EQ(norms.recordCount(), 5);
    const QStringList dbIDs = {QString::number(int(NormDB::Decoration2018)), QString::number(int(NormDB::Building2018)),
                               QString(), QString::number(int(NormDB::Decoration2018)),
                               QString::number(int(NormDB::Building2018))};
    for (int i = 0; i < norms.recordCount(); ++i)
        EXPECT_EQ(norms[i].isNull(pfnDBID) ? QString() : norms[i].asString(pfnDBID), dbIDs[i]) << i;
    EXPECT_EQ(norms[2].asString(pfnCode), "X9-99");
}

TEST(PriceComposition, ResourcesThatShareACodeKeepTheirOwnPriceAndComposition)
{
    // Other makers use one code for several prices: here a mix at 200 (400 kg of cement at 0.5) and a plain
    // resource at 250. Neither may take the other's composition or price.
    TestProject p{Options(NormDB::Building2018).underStandard(c_s18NewInterface2021)};
    const QTemporaryDir folder;
    const QString path = folder.filePath("bid.HF21ZB");
    writeFile(path, R"(<JingJiBiao><TouBiaoXx Jkbz="Dorva18清单计价规范-建标[2021]42号新接口"/>
      <Dxgcxx><Dwgcxx><Fywj Dek="2705" Jsfs="4"/><Qdxm><Qdmx Qdbm="1" Sl="1">
        <QdxdezjMx Id="1" Debh="A" Sl="1"><QdxRcjhl RcjId="1" Hl="1"/><QdxRcjhl RcjId="2" Hl="1"/></QdxdezjMx></Qdmx></Qdxm>
      <Rcjhz><Rcjmx RcjId="1" Bm="PB-1" Mc="砂浆" Dw="m3" Lb="2" Ysj="200" Scj="200"><RcjZc RcjId="3" Hl="400"/></Rcjmx>
        <Rcjmx RcjId="2" Bm="PB-1" Mc="砂浆" Dw="m3" Lb="2" Ysj="250" Scj="250"/>
        <Rcjmx RcjId="3" Bm="SN" Mc="水泥" Dw="kg" Lb="2" Ysj="0.5" Scj="0.5"/></Rcjhz></Dwgcxx></Dxgcxx></JingJiBiao>)");
    const auto bid = importEBiddingFile(p.application, path);
    const WLXModel model = bid->jobs().at(0)->model();
    QList<std::pair<double, int>> pricesAndComponents;
    for (const WLXRecord& resource : model.table(ptnResource).locateAll(pfnCode, "PB-1"))
        pricesAndComponents << std::pair{resource.asFloat(pfnMarketRate), componentsOf(model, resource)};
    EXPECT_EQ(pricesAndComponents, (QList<std::pair<double, int>>{{200, 1}, {250, 0}}));
    EXPECT_DOUBLE_EQ(model.table(ptnFBFXNormItem)[0].asFloat(pfnMaterialRate), 450);
}
