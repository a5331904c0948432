#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

/// The components of one mix (a mortar or concrete priced by what goes into a cubic metre of it), whose usage the
/// estimator may correct; the mix's price, and every norm item that uses the mix, follow. The mix is the frame's master
/// record: a mix of the resource summary, or the resource of a norm item's detail row.
class KPFMixComponentGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    /// The resource that a resource row is, or the mix that a detail row uses; empty for a detail of anything else.
    static WLXRecord mixOf(const WLXRecord& row);

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("MixResLMMDetail.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
};
