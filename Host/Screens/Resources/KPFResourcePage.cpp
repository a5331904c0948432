#include "Host/Screens/Resources/KPFResourcePage.h"

#include "Host/Engine/WLXEngine.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/KPFFrameURLs.h"

namespace {

class KPFResSumGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        return {getJobService()->model().table(ptnResource).createView(pfnIsRefered)};
    }
    QString getGridSettingFileName() override { return hostSettingFile("ResourceSummary.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFResourceGridHandler>(*getJobService());
    }
    IZKRToolBar* createToolBar() override { return newToolBar(); }
};

bool isMarketPrice(const WLXGridCell& cell)
{
    return cell.isField(pfnMarketRate) || cell.isField(pfnMarketPreTaxRate) || cell.isField(ResField::Balance);
}

double typedPrice(const QVariant& value)
{
    const QString text = trim(KPFStrUtils::getEnglishString(value.toString()));
    const WLXValue price = text.isEmpty() ? WLXValue(0) : wlx::evaluate(text);
    if (!isNumeric(price.asString()))
        throw KPFException(QString("“%1”不是数字。").arg(text));
    return price.asFloat();
}

} // namespace

void KPFResSumGroupFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    pages->add<KPFResSumGridFrame>(fnResSumGridFrame, "人材机汇总");
}

void KPFResourceGridHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if (!isMarketPrice(cell))
        return;
    const WLXRecord resource = cell.field.record();
    editable = !resource.asBoolean(pfnRateBySum) && !resource.asBoolean(pfnMarketRateLocked);
    handled = true;
}

void KPFResourceGridHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled)
{
    if ((handled = cell.isField(pfnSupplyTypeID)))
        style = ZKREditStyle::DropDownList;
}

void KPFResourceGridHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values,
                                               bool& handled)
{
    if ((handled = cell.isField(pfnSupplyTypeID))) {
        items = QStringList{"自行采购", "甲供材料"};
        values = QStringList{intToStr(int(SupplyType::Contractor)), intToStr(int(SupplyType::Owner))};
    }
}

void KPFResourceGridHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled)
{
    if (!(handled = isMarketPrice(cell)))
        return;
    const WLXRecord resource = cell.field.record();
    const double typed = typedPrice(value);
    if (sameValue(typed, cell.field.asFloat()))
        return;

    const bool isWithTax = cell.isField(pfnMarketRate);
    const int digits =
        KPFSharePrecisionUtils::getPrecision(m_job.model(), isWithTax ? pfnResRate : pfnMarketPreTaxRate);
    const double price =
        fRound(typed + (cell.isField(ResField::Balance) ? resource.asFloat(pfnBudgetRate) : 0), digits);
    if (isWithTax)
        resource.setAsFloat(pfn_MarketRate, price);
    else
        KPFResourceUtils::modifyMarketPreTaxRate(resource, price, false, &m_job);
    m_job.service<IKPFResourceService>().notifyPriceChanged(resource,
                                                            sameValue(resource.asFloat(ResField::Balance), 0));
}

/// The region keeps a fill from giving a resource two roles that exclude each other.
void KPFResourceGridHandler::onQueryCanFillCell(const WLXGridCell& source, const WLXGridCell& target, bool& allowed,
                                                bool&)
{
    if (!source.field || !target.field)
        return;
    m_job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFFieldRangeFillPlugin::doFieldRangeFill, source.field.record(),
                                                     target.field.record(), target.field.fieldName(), allowed);
}

/// A detail row's resource field was edited: the norm feature may correct the resource.
void KPFResourceGridHandler::onAfterEdit(const WLXGridCell& cell, bool&)
{
    if (!cell.field || !cell.isTable(ptnLMMDetail) || cell.field.record() == cell.record)
        return;
    m_job.plugin<IKPFNormServicePlugin>().call(&IKPFAfterModifyLMMResInfoPlugin::doAfterModifyLMMResInfo, cell.record,
                                               cell.field.fieldName(), WLXRecord());
}
