/*
 * Checks that a bid survives the way to disk and back, and that a file which cannot be written or
 * read is named in the error. The first test follows the modified flag through an edit, a failed
 * save and a good one; the second spoils a sample in several ways and opens each result.
 */
#include "Tests/Support/TestProject.h"

TEST(BidFile, SavingAndOpeningKeepsEveryUnitProject)
{
    const QTemporaryDir folder;
    TestProject p{"2018"};
    EXPECT_FALSE(p.bid->isModified());
    p.bid->jobs()[1]->model().table(ptnFBFXBQItem)[0].setAsFloat(pfnQuantity, 500);
    EXPECT_TRUE(p.bid->isModified());
    EXPECT_DOUBLE_EQ(p.bid->total(), p.bid->jobs()[0]->total() + p.bid->jobs()[1]->total());

    // The folder does not exist, so the save fails, and the bid must still count as modified
    // afterwards.
    EXPECT_THAT(failureOf([&] { p.bid->save(folder.filePath("absent/bid.kpf")); }), Mentions("absent/bid.kpf"));
    EXPECT_TRUE(p.bid->isModified());
    p.bid->save(folder.filePath("bid.kpf"));
    EXPECT_FALSE(p.bid->isModified());

    const auto reopened = IKPFBidService::open(p.application, folder.filePath("bid.kpf"));
    EXPECT_EQ(reopened->total(), p.bid->total());
    EXPECT_EQ(snapshot(reopened->jobs()[1]->model()), snapshot(p.bid->jobs()[1]->model()));

    // A name chosen to save in is a name of this machine, where a backslash is no separator.
    QDir(folder.path()).mkpath("a");
    p.bid->save(folder.filePath("a\\b.kpf"));
    EXPECT_EQ(QDir(folder.path()).entryList({"*.kpf"}), QStringList({"a\\b.kpf", "bid.kpf"}));
    EXPECT_EQ(IKPFBidService::open(p.application, folder.filePath("a\\b.kpf"))->total(), p.bid->total());
}

TEST(BidFile, DamagedFileIsNamed)
{
    const QTemporaryDir folder;
    TestProject p{"2000"};
    // The damage is done by replacing text, so the searched words must occur in the sample exactly
    // as spelled, spaces included. A replacement that finds nothing would leave a readable file.
    const QByteArray whole = readFile(KPFBuildTree::samplePath("2000"));
    const QString path = folder.filePath("damaged.kpf");
    for (const QByteArray& content : {QByteArray(), whole.left(whole.size() / 2), QByteArray("{\"format\": \"WLX\"}"),
                                      QByteArray(whole).replace("\"version\": 1", "\"version\": 9"),
                                      QByteArray(whole).replace("\"units\"", "\"unity\""),
                                      QByteArray(whole).replace("\"NodeType\": 0", "\"NodeType\": 7"),
                                      QByteArray(whole).replace("\"OriginalUsage\": ", "\"Usual\": ")}) {
        writeFile(path, content);
        EXPECT_THAT(failureOf([&] { IKPFBidService::open(p.application, path); }), Mentions(path));
    }
}
