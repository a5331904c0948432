#pragma once

#include "Host/Features/Fees/KPFFeeNames.h"

KPF_HOOK(IKPFBeforeLoadMeasureTemplatePlugin, doBeforeLoadMeasureTemplate(const WLXModel& templateModel));

/// Follows a replacement of the measures in which items of the project are carried over.
class IKPFReplaceMeasuresPlugin
{
public:
    virtual ~IKPFReplaceMeasuresPlugin() = default;
    virtual void doBeforeReplaceMeasures(const WLXModel& model, const WLXModel& matches) = 0;
    virtual void doAfterReplaceMeasures(const WLXModel& model) = 0;
    virtual void doFinishReplaceMeasures() = 0;
};

class IKPFMeasureServicePlugin : public KPFHookLists<IKPFBeforeLoadMeasureTemplatePlugin, IKPFReplaceMeasuresPlugin>
{};

KPF_HOOK(IKPFAfterLoadGrossRateTemplatePlugin,
         doAfterLoadGrossRateTemplate(const WLXRecord& grossRateTemplate, const WLXTable& rows));

class IKPFGrossRateServicePlugin : public KPFHookLists<IKPFAfterLoadGrossRateTemplatePlugin>
{};

KPF_HOOK(IKPFBeforeCopySummaryTemplatePlugin,
         doBeforeCopySummaryTemplate(IKPFService* service, const WLXModel& templateModel));
KPF_HOOK(IKPFAfterLoadSummaryTemplatePlugin, doAfterLoadSummaryTemplate(const WLXTable& rows));
KPF_HOOK(IKPFAfterBatchReplaceFeesTempFilePlugin, doAfterBatchReplaceFeesTempFile());

class IKPFSummaryServicePlugin
    : public KPFHookLists<IKPFBeforeCopySummaryTemplatePlugin, IKPFAfterLoadSummaryTemplatePlugin,
                          IKPFAfterBatchReplaceFeesTempFilePlugin>
{};

KPF_HOOK(IKPFGetJobCustomCostCodeWLFPlugin, doGetJobCustomCostCodeWLF(QString& file));

class IKPFCostCodeServicePlugin : public KPFHookLists<IKPFGetJobCustomCostCodeWLFPlugin>
{};

/// The new-project guide of a norm series: its trades, and the templates of each.
class KPFWizardGuide
{
public:
    KPFWizardGuide() = default;
    /// Empty when the installation lacks the job's series; a missing or damaged file throws.
    explicit KPFWizardGuide(const IKPFJobService& job);

    /// A table of one part of a guide; one that belongs to no part serves all.
    static WLXTable table(const WLXModel& guide, const QString& part, const QString& name);

    WLXTable trades() const { return m_trades; }
    WLXRecord trade(int tradeSummaryID) const { return m_trades.locate(pfnTradeSummaryID, tradeSummaryID); }
    WLXTable grossRateTemplates() const { return m_grossRateTemplates; }
    /// The kind of work of the job's main trade (1 building, 2 decoration, 3 installation, 4 municipal, ...).
    static int normTradeID(const IKPFJobService& job);

private:
    WLXTable m_trades;
    WLXTable m_grossRateTemplates;
};

class KPFMeasureItemUtils
{
public:
    /// Priced by its quantity and its norm items rather than by a formula.
    static bool isQuantifiableBill(const WLXRecord& item)
    {
        return item.hasField(pfnIsQuantifiableBill) && item.asBoolean(pfnIsQuantifiableBill);
    }
};

class KPFBidSyncUtils
{
public:
    /// Tells a unit project's node which trade the project belongs to.
    static void setNormTrade(const WLXRecord& node, const WLXModel& jobModel);
};

/// Loads the fee templates of a unit project. A missing or damaged file throws, and changes nothing.
class IKPFTemplateService
{
public:
    explicit IKPFTemplateService(IKPFJobService& job) : m_job(job) {}

    /// Full, and without a last separator.
    QString configurationFolder() const;
    QString templatePath(const QString& name, const QString& extension) const;

    /// Gives a unit project that has none yet its trades, cost conditions, ratios and fee summary.
    void setUpNewJob();

    /// Replaces the measures that came from a template, unless norm items price them. Gives the ids of the new items by
    /// their ids in the template.
    QHash<int, int> loadMeasureTemplate(const QString& path);
    void loadGrossRateTemplate(const QString& path, const WLXRecord& grossRateTemplate);
    void loadSummaryTemplate(const QString& path);
    /// Ends a switch of templates: the new ones take the trades' ratios.
    void notifyTemplatesSwitched();

private:
    void addTrade(const WLXRecord& guideRow);
    void removeTemplateMeasures();

    IKPFJobService& m_job;
};
