// The published-price dialog answered as the estimator does in the tour: November's sand taken, the dialog shown
// with the price it gave, then closed.
#pragma once

#include "Host/Screens/Resources/KPFPriceLibraryForm.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>

inline void willTakeNovembersSand(KPFTour& tour)
{
    tour.prompt().willRun([&tour](QDialog& dialog) {
        auto* form = dialog.findChild<KPFPriceLibraryForm*>();
        KPFTour::require(form && form->choosePeriod("2026年11月 信息价") && form->choose("XX0003"),
                         "the library lists November's sand");
        press(dialog, "取价");
        tour.photograph(dialog);
        press(dialog, "关闭");
    });
}
