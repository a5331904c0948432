/*
 * Exports a bid to an e-bidding file, imports that file again and checks that what was priced
 * comes back. One test takes a sample project and compares its measures, other items and day-work
 * as lines of text; the other fills a bid made by the wizard and compares its norm items and
 * total. Amounts are compared as text with two decimals, and the figures of the original are taken
 * before the export.
 */
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/Wizard/KPFNewProjectWizard.h"
#include "Tests/Support/TestProject.h"

namespace {

QString cents(double amount)
{
    // Fixed notation, so 552 gives "552.00" and a large amount does not turn into an exponent.
    return QString::number(amount, 'f', 2);
}

/// What a unit project's measures priced by norm items, other items and day-work come to, row by row.
QStringList pricedRows(const IKPFJobService& job)
{
    QStringList rows;
    const WLXModel model = job.model();
    for (const WLXRecord& item : model.table(ptnCSXMMeasureItem).records()) {
        rows << item.asString(pfnDescription) + ' ' + item.asString(pfnEstiStyle);
        // A measure's amount is listed only when a norm item belongs to it. Of the others just the
        // description and the style are compared, so a difference in their amounts does not show
        // here.
        if (model.table(ptnCSXMNormItem).locate(pfnMeasureItemID, item.id()))
            rows.last() += ' ' + cents(item.asFloat(pfnAmount));
    }
    for (const WLXRecord& item : model.table(ptnOtherItem).records())
        rows << item.asString(pfnDescription) + ' ' + cents(item.asFloat(pfnAmount));
    for (const WLXRecord& row : model.table(ptnDayWork).records())
        rows << row.asString(pfnDescription) + ' ' + row.asString(pfnQuantity) + " × " + row.asString(pfnRate) + ' ' +
                    cents(row.asFloat(pfnAmount));
    // Closes the list with the amount of summary line C, so a difference in the sum shows as well
    // as one in a row.
    rows << "其他项目费 " + cents(model.table(ptnSummary).locate(pfnCode, "C").asFloat(pfnAmount));
    return rows;
}

} // namespace

TEST(EBidRoundTrip, KeepsMeasuresOtherItemsAndDayWorkToTheCent)
{
    TestProject p{QString("2018")};
    const QStringList before = pricedRows(*p.bid->jobs().at(0));
    // Known rows are pinned first, since two empty lists would also be equal. The day-work row
    // reads quantity × rate and then the amount: 20 × 152 gives 3040.00.
    EXPECT_THAT(before, testing::Contains("发包人发包专业工程管理 552.00"));
    EXPECT_THAT(before, testing::Contains("普工 20 × 152 3040.00"));
    EXPECT_THAT(before, testing::Contains("其他项目费 92147.23"));

    KPFEBiddingGenerateExecutor executor{*p.bid};
    QTemporaryDir folder;
    const QString path = folder.filePath("bid.HF21ZB");
    writeFile(path, executor.generate(executor.convert(), KPFBidType::Bidder).value());
    // The answer has to be queued before the import, which asks its question while it runs.
    p.prompt.willAnswer(kAnswerYes); // the sample's interface carries no price composition
    const auto imported = importEBiddingFile(p.application, path);
    ASSERT_TRUE(imported);
    // Whole lists are compared, so a row that is missing, added or out of its place fails as well
    // as a changed amount.
    EXPECT_EQ(pricedRows(*imported->jobs().at(0)), before);
    // The whole total may differ, as the import warns; the sub-item works are not this test's concern.
    p.prompt.takeMessages();
}

TEST(EBidRoundTrip, ABidOfTheWizardComesBackWithItsNormItems)
{
    TestProject p{Options(NormDB::Building2018)};
    KPFNewProjectWizard wizard(p.application, nullptr);
    wizard.chooseCity("合肥市");
    wizard.choices().name = "滨湖花园幼儿园";
    wizard.units = {{"建筑工程", NormDB::Building2018}};
    // Declared ahead of both bids, so the folder is removed after they have been destroyed.
    const QTemporaryDir folder;
    const auto bid = wizard.createBid(folder.filePath("滨湖花园幼儿园.kpf"));
    IKPFJobService& job = *bid->jobs().at(0);
    KPFJobBuilder add{job};
    add.bqItem("010101001001", 100, "平整场地");
    add.normItem("J1-1");
    add.bqItem("010101002001", 12.5, "挖一般土方");
    add.normItem("J1-9");
    // Taken once both norm items are in and before the export, as the figure the imported bid has
    // to reach.
    const QString total = cents(job.total());

    KPFEBiddingGenerateExecutor executor{*bid};
    const QString path = folder.filePath("bid.HF21ZB");
    writeFile(path, executor.generate(executor.convert(), KPFBidType::Bidder).value());
    const auto imported = importEBiddingFile(p.application, path);
    ASSERT_TRUE(imported);
    const IKPFJobService& back = *imported->jobs().at(0);
    // No answer is queued in this test, unlike in the sample's round trip.
    EXPECT_EQ(back.model().table(ptnFBFXNormItem).recordCount(), 2) << "nor is a lost composition asked about";
    EXPECT_EQ(cents(back.total()), total);
    p.prompt.takeMessages();
}
