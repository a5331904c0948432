#pragma once

#include "Host/Features/Job/KPFNormItemUtils.h"
#include "Host/Features/Surcharges/KPFSurcharges.h"

inline constexpr char pfnChargedBQItemID[] = "ChargedBQItemID";
inline constexpr char pfnIsHeight[] = "IsHeight";
/// The labour of a BQ item's other norm items, at market prices, which an installation cost is a share of.
inline constexpr char CAddiCostLaborBase[] = "AZFY_RGF";
/// The resource by which an installation cost is charged.
inline constexpr char CAddiCostResourceCode[] = "AZFY";

// Where a region takes part in the generation of installation costs (安装费用).
KPF_HOOK(IKPFDealParentBQItemIDOfEachTitlePlugin,
         dealParentBQItemIDOfEachTitle(const WLXTable& table, const QString& code, int& titleID, WLXRecordList& items));
KPF_HOOK(IKPFQueryNeedCreateBQItemAddiCostsPlugin, queryNeedCreateBQItemAddiCosts(QHash<int, WLXRecord>& candidates));
KPF_HOOK(IKPFDealAddAddiCostTempInfoPlugin, dealAddAddiCostTempInfo(const WLXModel& temporary));
KPF_HOOK(IKPFAfterGenerateAddiNormsPlugin, doAfterGenerateAddiNorms(const WLXModel& model));
KPF_HOOK(IKPFGetCustomHeightAddiCostNamePlugin, getCustomHeightAddiCostName(const WLXRecord& rule, QString& name));
KPF_HOOK(IKPFGetCustomHeightDescriptionPlugin, getCustomHeightDescription(QString& description, const QString& source));
KPF_HOOK(IKPFGenerateLMMDetailInRegionPlugin, generateLMMDetailInRegion(const WLXRecord& detail));

class IKPFCustomBorrowedAddiCostPlugin
{
public:
    virtual ~IKPFCustomBorrowedAddiCostPlugin() = default;
    virtual void customBorrowedAddiCost(const WLXModel& model, bool& handled) = 0;
    virtual void customBorrowedAddiCostFinished() = 0;
};

class IKPFAddiCostServicePlugin
    : public KPFHookLists<IKPFDealParentBQItemIDOfEachTitlePlugin, IKPFQueryNeedCreateBQItemAddiCostsPlugin,
                          IKPFDealAddAddiCostTempInfoPlugin, IKPFAfterGenerateAddiNormsPlugin,
                          IKPFGetCustomHeightAddiCostNamePlugin, IKPFGetCustomHeightDescriptionPlugin,
                          IKPFGenerateLMMDetailInRegionPlugin, IKPFCustomBorrowedAddiCostPlugin>
{};

/// The index-th of the parts into which the separator cuts the text, counting from 1; empty beyond the last.
inline QString getSubString(const QString& text, QChar separator, int index)
{
    return text.section(separator, index - 1, index - 1);
}

/// Installation costs: for each rule of the norm databases' templates, a norm item under each BQ item that has
/// installation norm items, or under the one BQ item that collects the cost, charging a share of their labour.
class KPFAddiCostService
{
public:
    explicit KPFAddiCostService(IKPFJobService& job) : m_job(job) {}

    /// The rules that the project can charge, loaded from the templates on first use.
    WLXRecordList rules();
    /// The BQ items that the costs go to, as the dialog lists them.
    WLXModel createTempModel();
    /// Removes what was generated before and generates the chosen rules anew, all or nothing.
    void generate(const QList<int>& ruleIDs);
    /// Takes every generated installation cost out again.
    void remove();
    bool hasGenerated() const;

    /// Whether a norm database's rule table applies to an item of its trade.
    bool acceptsNormDB(const WLXModel& rules, int tradeID, int normDBID, const WLXRecord& normItem) const;
    /// Adds a template's costs and rules for a norm database to the project's.
    void mergeTemplate(const WLXModel& source, const WLXModel& model, int normDBID, int registryValue);

private:
    IKPFAddiCostServicePlugin& hooks() const { return m_job.plugin<IKPFAddiCostServicePlugin>(); }
    void loadTemplates();
    WLXRecord collectingItem(const WLXRecord& rule);
    WLXRecord laborResource();
    void addCost(const WLXRecord& rule, const WLXRecord& parent, const WLXRecord& charged);

    IKPFJobService& m_job;
};
