/*
 * Lists the published prices of one period and hands the selected one to a resource. Both public
 * constructors delegate to the private one and differ in the callbacks they pass: one applies a
 * price, the other makes a resource and may be empty. A change of period or search text runs
 * refresh(), which rebuilds m_shown and the table together, so row n of the table is record n of
 * m_shown; choose() and chosen() rest on that. applyPrice() and addResource() pass the chosen
 * record and the current period to their callback.
 */
#include "Host/Screens/Resources/KPFPriceLibraryForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

/// Prices as the publications print them, to the cent.
QString price(double value)
{
    // Fixed notation with two decimals: 1234.5 becomes "1234.50", and a large price does not turn
    // into an exponent.
    return QString::number(value, 'f', 2);
}

} // namespace

KPFPriceLibraryForm::KPFPriceLibraryForm(IKPFJobService& job, WLXRecord resource, QWidget* parent,
                                         IZKRUIService* uiService)
    : KPFPriceLibraryForm(
          job, std::move(resource),
          [&job](const WLXRecord& resource, const WLXRecord& record, const QString& period) {
              // The callback holds the job by reference, so the job must outlive the dialog; the
              // service is looked up at each call.
              job.service<IKPFPriceLibraryService>().applyPrice(resource, record, period);
          },
          [&job](const WLXRecord& record, const QString& period) {
              return job.service<IKPFPriceLibraryService>().newResource(record, period);
          },
          parent, uiService)
{
}

// The empty Make passed here leaves the 新建人材机 button out and makes addResource() return at once.
KPFPriceLibraryForm::KPFPriceLibraryForm(IKPFBidService& bid, WLXRecord bidResource, QWidget* parent,
                                         IZKRUIService* uiService)
    : KPFPriceLibraryForm(
          bid, std::move(bidResource),
          [&bid](const WLXRecord& resource, const WLXRecord& record, const QString& period) {
              bid.service<IKPFBidPriceLibraryService>().applyPrice(resource, record, period);
          },
          {}, parent, uiService)
{
}

KPFPriceLibraryForm::KPFPriceLibraryForm(IKPFService& project, WLXRecord resource, Apply apply, Make make,
                                         QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_apply(std::move(apply)), m_make(std::move(make)), m_resource(std::move(resource)),
      m_library(project.context().installationPath()), m_current(new QLabel), m_periods(new QComboBox),
      m_search(new QLineEdit), m_table(new QTableWidget(0, 7))
{
    setWindowTitle("信息价");
    resize(900, 460);
    m_periods->addItems(m_library.periods());
    // Starts on the last period of the library. With no periods the index is -1 and the current
    // text is empty.
    m_periods->setCurrentIndex(m_periods->count() - 1);
    m_search->setPlaceholderText("编码、名称或规格型号");
    if (m_resource)
        m_search->setText(m_resource.asString(pfnDescription));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel("期数："));
    filters->addWidget(m_periods, 1);
    filters->addWidget(new QLabel("查找："));
    filters->addWidget(m_search, 1);
    mainLayout()->addWidget(m_current);
    mainLayout()->addLayout(filters);
    m_table->setHorizontalHeaderLabels({"编码", "名称", "规格型号", "单位", "含税价", "除税价", "除税系数"});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 6 has no width here because the last section stretches over what is left.
    for (const auto& [column, width] : {std::pair(0, 90), {1, 170}, {2, 140}, {3, 60}, {4, 90}, {5, 90}})
        m_table->setColumnWidth(column, width);
    m_table->horizontalHeader()->setStretchLastSection(true);
    mainLayout()->addWidget(m_table, 1);

    QPushButton* take = createButton("取价", [this] { applyPrice(); });
    // m_resource is const, so this is settled once. applyPrice() does not test the resource
    // itself; a caller that bypasses the button must have one.
    take->setEnabled(bool(m_resource));
    buttonLayout()->insertWidget(0, take);
    if (m_make)
        buttonLayout()->insertWidget(1, createButton("新建人材机", [this] { addResource(); }));
    cancelButton()->hide();
    okButton()->setText("关闭");

    // Connected after the period and the search text are preset, so that presetting them does not
    // run refresh() on a half-built form; the call at the end fills the table once.
    connect(m_periods, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    describeResource();
    refresh();
}

bool KPFPriceLibraryForm::choosePeriod(const QString& period)
{
    // The match is on the whole text. An unknown period leaves the current one and its records in
    // place; a different one refreshes the table through the signal.
    const int index = m_periods->findText(period);
    if (index >= 0)
        m_periods->setCurrentIndex(index);
    return index >= 0;
}

void KPFPriceLibraryForm::search(const QString& text)
{
    m_search->setText(text);
}

bool KPFPriceLibraryForm::choose(const QString& code)
{
    // Searches only the records shown under the current period and search text; of several with
    // the same code, the first is taken.
    for (int row = 0; row < m_shown.count(); ++row) {
        if (m_shown[row].asString(pfnCode) == code) {
            m_table->selectRow(row);
            return true;
        }
    }
    return false;
}

WLXRecord KPFPriceLibraryForm::chosen() const
{
    // The current row is -1 when nothing is selected; an empty record, which tests false, is
    // returned then.
    const int row = m_table->currentRow();
    return row >= 0 && row < m_shown.count() ? m_shown[row] : WLXRecord();
}

void KPFPriceLibraryForm::refresh()
{
    m_shown = m_library.records(m_periods->currentText(), m_search->text());
    m_table->setRowCount(0);
    for (int row = 0; row < m_shown.count(); ++row) {
        const WLXRecord& record = m_shown[row];
        m_table->insertRow(row);
        const QStringList cells{record.asString(pfnCode),
                                record.asString(pfnDescription),
                                record.asString(pfnSpec),
                                record.asString(pfnUnit),
                                price(record.asFloat(pfnMarketRate)),
                                price(record.asFloat(pfnMarketPreTaxRate)),
                                floatToStr(record.asFloat(pfnTaxRatio))};
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Selecting the first row gives both buttons a record to work on right after a search.
    if (!m_shown.isEmpty())
        m_table->selectRow(0);
}

void KPFPriceLibraryForm::describeResource()
{
    if (!m_resource) {
        m_current->setText(m_make ? "未选中人材机：可由选中的价格新建人材机。" : "未选中人材机。");
        return;
    }
    // One arg() call with all the values fills the markers in a single pass, so a "%2" inside a
    // resource's name stays plain text.
    m_current->setText(
        QString("当前人材机：%1  %2  %3  %4    含税价 %5    除税价 %6    除税系数 %7")
            .arg(m_resource.asString(pfnCode), m_resource.asString(pfnDescription), m_resource.asString(pfnSpec),
                 m_resource.asString(pfnUnit), price(m_resource.asFloat(pfnMarketRate)),
                 price(m_resource.asFloat(pfnMarketPreTaxRate)), floatToStr(m_resource.asFloat(pfnTaxRatio))));
}

void KPFPriceLibraryForm::applyPrice()
{
    const WLXRecord record = chosen();
    if (!record)
        return tip("请先选中要取的价格。");
    // A price per tonne is no price per kilogram: a unit that differs is the user's call.
    const QString unit = m_resource.asString(pfnUnit);
    if (record.asString(pfnUnit) != unit &&
        confirm(
            QString("所选价格的单位“%1”与人材机的单位“%2”不同，仍要取价吗？").arg(record.asString(pfnUnit), unit)) !=
            kAnswerYes)
        return;
    m_apply(m_resource, record, m_periods->currentText());
    // The line on top was composed before the price was applied, so it is built anew.
    describeResource();
}

void KPFPriceLibraryForm::addResource()
{
    const WLXRecord record = chosen();
    if (!m_make)
        return;
    if (!record)
        return tip("请先选中要取的价格。");
    // Replaces the resource of an earlier call; added() returns just the latest.
    m_added = m_make(record, m_periods->currentText());
    tip(QString("已新建人材机“%1 %2”。").arg(m_added.asString(pfnCode), m_added.asString(pfnDescription)));
}
