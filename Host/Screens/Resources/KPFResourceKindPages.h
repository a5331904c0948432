#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

/// Where the norm items stand whose resources a page of the unpriceable resources shows.
enum class KPFResourceScope { SubItemWorks, Measures, UnitProject };

/// The resources whose price the norm does not carry, main materials and equipment above all, used in one part of the
/// unit project. The price typed here is the resource's market price, which reaches its norm items.
class KPFUnPriceableResGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    explicit KPFUnPriceableResGridFrame(KPFResourceScope scope) : m_scope(scope) {}

    /// The norm items' details of the scope.
    static QStringList detailTables(KPFResourceScope scope);

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("UnPriceableRes.WLF"); }
    void customizeGridSetting(WLXGridSetting* setting) override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    const KPFResourceScope m_scope;
};

/// The main materials that the user added himself to the norm items of the scope that use the unpriceable resource
/// chosen above, as a main material that stands in its place.
class KPFUserPrimaryMaterialGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    explicit KPFUserPrimaryMaterialGridFrame(KPFResourceScope scope) : m_scope(scope) {}

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("UserPrimaryMaterial.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
    /// Norm items may have gained or lost main materials since the page was last in front.
    void doActivate() override { recreateViews(); }

private:
    const KPFResourceScope m_scope;
};

/// One scope's unpriceable resources above its user's main materials.
template<KPFResourceScope Scope>
class KPFUnPriceableResModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

/// The unpriceable resources of the sub-item works, of the measures and of the whole unit project.
class KPFUnPriceableResGroupFrame : public KPFGroupFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override;
};

/// Steel, timber and cement: each such resource with its quantity turned into the kind's own unit by its factor, with
/// its prices and balance.
class KPFSWCGridFrame : public KPFGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("SWC.WLF"); }
    void customizeGridSetting(WLXGridSetting* setting) override;
    IZKRToolBar* createToolBar() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
};
