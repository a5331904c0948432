#pragma once

#include "Host/Features/Resources/KPFPriceLibrary.h"
#include "Host/UI/ZKRDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

#include <functional>

/// 信息价: the published prices of a period, searched by code, name or specification. 取价 gives the current resource
/// of the summary the chosen record's prices and ratio; 新建人材机 makes a resource of the project from the record.
class KPFPriceLibraryForm : public ZKRDialog
{
    Q_OBJECT

public:
    /// The search starts from the current resource's name; without one, the form only makes new resources.
    KPFPriceLibraryForm(IKPFJobService& job, WLXRecord resource, QWidget* parent, IZKRUIService* uiService);
    /// On the bid's summary the price goes to the row and the unit projects behind it. No resource is made there: a
    /// row of the bid's summary is what its unit projects use.
    KPFPriceLibraryForm(IKPFBidService& bid, WLXRecord bidResource, QWidget* parent, IZKRUIService* uiService);

    /// Shows the records of the period; false when the library has no such period.
    bool choosePeriod(const QString& period);
    void search(const QString& text);
    /// Chooses the shown record of the code; false when none is shown.
    bool choose(const QString& code);
    QTableWidget* records() const { return m_table; }

    /// The work of 取价 and 新建人材机.
    void applyPrice();
    void addResource();
    /// The resource that 新建人材机 made last; empty before.
    WLXRecord added() const { return m_added; }

private:
    using Apply = std::function<void(const WLXRecord& resource, const WLXRecord& record, const QString& period)>;
    using Make = std::function<WLXRecord(const WLXRecord& record, const QString& period)>;
    KPFPriceLibraryForm(IKPFService& project, WLXRecord resource, Apply apply, Make make, QWidget* parent,
                        IZKRUIService* uiService);

    void refresh();
    void describeResource();
    WLXRecord chosen() const;

    const Apply m_apply;
    const Make m_make;
    const WLXRecord m_resource;
    const KPFPriceLibrary m_library;
    WLXRecordList m_shown;
    WLXRecord m_added;
    QLabel* const m_current;
    QComboBox* const m_periods;
    QLineEdit* const m_search;
    QTableWidget* const m_table;
};
