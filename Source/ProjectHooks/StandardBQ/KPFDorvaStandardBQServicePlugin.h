#pragma once

#include "Host/Features/Items/KPFStandardBQService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// Tells BQ items apart by the additional code that the province adds to some of them.
class KPF_DORVA_EXPORT KPFDorvaStandardBQRelationPlugin : public KPFBaseStandardBQRegionRelationPlugin
{
public:
    using KPFBaseStandardBQRegionRelationPlugin::KPFBaseStandardBQRegionRelationPlugin;
    QString getRegionRelationCode(const WLXRecord& item) override;
};

/// Gathers the party's evaluation materials of the source jobs into the standard job, and its risk scope.
class KPF_DORVA_EXPORT KPFDorvaStandardBQBuildPlugin : public KPFBaseStandardBQRegionBuildPlugin
{
public:
    using KPFBaseStandardBQRegionBuildPlugin::KPFBaseStandardBQRegionBuildPlugin;
    void copyRiskScope(IKPFJobService* source) override;
    void getRegionTableRelations(QMap<QString, QString>& relations) override;
    void buildRegionTables(const KPFStandardBQTables& tables, const KPFStandardBQResourceMaps& resources,
                           WLXRecordList& created) override;
};

/// Recreates a unit project's evaluation materials after the standard is applied, linked to its own resources, and
/// takes out the installation costs that the measures no longer carry.
class KPF_DORVA_EXPORT KPFDorvaStandardBQApplyPlugin : public KPFBaseStandardBQRegionApplyPlugin
{
public:
    using KPFBaseStandardBQRegionApplyPlugin::KPFBaseStandardBQRegionApplyPlugin;
    void dealJobAfterApplyStd(const WLXModel& model, IKPFJobService* target) override;
    void getRegionApplyTableNames(QStringList& names) override;
    void applyRegionTables(IKPFJobService* target, const WLXModel& standard, const QMap<QString, WLXRecordList>& saved,
                           const QHash<int, int>& resources, WLXRecordList& created) override;
};

/// Hands the three plug-ins to the bid's standard BQ.
class KPF_DORVA_EXPORT KPFDorvaStandardBQServicePlugin : public KPFDorvaFeaturePlugin<IKPFStandardBQServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;

    void doRegister() override;
    void unRegister() override;

private:
    std::unique_ptr<KPFDorvaStandardBQRelationPlugin> m_relation;
    std::unique_ptr<KPFDorvaStandardBQBuildPlugin> m_build;
    std::unique_ptr<KPFDorvaStandardBQApplyPlugin> m_apply;
};
