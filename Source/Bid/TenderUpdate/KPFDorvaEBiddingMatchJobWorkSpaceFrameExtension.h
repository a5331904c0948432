// The page of the materials under evaluation (需评审材料) in the match workspace of the update from a tender file.
#pragma once

#include "Host/Screens/Bid/KPFEBiddingMatchFrames.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

// The page is added through the workspace's list of factories, so whether it appears is settled
// when customFrameFactory runs.
class KPF_DORVA_EXPORT KPFDorvaEBiddingMatchJobWorkSpaceFrameExtension : public ZKRFrameExtension
{
    Q_OBJECT

public:
    using ZKRFrameExtension::ZKRFrameExtension;

    // Leaves the list as it is when the bid has no use for the page, when the list is empty or
    // when the extended frame is not the match workspace.
    void customFrameFactory(IZKRFrameFactories* factories) override;

private:
    /// The caption with the number of updated rows that the match model's options hold, 0 when they hold none.
    static QString getItemCaptionByUpdateCountField(const WLXModel& matchModel, const QString& countField,
                                                    const QString& caption);
};

/// A factory of one of the page's frames, under its name and caption.
template<class Frame>
class KPFDorvaEBiddingMatchFrameFactory : public IZKRFrameFactory
{
public:
    // Name and caption stay with the factory and are not passed to the frame. The caption may be
    // left out, as it is for the frames that show no title of their own here.
    KPFDorvaEBiddingMatchFrameFactory(const QString& name, const QString& caption = {})
        : IZKRFrameFactory({name, caption})
    {
    }
    // Makes a new frame on each call, which the caller owns. Frame needs a default constructor, so
    // whatever its base requires must be supplied by the frame class itself.
    std::unique_ptr<ZKRFrame> createFrame() override { return std::make_unique<Frame>(); }
};

// Divides the table of materials between the upper and the lower grid and compares single rows. It
// holds no rows or model of its own: the model comes in with each call, and each grid creates its
// own instance.
class KPFDorvaEBiddingMatchPartyEvaluationMaterialController : public KPFEBiddingMatchController
{
public:
    explicit KPFDorvaEBiddingMatchPartyEvaluationMaterialController(IKPFBidService* bid) : m_bid(bid) {}
    ZKRVector<WLXView> getMatchWLXViews(const WLXModel& model) override;
    ZKRVector<WLXView> getUnMatchWLXViews(const WLXModel& model) override;
    void compareContent(const WLXRecord& record) override;

private:
    // Not owned and possibly null. It must outlive the controller, because compareContent fetches
    // the service from it at each call.
    IKPFBidService* m_bid;
};

class KPFDorvaEBiddingMatchPartyEvaluationMaterialGroupFrame : public KPFEBiddingMatchGroupFrame
{
    Q_OBJECT

public:
    // Gives the base the table that this page is about, since the factory creates the frame
    // without arguments.
    KPFDorvaEBiddingMatchPartyEvaluationMaterialGroupFrame() : KPFEBiddingMatchGroupFrame(ptnPartyEvaluationMaterial) {}

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

// Lays out the page as a master grid with a slave group for the unmatched rows.
class KPFDorvaEBiddingMatchPartyEvaluationMaterialModuleFrame : public KPFEBiddingMatchModuleFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

// The upper grid, with each row whose modify type is other than Unmatched.
class KPFDorvaEBiddingMatchPartyEvaluationMaterialGridFrame : public KPFEBiddingMatchGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<KPFEBiddingMatchController> createMatchController() override;
};

// Stands between the module and the lower grid, and answers for the match model as a match frame
// by asking its owner. The frame base must stay first in the list, because Qt's moc expects the
// QObject side there.
class KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveGroupFrame : public KPFSlaveGroupFrame,
                                                                    public IKPFEBiddingMatchFrame
{
    Q_OBJECT

public:
    WLXModel getMatchModel() override;

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

// The page 未匹配项 inside the slave group; its content is the grid of unmatched rows.
class KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveFrame : public KPFEBiddingMatchSlaveFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

// The lower grid. It differs from the upper one in its view, its setting file and the frame it
// gets the model through, while the controller class is the same.
class KPFDorvaEBiddingMatchPartyEvaluationMaterialUnMatchGridFrame : public KPFEBiddingMatchUnMatchGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<KPFEBiddingMatchController> createMatchController() override;
};

// clang-format off
class KPFDorvaEBiddingMatchPartyEvaluationMaterialGroupFrameFactory : public KPFDorvaEBiddingMatchFrameFactory<KPFDorvaEBiddingMatchPartyEvaluationMaterialGroupFrame> { using KPFDorvaEBiddingMatchFrameFactory::KPFDorvaEBiddingMatchFrameFactory; };
// Like its neighbours, this fixes the frame type and inherits the constructor, so name and caption
// are chosen where the factory is registered.
class KPFDorvaEBiddingMatchPartyEvaluationMaterialModuleFrameFactory : public KPFDorvaEBiddingMatchFrameFactory<KPFDorvaEBiddingMatchPartyEvaluationMaterialModuleFrame> { using KPFDorvaEBiddingMatchFrameFactory::KPFDorvaEBiddingMatchFrameFactory; };
class KPFDorvaEBiddingMatchPartyEvaluationMaterialGridFrameFactory : public KPFDorvaEBiddingMatchFrameFactory<KPFDorvaEBiddingMatchPartyEvaluationMaterialGridFrame> { using KPFDorvaEBiddingMatchFrameFactory::KPFDorvaEBiddingMatchFrameFactory; };
class KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveGroupFrameFactory : public KPFDorvaEBiddingMatchFrameFactory<KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveGroupFrame> { using KPFDorvaEBiddingMatchFrameFactory::KPFDorvaEBiddingMatchFrameFactory; };
class KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveFrameFactory : public KPFDorvaEBiddingMatchFrameFactory<KPFDorvaEBiddingMatchPartyEvaluationMaterialSlaveFrame> { using KPFDorvaEBiddingMatchFrameFactory::KPFDorvaEBiddingMatchFrameFactory; };
class KPFDorvaEBiddingMatchPartyEvaluationMaterialUnMatchGridFrameFactory : public KPFDorvaEBiddingMatchFrameFactory<KPFDorvaEBiddingMatchPartyEvaluationMaterialUnMatchGridFrame> { using KPFDorvaEBiddingMatchFrameFactory::KPFDorvaEBiddingMatchFrameFactory; };
// clang-format on
