/*
 * Adds a page for the materials under evaluation to the e-bidding match workspace and builds the
 * frames inside it. The extension inserts the page's group frame; from there each frame registers
 * the factories of the next level: the module frame, then the master grid beside a slave group,
 * then the slave frame with the grid of unmatched rows. Both grids take their rows from the same
 * table of the match model through a controller of their own, which splits it by modify type. The
 * model comes from the surrounding frames, and the bid from the frame's UI service, so a frame
 * must be attached to that service before its controller or setting file is asked for.
 */
#include "Source/Bid/TenderUpdate/KPFDorvaEBiddingMatchJobWorkSpaceFrameExtension.h"

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Bid/TenderUpdate/KPFDorvaTenderUpdate.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr char kGroupFrame[] = "DorvaPartyEvaluationMaterialGroupFrame";
constexpr char kModuleFrame[] = "EBiddingMatchPERModuleFrame";
constexpr char kSlaveFrame[] = "EBiddingMatchPFESlaveFrame";
constexpr char kUnMatchGridFrame[] = "EBiddingMatchPFEUnMatchGridFrame";
// A field of the match model's option table, not a frame name like the constants above; its number
// ends up in the page's caption.
constexpr char kCountField[] = "PartyEvaluationMaterialUpdateCount";
constexpr char kCaption[] = "需评审材料";

/// An imported bid of a city other than Bengbu whose cost ratios are set at bid level has no such materials.
bool skipsPage(IKPFBidService* bid)
{
    // All three conditions must hold. Without a bid the answer is false, so the page is kept.
    return bid && KPFDorvaUtils::isImportedBidFileOfKind(bid) &&
           KPFDorvaUtils::getCityName(bid).compare("蚌埠市", Qt::CaseInsensitive) != 0 &&
           KPFDorvaUtils::isBidCostRatiosSettingNeeded(bid);
}

// Null when the frame has no UI service yet or when that service belongs to something other than a
// bid. Callers have to allow for it.
IKPFBidService* bidOf(const ZKRFrame& frame)
{
    return frame.uiService() ? dynamic_cast<IKPFBidService*>(frame.uiService()->getService()) : nullptr;
}

// The setting files lie beside the region's WLF folder: from R/WLF/ the path leads to
// R/EBidding/UpdateEBidding/. The region comes from the bid's context, so without a bid there is
// no path.
QString regionSetting(const ZKRFrame& frame, const char* name)
{
    const IKPFBidService* bid = bidOf(frame);
    return bid ? KPFInstallPathUtils::getRegionWLFPath(bid->context()) + "../EBidding/UpdateEBidding/" + name
               : QString();
}

} // namespace

void KPFDorvaEBiddingMatchJobWorkSpaceFrameExtension::customFrameFactory(IZKRFrameFactories* factories)
{
    if (skipsPage(getBidService()) || factories->count() == 0)
        return;
    // The count for the caption is read from this frame's match model, so a frame of another type
    // is left without the page.
    auto* workspace = dynamic_cast<KPFEBiddingMatchJobWorkSpaceFrame*>(getFrame());
    if (!workspace)
        return;
    // The caption is handed over as finished text; a count that changes later does not reach it
    // from here.
    const QString caption = getItemCaptionByUpdateCountField(workspace->getMatchModel(), kCountField, kCaption);
    factories->insert(
        -1, std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialGroupFrameFactory>(kGroupFrame, caption));
}

QString KPFDorvaEBiddingMatchJobWorkSpaceFrameExtension::getItemCaptionByUpdateCountField(const WLXModel& matchModel,
                                                                                          const QString& countField,
                                                                                          const QString& caption)
{
    // A missing model, table or field each lead to 0, so the caption keeps its form: 需评审材料(3) with
    // three updates, 需评审材料(0) with no count.
    const WLXPropTable option(matchModel ? matchModel.findTable(dbnBusinessDB, ptnOption) : WLXTable());
    const int count = option && option.hasField(countField) ? option.asInteger(countField) : 0;
    return QString("%1(%2)").arg(caption).arg(count);
}

ZKRVector<WLXView> KPFDorvaEBiddingMatchPartyEvaluationMaterialController::getMatchWLXViews(const WLXModel& model)
{
    const WLXTable table = model ? model.findTable(dbnBusinessDB, ptnPartyEvaluationMaterial) : WLXTable();
    if (!table)
        return {};
    // Unmatched rows are kept out because getUnMatchWLXViews supplies them to the lower grid. A
    // model without the table gives no view at all.
    return {table.createView(wlxFilter("%1<>%2", WLXName{pfnModifyType}, ModifyType::Unmatched))};
}

ZKRVector<WLXView> KPFDorvaEBiddingMatchPartyEvaluationMaterialController::getUnMatchWLXViews(const WLXModel& model)
{
    const WLXTable table = model ? model.findTable(dbnBusinessDB, ptnPartyEvaluationMaterial) : WLXTable();
    return table ? ZKRVector<WLXView>{table.createView(getViewFilter())} : ZKRVector<WLXView>{};
}

// Uses the same compare handler as the match run, so a row compared from this page is judged by
// the same fields. Without a bid the service passed on is null.
void KPFDorvaEBiddingMatchPartyEvaluationMaterialController::compareContent(const WLXRecord& record)
{
    KPFDorvaUpdateEBiddingMatchBidPartyEvaluationMaterialCompareHandler::compareContent(
        record, m_bid ? &m_bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService() : nullptr);
}

void KPFDorvaEBiddingMatchPartyEvaluationMaterialGroupFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->insert(-1,
                      std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialModuleFrameFactory>(kModuleFrame));
}

void KPFDorvaEBiddingMatchPartyEvaluationMaterialModuleFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    // Matched rows go into the master grid, while the slave group holds what found no partner.
    factories->insert(-1, std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialGridFrameFactory>(fnMaster));
    factories->insert(
        -1, std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveGroupFrameFactory>(fnSlaveGroup));
}

std::vector<WLXView> KPFDorvaEBiddingMatchPartyEvaluationMaterialGridFrame::createViews()
{
    return controller()->getMatchWLXViews(matchModelAround(this));
}

QString KPFDorvaEBiddingMatchPartyEvaluationMaterialGridFrame::getGridSettingFileName()
{
    return regionSetting(*this, "EBidding_MatchPartyEvaluationMaterial.WLF");
}

std::unique_ptr<KPFEBiddingMatchController>
KPFDorvaEBiddingMatchPartyEvaluationMaterialGridFrame::createMatchController()
{
    // The bid is read once, at this moment. A controller made without one still supplies views,
    // but compares with a null service.
    return std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialController>(bidOf(*this));
}

// The group keeps no model and passes on its owner's. An owner that is missing or is no match
// frame gives an empty model, for which the controller returns no views.
WLXModel KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveGroupFrame::getMatchModel()
{
    auto* owner = dynamic_cast<IKPFEBiddingMatchFrame*>(ownerFrameOf(this));
    return owner ? owner->getMatchModel() : WLXModel();
}

void KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveGroupFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->insert(
        -1, std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveFrameFactory>(kSlaveFrame, "未匹配项"));
}

void KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->insert(
        -1, std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialUnMatchGridFrameFactory>(kUnMatchGridFrame));
}

std::vector<WLXView> KPFDorvaEBiddingMatchPartyEvaluationMaterialUnMatchGridFrame::createViews()
{
    return controller()->getUnMatchWLXViews(matchModel());
}

QString KPFDorvaEBiddingMatchPartyEvaluationMaterialUnMatchGridFrame::getGridSettingFileName()
{
    return regionSetting(*this, "EBidding_UnMatchPartyEvaluationMaterial.WLF");
}

std::unique_ptr<KPFEBiddingMatchController>
KPFDorvaEBiddingMatchPartyEvaluationMaterialUnMatchGridFrame::createMatchController()
{
    return std::make_unique<KPFDorvaEBiddingMatchPartyEvaluationMaterialController>(bidOf(*this));
}
