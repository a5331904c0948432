#pragma once

#include "Host/Engine/WLXModel.h"
#include "Host/UI/ZKRDialog.h"

/// Lets the user pick the BQ item, or under norm pricing the title, that is to receive generated items.
class KPFLocationForm : public ZKRDialog
{
    Q_OBJECT
public:
    KPFLocationForm(QWidget* parent, IZKRUIService* uiService);

    /// Starts on the row with one of the ids, else on the first whose code begins with the text. Empty when cancelled.
    WLXRecord executeFBFX(const WLXDatabase& database, const QList<int>& currentIDs, const QString& code);
};
