#pragma once

#include "Host/UI/ZKRDialog.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransController.h"

class QComboBox;
class QLineEdit;

/// Says under which BQ item or title the generated items go.
class KPFDorvaVerticalTransAdvancedSettingForm : public ZKRDialog
{
    Q_OBJECT
public:
    KPFDorvaVerticalTransAdvancedSettingForm(KPFDorvaVerticalTransController* controller, QWidget* parent,
                                             IZKRUIService* uiService);

    void accept() override;
    void reject() override;

private:
    void createLayout();
    void loadOption();
    void initLocCombox(const WLXTable& locations);
    void cmbLocationChanged(int index);
    void btnBrowseClick();
    void updateActions();

    const WLXModel m_model;
    const WLXPropTable m_option;
    const bool m_isBQEsti;
    /// The BQ items, or the titles under norm pricing.
    const WLXTable m_places;
    QComboBox* m_locations;
    QLineEdit* m_place;
    QPushButton* m_browse;

    QString m_codeText;
    QString m_locationText = "-1";
    NormItemLocation m_location = NormItemLocation::None;
    WLXRecord m_chosen;
};

/// The dialog in which the user classes the items for vertical transport. OK runs the calculation.
class KPFDorvaVerticalTransForm : public ZKRDialog
{
    Q_OBJECT
public:
    KPFDorvaVerticalTransForm(KPFDorvaVerticalTransController* controller, QWidget* parent, IZKRUIService* uiService);

    void accept() override;

private:
    void showAdvancedSettings();

    KPFDorvaVerticalTransController* const m_controller;
    KPFDorvaVerticalTransAdvancedSettingForm* m_advanced = nullptr;
};
