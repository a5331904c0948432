/*
 * Checks that a norm database object reads its file on demand: every look-up throws while the file
 * is absent, and the same object answers once the file exists.
 */
#include "Host/Project/KPFNormCatalog.h"
#include "Tests/Support/TestProject.h"

#include <QDir>

TEST(NormDatabaseFile, ADatabaseWhoseFileIsMissingSaysSoAtEveryLookUpAndIsReadOnceItIsThere)
{
    const QTemporaryDir folder;
    const INormDBSeries series;
    const INormDBInfo normDB(1, "缺失的定额库", series, folder.filePath("缺失"));
    // The second round shows that a failed read is not kept as an empty database.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_THROW(normDB.findNorm("1-1"), WLXException);
        EXPECT_THROW(normDB.findNorms("1-1"), WLXException);
        EXPECT_THROW(normDB.findResource("SN"), WLXException);
    }

    ASSERT_TRUE(QDir(folder.path()).mkdir("缺失"));
    writeFile(folder.filePath("缺失/NormDB.WLX"), R"({"format": "WLX", "tables": [
      {"name": "NormItem", "fields": ["Code: text"], "rows": [{"Code": "1-1"}]},
      {"name": "Resource", "fields": ["Code: text"], "rows": [{"Code": "SN"}]}]})");
    EXPECT_TRUE(normDB.findNorm("1-1"));
    EXPECT_EQ(normDB.findNorms("1-1").count(), 1);
    EXPECT_TRUE(normDB.findResource("SN"));
    // In a readable file an unknown code gives an empty record, not an exception.
    EXPECT_FALSE(normDB.findNorm("1-2"));
}
