#pragma once

#include "Host/Features/Surcharges/KPFOverHighService.h"
#include "Host/UI/ZKRDialog.h"

/// A frame option: measures take no height classes.
inline constexpr char joIsOverHighNotNeedMeasureItem[] = "IsOverHighNotNeedMeasureItem";

/// The height classes of the items or, when averaged, the floor area of each class. OK generates the surcharge.
class KPFOverHighForm : public ZKRDialog
{
    Q_OBJECT
public:
    KPFOverHighForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

    void accept() override;

private:
    KPFOverHighService& m_service;
    WLXModel m_settings;
};
