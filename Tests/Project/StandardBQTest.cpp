/*
 * Builds a standard from one or more unit projects and applies it to a unit project, then checks
 * what was merged, overwritten, linked or removed. The service belongs to the bid and holds the
 * standard job, so build has to run before apply. Owner's materials are followed through both
 * steps: build merges the sources' rows and links, and apply carries the result to materials that
 * the target already has. The region's part is checked through the relation codes of items and the
 * installation costs that disappear on apply.
 */
#include "Host/Features/Items/KPFStandardBQService.h"
#include "Tests/Support/TestProject.h"

namespace {

// Both resources must already be in a job when addMaterial links to them, as it looks them up by
// code. In the target below, J2-1 brings them in.
constexpr char kBrick[] = "0413A09B01BN";
constexpr char kLabor[] = "0001A01B01BC";

// Description and specification are fixed, so code and unit alone decide whether two of these rows
// count as the same material. Relationship and quantity are stored as given, even where they do
// not fit the link, which lets the checks see what build and apply recompute.
WLXRecord addMaterial(IKPFJobService& job, const QString& code, const QString& unit, int relationship, double quantity,
                      const QString& linkedResource = {})
{
    const WLXRecord material = job.model()
                                   .table(ptnPartyEvaluationMaterial)
                                   .appendNew({{pfnPartACode, code},
                                               {pfnDescription, "水泥"},
                                               {pfnSpec, "P.O42.5"},
                                               {pfnUnit, unit},
                                               {pfnRelationshipType, relationship},
                                               {pfn_Quantity, quantity}});
    if (!linkedResource.isEmpty())
        job.model()
            .table(ptnPartyEvaluationResource)
            .appendNew({{pfnPartyEvaluationMaterialID, material.id()},
                        {pfnResID, job.model().table(ptnResource).locate(pfnCode, linkedResource).id()}});
    return material;
}

} // namespace

TEST(StandardBQ, BuildsFromTwoJobsAndAppliesToAThird)
{
    TestProject p{"2018"};
    IKPFJobService& building = *p.bid->jobs().at(0);
    IKPFJobService& decoration = *p.bid->jobs().at(1);
    // The risk scopes are set on the first source alone, and the standard is expected to take them
    // from there.
    building.option().setAsFloat("RiskScopeHigh", 5);
    building.option().setAsFloat("RiskScopeLow", -5);
    addMaterial(building, "A1", "t", 2, 12.5, kBrick);
    addMaterial(decoration, "A1", "t", 0, 3, kLabor);
    // Differs from the row above by its unit and so stays a material of its own. Its labour is
    // already linked to A1 in t, which leaves it without a link and its quantity at 0 instead of
    // 7.
    addMaterial(decoration, "A1", "kg", 0, 7, kLabor);

    auto& standardBQ = p.bid->service<IKPFStandardBQService>();
    standardBQ.build({&building, &decoration});
    const WLXModel standard = standardBQ.standardJob()->model();
    const WLXTable materials = standard.table(ptnPartyEvaluationMaterial);
    ASSERT_EQ(materials.recordCount(), 2) << "the same code, description, specification and unit make one";
    // The relationship stays that of the first source; the 0 of the second does not replace it.
    EXPECT_EQ(materials[0].asInteger(pfnRelationshipType), 2);
    EXPECT_DOUBLE_EQ(materials[0].asFloat(pfn_Quantity), 3) << "from the source of its last link";
    EXPECT_EQ(materials[0].asString(pfnRelatedResCode), QString(kBrick) + ',' + kLabor);
    EXPECT_EQ(standard.table(ptnPartyEvaluationResource).recordCount(), 2)
        << "the labour is linked once, to the first material met";
    EXPECT_DOUBLE_EQ(materials[1].asFloat(pfn_Quantity), 0) << "a material without a link keeps 0";
    EXPECT_DOUBLE_EQ(standard.table(ptnOption)[0].asFloat("RiskScopeHigh"), 5);
    EXPECT_DOUBLE_EQ(standard.table(ptnOption)[0].asFloat("RiskScopeLow"), -5);
    EXPECT_TRUE(standard.table(ptnFBFXBQItem).locate(pfnCode, "011101001001")) << "the BQ of both jobs";

    IKPFJobService& target =
        p.bid->addUnitProject(p.bid->model().table(ptnBidNode).locate(pfnNodeType, NodeType::Building), "附属用房",
                              KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018)));
    KPFJobBuilder builder(target);
    const WLXRecord renamed = builder.bqItem("010401001001", 12, "砖基础（自编）");
    // Has to come before the materials, since the link of B9 needs the labour resource.
    builder.normItem("J2-1");
    addMaterial(target, "A1", "t", 0, 99);
    addMaterial(target, "B9", "t", 2, 4, kLabor);
    standardBQ.apply(target);
    const WLXTable applied = target.model().table(ptnPartyEvaluationMaterial);
    // Apply neither adds the standard's A1 in kg, which the target lacks, nor deletes B9, which
    // the standard lacks.
    ASSERT_EQ(applied.recordCount(), 2);
    EXPECT_EQ(renamed.asString(pfnDescription), "砖基础") << "the standard's description";
    const WLXRecord brick = applied.locate(pfnPartACode, "A1");
    EXPECT_EQ(brick.asInteger(pfnRelationshipType), 3) << "linked by its resources";
    const WLXTable resources = target.model().table(ptnResource);
    // Neither the 99 entered here nor the standard's 3 survives: the quantity is summed from the
    // target's own brick and labour.
    EXPECT_DOUBLE_EQ(brick.asFloat(pfn_Quantity), resources.locate(pfnCode, kBrick).asFloat(pfnQuantity) +
                                                      resources.locate(pfnCode, kLabor).asFloat(pfnQuantity))
        << "the quantity of the resources it is linked to";
    const WLXRecord other = applied.locate(pfnPartACode, "B9");
    EXPECT_EQ(other.asInteger(pfnRelationshipType), 0) << "without a counterpart: cleared and unlinked";
    EXPECT_DOUBLE_EQ(other.asFloat(pfn_Quantity), 0);
    // Both links belong to A1, one for brick and one for labour; that of B9 is gone.
    EXPECT_EQ(target.model().table(ptnPartyEvaluationResource).recordCount(), 2);
}

TEST(StandardBQ, RelationCodesAndTheInstallationCostsThatGo)
{
    TestProject p{Options(NormDB::Installation2018)};
    auto& standardBQ = p.bid->service<IKPFStandardBQService>();
    IKPFStandardBQRegionRelationPlugin& relation = *p.bid->plugin<IKPFStandardBQServicePlugin>().relations().at(0);
    const WLXRecord item = p.add.bqItem("031301017001", 1);
    item.setAsString(pfnAddiCode, "WB");
    EXPECT_EQ(relation.getRegionRelationCode(item), "WB");
    // The item still has "WB", but one of type 1 gives an empty relation code, as a norm item
    // does.
    item.setAsInteger(pfnBQItemType, 1);
    EXPECT_EQ(relation.getRegionRelationCode(item), "");
    EXPECT_EQ(relation.getRegionRelationCode(p.add.customNormItem("A10-5")), "");

    const WLXModel model = p.job.model();
    const WLXTable costs = model.table(ptnAddiCostDict);
    const WLXTable rules = model.table(ptnAddiCostRuleDict);
    // The attach type of the cost behind a rule decides: 1 goes and 2 stays, provided that the
    // measure has style 2.
    const WLXRecord moving = rules.appendNew({{pfnAddiCostID, costs.appendNew({{pfnAttachType, 1}}).id()}});
    const WLXRecord staying = rules.appendNew({{pfnAddiCostID, costs.appendNew({{pfnAttachType, 2}}).id()}});
    const WLXRecord measure = p.add.measure("031301017001", 1);
    measure.setAsInteger(pfnEstiStyle, 2);
    // Both norm items get the code BM1, so the codes alone cannot tell which one was removed.
    for (const WLXRecord& rule : {moving, staying}) {
        p.add.customNormItem("BM1").setAsInteger(pfnAddiCostRuleID, rule.id());
    }
    // Has no rule and must stay, although it lies under the same measure and is an additional cost
    // too.
    p.add.customNormItem("BM2");
    // Under a measure of another style the same cost stays.
    p.add.measure("031301018001", 1).setAsInteger(pfnEstiStyle, 1);
    p.add.customNormItem("BM3").setAsInteger(pfnAddiCostRuleID, moving.id());
    // The type is set on every norm item, so the outcome depends on rule and measure style alone.
    for (const WLXRecord& normItem : model.table(ptnCSXMNormItem).records())
        normItem.setValue(pfnNormItemType, NormItemType::AdditionalCost);
    standardBQ.build({&p.job});
    standardBQ.apply(p.job);
    EXPECT_EQ(valuesOf(model.table(ptnCSXMNormItem).records(), pfnCode), QStringList({"BM1", "BM2", "BM3"}));
    // Of four norm items three remain. The rule IDs show that the BM1 left is the staying one, and
    // that BM3 keeps the moving rule under its measure of style 1.
    EXPECT_EQ(valuesOf(model.table(ptnCSXMNormItem).records(), pfnAddiCostRuleID),
              QStringList({intToStr(staying.id()), "", intToStr(moving.id())}));
}
