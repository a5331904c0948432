/*
 * Lets the user type one new resource into a temporary table and copies it into the job's resource
 * table on OK. A template file supplies the table's columns, the grid drops columns that the table
 * lacks, and the copying skips missing fields, so templates may differ in what they offer. The
 * dialog checks the code before it hands the row to the static method that does the adding.
 */
#include "Host/Screens/Resources/KPFNewResourceForm.h"

#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Job/KPFJobProjectService.h"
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
        // The assignment also sets the flag to false for other columns, which leaves them to the
        // default handling.
        if ((handled = cell.isField(pfnCostTypeID)))
            style = ZKREditStyle::DropDownList;
    }
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override
    {
        if (!(handled = cell.isField(pfnCostTypeID)))
            return;
        // Captions and values are filled in step, so the caption picked and the kind's number
        // stored share one index.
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

WLXTable KPFTempResourceGridFrame::loadRows(IKPFJobService& job, const QString& modelFile)
{
    QString path = job.context().installationPath() + "Templates\\" + modelFile;
    // The path goes in with the default already set and may come back changed, so the file must be
    // loaded after this call.
    job.plugin<IKPFJobProjectServicePlugin>().call(
        &IKPFMakeUpFrameRegionWLXFilePathPlugin::doMakeUpFrameRegionWLXFilePath, path);
    const WLXTable rows = KPFShareWLXUtils::loadWLXModel(path).table(ptnTempResource);
    // The file lays the rows out; the form starts them itself.
    rows.clear();
    return rows;
}

void KPFTempResourceGridFrame::customizeGridSetting(WLXGridSetting* setting)
{
    // Names are gathered first and deleted after the loop, so the column list isn't changed while
    // it is being walked.
    QStringList absent;
    for (const ZKRColSetting& column : setting->colSettings()) {
        const QString field = column.fieldSettingFor(m_rows).editFieldName;
        // A column with no edit field is kept, as there is no field to look for in the rows.
        if (!field.isEmpty() && !m_rows.hasField(field))
            absent << column.identity;
    }
    KPFBaseGridSettingUtils::deleteColSettings(setting, absent);
}

KPFNewResourceForm::KPFNewResourceForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService,
                                       const QString& owner, const QString& frameName)
    : ZKRDialog(parent, uiService), m_job(job), m_rows(KPFTempResourceGridFrame::loadRows(job, "NewResource.WLX"))
{
    setWindowTitle("新建人材机");
    resize(900, 200);
    // The form's single row, which entered() reads back as the first; its unit starts as m3 and
    // can be overtyped.
    m_rows.appendNew({{pfnUnit, "m3"}});
    auto* frame = new KPFTempResourceGridFrame(m_rows, "NewResource.WLF");
    frame->init(this, uiService, owner, frameName);
    mainLayout()->addWidget(frame);
}

WLXRecord KPFNewResourceForm::entered() const
{
    return m_rows.first();
}

void KPFNewResourceForm::accept()
{
    const WLXRecord row = entered();
    // The trimmed code is the one checked and stored: " A1 " becomes "A1", and blanks alone count
    // as empty. Each early return leaves the dialog open and the added record empty.
    const QString code = row.asString(pfnCode).trimmed();
    if (code.isEmpty()) {
        tip("请输入人材机编码。");
        return;
    }
    const WLXTable resources = m_job.model().table(ptnResource);
    // Duplicates are looked for only here; addResource() appends without checking, so other
    // callers must do this themselves.
    if (resources.locate(pfnCode, code)) {
        tip(QString("编码“%1”的人材机已存在。").arg(code));
        return;
    }
    m_added = addResource(m_job, row, code);
    ZKRDialog::accept();
}

WLXRecord KPFNewResourceForm::addResource(IKPFJobService& job, const WLXRecord& row, const QString& code)
{
    WLXFieldValues values{{pfnCode, code}};
    // Pairs the field of the entry row with the field of the resource table; the names differ only
    // for the budget rate.
    for (const auto& [entered, stored] : {std::pair{pfnDescription, pfnDescription},
                                          {pfnSpec, pfnSpec},
                                          {pfnUnit, pfnUnit},
                                          {pfnCostTypeID, pfnCostTypeID},
                                          {pfnTaxRatio, pfnTaxRatio},
                                          {pfnBudgetRate, pfn_BudgetRate}}) {
        if (row.hasField(entered))
            values.emplace_back(stored, row.value(entered));
    }
    // One guard spans the append and the price changes that follow, and is committed once all of
    // them are made.
    WLXUpdateGuard update(job.model());
    const WLXRecord added = job.model().table(ptnResource).appendNew(values);
    // A market rate left blank isn't written, so the new record keeps what it got on being
    // appended.
    if (row.hasField(pfn_MarketRate) && !row.isNull(pfn_MarketRate))
        added.setValue(pfn_MarketRate, row.value(pfn_MarketRate));
    // A price without tax that the user typed is kept; otherwise the resource works it out from its own price.
    for (const auto& [entered, stored] :
         {std::pair{pfnMarketPreTaxRate, pfn_MarketPreTaxRate}, {pfnBudgetPreTaxRate, pfn_BudgetPreTaxRate}}) {
        // Each price is judged by itself: with 88.5 typed for the market and the budget left
        // blank, only the market one is set. Outside VAT neither is copied.
        if (job.isVat() && row.hasField(entered) && !row.field(entered).dataIsNull())
            added.setValue(stored, row.value(entered));
    }
    update.commit();
    return added;
}
