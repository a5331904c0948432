#pragma once

#include "Host/Screens/Measures/KPFMeasureGridFrame.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

inline constexpr char actBatchSetOverHighFilterType[] = "batchSetOverHighFilterType";

/// The province's columns, actions and copy rules on the measures grid.
class KPF_DORVA_EXPORT KPFDorvaCSXMGridFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaCSXMGridFrameExtension(IZKRUIService* uiService);

    QVariant queryOption(const QString& key, const QString& argument) override;
    void customizeAction(IZKRActionContainer* actions) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;
    void updateActionState(IZKRActionContainer* actions) override;
    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeClipboard(IKPFClipboard* clipboard) override;
    void activeEvent() override;
    void deactiveEvent() override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

    virtual void deleteColumns(WLXGridSetting* setting);
    virtual void setColEditField(WLXGridSetting* setting);

private:
    void setColsVisiable(WLXGridSetting* setting);
    void hideAction(IZKRActionContainer* actions, const QStringList& names);
    bool isNormOrMeasureItem() const;
    void setCustomActionState(IZKRActionContainer* actions);
    void setInsertActionState(IZKRActionContainer* actions);
    void setPasteActionState(IZKRActionContainer* actions);
    void onBatchSetAvgOverHighFilterType();
    void onImportExcelKZJ();
    /// Tells the unit project's window, under the 2018 rules, what becomes of the quick-query page.
    void tellQuickQueryTab(const QString& message) const;

    bool isStandardEsti() const { return m_job->jobMode() == JobMode::StandardEsti; }

    IKPFJobService* const m_job;
    QPointer<ZKRAction> m_overHigh;
    QPointer<ZKRAction> m_batchOverHigh;
    QPointer<ZKRAction> m_moveNorm;
    QPointer<ZKRAction> m_importExcelKZJ;
};

/// Measure rows are copied only where no norm item prices them.
class KPFDorvaCopyMeasurePasetItemHandler : public KPFCopyMeasureItemHandler
{
public:
    explicit KPFDorvaCopyMeasurePasetItemHandler(IKPFJobService* job) : m_job(job) {}

    bool needHandled(const WLXRecordList& records) override;

private:
    IKPFJobService* const m_job;
};

/// The measures of a 2019 estimate's merged bid editor carry no additional costs.
class KPF_DORVA_EXPORT KPFDorva19BQCSXMGridFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    QVariant queryOption(const QString& key, const QString& argument) override;
};

/// The measures page's group: no quick query in the 2018 rules.
class KPF_DORVA_EXPORT KPFDorvaBaseMeasureGroupFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaBaseMeasureGroupFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_job(getJobService())
    {
    }

    QVariant queryOption(const QString& key, const QString& argument) override;

private:
    IKPFJobService* const m_job;
};
