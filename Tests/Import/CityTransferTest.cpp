// A city whose e-bids state more than the province's is read by its own transfer file, which extends the province's.

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Import/OtherMaker.h"
#include "Tests/Support/TestProject.h"

#include <QTextCodec>

namespace {

/// The other maker's file, stating the unit project's building area of 1250.5 m2, and the city when one is given.
QByteArray fileWithArea(const QString& city = {})
{
    QString text = QString::fromUtf8(kOtherMakersFile);
    text.replace("Bz=\"别家软件\"", "Bz=\"别家软件\" Jzmj=\"1250.5\"");
    if (!city.isEmpty())
        text.replace("<TouBiaoXx ", QString("<TouBiaoXx Dq=\"%1\" ").arg(city));
    return QTextCodec::codecForName("GB18030")->fromUnicode(text);
}

WLXRecord unitNode(const IKPFBidService& bid)
{
    return bid.model().table(ptnBidNode).locate(pfnNodeType, int(NodeType::UnitProject));
}

} // namespace

// The kind of a tender tells the bid's city; a bidder's file, whose kind is no tender's, keeps the city it states.
// 滁州市's transfer file reads the building area, which the province's passes over; a bid of another city keeps to the
// province's file, and the rest of the file comes in alike.
TEST(CityTransfer, TheBidsCityChoosesItsOwnTransferFileWhereItHasOne)
{
    const struct
    {
        const char* file;
        const char* stated;
        const char* city;
        bool readsArea;
    } cases[] = {{"bid.CZ21ZB", "", "滁州市", true},
                 {"bid.HF21ZB", "", "合肥市", false},
                 {"bid.CZ21TB", "滁州市", "滁州市", true},
                 {"bid.CZ21TB", "合肥市", "合肥市", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestProject p{Options(NormDB::Building2018)};
        QTemporaryDir folder;
        const QString path = folder.filePath(c.file);
        writeFile(path, fileWithArea(c.stated));
        const auto bid = importEBiddingFile(p.application, path);
        ASSERT_TRUE(bid);
        EXPECT_EQ(bid->bidOption().asString(pfnCityName), c.city);
        const WLXRecord unit = unitNode(*bid);
        ASSERT_TRUE(unit);
        if (c.readsArea)
            EXPECT_DOUBLE_EQ(unit.asFloat(pfnBuildArea), 1250.5);
        else
            EXPECT_TRUE(unit.isNull(pfnBuildArea));
        EXPECT_EQ(bid->jobs().at(0)->model().table(ptnFBFXBQItem).recordCount(), 2);
    }
}
