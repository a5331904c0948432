#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRFrame.h"

/// The labour, materials and machines of the current norm item.
class KPFBaseLMMDetailGridFrame : public KPFGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("LMMDetail.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
};

/// The page of a norm item's labour, materials and machines: their grid, and below it the components of the current
/// one while it is a mix. Both grids are addressed as pages of the group around this one, as if they stood in it alone.
class KPFLMMDetailPage : public KPFModuleFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
    void createFrameLayout(QBoxLayout* layout) override;
    void innerDoMasterRecordChange(const WLXRecord& record) override;
    int masterPercent() const override { return 60; }

private:
    void showComponentsOf(const WLXRecord& detail);
    void followResource();

    ZKRGridFrame* m_details = nullptr;
    ZKRFrame* m_components = nullptr;
    /// The mix whose components are shown; empty while they are hidden.
    WLXRecord m_mix;
};

/// The labour, materials and machines of every norm item of the current BQ item or measure, each resource once with
/// its quantities added up; for a norm item, its own. While the page is in front it is worked out again after every
/// change of the project, and when it comes to the front.
class KPFMergedLMMDetailGridFrame : public KPFGridFrame, private WLXModelObserver
{
    Q_OBJECT

public:
    KPFMergedLMMDetailGridFrame();
    ~KPFMergedLMMDetailGridFrame() override;

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("MergedLMMDetail.WLF"); }
    void innerDoMasterRecordChange(const WLXRecord&) override { refreshIfShown(); }
    void doActivate() override { recreateViews(); }

private:
    void modelChanged() override;
    void refreshIfShown();

    WLXModel m_merged;
    WLXModel m_project;
    bool m_isStale = false;
};
