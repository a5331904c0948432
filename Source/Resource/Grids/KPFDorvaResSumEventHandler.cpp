#include "Source/Resource/Grids/KPFDorvaResSumEventHandler.h"

#include "Host/Features/NormLibrary/KPFResourceService.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

#include <QBrush>

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

/// Reads what a Chinese input method has typed; an emptied cell is 0.
bool parseTypedPrice(QVariant& value, double& price)
{
    const QString text = KPFStrUtils::getEnglishString(value.toString());
    value = trim(text).isEmpty() ? "0" : text;
    return Utils::tryParseExpression(trim(value.toString()), price);
}

void storeBudgetPrice(const WLXRecord& resource, double price)
{
    if (resource.asBoolean(pfnIsForceModifyBudgetRate))
        resource.setAsFloat(pfn__BudgetRate, price);
    else if (resource.asBoolean(ResField::AllowBalance))
        resource.setAsFloat(pfn_BudgetRate, price);
}

} // namespace

void KPFDorvaResSumEventHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled)
{
    if (role == Qt::BackgroundRole && cell.isField(pfnMarketPreTaxRate) && cell.record.asBoolean(pfnIsProvisional) &&
        Utils::is06SeriesBQEstiAVTTaxMethod(m_job)) {
        value = QBrush(QColor(215, 215, 215));
        handled = true;
    }
}

void KPFDorvaResSumEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled)
{
    if (!cell.field || !cell.record)
        return;
    if (!Utils::isValidResourceInput(cell.field, value)) {
        handled = true;
        return;
    }

    double price = 0;
    if (refusesMaterialFlag(cell, value)) {
        handled = true;
    } else if (cell.isField(pfnMarketRate)) {
        if (parseTypedPrice(value, price))
            value = fRound(price, precision(cell.record.model(), pfnResRate));
    } else if (cell.isField(ResField::BudgetTaxRate) || cell.isField(pfnBudgetRate)) {
        handled = true;
        if (!Utils::tryParseExpression(value.toString(), price)) {
            TXRBMessageBox::tip("只能输入数字或表达式，请重新输入！");
            return;
        }
        storeBudgetPrice(cell.record, price);
    }

    const bool is2006Vat = Utils::is06SeriesBQEstiAVTTaxMethod(m_job);
    if (is2006Vat && ResourceRows::willHaveFixedRatio(cell, value))
        cell.record.setAsFloat(pfnTaxRatio, 1);
    if (cell.isField(ResField::Balance) && (is2006Vat || Utils::is2000SeriesID(m_job) || Utils::is2009SeriesID(m_job)))
        responseBalaceEditHide(cell.record, value, handled);
}

bool KPFDorvaResSumEventHandler::refusesMaterialFlag(const WLXGridCell& cell, const QVariant& value,
                                                     const QString& provisionalRefusal) const
{
    if (m_job->pricingMode() != PricingMode::BQ)
        return false;
    const WLXRecord& resource = cell.record;
    const bool isEvaluated = bool(linkOf(resource, ptnEvaluationDetailResource));
    if (cell.isField(pfnIsProvisional) && value.toBool() && (isEvaluated || isOwnerSupplied(resource))) {
        TXRBMessageBox::tip(m_is2006 ? "该材料已被关联甲供或甲方评标材料，请先取消关联，再设置暂估材料."
                                     : provisionalRefusal);
        return true;
    }
    if (cell.isField(pfnSupplyTypeID) && SupplyType(value.toInt()) == SupplyType::Owner &&
        (isEvaluated || resource.asBoolean(pfnIsProvisional))) {
        TXRBMessageBox::tip(ownerSupplyRefusal(m_is2006));
        resource.setAsBoolean(ResField::IsTotalOSMSupply, false);
        return true;
    }
    return false;
}

void KPFDorvaResSumEventHandler::responseBalaceEditHide(const WLXRecord& resource, QVariant& value, bool& handled) const
{
    double balance = 0;
    if (!parseTypedPrice(value, balance)) {
        TXRBMessageBox::tip("价差列只能输入数字或表达式，请重新输入！");
        handled = true;
    } else if (!sameValue(balance, resource.asFloat(ResField::Balance))) {
        KPFResourceUtils::modifyMarketPreTaxRate(resource, resource.asFloat(pfnBudgetRate) + balance, false, m_job);
        m_job->service<IKPFResourceService>().notifyPriceChanged(resource, sameValue(balance, 0));
        handled = true;
    }
}

void KPFDorvaResSumEventHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if ((cell.isColumn(cidBudgetTaxRate) || cell.isColumn(cidBudgetRate)) && Utils::is2000SeriesAndNormEsti(m_job)) {
        editable = ResourceRows::hasOwnBudgetPrice(cell.record);
        handled = true;
        return;
    }
    const bool isSupplyType = cell.isField(pfnSupplyTypeID);
    const bool isListedMix = isSupplyType && !Utils::isCanModifySupplyTypeID(cell.record) &&
                             m_job->option().asBoolean(ResField::PreMixedConcreteListDetail);
    const bool isFixedByOwner = (isSupplyType || cell.isField(pfnIsProvisional)) && Utils::isOwner(m_job);
    if (isListedMix || isFixedByOwner || (cell.isField(pfnTaxRatio) && Utils::isTaxRatioColReadOnly(cell.record))) {
        editable = false;
        handled = true;
    }
}

void KPFDorvaJobAdjustResSumEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&,
                                                          bool& handled)
{
    if (!cell.field || !cell.record)
        return;
    if (!Utils::isValidResourceInput(cell.field, value) ||
        refusesMaterialFlag(cell, value, "该材料已被关联发包人或承包人供应材料，请先取消关联，再设置暂估材料.")) {
        handled = true;
        return;
    }
    if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
        return;
    if (ResourceRows::willHaveFixedRatio(cell, value))
        cell.record.setAsFloat(pfnTaxRatio, 1);
    if (cell.isField(pfnFactor)) {
        // The grid never stores a typed coefficient itself.
        handled = true;
        editFactor(cell, value);
    }
}

void KPFDorvaJobAdjustResSumEventHandler::editFactor(const WLXGridCell& cell, QVariant& value) const
{
    const WLXRecord& row = cell.record;
    const QString text = trim(KPFStrUtils::getEnglishString(value.toString()));
    if (text.isEmpty()) {
        row.setIsNull(pfn_Factor);
        row.setIsNull(pfnFactor);
        KPFResourceUtils::modifyMarketPreTaxRate(row, row.asFloat(pfnOriginalMarketRate), false, m_job);
        return;
    }
    double factor = 0;
    if (!Utils::tryParseExpression(text, factor)) {
        TXRBMessageBox::tip("请输入大于0的数值，请重新输入!");
    } else if (factor < 0) {
        value = cell.field.asString();
        TXRBMessageBox::tip("输入的系数小于0！");
    } else if (sameValue(factor, 0, 1e-12)) {
        value = cell.field.asString();
        TXRBMessageBox::tip("请输入大于0的数值，请重新输入!");
    } else if (!sameValue(factor, row.asFloat(pfnFactor), 1e-12)) {
        KPFResourceUtils::modifyMarketPreTaxRate(row, row.asFloat(pfnOriginalMarketRate) * factor, false, m_job);
        row.setAsFloat(pfnFactor, factor);
        row.setAsFloat(pfn_Factor, factor);
        KPFResourceUtils::setPriceSource(row.asFloat(pfnBudgetRate), row.asFloat(pfnMarketRate), row);
    }
}

void KPFDorvaJobAdjustResSumEventHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if ((cell.isField(pfnSupplyTypeID) || cell.isField(pfnIsProvisional)) && Utils::isOwner(m_job)) {
        editable = false;
        handled = true;
    } else if (cell.isField(pfnTaxRatio) && Utils::isTaxRatioColReadOnly(cell.record)) {
        editable = false;
        handled = true;
    } else if (cell.isField(pfnMarketPreTaxRate) && Utils::is06SeriesBQEstiAVTTaxMethod(m_job)) {
        editable = cell.record.asBoolean("CanModifyMarketRate") && !cell.record.asBoolean(pfnIsProvisional);
        handled = true;
    }
}
