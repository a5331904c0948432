/*
 * Offers the project's other resources of the same kind in a combo box and puts the chosen one in
 * place of a given resource. With a detail, accept replaces the resource in that detail alone.
 * Without one, it gathers the norm items of the ticked ranges and hands them to the batch service.
 * Either way the norm items concerned end up in m_changed for the caller to read.
 */
#include "Host/Screens/Resources/KPFBatchReplaceForm.h"

#include "Host/Features/NormLibrary/KPFBatchReplaceService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

QString describe(const WLXRecord& resource)
{
    return QStringList{resource.asString(pfnCode), resource.asString(pfnDescription), resource.asString(pfnSpec),
                       resource.asString(pfnUnit)}
        .join("  ");
}

/// Mixed materials count as materials.
int kindOf(const WLXRecord& resource)
{
    const CostType kind = resource.as<CostType>(pfnCostTypeID);
    return int(kind == CostType::MixedMaterial ? CostType::Material : kind);
}

} // namespace

KPFBatchReplaceForm::KPFBatchReplaceForm(IKPFJobService& job, WLXRecord replaced, QWidget* parent,
                                         IZKRUIService* uiService, WLXRecord detail)
    : ZKRDialog(parent, uiService), m_job(job), m_replaced(std::move(replaced)), m_detail(std::move(detail)),
      m_by(new QComboBox), m_items(new QCheckBox("分部分项")), m_measures(new QCheckBox("措施项目"))
{
    setWindowTitle(m_detail ? "替换人材机" : "批量替换人材机");
    resize(480, 200);
    std::vector<WLXRecord> others;
    for (const WLXRecord& resource : job.model().table(ptnResource).records()) {
        if (resource != m_replaced && kindOf(resource) == kindOf(m_replaced))
            others.push_back(resource);
    }
    // The stable sort leaves resources with equal codes in the order of the table.
    std::stable_sort(others.begin(), others.end(),
                     [](const WLXRecord& a, const WLXRecord& b) { return a.asString(pfnCode) < b.asString(pfnCode); });
    for (const WLXRecord& resource : others) {
        // The two lists grow together, so the index of the combo box is also the index into
        // m_candidates; sorting or filtering one alone would replace by the wrong resource.
        m_candidates.add(resource);
        m_by->addItem(describe(resource));
    }

    mainLayout()->addWidget(new QLabel(QString("将“%1”替换为：").arg(describe(m_replaced))));
    mainLayout()->addWidget(m_by);
    auto* range = new QGroupBox("替换范围");
    auto* boxes = new QHBoxLayout(range);
    for (QCheckBox* box : {m_items, m_measures}) {
        box->setChecked(true);
        boxes->addWidget(box);
    }
    boxes->addStretch();
    mainLayout()->addWidget(range);
    // With a detail the range has no meaning; accept returns before it reads the two boxes.
    range->setVisible(!m_detail);
}

void KPFBatchReplaceForm::accept()
{
    // The index is -1 when no other resource of the kind exists, and would not be valid for
    // m_candidates.
    if (m_by->currentIndex() < 0)
        return tip("没有同类的人材机可供替换。");
    if (m_detail) {
        // A detail belongs to one norm item, so that item is all there is to report as changed.
        m_changed.add(m_detail.masterRecord(pfnNormItemID));
        m_job.service<IKPFNormItemService>().replaceResource(m_detail, m_candidates[m_by->currentIndex()]);
        return ZKRDialog::accept();
    }
    if (!m_items->isChecked() && !m_measures->isChecked())
        return tip("请至少选择一个替换范围。");
    WLXRecordList normItems;
    for (const auto& [box, table] : {std::pair{m_items, ptnFBFXNormItem}, {m_measures, ptnCSXMNormItem}}) {
        if (!box->isChecked())
            continue;
        for (const WLXRecord& item : m_job.model().table(table).records())
            normItems.add(item);
    }
    // The service refuses a resource that was deleted meanwhile, and changes nothing then.
    m_changed = m_job.service<IKPFBatchReplaceService>().replaceResource(m_replaced, m_candidates[m_by->currentIndex()],
                                                                         normItems);
    // An empty result means that no norm item was changed, so the form stays open and the user can
    // choose another range or resource.
    if (m_changed.isEmpty())
        return tip("所选范围内没有子目使用该人材机。");
    tip(QString("已在 %1 条子目中替换。").arg(m_changed.count()));
    ZKRDialog::accept();
}
