// A bid saved with its BQ items only: the bill goes out without the norm items that price it.

#include "Tests/Support/TestProject.h"
#include "Workbench/App/KPFWorkbenchWindow.h"

#include <QTemporaryDir>

// Ten units of brick footing priced by one norm item at 400 a unit; the owner's cement, related to the project's, is
// evaluated at 20 units.
TEST(SaveOnlyBQItems, TheCopyKeepsTheBillAndTheBidKeepsItsPricing)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.resource("C", CostType::Material, 400, "t");
    const WLXRecord bqItem = p.add.bqItem("010401001001", 10, "砖基础");
    p.add.customNormItem("1", 10);
    p.add.detail("C", 1);
    p.table(ptnPartyEvaluationMaterial)
        .appendNew({{"PartACode", "A01"}, {pfnRelatedResCode, "C"}, {pfnRelationshipType, 1}, {"_Quantity", 20}});
    ASSERT_DOUBLE_EQ(bqItem.asFloat(pfnQuantity), 10);
    const QTemporaryDir folder;
    p.bid->save(folder.filePath("投标.kpf"));

    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(folder.filePath("投标.kpf")));
    const IKPFJobService& open = *window.bid()->jobs().front();
    const double total = open.total();
    const QString path = folder.filePath("清单");
    p.prompt.willChooseFile(path);
    press(window, "只存清单");
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"已将清单另存为清单.kpf，其中不含组价的定额。"});

    const std::unique_ptr<IKPFBidService> saved = IKPFBidService::open(p.job.context(), path + ".kpf");
    const WLXModel unit = saved->jobs().front()->model();
    const WLXRecord kept = unit.table(ptnFBFXBQItem).locate(pfnCode, "010401001001");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.asString(pfnDescription), "砖基础");
    EXPECT_DOUBLE_EQ(kept.asFloat(pfnQuantity), 10);
    EXPECT_EQ(unit.table(ptnFBFXNormItem).recordCount(), 0);
    // Without norm items the owner's material relates to nothing (the region's clean-up).
    const WLXRecord material = unit.table(ptnPartyEvaluationMaterial).first();
    EXPECT_EQ(material.asInteger(pfnRelationshipType), 0);
    EXPECT_TRUE(material.isNull(pfnRelatedResCode));
    EXPECT_TRUE(material.isNull("_Quantity"));

    // The open bid is as it was.
    EXPECT_EQ(open.model().table(ptnFBFXNormItem).recordCount(), 1);
    EXPECT_EQ(open.model().table(ptnPartyEvaluationMaterial).first().asString(pfnRelatedResCode), "C");
    EXPECT_DOUBLE_EQ(open.total(), total);
    EXPECT_DOUBLE_EQ(total, 4360) << "4000 and its tax of 9 %";
}
