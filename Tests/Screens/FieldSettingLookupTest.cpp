#include "Tests/Support/TestProject.h"

// A column finds its setting by the table's full or short name in any letter case, else by the empty name, and a
// column without settings binds nothing.
TEST(FieldSettingLookup, FindsByFullThenShortNameInAnyCaseElseTheDefault)
{
    TestProject p{Options(NormDB::Building2018)};
    ZKRColSetting column;
    EXPECT_EQ(column.fieldSettingFor(p.table(ptnFBFXNormItem)).editFieldName, "");

    column.fieldSettings.insert("", {"Default", {}});
    column.fieldSettings.insert("normitem", {"Short", {}});
    column.fieldSettings.insert("NormItemX", {"Longer", {}});
    column.fieldSettings.insert("NormIte", {"Shorter", {}});
    EXPECT_EQ(column.fieldSettingFor(p.table(ptnFBFXNormItem)).editFieldName, "Short");
    EXPECT_EQ(column.fieldSettingFor(p.table(ptnFBFXBQItem)).editFieldName, "Default");

    column.fieldSettings.insert("fbfx:NORMITEM", {"Full", {}});
    EXPECT_EQ(column.fieldSettingFor(p.table(ptnFBFXNormItem)).editFieldName, "Full");
}
