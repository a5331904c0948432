#include "Source/Resource/Grids/KPFDorvaForceResItemBudgetRateForm.h"

#include "Source/Resource/KPFDorvaPriceRules.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMostDecimals = 3;

bool is2006Vat(const WLXRecord& resource)
{
    return KPFDorvaUtils::is2006SeriesID(resource.model()) && KPFDorvaUtils::isAVTTaxMethod(resource.model());
}

/// The price of a mix and those of its components depend on each other.
bool canBeForced(const WLXRecord& resource)
{
    const WLXTable components = resource.model().findTable(ptnMixResLMMDetail);
    return !resource.asBoolean(pfnHasDetail) && components && !PriceRules::linkOf(resource, components);
}

} // namespace

KPFDorvaForceResItemBudgetRateForm::KPFDorvaForceResItemBudgetRateForm(const WLXRecord& resource)
    : ZKRDialog(nullptr, nullptr), m_resource(resource), m_edit(new QLineEdit)
{
    setWindowTitle("强制修改人材机预算价");
    resize(400, 280);

    auto* group = new QGroupBox(windowTitle());
    auto* form = new QFormLayout(group);
    form->addRow("预算价为:", m_edit);
    auto* hint = new QLabel("温馨提示:\n资源不能含有明细或者作为明细出现，暂估材料请谨慎修改。");
    hint->setWordWrap(true);
    form->addRow(hint);
    mainLayout()->insertWidget(0, group);

    const QString price = resource.asString(is2006Vat(resource) ? ResField::BudgetTaxRate : pfnBudgetRate);
    m_edit->setText(isNumeric(price) ? price : QString());
    m_edit->setFocus();
    okButton()->setEnabled(canBeForced(resource));
}

void KPFDorvaForceResItemBudgetRateForm::accept()
{
    const QString text = m_edit->text();
    if (!isNumeric(text))
        return refuse("输入的不是数字！");
    if (text.section('.', 1, 1).size() > kMostDecimals)
        return refuse("强制修改预算价精度控制为3位小数，请重新输入！");

    if (m_resource.hasField(pfnIsForceModifyBudgetRate) && m_resource.hasField(pfn__BudgetRate)) {
        WLXUpdateGuard update(m_resource.model());
        m_resource.setAsFloat(pfn__BudgetRate, strToFloat(text));
        m_resource.setAsBoolean(pfnIsForceModifyBudgetRate, true);
        // Writing a derived price back pins it.
        const WLXField preTax = m_resource.findField(pfn_MarketPreTaxRate);
        if (is2006Vat(m_resource) && preTax && preTax.fieldKind() == WLXFieldKind::CalculatedUnlessSet &&
            preTax.dataIsNull())
            preTax.setValue(preTax.value());
        update.commit();
    }
    ZKRDialog::accept();
}

void KPFDorvaForceResItemBudgetRateForm::refuse(const QString& reason)
{
    TXRBMessageBox::tip(reason);
    m_edit->setFocus();
    m_edit->selectAll();
}
