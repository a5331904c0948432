#pragma once

#include "Host/Features/Surcharges/KPFSurcharges.h"

inline constexpr char pfnOverHighItemCode[] = "OverHighItemCode";
inline constexpr char pfnOverHighBQItemCode12[] = "OverHighBQItemCode_12BQ_Construction";

KPF_HOOK(IKPFQueryFindOverHighBQItemPlugin,
         doQueryFindOverHighBQItem(const WLXTable& bqItems, const WLXRecord& option, WLXRecord& found));
KPF_HOOK(IKPFCustomDeleteOverHighNormItemsPlugin,
         doCustomDeleteOverHighNormItems(WLXRecordList& doomed, const QString& tableName));
KPF_HOOK(IKPFQueryNeedAddBQPlugin, doQueryNeedAddBQ(const WLXRecord& option, bool& needed));
KPF_HOOK(IKPFCustomizeOverHighTempModelPlugin, doCustomizeOverHighTempModel(const WLXModel& settings));
KPF_HOOK(IKPFQueryAddOverHighHintPlugin, doQueryAddOverHighHint(bool& add, QString& hint));
KPF_HOOK(IKPFIsExistAvgOverHighPlugin, doIsExistAvgOverHigh(bool& exists));
KPF_HOOK(IKPFIsAvgOverHighPlugin, doIsAvgOverHigh(bool& isAveraged));
/// The name is relative to the region's grid settings.
KPF_HOOK(IKPFAvgOverHighWLFPlugin, doAvgOverHighWLF(QString& fileName));
KPF_HOOK(IKPFCustomizeSaveOptionInfoPlugin, doCustomizeSaveOptionInfo(const WLXModel& settings));
/// Such a hook runs the rule in the host's place.
KPF_HOOK(IKPFCustomizeExecuteOverHighPlugin, doCustomizeExecuteOverHigh());

class IKPFOverHighServicePlugin
    : public KPFHookLists<IKPFQueryFindOverHighBQItemPlugin, IKPFCustomDeleteOverHighNormItemsPlugin,
                          IKPFQueryNeedAddBQPlugin, IKPFCustomizeOverHighTempModelPlugin,
                          IKPFQueryAddOverHighHintPlugin, IKPFIsExistAvgOverHighPlugin, IKPFIsAvgOverHighPlugin,
                          IKPFAvgOverHighWLFPlugin, IKPFCustomizeSaveOptionInfoPlugin,
                          IKPFCustomizeExecuteOverHighPlugin>
{};

/// The surcharge for work on tall buildings (超高降效): one generated norm item for each height class in use. Items are
/// classed one by one or, when averaged, shared out over the classes by floor area.
class KPFOverHighService
{
public:
    explicit KPFOverHighService(IKPFJobService& job) : m_job(job) {}
    virtual ~KPFOverHighService() = default;

    virtual IKPFOverHighServicePlugin& overHighPlugin() const { return m_job.plugin<IKPFOverHighServicePlugin>(); }

    /// Tells the user when there is nothing to surcharge.
    bool mayRun() const;
    bool isAveraged() const;
    /// A copy of the items and their classes for the user to edit.
    WLXModel createSettings() const;
    /// Takes the settings over and generates the items anew, all or nothing. False when the user declines.
    bool executeOverHigh(const WLXModel& settings);
    void cancelOverHigh();

    /// Works out which classes are in use, for executeRule().
    void reOverHighExecutor();
    void executeRule();

private:
    WLXRecord option() const { return m_job.model().table(ptnOverHighOption).first(); }
    bool mayAddBQItem() const;
    void saveSettings(const WLXModel& settings);
    WLXRecord findBQItem() const;
    WLXRecord requireParent();

    IKPFJobService& m_job;
    WLXRecordList m_classesInUse;
};
