// A city whose e-bids state more than the province's is read by its own transfer file, which extends the province's.

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Import/OtherMaker.h"
#include "Tests/Support/TestProject.h"

#include <QTextCodec>

namespace {

/// The other maker's file, stating the unit project's building area of 1250.5 m2.
QByteArray fileWithArea()
{
    QString text = QString::fromUtf8(kOtherMakersFile);
    text.replace("Bz=\"别家软件\"", "Bz=\"别家软件\" Jzmj=\"1250.5\"");
    return QTextCodec::codecForName("GB18030")->fromUnicode(text);
}

WLXRecord unitNode(const IKPFBidService& bid)
{
    return bid.model().table(ptnBidNode).locate(pfnNodeType, int(NodeType::UnitProject));
}

} // namespace

// The kind of file tells the bid's city. 滁州市's transfer file reads the building area, which the province's passes
// over; a bid of another city keeps to the province's file, and the rest of the file comes in alike.
TEST(CityTransfer, TheBidsCityChoosesItsOwnTransferFileWhereItHasOne)
{
    const struct
    {
        const char* file;
        const char* city;
        bool readsArea;
    } cases[] = {{"bid.CZ21ZB", "滁州市", true}, {"bid.HF21ZB", "合肥市", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        TestProject p{Options(NormDB::Building2018)};
        QTemporaryDir folder;
        const QString path = folder.filePath(c.file);
        writeFile(path, fileWithArea());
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
