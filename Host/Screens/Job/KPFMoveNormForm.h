#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

class QListWidget;

/// Where a norm item taken out of the sub-item works goes among the measures: under a measure item that is priced by
/// its norm items, or under a new one named after the norm item.
class KPFMoveNormToMeasureForm : public ZKRDialog
{
public:
    KPFMoveNormToMeasureForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

    /// The measure item chosen; empty for a new one.
    WLXRecord chosen() const;
    QListWidget* list() const { return m_list; }

private:
    WLXRecordList m_measures;
    QListWidget* m_list;
};
