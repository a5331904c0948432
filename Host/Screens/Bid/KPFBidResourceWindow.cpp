/*
 * Shows the resources of a whole bid in one summary and sends edits of them back to the unit
 * projects. The grids read the ptnResource table of the bid's model, while their handlers pass
 * edits, fills and price factors to IKPFBidResourceService, which carries them on. The window
 * refreshes that service before it opens its frames, and a later refresh from the toolbar or after
 * loading prices is followed by recreateViews(), so the grids stop using the older rows. A detail
 * grid follows the resource chosen in the main one. A separate form goes the other way, from a
 * summary row through its sources to the norm items that use it.
 */
#include "Host/Screens/Bid/KPFBidResourceWindow.h"

#include "Host/Features/Excel/KPFPriceFile.h"
#include "Host/Features/Job/KPFBidProjectService.h"
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Resources/KPFPriceLibraryForm.h"
#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Host/UI/Grid/WLXGridDataSource.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>

namespace {

constexpr char actBidAdjustByFactor[] = "BidResSum_AdjustByFactor";
constexpr char actBidRefresh[] = "BidResSum_Refresh";
constexpr char actBidLoadPrices[] = "BidResSum_LoadPrices";
constexpr char actBidPriceLibrary[] = "BidResSum_PriceLibrary";
constexpr char actBidSaveMarketPrices[] = "BidResSum_SaveMarketPrices";
constexpr char kPriceGroup[] = "VDQ_Price";

IKPFBidResourceService& summaryOf(IKPFBidService& bid)
{
    return bid.service<IKPFBidResourceService>();
}

/// Every edit of a row of the summary goes through the summary, which applies it to the unit projects.
class KPFBidResourceGridHandler : public ZKRGridEventHandler
{
public:
    explicit KPFBidResourceGridHandler(IKPFBidService& bid) : m_bid(bid) {}

    // Stores an edit through modify() and marks it handled, so that the value reaches the unit
    // projects too. A cell that fails isOwnField() returns with `handled` untouched and is left to
    // the grid.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        if (!isOwnField(cell))
            return;
        if (cell.field.dataType() == WLXDataType::Text) {
            // The region may shorten the text; what it leaves is stored, and the user is told why.
            QString text = value.toString(), message;
            // The judge works on a copy of the typed text. Only when it returns true is its
            // message shown and its text taken over; on false the value goes on as typed.
            if (summaryOf(m_bid).judgeInput(text, cell.field, message)) {
                if (!message.isEmpty())
                    TXRBMessageBox::tip(message);
                value = text;
            }
        }
        handled = true;
        // The conversion to the field's type comes last, so modify() gets the text that the judge
        // left, not the one first typed.
        summaryOf(m_bid).modify(cell.record, cell.field.fieldName(), wlxTypedEntry(cell.field, value));
    }

    // The assignment inside the condition also sets `handled` to false for the other columns,
    // which keep their usual editor. The choices of the list come from onGetDropDownList().
    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override
    {
        if ((handled = cell.isField(pfnSupplyTypeID)))
            style = ZKREditStyle::DropDownList;
    }

    // Balance and balance amount are columns without a stored value here: the service works them
    // out whenever a cell asks. Rows without a record and rows of other tables return early with
    // nothing changed.
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        if (!cell.record || !cell.isTable(ptnResource))
            return;
        if ((handled = cell.isColumn(cidBalance)))
            value = summaryOf(m_bid).balance(cell.record);
        else if ((handled = cell.isColumn(cidBalanceAmount)))
            value = summaryOf(m_bid).balanceAmount(cell.record);
    }

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override
    {
        if ((handled = cell.isField(pfnSupplyTypeID))) {
            // The two lists run in parallel: the text at a position is what the user sees, and the
            // number at the same position is what the field gets. Choosing the second text yields
            // the number of SupplyType::Owner. A new supply type needs an entry in both lists, at
            // the same place.
            items = QStringList{"自行采购", "甲供材料"};
            values = QStringList{intToStr(int(SupplyType::Contractor)), intToStr(int(SupplyType::Owner))};
        }
    }

    /// What the region wrote itself in place of the grid goes to the unit projects too.
    void onAfterEdit(const WLXGridCell& cell, bool&) override
    {
        // The new value is already in the record at this point, so it only has to be passed on;
        // modify() is not called again.
        if (isOwnField(cell))
            summaryOf(m_bid).applyToUnitProjects(cell.record, cell.field.fieldName());
    }

    /// A fill that the region made itself, such as the tax ratio over the rows that may take it, goes to the unit
    /// projects too; a row that kept its value changes nothing there.
    void onAfterRangeFill(const WLXGridRect& source, const WLXGridRect& target, bool&) override
    {
        WLXGridDataSource* grid = getDataSource();
        for (int row = target.top; grid && row <= target.bottom; ++row) {
            // Columns come from the source and rows from the target, both bounds inclusive: source
            // columns 2 to 3 with target rows 5 to 7 make six cells to pass on.
            for (int col = source.left; col <= source.right; ++col) {
                const WLXGridCell filled = grid->cell(row, col);
                if (isOwnField(filled))
                    summaryOf(m_bid).applyToUnitProjects(filled.record, filled.field.fieldName());
            }
        }
    }

    /// Filling from an empty cell would wipe the rows below it.
    void onQueryCanFill(const WLXGridRect& range, bool& canFill, bool& handled) override
    {
        WLXGridDataSource* grid = getDataSource();
        bool hasSource = false;
        // Only the top row of the range is looked at, and one cell with a value is enough: for
        // columns 2 to 4 with a value in column 3 alone, the fill may go on. Without a data source
        // nothing is found, and the fill is refused.
        for (int col = range.left; grid && col <= range.right && !hasSource; ++col) {
            const WLXGridCell source = grid->cell(range.top, col);
            hasSource = source.field && !source.field.isNull();
        }
        if (hasSource)
            return;
        TXRBMessageBox::tip("没有可填充的内容，请先选择有内容的单元格。");
        canFill = false;
        handled = true;
    }

    void onQueryCanFillCell(const WLXGridCell& source, const WLXGridCell& target, bool& allowed, bool&) override
    {
        if (!isOwnField(target))
            return;
        // The permission can only be narrowed here: a refusal made earlier stands. The region's
        // plugin is called only for a cell that the summary lets be changed in bulk, and it gets
        // `allowed` as well, so the region has the last word on it.
        allowed = allowed && summaryOf(m_bid).canBatchModify(target.record, target.field.fieldName());
        if (allowed)
            m_bid.plugin<IKPFBidProjectServicePlugin>().call(&IKPFFieldRangeFillPlugin::doFieldRangeFill, source.record,
                                                             target.record, target.field.fieldName(), allowed);
    }

protected:
    // The last test asks that the field belong to the row's own record. A column that shows a
    // field of some other record fails it, so such a cell is never written through the summary
    // under the wrong record.
    static bool isOwnField(const WLXGridCell& cell)
    {
        return cell.field && cell.record && cell.isTable(ptnResource) && cell.field.record() == cell.record;
    }

    // Held by reference, so the bid must outlive the grid that owns this handler.
    IKPFBidService& m_bid;
};

/// A factor typed on a row adjusts its market price from the price before adjustment.
class KPFBidAdjustResSumHandler : public KPFBidResourceGridHandler
{
public:
    using KPFBidResourceGridHandler::KPFBidResourceGridHandler;

    // Only the factor of an own row is treated here; every other cell takes the base handler's
    // path and is stored as an ordinary edit.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        if (!isOwnField(cell) || !cell.isField(pfnFactor)) {
            KPFBidResourceGridHandler::onQueryEditHide(cell, value, accept, handled);
            return;
        }
        // Set before the checks, so neither an empty nor a refused factor falls through to the
        // grid's own write.
        handled = true;
        const WLXValue factor = wlxTypedEntry(cell.field, value);
        // An emptied factor is no request to adjust: the edit ends without a message and the price
        // stays as it is.
        if (factor.isNull() || factor.asString().isEmpty())
            return;
        // Zero and negative factors are refused with a tip. For example, 0 and -1 stop here, while
        // 0.95 goes on to adjustByFactor() for this one row.
        if (factor.asFloat() <= 0) {
            TXRBMessageBox::tip("请输入大于0的数值，请重新输入!");
            accept = false;
            return;
        }
        summaryOf(m_bid).adjustByFactor({cell.record}, factor.asFloat());
    }
};

class KPFBidResSumGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override { return {getBidService()->model().table(ptnResource).createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile("BidResourceSummary.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFBidResourceGridHandler>(*getBidService());
    }
    bool hasColumnMenu() const override { return true; }
    // The region may change both the menu's entries and the set of names left out, under the menu
    // kind of the bid's summary.
    void customizeColumnMenu(KPFColMenuEntries& entries, QSet<QString>& leftOut) override
    {
        getBidService()->plugin<IKPFBidProjectServicePlugin>().call(
            &IKPFDealAfterInitColMenuByRegionPlugin::doDealAfterInitColMenu, int(ColMenuKind::BidResourceSummary),
            entries, leftOut);
    }
    void createActions(IZKRActionContainer* actions) override
    {
        KPFGridFrame::createActions(actions);
        actions->add(actBidRefresh, "重新汇总", ":/HostIcons/Price.png")->setWork(this, [this] {
            summaryOf(*getBidService()).refresh();
            recreateViews();
        });
        actions->add(actBidLoadPrices, "载价", ":/HostIcons/LoadTemplate.png")->setWork(this, [this] { loadPrices(); });
        actions->add(actBidPriceLibrary, "信息价", ":/HostIcons/Price.png")->setWork(this, [this] {
            KPFPriceLibraryForm form(*getBidService(), currentRecord(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        actions->add(actBidSaveMarketPrices, "导出市场价", ":/HostIcons/Price.png")->setWork(this, [this] {
            IKPFBidService& bid = *getBidService();
            QString layout = hostSettingFile("SaveExcelMarketRate.WLF");
            // The plugin gets the layout file's path before the export starts, so a region can put
            // its own column layout in place of the host's.
            bid.plugin<IKPFBidProjectServicePlugin>().call(
                &IKPFCustomSaveMarketExcelColInfoPlugin::doCustomSaveMarketExcelColInfo, layout);
            // The export takes a new view of the whole table, so it does not depend on which rows
            // are selected in the grid.
            exportMarketPrices(this, uiService(), bid.model().table(ptnResource).createView(), layout);
        });
    }
    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addGroup(kPriceGroup, "价格");
        toolBar->addAction(kPriceGroup, actBidRefresh);
        toolBar->addAction(kPriceGroup, actBidLoadPrices);
        toolBar->addAction(kPriceGroup, actBidPriceLibrary);
        toolBar->addAction(kPriceGroup, actBidSaveMarketPrices);
        return toolBar;
    }

private:
    /// A price list for the whole bid: every unit project takes it, and the summary shows what they took.
    void loadPrices()
    {
        const QString path = IKPFPrompt::current().chooseFile(
            {KPFFileRequest::Kind::Open, "载入价格文件", {}, "价格文件(*.csv *.txt *.xls *.xlsx *.ods)", this});
        // An empty path means that the user cancelled, and nothing is read or refreshed.
        if (path.isEmpty())
            return;
        IKPFBidService& bid = *getBidService();
        // A workbook is read with the help of the bid, any other file by its path alone; both give
        // a table of the same type, so the steps below need not know which it was.
        const WLXTable prices =
            KPFPriceFile::isWorkbook(path) ? KPFPriceFile::readWorkbook(path, bid) : KPFPriceFile::read(path);
        {
            // The inner block ends the progress display before the summary is gathered again. The
            // prices are loaded together with the file's name up to its last dot: "steel.may.xlsx"
            // gives "steel.may".
            KPFProgressScope progress("载价");
            bid.service<IKPFBidMarketPriceService>().loadPrices(prices, QFileInfo(path).completeBaseName());
        }
        summaryOf(bid).refresh();
        recreateViews();
    }
};

/// The unit projects that use the resource chosen above, by their place in the bid.
class KPFBidResourceDetailHandler : public ZKRGridEventHandler
{
public:
    explicit KPFBidResourceDetailHandler(IKPFBidService& bid) : m_bid(bid) {}

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        // A row without a record leaves `handled` false, so no node is looked up for it. The
        // column is matched by its caption, which must therefore stay the same as in the grid's
        // layout file.
        if ((handled = cell.isColumn("单位工程") && cell.record))
            value = m_bid.nodePath(cell.record.asInteger(pfnBidNodeID), '/');
    }

private:
    IKPFBidService& m_bid;
};

// Shows the table nested in the chosen resource's record. Each resource has its own nested table,
// so a change of the master record needs new views, not just a redraw.
class KPFBidResourceDetailGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        const WLXRecord resource = masterRecord();
        // With no resource chosen there is no nested table to show, and the grid gets no views.
        if (!resource)
            return {};
        return {resource.asTable(ResField::ResourceDetail).createView()};
    }
    QString getGridSettingFileName() override { return hostSettingFile("BidResourceDetail.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFBidResourceDetailHandler>(*getBidService());
    }
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
};

// Pairs the two grids by the master and slave names; the detail grid finds its resource through
// masterRecord().
class KPFBidResSumModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override
    {
        frames->add<KPFBidResSumGridFrame>(fnMaster);
        frames->add<KPFBidResourceDetailGridFrame>(fnSlave);
    }
};

class KPFBidAdjustResSumGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override { return {getBidService()->model().table(ptnResource).createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile("BidAdjustResSum.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFBidAdjustResSumHandler>(*getBidService());
    }
    // This page shares its table with the summary page, which can gather it anew while this one is
    // hidden, so the views are made again on each activation.
    void doActivate() override { recreateViews(); }
    void createActions(IZKRActionContainer* actions) override
    {
        KPFGridFrame::createActions(actions);
        actions->add(actBidAdjustByFactor, "系数调整", ":/HostIcons/Price.png")->setWork(this, [this] {
            KPFAdjustByFactorForm form(this, "调整选中的人材机，各单位工程中的同一人材机随之调整。");
            if (!KPFCustomTitleDialog::run(form, this))
                return;
            // The selection is read after the form is confirmed. With nothing selected the current
            // row alone is adjusted; otherwise all selected rows go in one call with the same
            // factor.
            const WLXRecordList selected = selectedRecords();
            summaryOf(*getBidService())
                .adjustByFactor(selected.isEmpty() ? WLXRecordList{currentRecord()} : selected, form.factor());
        });
    }
    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addGroup(kPriceGroup, "价格");
        toolBar->addAction(kPriceGroup, actBidAdjustByFactor);
        return toolBar;
    }
};

class KPFBidResSumGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override
    {
        pages->add<KPFBidResSumModuleFrame>(fnBidResSumModuleFrame, "人材机汇总");
        pages->add<KPFBidAdjustResSumGridFrame>(fnBidAdjustResSumGridFrame, "调整市场价");
    }
};

class KPFBidResourceFrame : public ZKRFrame
{
protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        // The group comes from the same public function that other windows can use, so the pages
        // are put together in one place. init() gets this frame as the parent.
        ZKRFrame* group = newBidResourceGroupFrame();
        group->init(this, uiService(), getFrameURL(), fnBidResSumGroupFrame);
        layout->addWidget(group);
    }
};

/// A norm item of a unit project and how much of the resource it uses.
struct KPFResourceUse
{
    QString unitProject;
    WLXRecord item;
    double usage = 0;
};

// Goes from the summary row to its sources, one resource record of a unit project at a time, and
// from there to the detail rows that name it. There is one entry per detail row, so an item with
// two such rows is listed twice, each with its own usage.
std::vector<KPFResourceUse> usesOf(IKPFBidService& bid, const WLXRecord& bidResource)
{
    std::vector<KPFResourceUse> uses;
    for (const KPFBidResourceSource& source : summaryOf(bid).sources(bidResource)) {
        const QString unitProject = bid.nodePath(source.job->bidNode().id(), '/');
        const WLXTable details = source.job->model().table(ptnFBFXLMMDetail);
        // The search uses the id of the unit project's own resource record; the id of the summary
        // row belongs to the bid's table and would find other rows here.
        for (const WLXRecord& detail : details.locateAll(pfnResID, source.resource.id())) {
            // A detail row without a norm item above it is left out, since the form would have no
            // code or name to show for it.
            if (const WLXRecord item = detail.masterRecord(pfnNormItemID))
                uses.push_back({unitProject, item, detail.asFloat(pfnUsage)});
        }
    }
    return uses;
}

class KPFResourceUsesForm : public ZKRDialog
{
public:
    KPFResourceUsesForm(QWidget* parent, IZKRUIService* uiService, const std::vector<KPFResourceUse>& uses, int trace)
        : ZKRDialog(parent, uiService)
    {
        auto* table = new QTableWidget(int(uses.size()), 4, this);
        table->setHorizontalHeaderLabels({"单位工程", "子目编号", "子目名称", "含量"});
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        for (int row = 0; row < int(uses.size()); ++row) {
            const KPFResourceUse& use = uses[row];
            table->setItem(row, 0, new QTableWidgetItem(use.unitProject));
            table->setItem(row, 1, new QTableWidgetItem(use.item.asString(pfnCode)));
            table->setItem(row, 2, new QTableWidgetItem(use.item.asString(pfnDescription)));
            // Up to ten significant digits and no trailing zeros: 0.0250 is shown as 0.025.
            table->setItem(row, 3, new QTableWidgetItem(QString::number(use.usage, 'g', 10)));
        }
        // The unit project's whole path tells two unit projects of one name apart.
        table->resizeColumnToContents(0);
        // Brings `trace` into the range of rows: with three uses, 7 selects the last row and -1
        // the first. The list must not be empty, as the upper bound would then be below the lower
        // one; showBidResourceNormItems() throws before it gets that far.
        table->selectRow(std::clamp(trace, 0, int(uses.size()) - 1));
        mainLayout()->insertWidget(0, table, 1);
        setWindowTitle("显示对应子目");
        resize(900, 360);
    }
};

} // namespace

ZKRFrame* newBidResourceGroupFrame()
{
    return new KPFBidResSumGroupFrame;
}

void showBidResourceNormItems(IZKRUIService& window, int resID, int trace)
{
    // The cast is unchecked: the window passed in must be one whose service is a bid.
    auto& bid = static_cast<IKPFBidService&>(*window.getService());
    const WLXRecord bidResource = bid.model().table(ptnResource).locate(pfnResID, resID);
    // An id that is not in the summary and a resource that no item uses both end in an empty list,
    // and so in the same message.
    const std::vector<KPFResourceUse> uses = bidResource ? usesOf(bid, bidResource) : std::vector<KPFResourceUse>{};
    if (uses.empty())
        throw KPFException("没有子目使用该人材机。");
    KPFResourceUsesForm form(window.rootFrame(), &window, uses, trace);
    KPFCustomTitleDialog::run(form, window.rootFrame());
}

void KPFBidResourceWindow::showNormItemForm(int resID, int trace)
{
    showBidResourceNormItems(*this, resID, trace);
}

KPFBidResourceWindow::KPFBidResourceWindow(IKPFBidService& bid, IZKRUIPluginFacade* region) : IKPFBidSumUIService(bid)
{
    bid.service<IKPFBidResourceService>().refresh();
    open(region, std::make_unique<KPFBidResourceFrame>(), fnBidResSum);
}
