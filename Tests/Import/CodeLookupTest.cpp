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

QList<int> idsOf(const WLXRecordList& rows)
{
    QList<int> ids;
    for (const WLXRecord& row : rows)
        ids << row.id();
    return ids;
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
