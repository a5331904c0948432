#include "Host/Screens/Resources/KPFNewResourceForm.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Resources/KPFResourceNames.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QVBoxLayout>

namespace {

constexpr char ptnTempResource[] = "TempResource";

/// The kind of a resource being entered is chosen from a list.
class KPFTempResourceKindHandler : public ZKRGridEventHandler
{
public:
    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override
    {
        if ((handled = cell.isField(pfnCostTypeID)))
            style = ZKREditStyle::DropDownList;
    }
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override
    {
        if (!(handled = cell.isField(pfnCostTypeID)))
            return;
        for (const auto& [kind, caption] : {std::pair{CostType::Labor, "人工"},
                                            {CostType::Material, "材料"},
                                            {CostType::Machine, "机械"},
                                            {CostType::Equipment, "设备"},
                                            {CostType::PrimaryMaterial, "主材"}}) {
            items << caption;
            values << intToStr(int(kind));
        }
    }
};

} // namespace

std::unique_ptr<ZKRGridEventHandler> KPFTempResourceGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFTempResourceKindHandler>();
}

WLXTable KPFTempResourceGridFrame::addTable(const WLXModel& model, const QStringList& moreFields)
{
    return model.addTable(ptnTempResource, QStringList{"Code: text", "Description: text", "Spec: text", "Unit: text",
                                                       "CostTypeID: int default 2", "TaxRatio: float default 1",
                                                       "BudgetRate: float", "_MarketRate: float",
                                                       "MarketPreTaxRate: float ?= FRound(Coalesce(_MarketRate, "
                                                       "BudgetRate) * IIF(TaxRatio = 0, 1, TaxRatio), 2)"} +
                                               moreFields);
}

KPFNewResourceForm::KPFNewResourceForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService,
                                       const QString& owner, const QString& frameName)
    : ZKRDialog(parent, uiService), m_job(job), m_temp(WLXModel::create())
{
    setWindowTitle("新建人材机");
    resize(900, 200);
    const WLXTable rows = KPFTempResourceGridFrame::addTable(m_temp);
    rows.appendNew({{pfnUnit, "m3"}});
    auto* frame = new KPFTempResourceGridFrame(rows, "NewResource.WLF");
    frame->init(this, uiService, owner, frameName);
    mainLayout()->addWidget(frame);
}

WLXRecord KPFNewResourceForm::entered() const
{
    return m_temp.table(ptnTempResource).first();
}

void KPFNewResourceForm::accept()
{
    const WLXRecord row = entered();
    const QString code = row.asString(pfnCode).trimmed();
    if (code.isEmpty()) {
        tip("请输入人材机编码。");
        return;
    }
    const WLXTable resources = m_job.model().table(ptnResource);
    if (resources.locate(pfnCode, code)) {
        tip(QString("编码“%1”的人材机已存在。").arg(code));
        return;
    }
    m_added = addResource(m_job, row, code);
    ZKRDialog::accept();
}

WLXRecord KPFNewResourceForm::addResource(IKPFJobService& job, const WLXRecord& row, const QString& code)
{
    WLXUpdateGuard update(job.model());
    const WLXRecord added = job.model()
                                .table(ptnResource)
                                .appendNew({{pfnCode, code},
                                            {pfnDescription, row.value(pfnDescription)},
                                            {pfnSpec, row.value(pfnSpec)},
                                            {pfnUnit, row.value(pfnUnit)},
                                            {pfnCostTypeID, row.value(pfnCostTypeID)},
                                            {pfnTaxRatio, row.value(pfnTaxRatio)},
                                            {pfn_BudgetRate, row.value(pfnBudgetRate)}});
    if (!row.isNull(pfn_MarketRate))
        added.setValue(pfn_MarketRate, row.value(pfn_MarketRate));
    // A price without tax that the user typed is kept; otherwise the resource works it out from its own price.
    if (job.isVat() && !row.field(pfnMarketPreTaxRate).dataIsNull())
        added.setValue(pfn_MarketPreTaxRate, row.value(pfnMarketPreTaxRate));
    update.commit();
    return added;
}
