/*
 * Collects a norm item and its resources in a dialog, then writes them to the project when OK is
 * pressed. What is typed in the grid stays in m_rows, a table loaded for the dialog, until
 * accept() has checked the code and the parent. It then adds the norm item first, since each
 * resource is attached to that new record.
 */
#include "Host/Screens/Job/KPFNewNormItemForm.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Resources/KPFResourceNames.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Resources/KPFNewResourceForm.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

KPFNewNormItemForm::KPFNewNormItemForm(IKPFJobService& job, WLXRecord parent, QWidget* parentWidget,
                                       IZKRUIService* uiService, const QString& owner)
    : ZKRDialog(parentWidget, uiService), m_job(job), m_parent(std::move(parent)),
      m_rows(KPFTempResourceGridFrame::loadRows(job, "NewNormItem.WLX")), m_code(new QLineEdit), m_name(new QLineEdit),
      m_unit(new QLineEdit("m3"))
{
    setWindowTitle("补充子目");
    resize(980, 320);
    auto* head = new QFormLayout;
    head->addRow("编码：", m_code);
    head->addRow("名称：", m_name);
    head->addRow("单位：", m_unit);
    mainLayout()->addLayout(head);
    m_rows.appendNew({});
    auto* frame = new KPFTempResourceGridFrame(m_rows, "NewNormItem.WLF");
    frame->init(this, uiService, owner, fnTempResourceFrame);
    mainLayout()->addWidget(frame);
    // The lambda takes its own copy of m_rows, so it does not reach through the dialog to add a
    // blank row.
    buttonLayout()->insertWidget(0, createButton("添加人材机", [rows = m_rows] { rows.appendNew({}); }));
}

WLXTable KPFNewNormItemForm::entered() const
{
    return m_rows;
}

void KPFNewNormItemForm::accept()
{
    const QString code = m_code->text().trimmed();
    if (code.isEmpty())
        return tip("请输入子目编码。");
    // A negative record number is turned away like an empty parent. Both checks return before the
    // update guard is made, and the dialog stays open.
    if (!m_parent || m_parent.recNo() < 0)
        return tip("请先选中要补充子目的清单或措施项。");
    const WLXTable resources = m_job.model().table(ptnResource);
    WLXUpdateGuard update(m_job.model());
    // The link field is named after the primary key of the parent's own table, so one code path
    // serves parents from different tables.
    const QString link = primaryKeyName(m_parent.table());
    m_added = m_parent.table()
                  .sibling(ptnNormItem)
                  .appendNew({{link, m_parent.id()},
                              {pfnCode, code},
                              {pfnDescription, m_name->text().trimmed()},
                              {pfnUnit, m_unit->text().trimmed()},
                              {pfnQuantityExpr, "QDL"}});
    for (const WLXRecord& row : entered().records()) {
        // Rows without a code are skipped, among them the blank one the constructor adds if it is
        // left untouched.
        const QString resourceCode = row.asString(pfnCode).trimmed();
        if (resourceCode.isEmpty())
            continue;
        // A code the project has is its resource; the others come in with what was typed.
        WLXRecord resource = resources.locate(pfnCode, resourceCode);
        if (!resource)
            resource = KPFNewResourceForm::addResource(m_job, row, resourceCode);
        // For a resource found by its code, the usage is the one other value read from the row; a
        // price typed there is not applied.
        m_job.service<IKPFNormItemService>().addResource(m_added, resource, row.asFloat(pfnUsage));
    }
    update.commit();
    ZKRDialog::accept();
}
