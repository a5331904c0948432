/*
 * Lets the user replace a BQ item with a standard one from the BQ library, or add a supplementary
 * one, through two modal dialogs. In the replacing dialog, each search refills the table and the
 * record list behind it together, and accepting hands the record of the current row to
 * replaceBQItem. In the adding dialog, the code drives the other fields: a change looks up a
 * standard item, whose name and unit then fill and lock their edits. Both dialogs leave the job's
 * items alone until they are accepted.
 */
#include "Host/Screens/Job/KPFBQItemCodeForms.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Items/KPFBQLibrary.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

KPFReplaceBQItemForm::KPFReplaceBQItemForm(IKPFJobService& job, WLXRecord bqItem, QWidget* parent,
                                           IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_bqItem(std::move(bqItem)), m_search(new QLineEdit),
      m_items(new QTableWidget(0, 3))
{
    setWindowTitle("替换清单");
    resize(640, 420);
    auto* head = new QFormLayout;
    head->addRow("当前清单：", new QLabel(m_bqItem.asString(pfnCode) + "  " + m_bqItem.asString(pfnDescription)));
    m_search->setPlaceholderText("输入编码或名称查找");
    head->addRow("查找：", m_search);
    mainLayout()->addLayout(head);
    m_items->setHorizontalHeaderLabels({"编码", "名称", "单位"});
    m_items->horizontalHeader()->setStretchLastSection(true);
    m_items->setColumnWidth(1, 320);
    m_items->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mainLayout()->addWidget(m_items);
    connect(m_search, &QLineEdit::textChanged, this, &KPFReplaceBQItemForm::search);
    connect(m_items, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    // The search box is still empty and has signalled no change, so the first filling is started
    // by hand; empty text lists the whole library.
    search({});
}

void KPFReplaceBQItemForm::search(const QString& text)
{
    // The list and the table are emptied and filled in step, so that table row n is m_shown[n].
    // choose and accept rely on this; sorting the widget by itself would break it.
    m_shown = {};
    m_items->setRowCount(0);
    const KPFBQLibrary& library = m_job.service<KPFBQLibrary>();
    // Without an installed library the table stays empty, and accept can then do no more than show
    // its tip.
    if (!library.isInstalled())
        return;
    for (const WLXRecord& item : library.items().records()) {
        // The text may stand anywhere in the code or the name, and case counts. Typing 01 finds a
        // code such as 0201 too.
        if (!text.isEmpty() && !item.asString(pfnCode).contains(text) && !item.asString(pfnDescription).contains(text))
            continue;
        const int row = m_items->rowCount();
        m_items->insertRow(row);
        // The table widget takes ownership of the cell items.
        for (const auto& [column, field] : {std::pair(0, pfnCode), {1, pfnDescription}, {2, pfnUnit}})
            m_items->setItem(row, column, new QTableWidgetItem(item.asString(field)));
        m_shown.add(item);
    }
}

bool KPFReplaceBQItemForm::choose(const QString& code)
{
    // Searches the shown rows alone, so a library code that the current search text filters out
    // isn't found.
    for (int row = 0; row < m_shown.count(); ++row) {
        if (m_shown[row].asString(pfnCode) == code) {
            m_items->setCurrentCell(row, 0);
            return true;
        }
    }
    return false;
}

void KPFReplaceBQItemForm::accept()
{
    const int row = m_items->currentRow();
    // Qt reports -1 when no cell is current, for instance after a search without hits. Returning
    // here keeps the dialog open.
    if (row < 0 || row >= m_shown.count())
        return tip("请先在清单库中选择一条清单。");
    replaceBQItem(m_job, m_bqItem, m_shown[row]);
    ZKRDialog::accept();
}

KPFSupplementaryBQItemForm::KPFSupplementaryBQItemForm(IKPFJobService& job, WLXRecord previous, WLXRecord title,
                                                       QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_previous(std::move(previous)), m_title(std::move(title)),
      m_code(new QLineEdit), m_name(new QLineEdit), m_unit(new QLineEdit), m_spec(new QLineEdit)
{
    setWindowTitle("补充清单");
    resize(560, 260);
    const auto& items = job.service<KPFSupplementaryBQItems>();
    auto* layout = new QFormLayout;
    layout->addRow("编码：", m_code);
    layout->addRow("名称：", m_name);
    layout->addRow("单位：", m_unit);
    layout->addRow("项目特征：", m_spec);
    mainLayout()->addLayout(layout);
    if (const QString text = items.tip(); !text.isEmpty()) {
        auto* tip = new QLabel(text);
        tip->setObjectName("tip");
        tip->setTextFormat(Qt::RichText);
        tip->setWordWrap(true);
        mainLayout()->addWidget(tip);
    }
    mainLayout()->addStretch();
    connect(m_code, &QLineEdit::textChanged, this, &KPFSupplementaryBQItemForm::codeChanged);
    // Set after the connection is made, so that a proposed code passes through codeChanged like a
    // typed one.
    m_code->setText(items.proposedCode(m_previous));
}

void KPFSupplementaryBQItemForm::codeChanged()
{
    const WLXRecord standard = m_job.service<KPFSupplementaryBQItems>().standardItem(m_code->text());
    for (const auto& [edit, field] : {std::pair(m_name, pfnDescription), {m_unit, pfnUnit}}) {
        // A code that no longer names a standard item unlocks both edits but keeps their text, so
        // the user can go on from the library's wording.
        edit->setReadOnly(bool(standard));
        if (standard)
            edit->setText(standard.asString(field));
    }
}

void KPFSupplementaryBQItemForm::accept()
{
    const WLXTable items = m_job.model().table(ptnFBFXBQItem);
    WLXUpdateGuard update(m_job.model());
    const WLXRecord item = items.newRecord();
    // Without a title the item goes under the table's first one.
    item.setValue(pfnBQItemTitleID, (m_title ? m_title : m_job.model().table(ptnFBFXBQItemTitle).first()).id());
    item.setExpression(pfnQuantityExpr, "1");
    // The new item goes directly behind the previous one: after recNo 4 it is inserted at 5. The
    // table is compared because a position in another table would mean nothing here.
    if (m_previous && m_previous.table() == items)
        items.insert(m_previous.recNo() + 1, item);
    else
        items.append(item);
    m_job.service<KPFSupplementaryBQItems>().write(item,
                                                   {m_code->text(), m_name->text(), m_unit->text(), m_spec->text()});
    update.commit();
    // Set once the update is committed; makeUpBQItem reads it through added() to move the cursor.
    m_added = item;
    ZKRDialog::accept();
}
