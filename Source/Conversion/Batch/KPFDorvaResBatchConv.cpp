/*
 * Adapts the batch conversion of resources to projects that price under value-added tax. The
 * service plugin registers three hooks, which refuse certain candidates, carry an entered pre-tax
 * price into the resource, and choose the data file. The frame extension picks the grid setting,
 * rearranges its columns and, where pre-tax prices are entered, attaches a handler that checks the
 * edits. An edited price lands in pfn_MarketPreTaxRate, where the second hook looks for it.
 */
#include "Source/Conversion/Batch/KPFDorvaResBatchConv.h"

#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

using Utils = KPFDorvaUtils;
using Columns = KPFBaseGridSettingUtils;

constexpr char kFactorCaption[] = "综合系数";
constexpr char kSupplyColumn[] = "供货方式";

/// For a service or a model.
template<class Project>
bool entersPreTaxPrices(const Project& project)
{
    // The data file, the grid setting, the edit handler and the price assignment all rely on this
    // one test. A change here moves them together, and they have to agree.
    return Utils::is06SeriesBQEstiAVTTaxMethod(project) || Utils::is2000SeriesIDAVT(project);
}

void useIfPresent(QString& fileName, const QString& path)
{
    // Without such a file the name that the caller passed in stays in force.
    if (fileExists(path))
        fileName = path;
}

struct KPFDorvaBeforeImportResInResBatchConvPlugin : IKPFBeforeImportResInResBatchConvPlugin
{
    void doBeforeImportRes(const WLXRecord&, const WLXRecord& candidate, bool& allow) override
    {
        // A candidate with a base quantity is a percentage of other costs and has no price that
        // could stand in for a resource. In other series allow keeps the value it came with.
        if (candidate.hasField(pfnBaseQuantity) && !candidate.isNull(pfnBaseQuantity) &&
            Utils::is2018SeriesIDOr2019BQEsti(candidate.model())) {
            allow = false;
            TXRBMessageBox::warn("不能用百分比材料进行替换");
        }
    }
};

struct KPFDorvaAssignResInfoFromResBatchConvInfoPlugin : IKPFAssignResInfoFromResBatchConvInfoPlugin
{
    void doAssignResInfo(KPFResourceInfo& resource, const KPFResBatchConvInfo& batch, const WLXRecord& row) override
    {
        // A row without this field leaves the resource as it came.
        const WLXField entered = row.findField(pfn_MarketPreTaxRate);
        if (!entered)
            return;
        // The batch price stands apart when it differs from the entered one and is also not simply
        // the market rate times the ratio. With a rate of 200 and a ratio of 0.86 the product is
        // 172: a batch price of 172 does not stand apart, one of 170 does if the entry is not 170.
        const bool standsApart = entersPreTaxPrices(row.model()) && !sameValue(entered.asFloat(), batch.preTaxRate) &&
                                 !sameValue(batch.preTaxRate, fRound(batch.marketRate * batch.taxRatio, 2));
        // The pre-tax price is the given value and the other is worked back from it: 172 with a
        // ratio of 0.86 gives 200. A ratio of 0 cannot divide, so both values are then the pre-tax
        // price.
        if (standsApart || !entered.dataIsNull())
            resource = {sameValue(batch.taxRatio, 0) ? batch.preTaxRate : batch.preTaxRate / batch.taxRatio,
                        batch.preTaxRate};
    }
};

struct KPFDorvaBatchConvRegionWLXFilePlugin : KPFDorvaJobHook<IKPFBatchConvRegionWLXFilePlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void getBatchConvRegionWLXFile(QString& fileName) override
    {
        // Projects of the 2009 series under value-added tax share this data file, although their
        // grid setting is a different one.
        if (entersPreTaxPrices(m_job) || Utils::is2009SeriesIDAVT(m_job->model()))
            useIfPresent(fileName, KPFInstallPathUtils::getRegionWLXPath(m_job->context()) +
                                       "Job/Common/BatchConv/ResBatchConv_06.WLX");
    }
};

/// Attached only where pre-tax prices are entered.
class KPFDorvaResBatchConvGridFrameEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaResBatchConvGridFrameEventHandler(IKPFJobService& job) : m_job(job) {}

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
        // The base class has just registered this handler with the others. Moving it to the front
        // lets it judge the entered text before they do.
        dataSource->editHideListeners().moveToFront(this);
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        const WLXRecord& resource = cell.record;
        if (cell.isField(pfnMarketPreTaxRate)) {
            // The price is closed for resources priced by their details, for locked ones and for
            // the makeup codes. The answer is final either way, so handled is set in both cases.
            editable = !resource.asBoolean(pfnNeedListDetail) && !resource.asBoolean(pfnMarketRateLocked) &&
                       !isOneOf(resource.asString(pfnCode), c_MakeupCodes);
            handled = true;
        } else if (cell.isField(pfnTaxRatio) &&
                   (resource.asString(pfnCode).contains("DLF") || !resource.isNull(pfnUnPriceableRes) ||
                    resource.isNull(pfnDBID) || resource.isNull(pfnDBItemID))) {
            // This branch can only close the cell. Where none of the conditions holds, handled
            // stays unset and the decision is left to the others.
            editable = false;
            handled = true;
        }
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
        if (cell.isField(pfnMarketPreTaxRate)) {
            // The normalized text replaces what was typed, and a false accept refuses the entry.
            // The ratio branch below leaves accept alone and only declines to store a bad value.
            value = text;
            accept = enterPreTaxRate(cell, text);
            handled = true;
        } else if (cell.isField(pfnTaxRatio)) {
            enterTaxRatio(cell.field, text);
            handled = true;
        }
    }

private:
    static bool enterPreTaxRate(const WLXGridCell& cell, const QString& text)
    {
        // An unchanged price is accepted without being written. pfn_MarketPreTaxRate then stays as
        // it was, so just opening and closing the editor does not make doAssignResInfo see an
        // entered price.
        if (sameValue(strToFloat(text), cell.field.asFloat()))
            return true;
        if (!text.isEmpty() && !isNumeric(text)) {
            TXRBMessageBox::tip(zkrTr("Invalid number!"));
            return false;
        }
        // The column shows pfnMarketPreTaxRate, but the entry is stored in the other field,
        // pfn_MarketPreTaxRate.
        cell.record.setAsFloat(pfn_MarketPreTaxRate, strToFloat(text));
        return true;
    }

    void enterTaxRatio(const WLXField& field, const QString& text) const
    {
        // One field serves as tax ratio or as adjust factor, and the service says which. Only the
        // wording of the messages depends on it; zero is allowed in both cases.
        const bool isFactor = m_job.service<IKPFResBatchConvService>().taxRatioIsAdjustFactor();
        if (!text.isEmpty() && !isNumeric(text))
            TXRBMessageBox::tip(isFactor ? c_sAdjustFactorMustBeNumeric : c_sTaxRatioMustBeNumeric);
        else if (strToFloat(text) < 0)
            TXRBMessageBox::tip(isFactor ? c_sAdjustFactorCanNotBeNegativeNumber : c_sTaxRatioCanNotBeNegativeNumber);
        else
            field.setAsFloat(strToFloat(text));
    }

    IKPFJobService& m_job;
};

} // namespace

void KPFDorvaResBatchConvServicePlugin::doRegister()
{
    // The first two hooks judge by the model of the record they are given, so only the third needs
    // the job.
    m_hooks.add<KPFDorvaBeforeImportResInResBatchConvPlugin>(*m_host);
    m_hooks.add<KPFDorvaAssignResInfoFromResBatchConvInfoPlugin>(*m_host);
    m_hooks.add<KPFDorvaBatchConvRegionWLXFilePlugin>(*m_host, m_job);
}

void KPFDorvaResBatchConvGridFrameExtension::getCustomizeGridSettingFileName(QString& fileName)
{
    const QString folder = KPFInstallPathUtils::getRegionWLFPath(getService()->context());
    if (entersPreTaxPrices(getService()))
        useIfPresent(fileName, folder + "Job/Common/BatchConv/Standard_06.WLF");
    else if (Utils::is2009SeriesIDAVT(getService()->model()))
        useIfPresent(fileName, folder + "Job/Common/BatchConv/Standard_09.WLF");
}

void KPFDorvaResBatchConvGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    // The order matters: addColumns puts the ratio and pre-tax price columns back in new places,
    // and a later delColumns would take them out again. The width comes last, when the column
    // index no longer shifts.
    delColumns(setting);
    addColumns(setting);
    Columns::setColWidth(setting, Columns::indexOfCol(setting, cidBudgetRate), 120);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaResBatchConvGridFrameExtension::createHandler()
{
    return entersPreTaxPrices(getService())
               ? std::make_unique<KPFDorvaResBatchConvGridFrameEventHandler>(*getJobService())
               : nullptr;
}

bool KPFDorvaResBatchConvGridFrameExtension::hasOldSeriesColumns() const
{
    return (Utils::is2006SeriesID(getService()) || Utils::is2000SeriesID(getService())) &&
           Utils::isAVTTaxMethod(getService());
}

void KPFDorvaResBatchConvGridFrameExtension::delColumns(WLXGridSetting* setting) const
{
    if (hasOldSeriesColumns())
        Columns::deleteColSettings(setting, {cidMarketTaxRate, cidTaxRatio, cidMarketRate, cidMarketPreTaxRate});
    else if (Utils::is2009SeriesIDAVT(getService()->model()))
        Columns::deleteColSetting(setting, cidMarketTaxRate);
}

void KPFDorvaResBatchConvGridFrameExtension::addColumns(WLXGridSetting* setting) const
{
    if (!hasOldSeriesColumns())
        return;
    const auto addBefore = [setting](const char* anchor, const char* identity, const char* caption,
                                     const QString& field) {
        // The anchor is looked up anew on each call. Two columns added before the same anchor
        // therefore stand in the order of the calls.
        Columns::addColSetting(setting, identity, "True", caption, {ptnResource}, {field}, {field},
                               Columns::indexOfCol(setting, anchor));
    };
    addBefore(cidBudgetRate, cidBudgetTaxRate, cidBudgetTaxRate, "BudgetTaxRate");
    // A setting file may already bring this column, and a second one would edit the same field.
    if (!setting->findColSetting(kFactorCaption))
        addBefore(cidBudgetRate, cidTaxRatio, kFactorCaption, pfnTaxRatio);
    addBefore(kSupplyColumn, cidMarketPreTaxRate, cidMarketPreTaxRate, pfnMarketPreTaxRate);
}
