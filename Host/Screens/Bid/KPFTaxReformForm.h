#pragma once

#include "Host/Features/Job/KPFBidTaxReformSwitch.h"
#include "Host/UI/ZKRDialog.h"

class QComboBox;
class QListWidget;

/// 税改切换: the tax method that the bid moves to, and the adjustment file under which it does, from those that the
/// region allows for the method. OK moves the bid and reprices its resources' tax ratios. For a unit project (调整税率)
/// the tax method stays the bid's, and only the file is chosen.
class KPFTaxReformForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFTaxReformForm(IKPFBidService& bid, QWidget* parent, IZKRUIService* uiService);
    KPFTaxReformForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

    void chooseTaxMethod(TaxMethod method);
    /// The descriptions of the files offered for the chosen tax method.
    QStringList files() const;
    bool chooseFile(const QString& description);

protected:
    void accept() override;

private:
    KPFTaxReformForm(IKPFService& project, QWidget* parent, IZKRUIService* uiService);
    void refreshFiles();

    IKPFService& m_project;
    std::function<WLXRecordList(TaxMethod)> m_adjustments;
    std::function<bool(TaxMethod, int)> m_run;
    QComboBox* const m_taxMethod;
    QListWidget* const m_files;
    WLXRecordList m_offered;
};
