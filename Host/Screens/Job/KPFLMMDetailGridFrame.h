#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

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
