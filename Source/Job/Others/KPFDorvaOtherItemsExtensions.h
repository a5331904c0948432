#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The name of day-work in the 2006 rules.
inline constexpr char c_sSporadicWorkCost[] = "零星工作项目费";

/// The day-work grid: pre-tax captions in a 2006 VAT estimate, no fully priced columns under the 2018 rules.
class KPF_DORVA_EXPORT KPFDorvaDayWorkGridFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaDayWorkGridFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_job(getJobService())
    {
    }

    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;

protected:
    virtual void deleteColumns(WLXGridSetting* setting);

private:
    IKPFJobService* const m_job;
};

/// The other-items grid, of a unit project or of the merged bid editor, where a typed cost ratio is rounded.
class KPF_DORVA_EXPORT KPFDorvaOtherGridFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaOtherGridFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_job(getJobService())
    {
    }

    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
    virtual void delColumns(WLXGridSetting* setting);

private:
    IKPFJobService* const m_job;
};

class KPF_DORVA_EXPORT KPFDorvaOtherGridFrameEventHandler : public KPFGridEventHandler
{
public:
    explicit KPFDorvaOtherGridFrameEventHandler(IKPFJobService* job) : m_job(job) {}

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

private:
    /// Null in the merged bid editor, whose business service is not a unit project.
    IKPFJobService* const m_job;
};

/// The pages of the other-items group that each series keeps.
class KPF_DORVA_EXPORT KPFDorvaOtherGroupFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaOtherGroupFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_job(getJobService())
    {
    }

    void customFrameFactory(IZKRFrameFactories* factories) override;

private:
    IKPFJobService* const m_job;
};

/// A screen of a unit project that has no surcharges to add.
class KPF_DORVA_EXPORT KPFDorvaNoAddCostGridFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeToolBar(IZKRToolBar* toolBar) override;
};

class KPF_DORVA_EXPORT KPFDorvaProvisionalAmountGridFrameExtension : public KPFDorvaNoAddCostGridFrameExtension
{
    Q_OBJECT

public:
    using KPFDorvaNoAddCostGridFrameExtension::KPFDorvaNoAddCostGridFrameExtension;
};

class KPF_DORVA_EXPORT KPFDorvaProjectProvisionalResGridFrameExtension : public KPFDorvaNoAddCostGridFrameExtension
{
    Q_OBJECT

public:
    using KPFDorvaNoAddCostGridFrameExtension::KPFDorvaNoAddCostGridFrameExtension;
};

class KPF_DORVA_EXPORT KPFDorvaOverallServiceCostGridFrameExtension : public KPFDorvaNoAddCostGridFrameExtension
{
    Q_OBJECT

public:
    using KPFDorvaNoAddCostGridFrameExtension::KPFDorvaNoAddCostGridFrameExtension;
};

/// Smart input's choice among the norms of one code, with the 2006 VAT columns where a BQ estimate has them.
class KPF_DORVA_EXPORT KPFDorvaConfirmNormItemFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaConfirmNormItemFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_job(getJobService())
    {
    }

    void getCustomizeGridSettingFileName(QString& fileName) override;

private:
    IKPFJobService* const m_job;
};
