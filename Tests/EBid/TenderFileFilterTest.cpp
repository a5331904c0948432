#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Bid/KPFEBiddingMatchFrames.h"
#include "Tests/Support/TestProject.h"

// 更新招标文件 offers the tenders of the province's cities; a bid that came from a tender of a kind that the province
// imports offers only tenders of that kind.
TEST(TenderUpdate, TheChooserOffersTheTendersThatTheBidCanComeFrom)
{
    constexpr int kImportableKind = 2400;
    struct Case
    {
        bool isImported;
        QString filter;
    };
    for (const Case& c :
         {Case{false, "标书文件(*.DVZB;*.HFZB;*.WHZB;*.BBZB;*.CZZB;*.AQZB;*.HSZB;)"}, Case{true, "标书文件(*.HFZB)"}}) {
        TestProject p{Options(NormDB::Building2018).with(ProductRole::Bidder)};
        p.bid->model().table("ProjectValues").first().setAsInteger(pfnBidKindCode, kImportableKind);
        p.bid->bidOption().setAsBoolean(pfnIsImportBidFile, c.isImported);
        p.bid->bidOption().setAsString(pfnOwnerDocumentDefaultExt, "HFZB");
        KPFBidWindow window{*p.bid, p.application.uiFacade()};
        p.prompt.willChooseFile({});
        EXPECT_FALSE(updateFromTenderFile(&window, nullptr));
        EXPECT_EQ(p.prompt.fileFilters.last(), c.filter);
    }
}
