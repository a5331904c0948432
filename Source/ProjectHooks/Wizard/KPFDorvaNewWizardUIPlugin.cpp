#include "Source/ProjectHooks/Wizard/KPFDorvaNewWizardUIPlugin.h"

#include "Source/Entry/Common/KPFDorvaUtils.h"

bool KPFDorvaNewWizardUIPlugin::needRegionInstruction(QMap<QString, QString>& instructions)
{
    instructions.insert("Dorva21清单计价规范(体验版)", c_sRegion19BQInstruction);
    // The older interface of 2018 carries no price composition, so a bid exported under it comes back without its
    // norm items.
    instructions.insert("Dorva18清单计价规范",
                        "此接口的电子标书不含单价构成：导出的投标文件再导入时，清单下的定额子目和工料机将全部丢失。"
                        "投标请选用“Dorva省建设工程工程量清单(2018，新接口)”。");
    return true;
}

bool KPFDorvaNewWizardUIPlugin::isNeedCustomRegionWLFFile(IKPFBidService* bid, QString& file)
{
    if (!bid || !KPFDorvaUtils::is2006SeriesID(bid))
        return false;
    file = KPFInstallPathUtils::getJOVRegionPath(bid->context()) + "WLFFiles/Bid/NewBidWizard_06.WLF";
    return true;
}
