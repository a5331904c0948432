#pragma once

#include "Host/Engine/WLXModel.h"
#include "Host/Engine/WLXRecord.h"
#include "Host/Engine/WLXTable.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

#include <QHash>
#include <QStringList>

/// Brings a unit project's division titles in line with the sections checked in a cost-index template: a checked
/// leaf that the project lacks comes in with the parents it needs and its feature rows, and the items that sat
/// directly under such a parent move into it; an unchecked leaf that the project has goes, and so do the parents
/// that nothing else holds any more. Works on sub-item works titles and on measure titles alike.
class KPF_DORVA_EXPORT KPFDorvaTitleTreeHelper
{
public:
    void init(const WLXTable& templateTitles, const WLXTable& projectTitles);
    /// The codes are the project's title codes as the caller knows them; on return they are those of every project
    /// title, in table order.
    void run(QStringList& codes);

private:
    void collectSelection(const QStringList& codes);
    void markSelectionAncestors(WLXRecordList& checked, const WLXRecordList& existing);
    void addAncestors(WLXRecordList& checked, const WLXRecord& title);
    void collectRemovalCodes(const WLXRecordList& checked, const WLXRecord& title);
    void insertTitles();
    WLXRecord insertWithParents(const WLXRecord& templateTitle);
    int ensureParent(const WLXRecord& templateTitle);
    WLXRecord findRoot() const;
    WLXRecord copyTitle(const WLXRecord& templateTitle, int pid);
    int insertPosition(const WLXRecord& title, int pid) const;
    void copyTitleSpecs(const WLXRecord& templateTitle, const WLXRecord& title);
    void inheritGrossRateTemplet(const WLXRecord& title) const;
    void relinkItems(const WLXRecord& title) const;
    void relinkBQItems(const WLXRecord& title) const;
    void relinkMeasureItems(const WLXRecord& title) const;
    void restoreTradeSummary() const;
    void removeParents() const;
    WLXRecord locateByCode(const QString& code) const;
    void relinkItemsOf(const QString& itemTable, const QString& titleField, const WLXRecord& title) const;

    WLXTable m_templateTitles;
    WLXTable m_projectTitles;
    WLXTable m_projectSpecs;
    WLXTable m_templateSpecs;
    WLXRecord m_root;
    bool m_rootKnown = false;
    WLXRecordList m_selected;
    QHash<int, int> m_parentIDs;
    QHash<int, WLXValue> m_tradeSummaries;
    QList<int> m_insertionParents;
    QStringList m_removalCodes;
    WLXRecordList m_pendingSpecs;
    bool m_subItems = true;
};
