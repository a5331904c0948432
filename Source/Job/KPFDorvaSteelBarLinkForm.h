#pragma once

#include "Host/Screens/Job/KPFSteelBarLinkForm.h"

/// A window that shows one reference chart.
class KPFSteelBarImage : public QDialog
{
    Q_OBJECT
public:
    KPFSteelBarImage(QWidget* parent, const QString& imagePath);
};

/// The host's rebar link form, with the charts of usual rebar contents at hand.
class KPFDorvaSteelBarLinkForm : public KPFSteelBarLinkForm
{
    Q_OBJECT
public:
    static bool execute(IZKRUIService* uiService, IKPFJobService* job, QWidget* parent);

private:
    KPFDorvaSteelBarLinkForm(IKPFJobService* job, QWidget* parent, IZKRUIService* uiService);
    QPushButton* createChartButton(const QString& caption, const QString& title, const QString& imagePath);
};
