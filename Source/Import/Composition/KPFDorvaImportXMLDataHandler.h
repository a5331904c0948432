#pragma once

#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Import/Composition/KPFDorvaImportOrigin.h"
#include "Source/Import/Composition/KPFDorvaImportedResources.h"

#include <QSet>

class KPFDorvaNormItemImporter;

/// Brings the price composition of a file into a unit project whose BQ items are already there: norm items, their
/// resources and prices, and their overhead and profit. It serves one unit project.
class KPF_DORVA_EXPORT KPFDorvaImportXMLDataHandler
{
public:
    /// The progress form may be null.
    KPFDorvaImportXMLDataHandler(IKPFProgressForm* progress, KPFDorvaImportOrigin origin)
        : m_progress(progress), m_origin(origin)
    {
    }

    /// The source is the file's unit project, in the tables of a unit project. Its codes and tags are changed.
    void importPriceComposition(const WLXModel& source, IKPFJobService* job);
    /// The norm items that came in without their resources, each with its BQ item and the cause, for the user.
    const QStringList& incomplete() const { return m_incomplete; }

private:
    void importUnitProject();
    void findSourceMixes();
    void importBQItems(KPFDorvaNormItemImporter& norms);
    void importNormItemsOfBQItem(const WLXRecord& bqItem, const WLXRecordList& sourceNorms,
                                 KPFDorvaNormItemImporter& norms);
    void countNormItem();
    void report(const QString& text, int percent, int incrementOffGuiThread) const;
    QString shortProjectName() const;

    void replaceCodesByStandardCode();
    void importResources();
    void adjustDetailBaseQuantities();
    void resetEmptyMixedResources();
    void resetAdjustFileExecution();
    void importSummaryTaxBase();

    IKPFProgressForm* m_progress;
    KPFDorvaImportOrigin m_origin;
    IKPFJobService* m_job = nullptr;
    WLXModel m_source;
    /// The ids of the source's resources that have components; nothing of the import changes them.
    QSet<int> m_sourceMixes;
    KPFDorvaSourceResources m_sourceResources;
    KPFDorvaResourceUses m_resourceUses;
    /// The project's norm items by the ids of the source's.
    QHash<int, WLXRecord> m_imported;
    QStringList m_incomplete;
    int m_importedCount = 0;
    int m_totalCount = 0;
    double m_unreportedPoints = 0;
};
