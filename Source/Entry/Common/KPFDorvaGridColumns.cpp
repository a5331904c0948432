#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

using Columns = KPFBaseGridSettingUtils;

bool KPFDorvaUtils::isCostRatioCol(const WLXGridDataSource* dataSource, int col)
{
    return dataSource && sameText(dataSource->columnIdentity(col), cidCostRatio);
}

void KPFDorvaUtils::changeColByCaption(WLXGridSetting* setting, const QString& oldCaption, const QString& newCaption)
{
    if (const int index = Columns::indexOfColCaption(setting, oldCaption); index != -1)
        setting->colSettings()[index].caption = newCaption;
}

void KPFDorvaUtils::changeColByCaption(WLXGridSetting* setting, const QMap<QString, QString>& captions)
{
    for (auto caption = captions.begin(); caption != captions.end(); ++caption)
        changeColByCaption(setting, caption.key(), caption.value());
}

void KPFDorvaUtils::deleteColByCaption(WLXGridSetting* setting, const QString& caption)
{
    if (const int index = Columns::indexOfColCaption(setting, caption); index != -1)
        setting->colSettings().removeAt(index);
}

void KPFDorvaUtils::deleteColByCaption(WLXGridSetting* setting, const QStringList& captions)
{
    for (const QString& caption : captions)
        deleteColByCaption(setting, caption);
}

void KPFDorvaUtils::delWLFFieldShow(WLXGridSetting* setting, const QString& colName)
{
    // The first column carries the tree.
    if (Columns::indexOfCol(setting, colName) <= 0)
        return;
    for (const char* table : {ptnCSXMMeasureItemTitle, ptnCSXMMeasureItem}) {
        Columns::setColEditField(setting, colName, table, {});
        Columns::setColDisplayExpr(setting, colName, table, {});
    }
}

void KPFDorvaUtils::editWLFColExpr(WLXGridSetting* setting, const QString& tableName, const QString& colName,
                                   const QString& editField, const QString& displayExpr)
{
    Columns::setColEditField(setting, colName, tableName, editField);
    Columns::setColDisplayExpr(setting, colName, tableName, '=' + displayExpr);
}

void KPFDorvaUtils::switchColDisplay(WLXGridSetting* setting, const IKPFJobService* job, IZKRUIService* uiService,
                                     const QString& frameName, const QString& colName)
{
    const ZKRColSetting* column = setting ? setting->findColSetting(colName) : nullptr;
    if (!column)
        return;
    Columns::setColVisible(setting, colName, !column->visibleCondition.contains("true", Qt::CaseInsensitive));

    auto* frame = uiService ? uiService->getFrameByURL<KPFGridFrame>(frameName) : nullptr;
    if (!frame || !job)
        return;
    const QString permitted = frame->queryOption(c_sColsPermitDisplay).toString().trimmed();
    uiService->desktop().storeColumns(*setting, IKPFAppDeskTop::configKey(frame->getWLFCfgModuleDesc(), *job),
                                      permitted);
    frame->refresh();
}
