/*
 * Provides the resource summary grid with its price actions, the group that sets it beside the
 * other resource pages, and the handler that turns a typed price into a change of the resource.
 * The actions call a job service directly, ask for a file first, or open a dialog. For an edit,
 * the handler first decides whether the cell may be edited; when the editor closes, it reads the
 * text through typedPrice(), rounds the price, writes it and then notifies the resource service.
 * exportMarketPrices() and typedPrice() stand outside the unnamed namespace, so other pages can
 * call them.
 */
#include "Host/Screens/Resources/KPFResourcePage.h"

#include "Host/Engine/WLXEngine.h"
#include "Host/Features/Excel/KPFPriceFile.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"
#include "Host/Features/Resources/KPFAdjustCostService.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/Bid/KPFTaxReformForm.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/VarnelTableViewToExcel.h"
#include "Host/UI/ZKRDialog.h"

#include "Host/Screens/Resources/KPFAmalgamateSimilarResForm.h"
#include "Host/Screens/Resources/KPFBatchModifyResourcesForm.h"
#include "Host/Screens/Resources/KPFBatchReplaceForm.h"
#include "Host/Screens/Resources/KPFMaterialPages.h"
#include "Host/Screens/Resources/KPFMixResPage.h"
#include "Host/Screens/Resources/KPFNewResourceForm.h"
#include "Host/Screens/Resources/KPFPartialSummaryForm.h"
#include "Host/Screens/Resources/KPFPriceLibraryForm.h"
#include "Host/Screens/Resources/KPFResourceKindPages.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// These names tie createActions() to createToolBar(): a new action has to be added in both to get
// a button.
constexpr char actLoadPrices[] = "ResSum_LoadPrices";
constexpr char actAdjustByFactor[] = "ResSum_AdjustByFactor";
constexpr char actMarketFromBudget[] = "ResSum_MarketFromBudget";
constexpr char actImportResources[] = "ResSum_ImportResources";
constexpr char actNewResource[] = "ResSum_NewResource";
constexpr char actBatchReplace[] = "ResSum_BatchReplace";
constexpr char actPartialSummary[] = "ResSum_PartialSummary";
constexpr char actAdjustTaxRatio[] = "ResSum_AdjustTaxRatio";
constexpr char actAmalgamateSimilarRes[] = "ResSum_AmalgamateSimilarRes";
constexpr char actPriceLibrary[] = "ResSum_PriceLibrary";
constexpr char actBatchModify[] = "ResSum_BatchModify";
constexpr char actSaveMarketPrices[] = "ResSum_SaveMarketPrices";
constexpr char kPriceGroup[] = "VDQ_Price";

// The rows are the resources flagged as IsRefered. The dialogs that the actions open live on the
// handler's stack, so anything needed from one, such as the factor, must be read before the
// handler returns.
class KPFResSumGridFrame : public KPFGridFrame
{
protected:
    void createActions(IZKRActionContainer* actions) override
    {
        KPFGridFrame::createActions(actions);
        actions->add(actLoadPrices, "载价", ":/HostIcons/Price.png")->setWork(this, [this] { loadPrices(); });
        actions->add(actAdjustByFactor, "系数调整", ":/HostIcons/Price.png")->setWork(this, [this] {
            KPFAdjustByFactorForm form(this, "调整选中的人材机；未选中时调整全部。锁定的市场价不调整。");
            // The rows are taken after the dialog is confirmed. The factor is above zero by then,
            // because the form's accept() refuses anything else.
            if (KPFCustomTitleDialog::run(form, this))
                getJobService()->service<IKPFAdjustCostService>().adjustByFactor(chosen(), form.factor());
        });
        actions->add(actMarketFromBudget, "市场价取预算价", ":/HostIcons/Price.png")->setWork(this, [this] {
            // Starts without a question, and on every row of the view when fewer than two rows are
            // selected; see chosen().
            getJobService()->service<IKPFJobMarketPriceService>().setMarketPriceFromBudget(chosen());
        });
        actions->add(actImportResources, "导入人材机", ":/HostIcons/Import.png")->setWork(this, [this] {
            importResources();
        });
        actions->add(actNewResource, "新建人材机", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
            KPFNewResourceForm form(*getJobService(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actBatchReplace, "批量替换", ":/HostIcons/Link.png")->setWork(this, [this] {
            // Tested before the form is built, because the form takes the record to be replaced in
            // its constructor.
            if (!currentRecord())
                return tip("请先选中要替换的人材机。");
            KPFBatchReplaceForm form(*getJobService(), currentRecord(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actPartialSummary, "局部汇总", ":/HostIcons/Other.png")->setWork(this, [this] {
            KPFPartialSummaryForm form(*getJobService(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actAdjustTaxRatio, "调整税率", ":/HostIcons/Price.png")->setWork(this, [this] {
            KPFTaxReformForm form(*getJobService(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actAmalgamateSimilarRes, "合并相似材料", ":/HostIcons/Link.png")->setWork(this, [this] {
            KPFAmalgamateSimilarResForm form(*getJobService(), this, uiService());
            // The form has to exist before this can be asked, since it is the one that knows the
            // groups; without any it is never shown.
            if (!form.hasGroups())
                return tip("当前工程没有名称、规格型号和单位都相同的人材机。");
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actPriceLibrary, "信息价", ":/HostIcons/Price.png")->setWork(this, [this] {
            // The current record may be empty here: the form then disables taking a price but can
            // still make a new resource.
            KPFPriceLibraryForm form(*getJobService(), currentRecord(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actBatchModify, "批量修改", ":/HostIcons/Price.png")->setWork(this, [this] {
            // The rows are fixed when the form opens; a later change of the selection does not
            // reach it.
            KPFBatchModifyResourcesForm form(*getJobService(), chosen(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actSaveMarketPrices, "导出市场价", ":/HostIcons/Price.png")->setWork(this, [this] {
            saveMarketPrices();
        });
    }
    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addGroup(kPriceGroup, "价格");
        for (const char* action : {actLoadPrices, actAdjustByFactor, actMarketFromBudget, actImportResources,
                                   actNewResource, actBatchReplace, actAmalgamateSimilarRes, actPartialSummary,
                                   actAdjustTaxRatio, actPriceLibrary, actBatchModify, actSaveMarketPrices})
            toolBar->addAction(kPriceGroup, action);
        return toolBar;
    }
    std::vector<WLXView> createViews() override
    {
        return {getJobService()->model().table(ptnResource).createView(pfnIsRefered)};
    }
    QString getGridSettingFileName() override { return hostSettingFile("ResourceSummary.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFResourceGridHandler>(*getJobService());
    }

private:
    /// The selected rows, or all of them.
    WLXRecordList chosen() const
    {
        // A single selected row counts as no selection. Two or more rows are returned as they are;
        // one or none yields all the records of the view. Taking front() relies on createViews()
        // returning exactly one view.
        const WLXRecordList selected = selectedRecords();
        return selected.count() > 1 ? selected : getDataSource()->viewNodes().front().records();
    }
    void loadPrices()
    {
        const QString path = IKPFPrompt::current().chooseFile(
            {KPFFileRequest::Kind::Open, "载入价格文件", {}, "价格文件(*.csv *.txt *.xls *.xlsx *.ods)", this});
        // An empty path means that the user cancelled.
        if (path.isEmpty())
            return;
        // Workbooks and text files are read in different ways but end up as the same kind of
        // table, so the loading below needs no distinction. Only the workbook reader needs the
        // job.
        const WLXTable prices = KPFPriceFile::isWorkbook(path) ? KPFPriceFile::readWorkbook(path, *getJobService())
                                                               : KPFPriceFile::read(path);
        // Lives until the function returns and so spans the loading, but not the choice and
        // reading of the file.
        KPFProgressScope progress("载价");
        // The prices carry the file's name without its last suffix: "prices.may.xls" gives
        // "prices.may".
        getJobService()->service<IKPFJobMarketPriceService>().loadPrices(prices, QFileInfo(path).completeBaseName());
    }
    void saveMarketPrices()
    {
        IKPFJobService& job = *getJobService();
        QString layout = hostSettingFile("SaveExcelMarketRate.WLF");
        // The layout is passed by reference, so a plugin can put another file in place of the
        // default set above.
        job.plugin<IKPFJobProjectServicePlugin>().call(
            &IKPFCustomSaveMarketExcelColInfoPlugin::doCustomSaveMarketExcelColInfo, layout);
        // A new view of the same filter as the page: the selected rows make no difference to what
        // is exported.
        exportMarketPrices(this, uiService(), job.model().table(ptnResource).createView(pfnIsRefered), layout);
    }
    void importResources()
    {
        const QString path = IKPFPrompt::current().chooseFile(
            {KPFFileRequest::Kind::Open, "从其他工程导入人材机", {}, "工程(*.kpf)", this});
        if (path.isEmpty())
            return;
        // Owns the other project. The jobs below are plain pointers obtained from it, so it has to
        // stay open until the import is done.
        const std::unique_ptr<IKPFBidService> other = IKPFBidService::open(getJobService()->context(), path);
        const std::vector<IKPFJobService*> jobs = other->jobs();
        // Guards the front() below, which must not be called on an empty vector.
        if (jobs.empty())
            throw KPFException(QString("“%1”中没有单位工程。").arg(QFileInfo(path).fileName()));
        // Only the first unit project of the chosen file is read, even if it has several.
        getJobService()->service<IKPFResourceService>().importResources(jobs.front()->model());
    }
};

// The balance counts as a price cell because a typed balance is converted into a market price in
// onQueryEditHide().
bool isMarketPrice(const WLXGridCell& cell)
{
    return cell.isField(pfnMarketRate) || cell.isField(pfnMarketPreTaxRate) || cell.isField(ResField::Balance);
}

} // namespace

void exportMarketPrices(QWidget* parent, IZKRUIService* uiService, const WLXView& rows, const QString& layout)
{
    const QString path =
        IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Save, "导出市场价", {}, "Excel文件(*.xls)", parent});
    if (path.isEmpty())
        return;
    // This grid is never meant to be seen: it exists to give the exporter a table laid out by the
    // settings file, and it goes away when the function returns.
    KPFModelGridFrame sheet(rows, layout);
    sheet.init(parent, uiService, {}, "KPFSaveMarketPricesGridFrame");
    sheet.hide();
    // The exporter reports success with 0.
    TXRBMessageBox::tip(VarnelTableViewToExcel::execute(*sheet.getGrid(), path, "市场价") == 0 ? "市场价已导出。"
                                                                                               : "市场价导出失败。",
                        parent);
}

double typedPrice(const QVariant& value)
{
    // An empty text means 0, so clearing a cell sets the price to nought. Anything else is
    // evaluated, so "12*3" gives 36; a result that is not a number throws, and the message quotes
    // the typed text.
    const QString text = trim(KPFStrUtils::getEnglishString(value.toString()));
    const WLXValue price = text.isEmpty() ? WLXValue(0) : wlx::evaluate(text);
    if (!isNumeric(price.asString()))
        throw KPFException(QString("“%1”不是数字。").arg(text));
    return price.asFloat();
}

KPFAdjustByFactorForm::KPFAdjustByFactorForm(QWidget* parent, const QString& hint)
    : ZKRDialog(parent, nullptr), m_edit(new QLineEdit("1"))
{
    setWindowTitle("系数调整市场价");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("调整系数："));
    row->addWidget(m_edit);
    mainLayout()->addLayout(row);
    mainLayout()->addWidget(new QLabel(hint));
}

void KPFAdjustByFactorForm::accept()
{
    const QString text = trim(KPFStrUtils::getEnglishString(m_edit->text()));
    // The number test comes first, so only numeric text is converted. Zero and negative factors
    // are refused, and returning without the base accept() keeps the dialog open for another try.
    if (!isNumeric(text) || strToFloat(text) <= 0) {
        tip("请输入大于0的数值，请重新输入!");
        return;
    }
    // Stored before the base accept() closes the dialog, because the caller reads factor() right
    // after.
    m_factor = strToFloat(text);
    ZKRDialog::accept();
}

void KPFResSumGroupFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    pages->add<KPFResSumGridFrame>(fnResSumGridFrame, "人材机汇总");
    pages->add<KPFJobAdjustResSumGridFrame>(fnJobAdjustResSumGridFrame, "调整");
    pages->add<KPFMainMaterialGridFrame>(fnMainMaterialGridFrame, "主要材料");
    pages->add<KPFProvisionalMaterialFrame>(fnProvisionalMaterialModuleFrame, "暂估材料表");
    pages->add<KPFOSMModuleFrame>(fnOSMModuleFrame, "甲供材料表");
    // This caption comes from the job's service and not from a fixed text, so the job must be
    // available when the pages are registered.
    pages->add<KPFMaterialForEvaluationFrame>(fnMaterialForEvaluationModuleFrame,
                                              getJobService()->service<IKPFMaterialListService>().partyEvalCaption());
    pages->add<KPFUnPriceableResGroupFrame>(fnUnPriceableResGroupFrame, "未计价材料");
    pages->add<KPFSWCGridFrame>(fnSWCGridFrame, "三材汇总");
    pages->add<KPFMixResModuleFrame>(fnMixResModuleFrame, "配合比明细");
}

void KPFResourceGridHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    // Leaves handled untouched, so cells that hold no price are not decided here.
    if (!isMarketPrice(cell))
        return;
    const WLXRecord resource = cell.field.record();
    // Either flag alone makes the price cells read-only: the with-tax price, the price without tax
    // and the balance.
    editable = !resource.asBoolean(pfnRateBySum) && !resource.asBoolean(pfnMarketRateLocked);
    handled = true;
}

void KPFResourceGridHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled)
{
    // The assignment inside the condition is intended: it reports whether the cell is handled and
    // picks the branch in one step.
    if ((handled = cell.isField(pfnSupplyTypeID)))
        style = ZKREditStyle::DropDownList;
}

void KPFResourceGridHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values,
                                               bool& handled)
{
    if ((handled = cell.isField(pfnSupplyTypeID))) {
        // The two lists are matched by position: the first caption stands for Contractor, the
        // second for Owner. Change them together.
        items = QStringList{"自行采购", "甲供材料"};
        values = QStringList{intToStr(int(SupplyType::Contractor)), intToStr(int(SupplyType::Owner))};
    }
}

void KPFResourceGridHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled)
{
    // From here on handled is true, also on the returns below that write nothing: an unchanged
    // value and a negative price that the user turned down.
    if (!(handled = isMarketPrice(cell)))
        return;
    const WLXRecord resource = cell.field.record();
    const double typed = typedPrice(value);
    // Compares with the field of the edited cell, a balance with a balance, so closing an editor
    // without a change neither writes nor notifies.
    if (sameValue(typed, cell.field.asFloat()))
        return;

    // Only the with-tax cell uses the pfnResRate digits. A typed balance is handled as a price
    // without tax, in its rounding and in the way it is written.
    const bool isWithTax = cell.isField(pfnMarketRate);
    const int digits =
        KPFSharePrecisionUtils::getPrecision(m_job.model(), isWithTax ? pfnResRate : pfnMarketPreTaxRate);
    // A balance is the difference from the budget price: with a budget price of 100 and two
    // digits, a typed 5.256 becomes 105.26. A typed -120 becomes -20, which is why the test for a
    // negative price follows this sum and does not look at the typed value.
    const double price =
        fRound(typed + (cell.isField(ResField::Balance) ? resource.asFloat(pfnBudgetRate) : 0), digits);
    // A price below nought lowers the total, which a slip of the minus key must not do unnoticed.
    if (price < 0 &&
        TXRBMessageBox::confirm(QString("“%1”的市场价将为 %2，是负数，会使工程造价减少。确定要这样输入吗？")
                                    .arg(resource.asString(pfnDescription), floatToStr(price)),
                                kYesNo) != kAnswerYes)
        return;
    if (isWithTax)
        resource.setAsFloat(pfn_MarketRate, price);
    else
        KPFResourceUtils::modifyMarketPreTaxRate(resource, price, false, &m_job);
    // Must follow the write, because the balance is read again for the second argument: it is true
    // when the new price leaves no difference from the budget price.
    m_job.service<IKPFResourceService>().notifyPriceChanged(resource,
                                                            sameValue(resource.asFloat(ResField::Balance), 0));
}

/// The region keeps a fill from giving a resource two roles that exclude each other.
void KPFResourceGridHandler::onQueryCanFillCell(const WLXGridCell& source, const WLXGridCell& target, bool& allowed,
                                                bool&)
{
    // Both records are reached through the fields, so without either field the caller's value of
    // allowed stands.
    if (!source.field || !target.field)
        return;
    // allowed goes in by reference; the plugin can change it, and it keeps its value if none does.
    m_job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFFieldRangeFillPlugin::doFieldRangeFill, source.field.record(),
                                                     target.field.record(), target.field.fieldName(), allowed);
}

/// A detail row's resource field was edited: the norm feature may correct the resource.
void KPFResourceGridHandler::onAfterEdit(const WLXGridCell& cell, bool&)
{
    // When the field's record is the row itself, a field of the detail was edited and there is
    // nothing to do. Only a field reached through the row, on another record, goes on to the
    // plugin.
    if (!cell.field || !cell.isTable(ptnLMMDetail) || cell.field.record() == cell.record)
        return;
    m_job.plugin<IKPFNormServicePlugin>().call(&IKPFAfterModifyLMMResInfoPlugin::doAfterModifyLMMResInfo, cell.record,
                                               cell.field.fieldName(), WLXRecord());
}
