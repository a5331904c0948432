/*
 * Checks the answer KPFDorvaResourceUses gives to whether a resource is referred to, after note()
 * has told it of a detail row that names the resource. The cases then change the rows by deletion,
 * renumbering, rollback or undo, and the answer must agree with the model's own pfnIsRefered
 * field. The last test builds models whose field does not follow the noted row, and there the
 * field's value is the right answer. In each setup reset() names the model before the first note.
 */
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Source/Import/Composition/KPFDorvaImportedResources.h"
#include "Tests/Support/TestProject.h"

namespace {

/// A unit project with one custom item, its resource and the import's note of the item's one detail.
struct UsedResource
{
    UsedResource()
    {
        add.bqItem("010101001001", 1);
        norm = add.customNormItem("补1");
        resource = add.resource("CL-1", CostType::Material, 10);
        uses.reset(p.job.model());
        detail = p.job.service<IKPFNormItemService>().addResource(norm, resource, 2);
        uses.note(resource, detail);
    }

    /// Deletes the row kept so far and adds another for the resource as the user's step of its own.
    WLXModel addOnlyRowAsStep()
    {
        // The old row is deleted before the update guard opens, so one undo() takes back the added
        // row without bringing the old one back: the undone case expects no row to be left.
        const WLXModel model = p.job.model();
        model.keepHistory();
        detail.Delete();
        WLXUpdateGuard update(model);
        uses.note(resource, p.job.service<IKPFNormItemService>().addResource(norm, resource, 1));
        update.commit();
        return model;
    }

    TestProject p{Options(NormDB::Building2018)};
    // A reference into p, so p has to be declared above it.
    KPFJobBuilder& add = p.add;
    WLXRecord norm;
    WLXRecord resource;
    WLXRecord detail;
    KPFDorvaResourceUses uses;
};

} // namespace

TEST(ResourceUses, AKeptRowAnswersOnlyWhileItStandsInItsTableAndNamesTheResource)
{
    const struct
    {
        // Names the case in the message of a failed expectation.
        const char* change;
        std::function<void(UsedResource&)> make;
        // The answer expected of the uses and of the field alike. After the resource is renumbered
        // to 9999, for instance, the row still holds the old number and so no longer names it.
        bool referred;
    } cases[] = {
        {"nothing", [](UsedResource&) {}, true},
        {"the row deleted", [](UsedResource& u) { u.detail.Delete(); }, false},
        {"the row deleted unheard",
         [](UsedResource& u) {
             // The model's events are paused while the row goes, so an answer that relied on
             // hearing of the deletion would still be true.
             const WLXEventPause quiet(u.p.job.model());
             u.detail.Delete();
         },
         false},
        {"the row deleted, another names it",
         [](UsedResource& u) {
             // This second row is never noted. Once the kept row is gone, the answer has to come
             // from the table itself.
             u.p.job.service<IKPFNormItemService>().addResource(u.norm, u.resource, 1);
             u.detail.Delete();
         },
         true},
        {"the row names another",
         [](UsedResource& u) { u.detail.setAsInteger(pfnResID, u.add.resource("CL-2", CostType::Material, 1).id()); },
         false},
        {"the resource renumbered", [](UsedResource& u) { u.resource.setAsInteger(pfnResID, 9999); }, false},
        {"the item deleted with its details", [](UsedResource& u) { u.norm.Delete(); }, false},
        {"another row noted in an update",
         [](UsedResource& u) {
             WLXRecord second;
             {
                 // The guard's scope closes before the question is asked, so the row noted inside
                 // the update must still count after it has ended.
                 const WLXUpdateGuard update(u.p.job.model());
                 second = u.p.job.service<IKPFNormItemService>().addResource(u.norm, u.resource, 1);
                 u.detail.Delete();
                 u.uses.note(u.resource, second);
             }
         },
         true},
        {"the row moved to another item",
         [](UsedResource& u) { u.detail.setAsInteger(pfnNormItemID, u.add.customNormItem("补2").id()); }, true},
        {"the row's deletion rolled back",
         [](UsedResource& u) {
             // Nothing commits the transaction, so leaving the scope rolls it back and the deleted
             // row names the resource again.
             const WLXTransactionGuard transaction(u.p.job.model());
             u.detail.Delete();
         },
         true},
        {"the only row noted in a transaction that is rolled back",
         [](UsedResource& u) {
             // Deleted ahead of the transaction, so the rollback does not restore this row; it
             // removes the noted one, and none is left.
             u.detail.Delete();
             const WLXTransactionGuard transaction(u.p.job.model());
             u.uses.note(u.resource, u.p.job.service<IKPFNormItemService>().addResource(u.norm, u.resource, 1));
         },
         false},
        {"the only row's step undone", [](UsedResource& u) { u.addOnlyRowAsStep().undo(); }, false},
        {"the only row's step undone and redone",
         [](UsedResource& u) {
             const WLXModel model = u.addOnlyRowAsStep();
             // After the undo no row names the resource, and the redo brings the noted one back.
             // The row must count again without a second note.
             model.undo();
             model.redo();
         },
         true},
    };
    for (const auto& c : cases) {
        // A new project for each case, since the changes would otherwise add up.
        UsedResource u;
        c.make(u);
        EXPECT_EQ(u.uses.isReferred(u.resource), c.referred) << c.change;
        EXPECT_EQ(u.uses.isReferred(u.resource), u.resource.asBoolean(pfnIsRefered)) << c.change;
    }
}

TEST(ResourceUses, AFieldThatCountsOtherwiseIsAskedItself)
{
    // A stored flag says what it was given, whatever rows name the resource.
    const WLXModel model = WLXModel::create();
    // IsRefered has no expression here, so it stays false although the row noted below names the
    // resource. The answer has to be that false.
    const WLXTable resources = model.addTable(ptnResource, {"Code: text", "IsRefered: bool"});
    const WLXRecord resource = resources.appendNew({{pfnCode, "A"}, {pfnIsRefered, false}});
    const WLXTable details = model.addTable(ptnFBFXLMMDetail, {"ResID: int"});
    KPFDorvaResourceUses uses;
    uses.reset(model);
    uses.note(resource, details.appendNew({{pfnResID, resource.id()}}));
    EXPECT_FALSE(uses.isReferred(resource));

    // A count of other rows than the installation's, as an older layout might have, answers for itself.
    const WLXModel older = WLXModel::create();
    // Stays empty, yet has to exist because the expression of IsRefered below counts its rows.
    older.addTable(ptnFBFXLMMDetail, {"ResID: int"});
    const WLXTable measures = older.addTable(ptnCSXMLMMDetail, {"ResID: int"});
    const WLXRecord counted =
        older
            .addTable(ptnResource,
                      {"Code: text", "IsRefered: bool = FBFX:LMMDetail.ResID[ResID = ?ResourceID].Count > 0"})
            .appendNew({{pfnCode, "A"}});
    // Moves the same uses from the first model to this one before anything of it is noted.
    uses.reset(older);
    // The noted row is in the measures' table, which the expression does not count: 0 > 0 is
    // false, though a row does name the resource.
    uses.note(counted, measures.appendNew({{pfnResID, counted.id()}}));
    EXPECT_FALSE(counted.asBoolean(pfnIsRefered));
    EXPECT_FALSE(uses.isReferred(counted));
}
