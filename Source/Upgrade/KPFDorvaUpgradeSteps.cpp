/*
 * Brings tables of an upgraded project in line with the installed templates and norm databases.
 * The steps share no state: each works on the model it is given and writes its result back there.
 * refreshCostIndex merges row by row, while dealProjectIndexInfoTbl replaces its whole table with
 * the one in the file that getProjIndexTplFileName picks. A step whose template file or norm
 * database is absent leaves the project as it was.
 */
#include "Source/Upgrade/KPFDorvaUpgradeSteps.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr char kCostIndex[] = "CostIndex";

} // namespace

QString KPFDorvaUpgradeSteps::costIndexTemplatePath(const IKPFContextService& context, const QString& pattern)
{
    return QString(pattern).replace("%1", KPFInstallPathUtils::getJOVRegionPath(context));
}

void KPFDorvaUpgradeSteps::refreshCostIndex(const WLXModel& model, const QString& templatePath,
                                            const std::function<bool(int id)>& replaces)
{
    const WLXTable target = model.findTable(kCostIndex);
    if (!target || !fileExists(templatePath))
        return;
    const WLXTable source = KPFShareWLXUtils::loadWLXModel(templatePath).findTable(kCostIndex);
    if (!source)
        return;
    // Rows are matched by ID. With template rows 1, 2, 3 and project rows 1, 2, 9, row 3 is added,
    // 1 and 2 may get a new formula, and 9 stays as it is.
    for (const WLXRecord& row : source.records()) {
        const WLXRecord own = target.findByID(row.id());
        if (!own) {
            const WLXRecord added = target.newRecord();
            added.assign(row);
            target.append(added);
            continue;
        }
        const QString formula = source.hasField(pfnValue) ? row.expression(pfnValue) : QString();
        if (target.hasField(pfnValue) && replaces(row.id()) && !sameText(own.expression(pfnValue), formula))
            own.setExpression(pfnValue, formula);
    }
}

QString KPFDorvaUpgradeSteps::getProjIndexTplFileName(KPFNormDBList& normDBs, const WLXModel& model)
{
    const INormDBInfo* normDB = normDBs.findNormDB(WLXPropTable(model.findTable(ptnOption)).asInteger(pfnNormDBID));
    const WLXPropTable option = model.findTable(ptnOption);
    // A project without the estimate-type field counts as type 0, the first entry of
    // c_EstiTemplatePaths.
    const int estiType = option.hasField(pfnEstiType) ? option.asInteger(pfnEstiType) : 0;
    // An estimate type that the installation has no templates for has no file.
    if (!normDB || estiType < 0 || estiType >= int(std::size(c_EstiTemplatePaths)))
        return {};
    const INormDBSeries& series = normDB->series();
    return series.fullPath(series.location + c_EstiTemplatePaths[estiType] + "工程概况模板\\" + "指标信息.WLX");
}

void KPFDorvaUpgradeSteps::dealProjectIndexInfoTbl(KPFNormDBList& normDBs, const WLXModel& model)
{
    const QString path = getProjIndexTplFileName(normDBs, model);
    const WLXTable info = model.findTable("ProjectIndexInfo");
    if (path.isEmpty() || !info || !fileExists(path))
        return;
    const WLXTable source = KPFShareWLXUtils::loadWLXModel(path).findTable("ProjectIndexInfo");
    if (!source)
        return;
    // Cleared only now that the template's table is loaded, so a failed lookup can't leave the
    // project with an emptied table.
    info.clear();
    info.appendFrom(source.records());
}

void KPFDorvaUpgradeSteps::dealAdvancePayment(KPFNormDBList& normDBs, const WLXModel& model)
{
    if (!KPFDorvaUtils::is2018SeriesID(model))
        return;
    if (const INormDBInfo* normDB = normDBs.findNormDB(WLXPropTable(model.findTable(ptnOption)).asInteger(pfnNormDBID)))
        KPFDorvaUtils::dealAdvancePayment(normDB->series().location, model, normDB);
}
