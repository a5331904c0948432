#pragma once

#include "Host/Features/Resources/KPFResourceHooks.h"

#include <QStringList>

#include <utility>
#include <vector>

// Which fields travel between the bid's resource summary and its unit projects
KPF_HOOK(IKPFChangeSpecialNotNeedFieldsPlugin,
         doChangeSpecialNotNeedFields(QStringList& fields, const WLXRecord& bidResource, const WLXRecord& jobResource));
KPF_HOOK(IKPFCanBatchModityResourceFieldPlugin,
         doCanBatchModityResourceField(const WLXRecord& resource, const QString& fieldName, bool& can));
KPF_HOOK(IKPFGetSyncFieldsPlugin, doGetSyncFields(QStringList& fields));
KPF_HOOK(IKPFGetSyncOthFieldsPlugin, doQuerySyncOthFields(QStringList& fields));
KPF_HOOK(IKPFGetApplyModifyResFieldsPlugin, doGetApplyModifyResFields(QStringList& fields));
KPF_HOOK(IKPFBidQuerySnyToDetailFieldPlugin, doBidQuerySnyToDetailField(QStringList& fields));
KPF_HOOK(IKPFQueryDiffrentPlugin, doQueryDiffrent(QStringList& fields));

/// Which unit projects count as the same trade as a node, or as a list of nodes.
class IKPFQuerySameTradePluginExt
{
public:
    virtual ~IKPFQuerySameTradePluginExt() = default;
    virtual void doQuerySameTradeFilter(const WLXRecord& node, const WLXRecordList& nodes, QString& filter) = 0;
    virtual void doQuerySameTradeExt(const WLXRecord& node, bool& handled) = 0;
};

// Prices of the bid's resources
KPF_HOOK(IKPFBidJudgeStringPlugin, doBidJudgeString(QString& text, const QString& fieldName, QString& message,
                                                    const WLXField& field, int col, bool& answer));
KPF_HOOK(IKPFBidResMarketAndTaxRatioAfterUpdatePlugin,
         doBidResMarketAndTaxRatioAfterUpdate(const WLXField& field, bool& handled));
KPF_HOOK(IKPFCustomSetBudgetRatePlugin, doCustomSetBudgetRate(const WLXRecord& resource, bool& handled));

/// Kept resource id and a resource that it replaced, in the order of the merge.
using KPFMergedResources = std::vector<std::pair<int, WLXRecord>>;
KPF_HOOK(IKPFCustomAfterApplyModifyResourceFinishSyncPlugin,
         doCustomAfterApplyModifyResourceFinishSync(const KPFMergedResources& merged));

class IKPFBidResourceServicePlugin
    : public KPFHookLists<
          IKPFChangeSpecialNotNeedFieldsPlugin, IKPFCanBatchModityResourceFieldPlugin, IKPFGetSyncFieldsPlugin,
          IKPFQuerySameTradePluginExt, IKPFGetSyncOthFieldsPlugin, IKPFBidJudgeStringPlugin,
          IKPFBidResMarketAndTaxRatioAfterUpdatePlugin, IKPFCustomSetBudgetRatePlugin, IKPFBeforeSetMarketRatePlugin,
          IKPFRegionModifyMarketPriceValuePlugin, IKPFGetApplyModifyResFieldsPlugin, IKPFBidQuerySnyToDetailFieldPlugin,
          IKPFQueryDiffrentPlugin, IKPFCustomAfterApplyModifyResourceFinishSyncPlugin>
{};

/// A unit project's resource behind a row of the bid's resource summary.
struct KPFBidResourceSource
{
    IKPFJobService* job = nullptr;
    WLXRecord resource;
};

/// The bid's resource summary. The resources of every unit project that agree in code, name, specification, unit and
/// the compared prices are one row of the bid's Resource table, with one ResourceDetail row for each unit project.
/// An edit of a row is applied back to every unit project that uses the resource, as one step of undo.
class IKPFBidResourceService
{
public:
    explicit IKPFBidResourceService(IKPFBidService& bid) : m_bid(bid) {}

    /// Gathers the unit projects' resources anew, and their materials under evaluation with them. A row keeps its id
    /// and what was entered on it while its resource is still used; a row that no unit project uses any longer goes.
    void refresh();
    std::vector<KPFBidResourceSource> sources(const WLXRecord& bidResource) const;

    /// Lets the region judge a text typed into a cell: true when it did, with the text as it may stand and, where it
    /// changed it, why.
    bool judgeInput(QString& text, const WLXField& field, QString& message);
    /// What a row's market price lies above its budget price, by the region's reckoning where it has one.
    double balance(const WLXRecord& bidResource) const;
    /// The balance over the row's quantity.
    double balanceAmount(const WLXRecord& bidResource) const;
    /// Whether a field may be filled over several rows at once.
    bool canBatchModify(const WLXRecord& bidResource, const QString& field);

    /// Writes a field of a row and applies it to the unit projects, in one undoable step.
    void modify(const WLXRecord& bidResource, const QString& field, const WLXValue& value);
    /// Applies what a row holds of a field, and of the fields that go with it, to the unit projects that use it.
    void applyToUnitProjects(const WLXRecord& bidResource, const QString& field);
    /// Applies a factor to the market prices of the rows, from their prices before adjustment.
    void adjustByFactor(const WLXRecordList& bidResources, double factor);
    /// Makes the replaced rows one with the kept row: their unit projects' resources take the kept row's prices.
    void merge(const WLXRecord& kept, const WLXRecordList& replaced);
    /// The bid nodes whose unit projects are of the node's trade; with no node, of the trades of the nodes.
    QString sameTradeFilter(const WLXRecord& node, const WLXRecordList& nodes = {});

private:
    IKPFBidResourceServicePlugin& hooks() const;
    QStringList comparedFields() const;
    QStringList appliedFields(const QString& field) const;
    /// The fields that a unit project's row below a summary row takes again from its resource after an edit.
    QStringList detailFields() const;
    /// Inside an update of the bid and of each unit project concerned.
    void applyToSources(const WLXRecord& bidResource, const QStringList& fields);
    void afterPriceUpdate(const WLXRecord& bidResource, const QString& field);

    IKPFBidService& m_bid;
};
