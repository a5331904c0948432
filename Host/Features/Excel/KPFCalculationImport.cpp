#include "Host/Features/Excel/KPFCalculationImport.h"

#include "Host/Base/KPFException.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Project/KPFHistory.h"

#include <QFileInfo>

namespace {

WLXModel loadCalculation(const QString& path)
{
    try {
        WLXModel model = WLXModelPersistent::loadFromFile(path);
        if (!model.findTable(QString(c_sdbnKPF) + ":BQItem"))
            throw KPFException("其中没有清单表。");
        return model;
    } catch (const std::exception& failure) {
        throw KPFException(QString("工程量计算文件%1无法导入：%2").arg(QFileInfo(path).fileName(), failure.what()));
    }
}

bool flagOf(const WLXRecord& record)
{
    return record.table().hasField(c_spfnIsMeasureItem) && record.asBoolean(c_spfnIsMeasureItem);
}

QString textOf(const WLXRecord& record, const char* field)
{
    return record.table().hasField(field) ? record.asString(field) : QString();
}

} // namespace

int KPFCalculationImport::importCalculation(IKPFJobService& job, const QString& path)
{
    const WLXModel calculation = loadCalculation(path);
    if (job.estiType() != KPFEstiType::BQ)
        throw KPFException(
            QString("工程量计算文件%1是清单计价的结果，不能导入定额计价的工程。").arg(QFileInfo(path).fileName()));
    auto& hooks = job.plugin<IKPFCalculationImportServicePlugin>();
    hooks.call(&IKPFAfterLoadQEMOModelPlugin::afterLoadQEMOModel, calculation);

    const WLXModel project = job.model();
    const WLXTable bqItems = calculation.table(QString(c_sdbnKPF) + ":BQItem");
    const WLXTable normItems = calculation.findTable(QString(c_sdbnKPF) + ":NormItem");
    const WLXRecord root = directTitleTable(project).first();
    const KPFHistory::Action action("导入工程量计算结果");
    WLXUpdateGuard update(project);
    int taken = 0;
    for (const WLXRecord& source : bqItems.records()) {
        const bool isMeasure = flagOf(source);
        const WLXFieldValues common{{pfnCode, textOf(source, pfnCode)},
                                    {pfnDescription, textOf(source, pfnDescription)},
                                    {pfnSpec, textOf(source, pfnSpec)},
                                    {pfnUnit, textOf(source, pfnUnit)},
                                    {pfnQuantityExpr, source.asFloat(pfnQuantity)}};
        WLXFieldValues values = common;
        if (isMeasure) {
            values.emplace_back(pfnIsQuantifiableBill, true);
            values.emplace_back(pfnEstiStyle, int(MeasureEstiStyle::ByNormItems));
        } else {
            values.emplace_back(pfnBQItemTitleID, root.id());
        }
        const WLXRecord item = project.table(isMeasure ? ptnCSXMMeasureItem : ptnFBFXBQItem).appendNew(values);
        if (normItems) {
            const QString link = primaryKeyName(item.table());
            for (const WLXRecord& norm : normItems.createRecordList(wlxFilter("BQItemID = %1", source.id())))
                item.table()
                    .sibling(ptnNormItem)
                    .appendNew({{link, item.id()},
                                {pfnCode, textOf(norm, pfnCode)},
                                {pfnUnit, textOf(norm, pfnUnit)},
                                {pfnQuantityExpr, norm.asFloat(pfnQuantity)}});
        }
        ++taken;
        bool goOn = true;
        for (IKPFAfterTransBQItemToKPFPlugin* hook : hooks.hooks<IKPFAfterTransBQItemToKPFPlugin>())
            goOn = hook->afterTransBQItemToKPF(item) && goOn;
        if (!goOn)
            break;
    }
    update.commit();
    return taken;
}
