// A pasted resource whose prices differ from the project's own resource of the same code comes in as a replica.

#include "Host/Features/Items/KPFJobClipboard.h"
#include "Tests/Support/TestProject.h"

namespace {

/// A BQ item whose norm item of the user's own uses 2 m3 of sand at the price given, with tax at a ratio of 0.885.
struct SandItem : TestProject
{
    SandItem(int normDB, double price, double preTax) : TestProject(Options(normDB))
    {
        sand = add.resource("S", CostType::Material, price);
        sand.setAsFloat(pfnTaxRatio, 0.885);
        sand.setAsFloat(pfn_MarketPreTaxRate, preTax);
        bqItem = add.bqItem("010101001001", 1);
        add.customNormItem("B-1");
        add.detail("S", 2);
    }

    WLXRecord sand;
    WLXRecord bqItem;
};

/// Pastes the item of one project after the other's, and gives the sand that the pasted detail uses.
WLXRecord pasteInto(SandItem& into, SandItem& from)
{
    auto& clipboard = KPFJobClipboard::instance();
    clipboard.clear();
    clipboard.copy(from.job, {from.bqItem});
    const WLXRecord pasted = clipboard.paste(into.job, into.bqItem);
    clipboard.clear();
    const WLXRecord normItem = into.table(ptnFBFXNormItem).locate(pfnBQItemID, pasted.id());
    return into.table(ptnFBFXLMMDetail).locate(pfnNormItemID, normItem.id()).masterRecord(pfnResID);
}

} // namespace

TEST(ResourceReplicas, ASandOfOtherPricesKeepsItsPriceUnderACodeOfItsOwn)
{
    const struct
    {
        int normDB;
        double price;
        double preTax;
        QString used;
        double keptPreTax;
    } cases[] = {
        {NormDB::Building2018, 100, 88.5, "S", 0},
        {NormDB::Building2018, 110, 97.35, "S@1", 97.35},
        // A price without tax that differs only past the cent is another price here ...
        {NormDB::Building2018, 100, 88.504, "S@1", 88.504},
        // ... and the same in the 2006 series, which tells resources apart by their prices to the cent.
        {NormDB::Building2006, 100, 88.504, "S", 0},
        {NormDB::Building2006, 110, 97.35, "S@1", 97.35},
        // The 2009 series tells them apart as they stand, but would bring a replica in at its price to the cent,
        // which is the project's own sand again; one to the cent that differs is kept as it would come in.
        {NormDB::Building2009, 100, 88.504, "S", 0},
        {NormDB::Building2009, 110, 97.354, "S@1", 97.35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normDB);
        SCOPED_TRACE(c.preTax);
        SandItem into(c.normDB, 100, 88.5);
        SandItem from(c.normDB, c.price, c.preTax);
        from.sand.setValue(pfnSupplyTypeID, SupplyType::Owner);
        const WLXRecord used = pasteInto(into, from);
        EXPECT_EQ(used.asString(pfnCode), c.used);
        EXPECT_DOUBLE_EQ(into.sand.asFloat(pfnMarketRate), 100) << "the project's own sand keeps its price";
        if (c.used == "S")
            continue;
        EXPECT_DOUBLE_EQ(used.asFloat(pfnMarketRate), c.price);
        EXPECT_DOUBLE_EQ(used.asFloat(pfnTaxRatio), 0.885);
        EXPECT_DOUBLE_EQ(used.asFloat(pfnMarketPreTaxRate), c.keptPreTax);
        EXPECT_EQ(used.as<SupplyType>(pfnSupplyTypeID), SupplyType::Contractor)
            << "the owner supplies what the owner's list names, not a replica";
    }
}

TEST(ResourceReplicas, APasteWithinTheProjectAndASecondReplicaFindTheirResources)
{
    SandItem p(NormDB::Building2018, 100, 88.5);
    EXPECT_EQ(pasteInto(p, p).asString(pfnCode), "S");
    SandItem dearer(NormDB::Building2018, 110, 97.35);
    SandItem dearest(NormDB::Building2018, 120, 106.2);
    EXPECT_EQ(pasteInto(p, dearer).asString(pfnCode), "S@1");
    EXPECT_EQ(pasteInto(p, dearest).asString(pfnCode), "S@2");
    // 2 m3 of each sand at its price without tax.
    const WLXTable details = p.table(ptnFBFXLMMDetail);
    EXPECT_DOUBLE_EQ(details.locate(pfnResID, p.resource("S@2").id()).asFloat(pfnAmount), 212.4);
    EXPECT_EQ(pasteInto(p, dearer).asString(pfnCode), "S@1") << "a replica of the same prices is found again";
}
