#pragma once

#include "Host/Project/KPFProject.h"

enum class RelationType { Formwork = 1, Rebar = 2 };

/// Where extracted items go. The host extracts into the sub-item works only.
enum class LinkLocation { OwnMeasure = 1, OwnParent = 2, ChosenMeasure = 3, ChosenBQItem = 4 };

/// The PositionID of a link row whose location is not in the project.
inline constexpr int kNoPosition = -1;

inline constexpr char joIsNeedCubicMetre[] = "joIsNeedCubicMetre";
inline constexpr char SQueryNeedAutoProductBQItems_ConcreteLink[] =
    "工程中缺少对应的模板清单项，是否自动生成？\n选择“否”则提取到各自的混凝土清单项下。";

KPF_HOOK(IKPFQueryConcreteLinkLocTypeEnablePlugin, doQueryLocTypeEnable(LinkLocation type, bool& enabled));
KPF_HOOK(IKPFQueryNeedAddLinkRecordPlugin, doQueryNeedAddLinkRecord(const WLXRecord& normItem, bool& need));
KPF_HOOK(IKPFSetPositionCodeByRecPlugin, doSetPositionCodeByRec(const WLXRecord& location, QString& code));
KPF_HOOK(IKPFAfterFillRelationModelPlugin, doAfterFillRelationModel(const WLXModel& relationModel));
/// Whether each link row has a location of its own.
KPF_HOOK(IKPFModifyNeedLocationPlugin, doModifyNeedLocation(bool& need, LinkLocation type));
KPF_HOOK(IKPFModifyDefaultBQCodePlugin, doModifyDefaultBQCode(QString& code));
KPF_HOOK(IKPFFormboardLinkFormTitlePlugin, doFormboardLinkFormTitle(QString& title));
/// Whether items from other databases than the main one are listed.
KPF_HOOK(IKPFIsNeedDealBorrowNormItemsPlugin, doIsNeedDealBorrowNormItems(bool& need));

class IKPFBaseNormLinkServicePlugin
    : public KPFHookLists<IKPFQueryConcreteLinkLocTypeEnablePlugin, IKPFQueryNeedAddLinkRecordPlugin,
                          IKPFSetPositionCodeByRecPlugin, IKPFAfterFillRelationModelPlugin,
                          IKPFModifyNeedLocationPlugin, IKPFModifyDefaultBQCodePlugin, IKPFFormboardLinkFormTitlePlugin,
                          IKPFIsNeedDealBorrowNormItemsPlugin>
{};

/// Derives formwork and rebar items from concrete items, at the contents that the norm book relates to each concrete
/// norm.
class IKPFConcreteLinkService
{
public:
    explicit IKPFConcreteLinkService(IKPFJobService& job) : m_job(job) {}

    /// A ConcreteLink row for each concrete item and kind of relation, below rows for their BQ items or titles, and
    /// the NormItemRelation rows that they may choose from.
    WLXModel createRelationModel() const;
    /// The ConcreteLink rows that stand for concrete items.
    static WLXRecordList links(const WLXModel& relationModel);

    WLXTable getPositionTbl() const;
    /// The BQ item or title of the link's concrete item.
    WLXRecord ownParent(const WLXRecord& link) const;
    /// The items that the last extraction made for the link.
    WLXRecordList extractedItems(const WLXRecord& link) const;
    void setDefaultBQCode(const WLXRecord& link) const;

    bool isLocationTypeEnabled(LinkLocation type) const;
    bool needsLocationPerRow(LinkLocation type) const;
    QString formTitle() const;

    /// Replaces the earlier extraction. A link without a location stays beside its concrete.
    void extract(const WLXModel& relationModel, KPFProgressScope& progress);

private:
    IKPFBaseNormLinkServicePlugin& plugin() const { return m_job.plugin<IKPFBaseNormLinkServicePlugin>(); }
    WLXRecordList relationsOf(const WLXRecord& normItem, const WLXTable& relations) const;
    void addLink(const WLXRecord& parentRow, const WLXRecord& normItem, RelationType type,
                 const WLXRecordList& relations) const;
    WLXRecordList indexOf(const WLXRecord& link) const;
    void extractOne(const WLXRecord& link);

    IKPFJobService& m_job;
};
