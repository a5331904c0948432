#pragma once

#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/UI/ZKRFrame.h"

class QListWidget;
class QTableWidget;
class QLabel;

/// The bid's reports by folder, for one node of the bid. Moving onto a report shows it.
class KPFBidReportNavigator : public QWidget, public KPFReportPreviewNavigator
{
    Q_OBJECT

public:
    KPFBidReportNavigator(const WLXRecordList& reports, int nodeID, QWidget* parent);

    int getNodeID() const override { return m_nodeID; }
    bool viewHasFocus() const override;
    /// Empty before the user has picked a report.
    WLXRecord currentReport() const;
    /// The user's move onto the report of this name; false when there is none.
    bool selectReport(const QString& description);
    QListWidget* list() const { return m_list; }

signals:
    void reportChanged(const WLXRecord& report);

private:
    WLXRecordList m_reports;
    int m_nodeID;
    QListWidget* m_list;
};

/// A report as a table: the rows of its source table that belong to the node, in the columns that it lists. A report of
/// a unit project is drawn from the unit project's own tables.
class KPFBidReportPreview : public QWidget, public KPFReportPreviewFrame
{
    Q_OBJECT

public:
    KPFBidReportPreview(IKPFBidService& bid, int nodeID, QWidget* parent);

    QWidget* widget() override { return this; }
    /// The preview reads the bid each time it is drawn, so it keeps nothing to drop.
    void clearCache() override {}
    void refreshReport(const WLXRecord& report) override;
    QString title() const;
    QTableWidget* table() const { return m_table; }

private:
    IKPFBidService& m_bid;
    int m_nodeID;
    WLXRecord m_report;
    QLabel* m_title;
    QTableWidget* m_table;
};

/// The preview of the bid's reports. Before a report is shown, the region may ask for what it needs.
class KPFBidReportWindow : public IKPFBidReportUIService
{
public:
    /// The node is the bid's own when none is given.
    KPFBidReportWindow(IKPFBidService& bid, IZKRUIPluginFacade* region, const WLXRecord& node = {});

    KPFBidReportNavigator& navigator() const;
    KPFBidReportPreview& preview() const;
};
