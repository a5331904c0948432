#include "Host/Features/Items/KPFStandardBQService.h"
#include "Tests/Support/TestProject.h"

// The measures travel with the standard: a source's measure items are in the standard job, a unit project that lacks
// one takes it with its norm items and resources, and the region's relation code keeps apart items of one code.
TEST(StandardBQ, TheStandardCarriesMeasuresWithTheirNormItems)
{
    TestProject p{Options(NormDB::Installation2018)};
    KPFJobBuilder source(p.job);
    // One code twice, as the region's relation code tells them apart: a measure for the owner, one for the bidder.
    const WLXRecord scaffold = source.measure("031301017001", 100, "脚手架搭拆", "m2");
    scaffold.setAsInteger(pfnMeasureItemType, 2);
    scaffold.setAsString(pfnAddiCode, "WB");
    source.customNormItem("BM-1", "QDL");
    source.resource("R-1", CostType::Labor, 12.5, "工日");
    source.detail("R-1", 1);
    const WLXRecord twin = source.measure("031301017001", 1, "脚手架搭拆（投标人）", "项");
    twin.setAsInteger(pfnMeasureItemType, 2);
    twin.setAsString(pfnAddiCode, "ZB");

    auto& standardBQ = p.bid->service<IKPFStandardBQService>();
    standardBQ.build({&p.job});
    const WLXTable standardMeasures = standardBQ.standardJob()->model().table(ptnCSXMMeasureItem);
    EXPECT_TRUE(standardMeasures.locate(pfnAddiCode, "WB"));
    EXPECT_TRUE(standardMeasures.locate(pfnAddiCode, "ZB"));

    IKPFJobService& target =
        p.bid->addUnitProject(p.job.bidNode().masterRecord(pfnPID), "附属用房",
                              KPFProjectFactory::newJobModel(p.application, Options(NormDB::Installation2018)));
    const int before = target.model().table(ptnCSXMMeasureItem).recordCount();
    const WLXRecord renamed = KPFJobBuilder(target).measure("031301017001", 1, "脚手架（自编）", "项");
    renamed.setAsInteger(pfnMeasureItemType, 2);
    renamed.setAsString(pfnAddiCode, "ZB");
    standardBQ.apply(target);
    const WLXTable measures = target.model().table(ptnCSXMMeasureItem);
    EXPECT_EQ(renamed.asString(pfnDescription), "脚手架搭拆（投标人）") << "the standard's wording";
    ASSERT_EQ(measures.recordCount(), before + 2) << "the owner's measure came in beside the bidder's";
    const WLXRecord taken = measures.locate(pfnAddiCode, "WB");
    EXPECT_DOUBLE_EQ(taken.asFloat(pfnQuantity), 100);
    const WLXRecord normItem = target.model().table(ptnCSXMNormItem).locate(pfnMeasureItemID, taken.id());
    ASSERT_TRUE(normItem);
    // 100 m2 by one 工日 at 12.50.
    EXPECT_DOUBLE_EQ(normItem.asFloat(pfnLaborAmount), 1250);
    EXPECT_TRUE(target.model().table(ptnResource).locate(pfnCode, "R-1")) << "with the resource it is priced by";
}

// After the standard is applied the installation costs that the region lets go leave the measures, those that came
// in from the standard too.
TEST(StandardBQ, InstallationCostsOfMeasuresThatComeBackFromTheStandardGo)
{
    TestProject p{Options(NormDB::Installation2018)};
    const WLXModel model = p.job.model();
    const WLXTable costs = model.table(ptnAddiCostDict);
    const WLXTable rules = model.table(ptnAddiCostRuleDict);
    const WLXRecord moving = rules.appendNew({{pfnAddiCostID, costs.appendNew({{pfnAttachType, 1}}).id()}});
    const WLXRecord staying = rules.appendNew({{pfnAddiCostID, costs.appendNew({{pfnAttachType, 2}}).id()}});
    const WLXRecord measure = p.add.measure("031301017001", 1, "安装脚手架", "项");
    measure.setAsInteger(pfnEstiStyle, int(MeasureEstiStyle::ByNormItems));
    for (const WLXRecord& rule : {moving, staying}) {
        const WLXRecord cost = p.add.customNormItem("BM" + rule.asString(pfnAddiCostID));
        cost.setAsInteger(pfnAddiCostRuleID, rule.id());
        cost.setValue(pfnNormItemType, NormItemType::AdditionalCost);
    }
    auto& standardBQ = p.bid->service<IKPFStandardBQService>();
    standardBQ.build({&p.job});
    model.batchRemoveRecord({measure});
    ASSERT_EQ(model.table(ptnCSXMNormItem).recordCount(), 0);

    standardBQ.apply(p.job);
    const WLXRecord back = model.table(ptnCSXMMeasureItem).locate(pfnDescription, "安装脚手架");
    ASSERT_TRUE(back);
    EXPECT_EQ(valuesOf(model.table(ptnCSXMNormItem).locateAll(pfnMeasureItemID, back.id()), pfnAddiCostRuleID),
              QStringList({intToStr(staying.id())}));
}

// A measure that the standard brings in brings its resources, and the owner's material that the standard links to one
// of them is linked to it in the unit project too.
TEST(StandardBQ, AMaterialLinksTheResourceOfAMeasureThatCameIn)
{
    TestProject p{Options(NormDB::Installation2018)};
    KPFJobBuilder source(p.job);
    source.measure("031301017001", 100, "脚手架搭拆", "m2").setAsInteger(pfnMeasureItemType, 2);
    source.customNormItem("BM-1", "QDL");
    const WLXRecord labour = source.resource("R-1", CostType::Labor, 12.5, "工日");
    source.detail("R-1", 1);
    const auto addMaterial = [](const WLXModel& model) {
        return model.table(ptnPartyEvaluationMaterial)
            .appendNew({{pfnPartACode, "A1"}, {pfnDescription, "人工"}, {pfnSpec, ""}, {pfnUnit, "工日"}});
    };
    p.job.model()
        .table(ptnPartyEvaluationResource)
        .appendNew({{pfnPartyEvaluationMaterialID, addMaterial(p.job.model()).id()}, {pfnResID, labour.id()}});
    auto& standardBQ = p.bid->service<IKPFStandardBQService>();
    standardBQ.build({&p.job});
    ASSERT_EQ(standardBQ.standardJob()->model().table(ptnPartyEvaluationResource).recordCount(), 1);

    IKPFJobService& target =
        p.bid->addUnitProject(p.job.bidNode().masterRecord(pfnPID), "附属用房",
                              KPFProjectFactory::newJobModel(p.application, Options(NormDB::Installation2018)));
    addMaterial(target.model());
    ASSERT_FALSE(target.model().table(ptnResource).locate(pfnCode, "R-1"));
    standardBQ.apply(target);
    const WLXRecord resource = target.model().table(ptnResource).locate(pfnCode, "R-1");
    ASSERT_TRUE(resource) << "the measure's norm item came in with its resource";
    const WLXTable links = target.model().table(ptnPartyEvaluationResource);
    ASSERT_EQ(links.recordCount(), 1);
    EXPECT_EQ(links[0].asInteger(pfnResID), resource.id());
    const WLXRecord material = target.model().table(ptnPartyEvaluationMaterial).first();
    EXPECT_EQ(links[0].asInteger(pfnPartyEvaluationMaterialID), material.id());
    EXPECT_EQ(material.asString(pfnRelatedResCode), "R-1");
    EXPECT_EQ(material.asInteger(pfnRelationshipType), 3) << "linked by its resources";
}
