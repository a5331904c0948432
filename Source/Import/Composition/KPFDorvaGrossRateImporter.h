#pragma once

#include "Host/Project/KPFProject.h"
#include "Source/Import/Composition/KPFDorvaImportOrigin.h"

#include <QSet>

/// A file gives each norm item its own overhead and profit, a project gives it a template: this finds or makes one
/// template for each pair of ratios.
class KPFDorvaGrossRateImporter
{
public:
    KPFDorvaGrossRateImporter(WLXModel project, KPFDorvaImportOrigin origin)
        : m_project(std::move(project)), m_origin(origin)
    {
    }

    /// With the project's norm items by the ids of the source's.
    void prepareGrossRateTemplates(const WLXModel& source, const QHash<int, WLXRecord>& imported);

private:
    void collectUnprotectedTemplates();
    void importGrossRateTemplate(const WLXRecord& source, const WLXRecord& norm);
    void syncTradeCostRatios();
    /// Six digits, so that the noise of a fraction times 100 makes no second template.
    QString templateKey(const WLXRecord& grossRate, double overhead, double profit);

    WLXModel m_project;
    KPFDorvaImportOrigin m_origin;
    QHash<QString, WLXRecord> m_templateByKey;
    QSet<WLXRecord> m_claimed;
    /// Keys whose templates do not hold their ratios yet.
    QSet<QString> m_unwritten;
    /// The templates' names up to their number, asked for each norm item. Nothing here renames a template.
    QHash<WLXRecord, QString> m_stems;
};
