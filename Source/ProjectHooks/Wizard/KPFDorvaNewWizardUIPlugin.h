#pragma once

#include "Host/Plugin/KPFRegionPlugin.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// How the new-project wizard's pages look in the province: the cost way is always offered, the trial specification
/// comes with its warning, and a bid of the 2006 series lists its unit projects by trade.
class KPF_DORVA_EXPORT KPFDorvaNewWizardUIPlugin : public KPFNewWizardUIPlugin
{
public:
    bool needRegionInstruction(QMap<QString, QString>& instructions) override;
    bool needBuildingLevel() override { return false; }
    bool needProjectCode() override { return false; }
    bool needUnitName(int /*index*/) override { return true; }
    bool needUnitCode(int /*index*/, int /*normDBID*/) override { return false; }
    bool needCostWayStyle() override { return true; }
    bool isNeedCustomRegionWLFFile(IKPFBidService* bid, QString& file) override;
};
