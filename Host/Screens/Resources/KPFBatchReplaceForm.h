#pragma once

#include "Host/Engine/WLXRecord.h"
#include "Host/UI/ZKRDialog.h"

class IKPFJobService;
class QCheckBox;
class QComboBox;

/// Replaces one resource of the summary by another in the norm items of the chosen range: the sub-item works, the
/// measures, or both. Given a detail, it replaces the resource of that detail alone, and asks for no range.
class KPFBatchReplaceForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFBatchReplaceForm(IKPFJobService& job, WLXRecord replaced, QWidget* parent, IZKRUIService* uiService,
                        WLXRecord detail = {});

    /// The resources offered in its place: the others of the same kind, by code.
    const WLXRecordList& candidates() const { return m_candidates; }
    /// The norm items that OK changed; empty before.
    const WLXRecordList& changed() const { return m_changed; }

protected:
    void accept() override;

private:
    IKPFJobService& m_job;
    const WLXRecord m_replaced;
    const WLXRecord m_detail;
    WLXRecordList m_candidates;
    WLXRecordList m_changed;
    QComboBox* const m_by;
    QCheckBox* const m_items;
    QCheckBox* const m_measures;
};
