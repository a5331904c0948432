/*
 * Holds what the resource grids share: an event handler that answers edit queries ahead of the
 * other listeners, helpers that add or rename columns, and tests on a resource row that edit rules
 * can ask before a value is stored.
 */
#include "Source/Resource/Grids/KPFDorvaResourceGrids.h"

#include "Source/Entry/Common/KPFDorvaUtils.h"

using Columns = KPFBaseGridSettingUtils;

KPFDorvaResourceEventHandler::KPFDorvaResourceEventHandler(IKPFJobService* job)
    : m_job(job), m_is2006(KPFDorvaUtils::is2006SeriesID(job))
{
}

void KPFDorvaResourceEventHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    // The base call comes first, since moveToFront can only reorder a listener that is already
    // attached.
    KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
    dataSource->editHideListeners().moveToFront(this);
    dataSource->editorModeListeners().moveToFront(this);
}

void ResourceColumns::add(WLXGridSetting* setting, const QString& identity, const QStringList& tables,
                          const QString& field, int position)
{
    Columns::addColSetting(setting, identity, "True", identity, tables, QVector<QString>(tables.size(), field).toList(),
                           {}, position);
}

void ResourceColumns::renameTaxRatio(WLXGridSetting* setting)
{
    constexpr char kCompositeCoefficient[] = "综合系数";
    // A grid that already has a column of this name is left alone.
    if (!setting->findColSetting(kCompositeCoefficient))
        Columns::changeCaption(setting, cidTaxRatio, kCompositeCoefficient);
}

bool ResourceRows::willHaveFixedRatio(const WLXGridCell& cell, const QVariant& value)
{
    using Utils = KPFDorvaUtils;
    // The cell's new value stands in for the stored one, and the other half of the pair is read
    // from the record. Changing the unit thus tests the new unit with the stored cost type.
    if (cell.isField(pfnUnit))
        return Utils::isTaxRatioColReadOnly(cell.record, true, value.toString(), cell.record.asInteger(pfnCostTypeID));
    if (cell.isField(pfnCostTypeID))
        return Utils::isTaxRatioColReadOnly(cell.record, true, cell.record.asString(pfnUnit), value.toInt());
    return Utils::isTaxRatioColReadOnly(cell.record);
}

bool ResourceRows::hasOwnBudgetPrice(const WLXRecord& resource)
{
    const QString code = resource.asString(pfnCode);
    return !resource.asBoolean(pfnRateBySum) && !resource.asBoolean(pfnIsPercentRes) && !code.contains("RGFTZ") &&
           !code.contains("JXFTZ") && !code.contains("CLFTZ");
}
