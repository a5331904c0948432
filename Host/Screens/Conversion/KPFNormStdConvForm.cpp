/*
 * Applies standard conversions to one norm item, either picked from the list or typed as a factor.
 * Each press of the apply or undo button goes straight to IKPFNormStdConvService, after which
 * refresh() shows the conversions now recorded on the item and its quantity expression. The rows
 * of m_list match m_conditions by index, except for the hint shown when there are none.
 */
#include "Host/Screens/Conversion/KPFNormStdConvForm.h"

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/Conversion/KPFNormStdConvService.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// m_conditions is read from the member m_normItem, since the parameter has been moved from; the
// member must stay declared first.
KPFNormStdConvForm::KPFNormStdConvForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService& job,
                                       WLXRecord normItem)
    : ZKRDialog(parent, uiService), m_job(job), m_normItem(std::move(normItem)),
      m_conditions(job.service<IKPFNormStdConvService>().conditions(m_normItem)), m_list(new QListWidget(this)),
      m_factor(new QLineEdit(this)), m_applied(new QLabel(this))
{
    setWindowTitle("标准换算：" + m_normItem.asString(pfnCode));
    resize(520, 420);
    for (const WLXRecord& condition : m_conditions)
        m_list->addItem(condition.asString(pfnDescription) + "  " + condition.asString(pfnConvString));
    if (m_conditions.isEmpty()) {
        m_list->addItem("该定额本没有标准换算，可在下方输入系数。");
        // The hint cannot be selected, and apply() also checks the row against m_conditions.
        m_list->item(0)->setFlags(Qt::NoItemFlags);
    }
    m_factor->setPlaceholderText("或输入系数，如 *1.1、*-2");
    auto* entry = new QHBoxLayout;
    entry->addWidget(m_factor, 1);
    entry->addWidget(createButton("应用", [this] { apply(); }));
    entry->addWidget(createButton("撤销", [this] { undo(); }));
    mainLayout()->addWidget(new QLabel("定额本的标准换算：", this));
    mainLayout()->addWidget(m_list, 1);
    mainLayout()->addLayout(entry);
    mainLayout()->addWidget(m_applied);
    // Changes take effect at once, so there would be nothing left to cancel.
    cancelButton()->hide();
    refresh();
}

void KPFNormStdConvForm::apply()
{
    WLXRecord condition;
    // A typed factor wins over a selected row.
    if (const QString typed = m_factor->text().trimmed(); !typed.isEmpty()) {
        // "*1.1" and "*-2" pass, while "1.1" is refused for want of the asterisk.
        if (!typed.startsWith('*') || !isNumeric(typed.mid(1)))
            throw KPFException("请输入乘号加系数，如 *1.1。");
        // The factor is wrapped in a one-row table, so that execute() gets a record as it does for
        // a listed condition. "*1.1" becomes the ConvString, and the remark ends in 1.1.
        condition = WLXModel::create()
                        .addTable("StdConvCondition", {"ConvString: text", "Remark: text", "Description: text"})
                        .appendNew({{pfnConvString, typed}, {pfnRemark, "乘以系数" + typed.mid(1)}});
    } else if (m_list->currentRow() >= 0 && m_list->currentRow() < m_conditions.count()) {
        condition = m_conditions[m_list->currentRow()];
    } else {
        throw KPFException("请选择一条标准换算，或输入系数。");
    }
    m_job.service<IKPFNormStdConvService>().execute(m_normItem, condition);
    // Reached only if execute() did not throw, so a refused factor stays in the box.
    m_factor->clear();
    refresh();
}

void KPFNormStdConvForm::undo()
{
    m_job.service<IKPFNormStdConvService>().undoLast(m_normItem);
    refresh();
}

void KPFNormStdConvForm::refresh()
{
    QStringList applied;
    for (const WLXRecord& record : IKPFNormConvService::records(m_normItem))
        applied << record.asString(pfnConvString);
    m_applied->setText("已换算：" + (applied.isEmpty() ? QString("无") : applied.join("，")) + "    工程量：" +
                       m_normItem.expression(pfnQuantityExpr));
}
