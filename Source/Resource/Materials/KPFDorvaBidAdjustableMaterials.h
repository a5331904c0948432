#pragma once

#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"

/// Under the 2021 interface the owner's copy of a bid lists its adjustable evaluation materials over the whole bid.
class KPF_DORVA_EXPORT KPFDorvaBidResSumGroupFrameExtension : public KPFGridFrameExtension
{
public:
    explicit KPFDorvaBidResSumGroupFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_bid(getBidService())
    {
    }

    virtual QString groupFrameURL() const { return KPFBidFrameURLUtils::bidResSumGroupFramURL(); }
    void customFrameFactory(IZKRFrameFactories* factories) override;

private:
    IKPFBidService* const m_bid;
};

/// The bid's list of adjustable evaluation materials, and below it where each comes from.
class KPF_DORVA_EXPORT KPFDorvaBidAdjustableEvaluationMaterialFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

class KPF_DORVA_EXPORT KPFDorvaBidAdjustableEvaluationMaterialGridFrame
    : public KPFDorvaAdjustableEvaluationMaterialGridFrame
{
public:
    void showNormItem() override;
    void selectFromResSummary() override;

protected:
    void initialize() override;
};

class KPF_DORVA_EXPORT KPFDorvaBidAdjustableEvaluationMaterialSlaveGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override;
};

class KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame;

/// The source analysis: the unit projects of the material chosen above.
class KPF_DORVA_EXPORT KPFDorvaBidAdjustableEvaluationMaterialSlaveFrame : public ZKRFrame
{
protected:
    void createFrameLayout(QBoxLayout* layout) override;
    void innerDoMasterRecordChange(const WLXRecord& record) override;

private:
    KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame* m_grid = nullptr;
};

class KPF_DORVA_EXPORT KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame : public KPFGridFrame
{
public:
    void setMasterResource(const WLXRecord& record);

protected:
    IZKRToolBar* createToolBar() override { return nullptr; }
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    WLXRecord m_master;
};

/// Shows each unit project by its place in the bid.
class KPF_DORVA_EXPORT KPFDorvaBidAdjustableEvaluationMaterialDetailEventHandler : public KPFGridEventHandler
{
public:
    explicit KPFDorvaBidAdjustableEvaluationMaterialDetailEventHandler(IKPFBidService* bid) : m_bid(bid) {}

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;

private:
    IKPFBidService* const m_bid;
};

KPF_DORVA_PAGE_FACTORY(KPFDorvaBidAdjustableEvaluationMaterialFrameFactory,
                       KPFDorvaBidAdjustableEvaluationMaterialFrame, "DorvaBidAdjustableEvaluationMaterialFrame",
                       "可调差评审材料");
KPF_DORVA_PAGE_FACTORY(KPFDorvaBidAdjustableEvaluationMaterialGridFrameFactory,
                       KPFDorvaBidAdjustableEvaluationMaterialGridFrame, fnMaster, "");
KPF_DORVA_PAGE_FACTORY(KPFDorvaBidAdjustableEvaluationMaterialSlaveGroupFrameFactory,
                       KPFDorvaBidAdjustableEvaluationMaterialSlaveGroupFrame, fnSlaveGroup, "");
KPF_DORVA_PAGE_FACTORY(KPFDorvaBidAdjustableEvaluationMaterialSlaveFrameFactory,
                       KPFDorvaBidAdjustableEvaluationMaterialSlaveFrame, "来源分析", "来源分析");
KPF_DORVA_PAGE_FACTORY(KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrameFactory,
                       KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame,
                       "KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame", "");
