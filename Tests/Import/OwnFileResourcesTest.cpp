#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Support/TestProject.h"

namespace {

/// Each resource of the project with its price and the number of its components, in table order.
QStringList resourcesOf(const WLXModel& model)
{
    QStringList rows;
    for (const WLXRecord& resource : model.table(ptnResource).records())
        rows << QString("%1 %2 %3")
                    .arg(resource.asString(pfnCode), resource.asString(pfnMarketRate))
                    .arg(model.table(ptnMixResLMMDetail).locateAll(pfnMasterResID, resource.id()).count());
    return rows;
}

/// Each detail of the sub-item works as its resource's code and its usage, in table order.
QStringList detailsOf(const WLXModel& model)
{
    QStringList rows;
    for (const WLXRecord& detail : model.table(ptnFBFXLMMDetail).records())
        rows << detail.masterRecord(pfnResID).asString(pfnCode) + ' ' + detail.asString(pfnUsage);
    return rows;
}

} // namespace

TEST(OwnFileResources, EachResourceOfOurOwnFileKeepsItsPriceCompositionAndUsageInEveryItem)
{
    // A mix, a plain material and a share, each named by both items: our own files give each price a code of its
    // own, and write shares with their own prices.
    TestProject p{Options(NormDB::Building2018).underStandard(c_s18NewInterface2021)};
    const QTemporaryDir folder;
    const QString path = folder.filePath("bid.HF21ZB");
    writeFile(path, R"(<JingJiBiao><TouBiaoXx Jkbz="Dorva18清单计价规范-建标[2021]42号新接口"/>
      <Dxgcxx><Dwgcxx Bz="Varnel-DV"><Fywj Dek="2705" Jsfs="4"/><Qdxm><Qdmx Qdbm="1" Sl="1">
        <QdxdezjMx Id="1" Debh="A" Sl="1"><QdxRcjhl RcjId="1" Hl="1"/><QdxRcjhl RcjId="2" Hl="2"/>
          <QdxRcjhl RcjId="3" Hl="1"/><QdxRcjhl RcjId="4" Hl="0.02"/></QdxdezjMx>
        <QdxdezjMx Id="2" Debh="B" Sl="2"><QdxRcjhl RcjId="1" Hl="3"/><QdxRcjhl RcjId="3" Hl="0.5"/>
          <QdxRcjhl RcjId="4" Hl="0.03"/></QdxdezjMx></Qdmx></Qdxm>
      <Rcjhz><Rcjmx RcjId="1" Bm="PB-1" Mc="砂浆" Dw="m3" Lb="2" Ysj="200" Scj="210"><RcjZc RcjId="2" Hl="400"/></Rcjmx>
        <Rcjmx RcjId="2" Bm="SN" Mc="水泥" Dw="kg" Lb="2" Ysj="0.5" Scj="0.55"/>
        <Rcjmx RcjId="3" Bm="SB" Mc="预制件" Dw="套" Lb="2" Ysj="12345.67" Scj="12345.67"/>
        <Rcjmx RcjId="4" Bm="0000A25B01CM" Mc="其他材料费" Dw="%" Lb="2" Ysj="1" Scj="1"/></Rcjhz>
      </Dwgcxx></Dxgcxx></JingJiBiao>)");
    const auto bid = importEBiddingFile(p.application, path);
    ASSERT_TRUE(bid);
    const WLXModel model = bid->jobs().at(0)->model();
    EXPECT_EQ(resourcesOf(model), (QStringList{"PB-1 210 1", "SN 0.55 0", "SB 12345.67 0", "0000A25B01CM 1 0"}));
    EXPECT_EQ(detailsOf(model),
              (QStringList{"PB-1 1", "SN 2", "SB 1", "0000A25B01CM 0.02", "PB-1 3", "SB 0.5", "0000A25B01CM 0.03"}));
    const WLXTable norms = model.table(ptnFBFXNormItem);
    ASSERT_EQ(norms.recordCount(), 2);
    // 210 + 2 × 0.55 + 12345.67 + 0.02 × 1, and 3 × 210 + 0.5 × 12345.67 + 0.03 × 1.
    EXPECT_DOUBLE_EQ(norms[0].asFloat(pfnMaterialRate), 12556.79);
    EXPECT_DOUBLE_EQ(norms[1].asFloat(pfnMaterialRate), 6802.87);
    p.prompt.takeMessages();
}
