/*
 * Sets the market price, the supply type or both for a list of resources handed over by the
 * caller. The table only shows the resources; the choices below it are read when the user presses
 * OK. accept checks all input first, then has the market price service change the prices and
 * writes the supply types itself, both under one update guard. Whether a supply type may change is
 * asked of the region's plugin, once for the table and again on OK.
 */
#include "Host/Screens/Resources/KPFBatchModifyResourcesForm.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

constexpr char kFixedSupply[] = "不可修改";

QString supplyCaption(SupplyType type)
{
    // Every type other than Owner gets the second caption, so the combo box must offer only types
    // that the two captions tell apart.
    return type == SupplyType::Owner ? "甲供材料" : "自行采购";
}

/// A number typed with full-width digits or blanks counts; anything else is no number.
bool readNumber(const QString& typed, double& value)
{
    // The text is normalised and trimmed before the test, and value is left untouched when the
    // test fails.
    const QString text = trim(KPFStrUtils::getEnglishString(typed));
    if (!isNumeric(text))
        return false;
    value = strToFloat(text);
    return true;
}

} // namespace

KPFBatchModifyResourcesForm::KPFBatchModifyResourcesForm(IKPFJobService& job, WLXRecordList resources, QWidget* parent,
                                                         IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_resources(std::move(resources)), m_table(new QTableWidget(0, 6)),
      m_keepPrice(new QRadioButton("不修改")), m_byPrice(new QRadioButton("设为")),
      m_byFactor(new QRadioButton("按当前价乘以系数")), m_price(new QLineEdit), m_factor(new QLineEdit("1")),
      m_supply(new QComboBox)
{
    setWindowTitle("批量修改人材机");
    resize(820, 460);
    // Under general value-added tax the price shown is the one without tax; the same flag picks
    // the caption and the field, which must agree.
    const bool withoutTax = job.taxMethod() == TaxMethod::GeneralVat;
    const QString priceCaption = withoutTax ? "不含税市场价" : "市场价";
    mainLayout()->addWidget(new QLabel(QString("已选 %1 项人材机：").arg(m_resources.count())));
    m_table->setHorizontalHeaderLabels({"编码", "名称", "规格型号", "单位", priceCaption, "供货方式"});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The sixth column gets no width because it stretches over the rest of the table.
    for (const auto& [column, width] : {std::pair(0, 120), {1, 180}, {2, 140}, {3, 60}, {4, 110}})
        m_table->setColumnWidth(column, width);
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < m_resources.count(); ++row) {
        const WLXRecord& resource = m_resources[row];
        m_table->insertRow(row);
        // The order of the cells must follow the header labels above, as the column number is
        // simply the index in this list.
        const QStringList cells{
            resource.asString(pfnCode),
            resource.asString(pfnDescription),
            resource.asString(pfnSpec),
            resource.asString(pfnUnit),
            QString::number(resource.asFloat(withoutTax ? pfnMarketPreTaxRate : pfnMarketRate), 'f', 2),
            isSupplyTypeFixed(resource) ? kFixedSupply : supplyCaption(resource.as<SupplyType>(pfnSupplyTypeID))};
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    mainLayout()->addWidget(m_table, 1);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(priceCaption + "："), 0, 0);
    choices->addWidget(m_keepPrice, 0, 1);
    choices->addWidget(m_byPrice, 0, 2);
    choices->addWidget(m_price, 0, 3);
    choices->addWidget(m_byFactor, 0, 4);
    choices->addWidget(m_factor, 0, 5);
    choices->addWidget(new QLabel("供货方式："), 1, 0);
    // The data -1 marks the choice that leaves supply types alone; accept tests for it with a
    // value below 0.
    m_supply->addItem("不修改", -1);
    for (const SupplyType type : {SupplyType::Contractor, SupplyType::Owner})
        m_supply->addItem(supplyCaption(type), int(type));
    choices->addWidget(m_supply, 1, 1, 1, 2);
    mainLayout()->addLayout(choices);
    mainLayout()->addWidget(new QLabel("锁定市场价的人材机和由组成材料汇总价格的材料不修改。"));
    // The three radio buttons share a parent, so Qt keeps them exclusive: checking one here, or in
    // setPrice and setFactor, unchecks the others.
    m_keepPrice->setChecked(true);
}

bool KPFBatchModifyResourcesForm::isSupplyTypeFixed(const WLXRecord& resource) const
{
    // Starts as false, so a resource counts as changeable unless a plugin says otherwise.
    bool fixed = false;
    m_job.plugin<IKPFResourceServicePlugin>().call(&IKPFBatchModifyResouresFormPlugin::doBatchModifyResouresForm,
                                                   resource, fixed);
    return fixed;
}

void KPFBatchModifyResourcesForm::setPrice(const QString& text)
{
    m_byPrice->setChecked(true);
    m_price->setText(text);
}

void KPFBatchModifyResourcesForm::setFactor(const QString& text)
{
    m_byFactor->setChecked(true);
    m_factor->setText(text);
}

void KPFBatchModifyResourcesForm::setSupplyType(int supplyType)
{
    // findData gives -1 for a type that the box does not offer; max turns that into index 0, the
    // entry that changes nothing.
    m_supply->setCurrentIndex(std::max(0, m_supply->findData(supplyType)));
}

void KPFBatchModifyResourcesForm::accept()
{
    // Holds either the price or the factor. Only one of the two buttons can be checked, so at most
    // one of the next tests fills it.
    double value = 0;
    // A price of 0 is allowed, while a factor must be above 0.
    if (m_byPrice->isChecked() && (!readNumber(m_price->text(), value) || value < 0))
        return tip("请输入不小于0的市场价。");
    if (m_byFactor->isChecked() && (!readNumber(m_factor->text(), value) || value <= 0))
        return tip("请输入大于0的调整系数。");
    const int supplyType = m_supply->currentData().toInt();
    // All refusals come before the update guard, so a refused OK has changed nothing and leaves
    // the form open.
    if (m_keepPrice->isChecked() && supplyType < 0)
        return tip("请选择要修改的市场价或供货方式。");

    WLXUpdateGuard update(m_job.model());
    int priced = 0;
    // The last argument tells the service how to read value: with true, 12.5 is the new price;
    // with false, a factor of 1.05 turns a price of 100 into 105. The count comes from the list it
    // returns, not from the selection.
    if (!m_keepPrice->isChecked())
        priced = m_job.service<IKPFJobMarketPriceService>()
                     .adjustMarketPrice(m_resources, value, m_byPrice->isChecked())
                     .count();
    // Fixed resources are passed over and counted, so that the closing message can tell the user
    // how many kept their supply type.
    int kept = 0;
    if (supplyType >= 0) {
        for (const WLXRecord& resource : m_resources) {
            if (isSupplyTypeFixed(resource))
                ++kept;
            else
                resource.setAsInteger(pfnSupplyTypeID, supplyType);
        }
    }
    update.commit();
    QString told = QString("已修改 %1 项人材机的市场价。").arg(priced);
    if (kept > 0)
        told += QString("%1 项配合比材料的供货方式不能修改，未改。").arg(kept);
    tip(told);
    ZKRDialog::accept();
}
