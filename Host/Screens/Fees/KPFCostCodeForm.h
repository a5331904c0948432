#pragma once

#include "Host/Engine/WLX.h"
#include "Host/UI/ZKRDialog.h"

class IKPFJobService;
class KPFModelGridFrame;

/// The cost codes that a fee-summary line may be based on; OK picks the current one.
class KPFCostCodeForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFCostCodeForm(QWidget* parent, IZKRUIService* uiService, const IKPFJobService& job, const WLXRecord& line,
                    const QString& settingFile);

    /// The code of the current row, or empty.
    QString pickedCode() const;
    /// Makes the row of the code the current one; false when the list lacks it.
    bool pick(const QString& code);

private:
    WLXModel m_codes;
    KPFModelGridFrame* m_grid;
};
