#include "Host/Features/Excel/KPFCalculationImport.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Project/KPFHistory.h"

#include <QFileInfo>

namespace {

QString tableName(const char* database, const char* table)
{
    return QString(database) + ':' + table;
}

/// The calculation, which must hold the table that the project takes: BQ items for BQ estimates, norm items for
/// norm estimates.
WLXModel loadCalculation(const QString& path, const QString& needed)
{
    try {
        WLXModel model = WLXModelPersistent::loadFromFile(path);
        if (!model.findTable(needed))
            throw KPFException(needed.endsWith("BQItem") ? "其中没有清单表。" : "其中没有定额表。");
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

/// A calculation counts a norm item in the norm's unit ("1" of "100m2"); the item's quantity expression is written in
/// the plain unit.
double normQuantityExpr(const WLXRecord& norm)
{
    return norm.asFloat(pfnQuantity) * KPFStrUtils::getUnitFactor(textOf(norm, pfnUnit));
}

/// A norm that the library knows is filled from it; one that it does not stays as the calculation gave it. Either
/// way it keeps the calculated quantity.
void fillFromLibrary(IKPFJobService& job, const WLXRecord& norm, const WLXRecord& source)
{
    try {
        job.service<IKPFNormItemSmartInput>().fillByCode(norm, norm.asString(pfnCode));
    } catch (const KPFException&) {
    }
    norm.setValue(pfnQuantityExpr, normQuantityExpr(source));
}

/// The fields that a calculated item, BQ item or norm item, brings along.
WLXFieldValues calculatedFields(const WLXRecord& source)
{
    return {{pfnCode, textOf(source, pfnCode)},
            {pfnDescription, textOf(source, pfnDescription)},
            {pfnSpec, textOf(source, pfnSpec)},
            {pfnUnit, textOf(source, pfnUnit)},
            {pfnQuantityExpr, source.asFloat(pfnQuantity)}};
}

/// A project of norm estimates takes the calculated norm items: at the end of its sub-item works, or, for one marked
/// as a measure, as a measure priced by that norm.
int importNormItems(IKPFJobService& job, const WLXTable& normItems)
{
    const WLXModel project = job.model();
    const WLXTable items = directItemTable(project);
    const WLXRecord root = directTitleTable(project).first();
    int taken = 0;
    for (const WLXRecord& source : normItems.records()) {
        if (!flagOf(source)) {
            fillFromLibrary(job,
                            items.appendNew({{pfnNormItemTitleID, root.id()},
                                             {pfnCode, textOf(source, pfnCode)},
                                             {pfnDescription, textOf(source, pfnDescription)},
                                             {pfnUnit, textOf(source, pfnUnit)}}),
                            source);
        } else {
            WLXFieldValues values = calculatedFields(source);
            values.emplace_back(pfnIsQuantifiableBill, true);
            values.emplace_back(pfnEstiStyle, int(MeasureEstiStyle::ByNormItems));
            const WLXRecord measure = project.table(ptnCSXMMeasureItem).appendNew(values);
            fillFromLibrary(job,
                            project.table(ptnCSXMNormItem)
                                .appendNew({{pfnMeasureItemID, measure.id()},
                                            {pfnCode, textOf(source, pfnCode)},
                                            {pfnDescription, textOf(source, pfnDescription)},
                                            {pfnUnit, textOf(source, pfnUnit)}}),
                            source);
        }
        ++taken;
    }
    return taken;
}

} // namespace

int KPFCalculationImport::importCalculation(IKPFJobService& job, const QString& path)
{
    const bool byBQ = job.estiType() == KPFEstiType::BQ;
    const WLXModel calculation =
        loadCalculation(path, byBQ ? tableName(c_sdbnKPF, "BQItem") : tableName(c_sdbnHJX, "NormItem"));
    auto& hooks = job.plugin<IKPFCalculationImportServicePlugin>();
    hooks.call(&IKPFAfterLoadQEMOModelPlugin::afterLoadQEMOModel, calculation);

    const WLXModel project = job.model();
    const KPFHistory::Action action("导入工程量计算结果");
    WLXUpdateGuard update(project);
    if (!byBQ) {
        const int taken = importNormItems(job, calculation.table(tableName(c_sdbnHJX, "NormItem")));
        update.commit();
        return taken;
    }
    const WLXTable bqItems = calculation.table(tableName(c_sdbnKPF, "BQItem"));
    const WLXTable normItems = calculation.findTable(tableName(c_sdbnKPF, "NormItem"));
    const WLXRecord root = directTitleTable(project).first();
    int taken = 0;
    for (const WLXRecord& source : bqItems.records()) {
        const bool isMeasure = flagOf(source);
        WLXFieldValues values = calculatedFields(source);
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
                fillFromLibrary(
                    job,
                    item.table()
                        .sibling(ptnNormItem)
                        .appendNew(
                            {{link, item.id()}, {pfnCode, textOf(norm, pfnCode)}, {pfnUnit, textOf(norm, pfnUnit)}}),
                    norm);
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
