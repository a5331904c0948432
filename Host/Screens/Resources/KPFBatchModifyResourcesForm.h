#pragma once

#include "Host/Engine/WLXRecord.h"
#include "Host/UI/ZKRDialog.h"

class IKPFJobService;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

/// 批量修改: the chosen resources of the summary set to one market price, or their present prices multiplied by a
/// factor, and their supply type set, all in one step. A resource whose supply type the region fixes keeps it.
class KPFBatchModifyResourcesForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFBatchModifyResourcesForm(IKPFJobService& job, WLXRecordList resources, QWidget* parent,
                                IZKRUIService* uiService);

    QTableWidget* resources() const { return m_table; }
    /// What the user would type or pick; a supply type of -1 leaves it.
    void setPrice(const QString& text);
    void setFactor(const QString& text);
    void setSupplyType(int supplyType);

protected:
    void accept() override;

private:
    bool isSupplyTypeFixed(const WLXRecord& resource) const;

    IKPFJobService& m_job;
    const WLXRecordList m_resources;
    QTableWidget* const m_table;
    QRadioButton* const m_keepPrice;
    QRadioButton* const m_byPrice;
    QRadioButton* const m_byFactor;
    QLineEdit* const m_price;
    QLineEdit* const m_factor;
    QComboBox* const m_supply;
};
