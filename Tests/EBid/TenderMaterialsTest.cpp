// The provisional and owner-supplied materials of a tender: a bidder's new bid lists them as the owner does, and the
// update from a changed tender brings their changes in beside the bidder's own entries.

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Tests/Support/TestProject.h"

namespace {

/// Each row of a material list as code, name, specification, unit and price, in table order.
QStringList listOf(const IKPFJobService& job, const QString& table, const char* price)
{
    QStringList rows;
    for (const WLXRecord& row : job.model().table(table).records())
        rows << QStringList{row.asString(pfnSequenceNo), row.asString(pfnPartACode), row.asString(pfnDescription),
                            row.asString(pfnSpec),       row.asString(pfnUnit),      row.asString(price)}
                    .join('|');
    return rows;
}

QString tender(const QString& name)
{
    return pfnTenderFieldPrefix + name;
}

/// The owner's bid: one BQ item, and three materials of the owner's own, of which the tender names some as
/// provisional and some as supplied by the owner.
struct OwnersBid : TestProject
{
    explicit OwnersBid(TaxMethod tax = TaxMethod::GeneralVat) : TestProject(Options(NormDB::Building2018).with(tax))
    {
        add.bqItem("010401001001", 30, "砖墙", "m3");
        add.normItem("J2-1");
        steel = add.resource("C-01", CostType::Material, 4200, "t");
        steel.setAsString(pfnSpec, "HRB400 Φ12");
        steel.setAsBoolean(pfnIsProvisional, true);
        stone = add.resource("C-02", CostType::Material, 85.5, "m3");
        stone.setAsBoolean(pfnIsProvisional, true);
        cement = add.resource("C-03", CostType::Material, 0.48, "kg");
        cement.setValue(pfnSupplyTypeID, SupplyType::Owner);
    }

    QString writeTender(const QString& name)
    {
        const QString path = folder.filePath(name);
        const KPFEBiddingGenerateExecutor executor(*bid);
        writeFile(path, executor.generate(executor.convert(), KPFBidType::Tender).value());
        return path;
    }

    WLXRecord steel, stone, cement;
    QTemporaryDir folder;
};

} // namespace

TEST(TenderMaterials, ANewBidListsTheTendersProvisionalAndOwnerSuppliedMaterialsAsTheOwnerWritesThem)
{
    TestProject p{Options(NormDB::Building2018)};
    const QTemporaryDir folder;
    const QString path = folder.filePath("招标.HF21ZB");
    writeFile(path, R"(<JingJiBiao Xmmc="滨湖花园"><ZhaoBiaoXx Jkbz="Dorva18清单计价规范"/>
      <Dxgcxx Dxgcmc="教学楼"><Dwgcxx Dwgcmc="土建"><Fywj Dek="2705" Jsfs="4"/>
        <Qdxm><Qdmx Qdbm="010401001001" Mc="砖墙" Dw="m3" Sl="30"/></Qdxm>
        <Clzg><ClzgMx Bm="ZG-01" Mc="钢筋" Gg="HRB400 Φ12" Dw="t" Dj="4200"/>
          <ClzgMx Bm=" ZG-02" Mc="花岗岩板" Dw="m2" Dj="260.5"/></Clzg>
        <Fbrgycl><FbrgyclMx Bm="JG-01" Mc="水泥" Gg="P.O 42.5" Dw="t" Dj="480"/></Fbrgycl>
      </Dwgcxx></Dxgcxx></JingJiBiao>)");
    const auto bid = importEBiddingFile(p.application, path);
    ASSERT_TRUE(bid);
    const IKPFJobService& job = *bid->jobs().at(0);
    // The material number keeps its blanks: it is the owner's key of the row, and the update compares it as written.
    EXPECT_EQ(listOf(job, ptnProvisionalResource, pfnRate),
              (QStringList{"1|ZG-01|钢筋|HRB400 Φ12|t|4200", "2| ZG-02|花岗岩板||m2|260.5"}));
    EXPECT_EQ(listOf(job, ptnOSMRes, pfnOSMMarketRate), (QStringList{"1|JG-01|水泥|P.O 42.5|t|480"}));
    EXPECT_EQ(job.model().table(ptnOSMRes)[0].asString(pfnCode), "JG-01");
    // A tender names no resources for them: the bidder links the rows to the resources that price them.
    EXPECT_FALSE(job.model().table(ptnResource).locate(pfnCode, "ZG-01"));
    EXPECT_EQ(job.model().table(ptnRelatedResDetail).recordCount(), 0);
    EXPECT_EQ(job.model().table(ptnFBFXBQItem).recordCount(), 1);
}

TEST(TenderMaterials, TheOwnersMaterialsComeBackFromTheTenderTheyWereWrittenTo)
{
    OwnersBid owner;
    const auto bid = importEBiddingFile(owner.application, owner.writeTender("招标.HF21ZB"));
    ASSERT_TRUE(bid);
    const IKPFJobService& job = *bid->jobs().at(0);
    EXPECT_EQ(listOf(job, ptnProvisionalResource, pfnRate),
              (QStringList{"1|C-01|C-01|HRB400 Φ12|t|4200", "2|C-02|C-02||m3|85.5"}));
    EXPECT_EQ(listOf(job, ptnOSMRes, pfnOSMMarketRate), (QStringList{"1|C-03|C-03||kg|0.48"}));
}

TEST(TenderMaterials, TheUpdateTakesTheChangedMaterialsAndKeepsWhatTheTenderDoesNotSay)
{
    OwnersBid owner;
    const auto bid = importEBiddingFile(owner.application, owner.writeTender("招标.HF21ZB"));
    ASSERT_TRUE(bid);
    const IKPFJobService& job = *bid->jobs().at(0);
    // The bidder's own entries, which the interface does not carry.
    const WLXRecord cement = job.model().table(ptnOSMRes)[0];
    cement.setAsString(pfnDeliveryMode, "施工现场");
    cement.setAsString(pfnServiceLocations, "1号仓库");
    job.model().table(ptnProvisionalResource)[1].setAsString(pfnRemark, "按招标暂估");

    // The owner raises the steel's provisional price, drops the stone, and supplies sand himself.
    owner.steel.setAsFloat(pfn_MarketRate, 4350);
    owner.stone.setAsBoolean(pfnIsProvisional, false);
    owner.add.resource("C-04", CostType::Material, 120, "m3").setValue(pfnSupplyTypeID, SupplyType::Owner);
    auto& update = bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    update.prepare(owner.writeTender("招标(修改).HF21ZB"));

    const WLXModel match = update.matches().at(1).matchModel;
    const WLXTable provisional = match.table(ptnProvisionalResource);
    ASSERT_EQ(provisional.recordCount(), 2);
    const WLXRecord steel = provisional.locate(pfnModifyType, ModifyType::Changed);
    EXPECT_EQ(steel.asString(pfnPartACode), "C-01");
    EXPECT_EQ(steel.asString(pfnChangedFields), "Rate");
    EXPECT_EQ(steel.asString(pfnUpdateRemark), "单价由“4200”改为“4350”");
    EXPECT_EQ(provisional.locate(pfnModifyType, ModifyType::Unmatched).asString(pfnPartACode), "C-02");
    const WLXTable supplied = match.table(ptnOSMRes);
    ASSERT_EQ(supplied.recordCount(), 2);
    // Delivery and place are the bidder's; the tender saying nothing of them is no change.
    EXPECT_EQ(supplied.locate(pfnPartACode, "C-03").asInteger(pfnModifyType), int(ModifyType::Unchanged));
    EXPECT_EQ(supplied.locate(pfnModifyType, ModifyType::Added).asString(tender(pfnPartACode)), "C-04");
    EXPECT_EQ(WLXPropTable(match.table(ptnOption)).asInteger("OSMResUpdateCount"), 1);

    bid->keepHistory();
    update.apply();
    EXPECT_EQ(listOf(job, ptnProvisionalResource, pfnRate), (QStringList{"1|C-01|C-01|HRB400 Φ12|t|4350"}));
    EXPECT_EQ(listOf(job, ptnOSMRes, pfnOSMMarketRate), (QStringList{"1|C-03|C-03||kg|0.48", "2|C-04|C-04||m3|120"}));
    EXPECT_EQ(cement.asString(pfnDeliveryMode), "施工现场");
    EXPECT_EQ(cement.asString(pfnServiceLocations), "1号仓库");

    // The report has a page of each list with the rows that changed, the owner-supplied materials in the province's
    // columns, the bid's values beside the tender's.
    std::map<QString, const KPFUpdateReportPage*> pages;
    for (const KPFUpdateReportPage& page : update.report())
        pages[page.caption] = &page;
    ASSERT_TRUE(pages.count("暂估材料"));
    ASSERT_TRUE(pages.count("甲供材料"));
    const WLXTable provisionalRows = pages["暂估材料"]->rows;
    ASSERT_EQ(provisionalRows.recordCount(), 2);
    EXPECT_EQ(provisionalRows.locate(pfnPartACode, "C-01").asString(pfnUpdateRemark), "单价由“4200”改为“4350”");
    EXPECT_TRUE(provisionalRows.locate(pfnPartACode, "C-02"));
    const KPFUpdateReportPage& suppliedPage = *pages["甲供材料"];
    EXPECT_EQ(suppliedPage.columns.size(), 15u);
    ASSERT_EQ(suppliedPage.rows.recordCount(), 1);
    EXPECT_EQ(suppliedPage.rows[0].asString(tender(pfnPartACode)), "C-04");
    EXPECT_EQ(suppliedPage.rows[0].asFloat(tender(pfnOSMMarketRate)), 120);

    bid->history().undo();
    EXPECT_EQ(listOf(job, ptnProvisionalResource, pfnRate),
              (QStringList{"1|C-01|C-01|HRB400 Φ12|t|4200", "2|C-02|C-02||m3|85.5"}));
    EXPECT_EQ(job.model().table(ptnOSMRes).recordCount(), 1);
}

TEST(TenderMaterials, AMaterialThatTheOwnerNoLongerSuppliesGivesTheBiddersResourceBack)
{
    OwnersBid owner;
    const auto bid = importEBiddingFile(owner.application, owner.writeTender("招标.HF21ZB"));
    ASSERT_TRUE(bid);
    IKPFJobService& job = *bid->jobs().at(0);
    // The bidder prices the owner's cement with a resource of his own.
    const WLXRecord cement = KPFJobBuilder(job).resource("C-03", CostType::Material, 0.5, "kg");
    const WLXRecord row = job.model().table(ptnOSMRes)[0];
    job.service<IKPFMaterialListService>().link(row, WLXRecordList{cement});
    ASSERT_EQ(cement.asInteger(pfnSupplyTypeID), int(SupplyType::Owner));

    owner.cement.setValue(pfnSupplyTypeID, SupplyType::Contractor);
    auto& update = bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    update.prepare(owner.writeTender("招标(修改).HF21ZB"));
    ASSERT_EQ(update.matches().at(1).matchModel.table(ptnOSMRes)[0].asInteger(pfnModifyType),
              int(ModifyType::Unmatched));
    update.apply();
    EXPECT_EQ(job.model().table(ptnOSMRes).recordCount(), 0);
    EXPECT_EQ(job.model().table(ptnRelatedOSMResDetail).recordCount(), 0);
    EXPECT_EQ(cement.asInteger(pfnSupplyTypeID), int(SupplyType::Contractor));
    EXPECT_EQ(cement.asFloat(pfnMarketRate), 0.5);
}

TEST(TenderMaterials, TheOwnersProvisionalPriceIsWhatTheBiddersLinkedResourceTakesAtTheTenderAndAfterTheUpdate)
{
    for (const TaxMethod tax : {TaxMethod::GeneralVat, TaxMethod::SimpleVat}) {
        SCOPED_TRACE(int(tax));
        OwnersBid owner(tax);
        const auto bid = importEBiddingFile(owner.application, owner.writeTender("招标.HF21ZB"));
        ASSERT_TRUE(bid);
        IKPFJobService& job = *bid->jobs().at(0);
        // The bidder prices the owner's steel with a resource of his own, bought dearer elsewhere.
        const WLXRecord steel = KPFJobBuilder(job).resource("R-77", CostType::Material, 4100, "t");
        const WLXRecord row = job.model().table(ptnProvisionalResource).locate(pfnPartACode, "C-01");
        job.service<IKPFMaterialListService>().link(row, WLXRecordList{steel});
        EXPECT_EQ(row.asFloat(pfnRate), 4200);
        EXPECT_EQ(steel.asFloat(pfnMarketRate), 4200);

        owner.steel.setAsFloat(pfn_MarketRate, 4350);
        owner.steel.setAsString(pfnSpec, "HRB400E Φ12");
        auto& update = bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService();
        update.prepare(owner.writeTender("招标(修改).HF21ZB"));
        EXPECT_EQ(update.matches().at(1).matchModel.table(ptnProvisionalResource)[0].asString(pfnUpdateRemark),
                  "规格型号由“HRB400 Φ12”改为“HRB400E Φ12”；单价由“4200”改为“4350”");
        update.apply();
        EXPECT_EQ(row.asFloat(pfnRate), 4350);
        EXPECT_EQ(job.model().table(ptnRelatedResDetail).recordCount(), 1);
        // The resource's tax ratio is 1: 4350 with tax and without.
        EXPECT_EQ(steel.asFloat(pfnMarketRate), 4350);
        EXPECT_EQ(steel.asFloat(pfnMarketPreTaxRate), 4350);
    }
}

TEST(TenderMaterials, AMaterialThatTheTenderAddsIsReportedWithTheTendersValuesAndNumberedAfterTheList)
{
    OwnersBid owner;
    const auto bid = importEBiddingFile(owner.application, owner.writeTender("招标.HF21ZB"));
    ASSERT_TRUE(bid);
    const WLXRecord granite = owner.add.resource("C-05", CostType::Material, 310, "m2");
    granite.setAsString(pfnSpec, "600×600");
    granite.setAsBoolean(pfnIsProvisional, true);
    auto& update = bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    update.prepare(owner.writeTender("招标(修改).HF21ZB"));
    update.apply();
    EXPECT_EQ(listOf(*bid->jobs().at(0), ptnProvisionalResource, pfnRate),
              (QStringList{"1|C-01|C-01|HRB400 Φ12|t|4200", "2|C-02|C-02||m3|85.5", "3|C-05|C-05|600×600|m2|310"}));

    // The page of the provisional materials has no tender columns: the added row shows the tender's in its own.
    const auto page = std::find_if(update.report().begin(), update.report().end(),
                                   [](const KPFUpdateReportPage& page) { return page.caption == "暂估材料"; });
    ASSERT_NE(page, update.report().end());
    ASSERT_EQ(page->rows.recordCount(), 1);
    const WLXRecord added = page->rows[0];
    EXPECT_EQ(added.asInteger(pfnModifyType), int(ModifyType::Added));
    EXPECT_EQ(added.asString(pfnCode), "C-05");
    EXPECT_EQ(added.asString(pfnPartACode), "C-05");
    EXPECT_EQ(added.asString(pfnUnit), "m2");
}
