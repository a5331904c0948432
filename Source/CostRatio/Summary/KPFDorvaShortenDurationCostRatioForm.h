#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class KPFDorvaShortenDurationCostRatioGridFrame;
class ZKRWindowComboBoxEx;

/// The drop-down of the measure for a shorter construction period: the region's ratios for the project's trade, of
/// which the user ticks one for the measure's formula, the project's options and the measure's description.
class KPF_DORVA_EXPORT KPFDorvaShortenDurationCostRatioForm : public ZKRDialog
{
public:
    KPFDorvaShortenDurationCostRatioForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService* jobService,
                                         WLXRecord formulaRow);
    ~KPFDorvaShortenDurationCostRatioForm() override;

    void setComboBox(ZKRWindowComboBoxEx* box) { m_comboBox = box; }
    WLXModel model() const { return m_model; }

    void accept() override;
    void reject() override;

    /// The percentage at the end of the figures before the first "%", with the "%"; empty without a "%" or when it
    /// ends the text. "工期2.5%" gives "5%".
    static QString percentageText(const QString& text);

private:
    void applyChoice();
    void closePopup();

    IKPFJobService* m_job;
    ZKRWindowComboBoxEx* m_comboBox = nullptr;
    WLXModel m_model;
    WLXRecord m_formulaRow;
    std::unique_ptr<KPFDorvaShortenDurationCostRatioGridFrame> m_frame;
};

/// Shows the form as the popup of the measure's description cell. False where the cell is not that of such a measure.
KPF_DORVA_EXPORT bool popupShortenDurationCostRatio(IZKRUIService* uiService, IKPFJobService* job,
                                                    ZKRWindowComboBoxEx* box, const WLXField& field,
                                                    const WLXRecord& measure);
