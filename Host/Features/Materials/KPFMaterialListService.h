#pragma once

#include "Host/Engine/WLXTriggerSet.h"
#include "Host/Features/Resources/KPFResourceNames.h"

// What a region says about the lists of owner-supplied and evaluation materials. The host passes its own answer in;
// a hook may replace it or add to it.
KPF_HOOK(IKPFQueryRefreshMFEFromResourcePlugin,
         doQueryRefreshMFEFromResource(const WLXRecord& listRow, QStringList& fields));
KPF_HOOK(IKPFQueryRefreshResourceFromMFEPlugin,
         doQueryRefreshResourceFromMFE(const WLXRecord& listRow, QStringList& fields));
KPF_HOOK(IKPFQueryBackupMFEFieldsPlugin, doQueryBackupMFEFields(const WLXRecord& listRow, QStringList& fields));
KPF_HOOK(IKPFFillOSMRateFromResourcePlugin, doFillOSMRateFromResource(const WLXRecord& listRow, QString& priceField));
KPF_HOOK(IKPFGetPartyEvalCaptionPlugin, doGetPartyEvalCaption(QString& caption));

class IKPFMaterialForEvaluationServicePlugin
    : public KPFHookLists<IKPFQueryRefreshMFEFromResourcePlugin, IKPFQueryRefreshResourceFromMFEPlugin,
                          IKPFQueryBackupMFEFieldsPlugin, IKPFFillOSMRateFromResourcePlugin,
                          IKPFGetPartyEvalCaptionPlugin>
{
public:
    /// A price typed into a provisional material reaches the resources linked to it.
    explicit IKPFMaterialForEvaluationServicePlugin(IKPFJobService& job);

private:
    WLXTriggerSet m_triggers;
};

/// A material list and the table that links its rows to the project's resources.
struct KPFMaterialList
{
    QString table;
    QString links;
    /// The field of a link that names its list row.
    QString rowField;

    /// The list that the row belongs to; empty for a row of no list.
    static KPFMaterialList of(const WLXRecord& listRow);
    bool isValid() const { return !table.isEmpty(); }
};

/// Keeps the provisional, owner-supplied and evaluation materials in step with the resources linked to them. A row
/// takes its name, price and quantity from its resources; some of its fields go back into them. What a link overwrites
/// in a resource is kept on the link and given back when the link goes.
class IKPFMaterialListService
{
public:
    explicit IKPFMaterialListService(IKPFJobService& job) : m_job(job) {}

    /// Links the resources to the row, in one update. Refuses the whole choice with the region's message, and skips
    /// a resource that is linked already or has been deleted meanwhile. A link made or taken off goes into the
    /// user-action log under the list's command, in the region's words. Resources that another list holds already
    /// are not made provisional: the region tells the user why, and nothing is linked.
    void link(const WLXRecord& listRow, const WLXRecordList& resources);
    /// Takes one resource off the row and gives it back what the link kept.
    void unlink(const WLXRecord& listRow, const WLXRecord& resource);
    /// The resources linked to the row, in the order of their links; deleted ones are left out.
    WLXRecordList linkedResources(const WLXRecord& listRow) const;

    /// The row's fields that come from its first resource, and the fields of the row that go into all of them. The
    /// row takes the first resource's name, specification and unit only where the region says that linking replaces
    /// the row's material; otherwise it keeps what the user typed and follows its resources' code and quantity.
    void refreshFromResources(const WLXRecord& listRow);
    void writeBackToResources(const WLXRecord& listRow);

    QStringList refreshedFields(const WLXRecord& listRow);
    QStringList writtenBackFields(const WLXRecord& listRow);
    QStringList backedUpFields(const WLXRecord& listRow);
    /// The field of a resource whose price an owner-supplied row takes.
    QString osmPriceField(const WLXRecord& listRow);
    QString partyEvalCaption();
    bool replacesMaterialOnLink();

private:
    IKPFMaterialForEvaluationServicePlugin& hooks();
    void logLinks(const KPFMaterialList& list, const WLXRecordList& resources, bool linked);
    /// Whether the region refuses to make the resources provisional, having told the user why.
    bool isLinkedElsewhere(const WLXRecordList& resources);

    IKPFJobService& m_job;
};
