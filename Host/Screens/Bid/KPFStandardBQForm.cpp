/*
 * Lets the user tick the unit projects from which a bid's standard BQ is built and pick the one it
 * is applied to. Both lists are filled from bid.jobs() in one loop, so a row number doubles as an
 * index into that vector, and accept() relies on this when it fetches the jobs again.
 */
#include "Host/Screens/Bid/KPFStandardBQForm.h"

#include "Host/Features/Items/KPFStandardBQService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

KPFStandardBQForm::KPFStandardBQForm(IKPFBidService& bid, QWidget* parent)
    : ZKRDialog(parent, nullptr), m_bid(bid), m_sources(new QListWidget), m_target(new QComboBox)
{
    setWindowTitle("标准清单");
    resize(460, 360);
    const std::vector<IKPFJobService*> jobs = bid.jobs();
    for (size_t i = 0; i < jobs.size(); ++i) {
        const QString name = jobs[i]->bidNode().asString(pfnNodeName);
        auto* entry = new QListWidgetItem(name);
        // Every unit project but the last starts ticked. With three, the first two are sources and
        // the third is preselected as target below.
        entry->setCheckState(i + 1 < jobs.size() ? Qt::Checked : Qt::Unchecked);
        m_sources->addItem(entry);
        m_target->addItem(name);
    }
    m_target->setCurrentIndex(m_target->count() - 1);
    mainLayout()->addWidget(new QLabel("由以下单位工程生成标准清单："));
    mainLayout()->addWidget(m_sources, 1);
    auto* form = new QFormLayout;
    form->addRow("应用到单位工程：", m_target);
    mainLayout()->addLayout(form);
    okButton()->setText("生成并应用");
}

void KPFStandardBQForm::accept()
{
    const std::vector<IKPFJobService*> jobs = m_bid.jobs();
    std::vector<IKPFJobService*> sources;
    for (int row = 0; row < m_sources->count(); ++row) {
        if (m_sources->item(row)->checkState() == Qt::Checked)
            sources.push_back(jobs.at(size_t(row)));
    }
    auto& standard = m_bid.service<IKPFStandardBQService>();
    // apply() has to follow build().
    standard.build(sources);
    standard.apply(*jobs.at(size_t(m_target->currentIndex())));
    QDialog::accept();
}
