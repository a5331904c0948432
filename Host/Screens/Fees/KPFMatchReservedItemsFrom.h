#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

/// Before a measure template is loaded, finds a place in it for the norm items that stand under the old template's
/// measures: under the measure of the same name, else where the user says.
class KPFMatchReservedItemsFrom : public ZKRDialog
{
public:
    /// Only the norm items that pass the filter are carried over; an empty filter passes all.
    KPFMatchReservedItemsFrom(IZKRUIService* uiService, const QString& templatePath, const QString& normItemFilter);

    bool isAllRecordsAutoMatched() const { return m_isAllMatched; }
    WLXModel getTempModel() const { return m_matches; }
    /// After the load, with the ids of the new measures by their ids in the template.
    void matchReservedItemsOfProject(const QHash<int, int>& ids);

private:
    struct Reserved
    {
        WLXRecord measure;
        WLXRecordList normItems;
        /// Its row in the form; empty for a measure of the user's own, which outlasts the load.
        WLXRecord match;
    };

    WLXModel m_matches = WLXModel::create();
    std::vector<Reserved> m_reserved;
    bool m_isAllMatched = true;
};
