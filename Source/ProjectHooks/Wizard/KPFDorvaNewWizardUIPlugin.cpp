#include "Source/ProjectHooks/Wizard/KPFDorvaNewWizardUIPlugin.h"

#include "Source/Entry/Common/KPFDorvaUtils.h"

bool KPFDorvaNewWizardUIPlugin::needRegionInstruction(QMap<QString, QString>& instructions)
{
    instructions.insert("Dorva21清单计价规范(体验版)", c_sRegion19BQInstruction);
    return true;
}

bool KPFDorvaNewWizardUIPlugin::isNeedCustomRegionWLFFile(IKPFBidService* bid, QString& file)
{
    if (!bid || !KPFDorvaUtils::is2006SeriesID(bid))
        return false;
    file = KPFInstallPathUtils::getJOVRegionPath(bid->context()) + "WLFFiles/Bid/NewBidWizard_06.WLF";
    return true;
}
