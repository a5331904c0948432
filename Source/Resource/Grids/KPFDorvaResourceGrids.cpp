#include "Source/Resource/Grids/KPFDorvaResourceGrids.h"

#include "Source/Entry/Common/KPFDorvaUtils.h"

using Columns = KPFBaseGridSettingUtils;

KPFDorvaResourceEventHandler::KPFDorvaResourceEventHandler(IKPFJobService* job)
    : m_job(job), m_is2006(KPFDorvaUtils::is2006SeriesID(job))
{
}

void KPFDorvaResourceEventHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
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
    if (!setting->findColSetting(kCompositeCoefficient))
        Columns::changeCaption(setting, cidTaxRatio, kCompositeCoefficient);
}
