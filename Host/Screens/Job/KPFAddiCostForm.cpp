/*
 * Lists the installation cost rules of a job, all ticked at first, and on acceptance has
 * KPFAddiCostService generate the costs of those left ticked. The constructor also counts the BQ
 * items in scope for the note, but accept() hands over nothing except rule ids.
 */
#include "Host/Screens/Job/KPFAddiCostForm.h"

#include "Host/Features/Surcharges/KPFAddiCostService.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

KPFAddiCostForm::KPFAddiCostForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_rules(new QListWidget)
{
    setWindowTitle("安装费用");
    resize(520, 380);
    auto& service = job.service<KPFAddiCostService>();
    for (const WLXRecord& rule : service.rules()) {
        const QString cost = rule.masterRecord(pfnAddiCostID).asString(pfnDescription);
        // One arg call fills all three places, so a percent sign inside a code or description is
        // not mistaken for a placeholder. The last % is plain text: a rate text of 12.5 shows as
        // "按人工费 12.5%".
        auto* entry = new QListWidgetItem(
            QString("%1  %2  按人工费 %3%")
                .arg(rule.asString(pfnCostCode), rule.asString(pfnDescription), floatToStr(rule.asFloat(pfnRate))));
        entry->setData(Qt::UserRole, rule.id());
        entry->setCheckState(Qt::Checked);
        entry->setToolTip(cost);
        m_rules->addItem(entry);
    }
    QStringList items;
    for (const WLXRecord& item : service.createTempModel().table(ptnFBFXBQItem).records())
        items << item.asString(pfnCode);
    auto* note = new QLabel(QString("记取范围：%1 条清单项目。已记取的安装费用将重新生成。").arg(items.size()));
    note->setToolTip(items.join('\n'));
    mainLayout()->addWidget(new QLabel("选择要记取的安装费用："));
    mainLayout()->addWidget(m_rules, 1);
    mainLayout()->addWidget(note);
}

void KPFAddiCostForm::accept()
{
    QList<int> chosen;
    for (int row = 0; row < m_rules->count(); ++row) {
        if (m_rules->item(row)->checkState() == Qt::Checked)
            chosen << m_rules->item(row)->data(Qt::UserRole).toInt();
    }
    m_job.service<KPFAddiCostService>().generate(chosen);
    QDialog::accept();
}
