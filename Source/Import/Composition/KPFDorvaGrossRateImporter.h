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

    WLXModel m_project;
    KPFDorvaImportOrigin m_origin;
    QHash<QString, WLXRecord> m_templateByKey;
    QSet<WLXRecord> m_claimed;
    /// Keys whose templates do not hold their ratios yet.
    QSet<QString> m_unwritten;
};
