/*
 * Shows the fee breakdown of an item and changes its ratios, either typed into the grid or taken
 * from a lookup in the ratio catalogue. Both ways write the ratio into the line and then have the
 * catalogue service synchronise the trade's ratios, inside one update guard, so that line and
 * trade change together. The lookup form narrows the catalogue by a search text and only hands
 * back the chosen node; queryCostRatio does the writing once the form is accepted.
 */
#include "Host/Screens/Fees/KPFRateDetailFrames.h"

#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr char actQueryCostRatio[] = "QueryCostRatio";
constexpr int kRatioDecimals = 6;

class KPFRateDetailHandler : public KPFGridEventHandler
{
public:
    /// The trade of the item takes the ratio, unless the template is the item's own.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        // A formula line of a measure item is the item's own: its ratio is typed as on the measures page.
        if (!cell.isField(pfnCostRatio) || cell.record.table().fullName() == ptnCSXMFormulaEstiItem)
            return;
        // Set before the parse, so that a refused entry counts as handled too. A refusal shows its
        // message, clears accept and leaves before anything is written.
        handled = true;
        WLXValue ratio;
        try {
            ratio = typedCostRatio(value);
        } catch (const KPFException& refusal) {
            TXRBMessageBox::tip(refusal.message());
            accept = false;
            return;
        }
        IKPFJobService& job = *getOwnerGrid()->getJobService();
        WLXUpdateGuard update(job.model());
        cell.field.setValue(ratio);
        // The grid shows the lines of a template, so the priced item is the grid's master record,
        // not the edited row. Its table decides which kind of edit is reported.
        const WLXRecord item = getOwnerGrid()->masterRecord();
        job.service<IKPFCostRatioCatalogService>().synchroniseTradeRatios(item, item.table().isSelfName(ptnFBFXNormItem)
                                                                                    ? RatioSyncKind::NormItemRatioEdited
                                                                                    : RatioSyncKind::BQItemRatioEdited);
        update.commit();
    }
};

/// The catalogue as the project sees it, narrowed to the nodes whose names the user searches for.
class KPFQueryCostRatioFrame : public KPFGridFrame
{
public:
    // The box must outlive the frame, since createViews reads its text again at each rebuild.
    explicit KPFQueryCostRatioFrame(const QLineEdit& search) : m_search(search) {}

    void showMatching() { recreateViews(); }

protected:
    std::vector<WLXView> createViews() override
    {
        auto& catalog = catalogOf(*this);
        const QString text = m_search.text().trimmed();
        // A text listed in fullMatchNames must equal the node's name; any other text need only
        // occur in it. If the list holds "AB", searching "AB" leaves out "ABC", while searching
        // "A" finds both. An empty text passes every node of the catalogue's own filter.
        const bool whole = catalog.fullMatchNames().contains(text);
        return {catalog.nodes().createView(catalog.view().filter(), [text, whole](const WLXRecord& node) {
            const QString name = node.asString(pfnDescription);
            return text.isEmpty() || (whole ? name == text : name.contains(text));
        })};
    }
    QString getGridSettingFileName() override { return hostSettingFile("QueryCostRatio.WLF"); }

public:
    static IKPFCostRatioCatalogService& catalogOf(const ZKRFrame& frame)
    {
        // A frame without a job service is taken to stand in a bid, whose service has its own
        // catalogue.
        if (IKPFJobService* job = frame.getJobService())
            return job->service<IKPFCostRatioCatalogService>();
        return frame.getBidService()->service<IKPFCostRatioCatalogService>();
    }

private:
    const QLineEdit& m_search;
};

} // namespace

WLXValue typedCostRatio(const QVariant& value)
{
    const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
    // An emptied cell gives an empty value, which is not the same as a ratio of 0.
    if (text.isEmpty())
        return {};
    if (!isNumeric(text) || strToFloat(text) < 0)
        throw KPFException(QString("费率“%1”不是不小于零的数字，请重新输入。").arg(value.toString()));
    // Counts the characters after the point, trailing zeros included. "12.345678" has 9 characters
    // with the point at 2, so 9 - 2 - 1 = 6 passes; "1.5000000" has 7 and is refused.
    if (const int point = text.indexOf('.'); point >= 0 && text.size() - point - 1 > kRatioDecimals)
        throw KPFException(QString("费率“%1”的小数超过了%2位，请重新输入。").arg(text).arg(kRatioDecimals));
    return strToFloat(text);
}

WLXRecord KPFRateDetailGridFrame::grossRateOf(const WLXRecord& item)
{
    if (!item)
        return {};
    // An item that refers to a template itself uses that one; otherwise the template is reached
    // through the item's trade.
    if (item.hasField(pfnGrossRateTempletID))
        return item.masterRecord(pfnGrossRateTempletID);
    return item.hasField(pfnTradeSummaryID) ? item.masterRecord(pfnTradeSummaryID).masterRecord(pfnGrossRateTempletID)
                                            : WLXRecord();
}

std::vector<WLXView> KPFRateDetailGridFrame::createViews()
{
    const WLXRecord grossRate = grossRateOf(masterRecord());
    if (!grossRate)
        return {};
    return {grossRate.asTable(pfnTempletDetail).createView()};
}

std::unique_ptr<ZKRGridEventHandler> KPFRateDetailGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFRateDetailHandler>();
}

void KPFRateDetailGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    actions->add(actQueryCostRatio, "查询费率")->setWork(this, [this] {
        // Passing the master record makes queryCostRatio synchronise the trade from this item,
        // instead of treating the line as one of the fee summary.
        if (const WLXRecord line = currentRecord())
            queryCostRatio(*this, line, masterRecord());
    });
}

IZKRToolBar* KPFRateDetailGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction("VDQ_Tool", actQueryCostRatio);
    return toolBar;
}

KPFQueryCostRatioForm::KPFQueryCostRatioForm(QWidget* parent, IZKRUIService* uiService, const QString& openerURL,
                                             const QString& feeName, const QString& tradeName)
    : ZKRDialog(parent, uiService), m_catalog([&]() -> IKPFCostRatioCatalogService& {
          // The reference has to be bound here, before any frame exists to ask. The static_cast
          // checks nothing, so a service that is not a job service must be a bid service.
          auto* job = dynamic_cast<IKPFJobService*>(uiService->getService());
          return job ? job->service<IKPFCostRatioCatalogService>()
                     : static_cast<IKPFBidService*>(uiService->getService())->service<IKPFCostRatioCatalogService>();
      }()),
      m_fee(feeName), m_search(new QLineEdit(feeName)), m_trade(new QLineEdit(tradeName))
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("查找"));
    row->addWidget(m_search, 2);
    row->addWidget(new QLabel("取费专业"));
    row->addWidget(m_trade, 1);
    mainLayout()->insertLayout(0, row);

    auto* frame = new KPFQueryCostRatioFrame(*m_search);
    m_frame = frame;
    frame->init(this, uiService, openerURL, fnQueryCostRatioFrame);
    mainLayout()->insertWidget(1, frame, 1);
    // Whether the user may look under another trade is the region's to say.
    m_trade->setEnabled(frame->queryOption(joCostRatioIsAllowSetTradeName).toBool());

    connect(m_search, &QLineEdit::returnPressed, this, [frame] { frame->showMatching(); });
    // textEdited reports only what the user types. A change made by code, as in find, has to call
    // showMatching itself.
    connect(m_search, &QLineEdit::textEdited, this, [frame] { frame->showMatching(); });
    setWindowTitle("查询费率");
    resize(620, 420);
    find();
}

/// Starts at the node that the fee of this trade takes its ratio from.
void KPFQueryCostRatioForm::find()
{
    const WLXRecord node = m_catalog.findFee(m_trade->text().trimmed(), m_fee);
    // The fee's node may bear another name than the fee, and the search text then hides it. The
    // search is cleared so that the node has a row to select; if no node is found, the text stays.
    if (node && m_frame->getDataSource()->rowOf(node) < 0) {
        m_search->clear();
        static_cast<KPFQueryCostRatioFrame*>(m_frame)->showMatching();
    }
    if (node)
        m_frame->getGrid()->setCurrentRecord(node);
}

void KPFQueryCostRatioForm::accept()
{
    const WLXRecord node = m_frame->currentRecord();
    // A node with no ratio cannot be taken; the form stays open for another choice.
    if (!node || node.isNull(pfnCostRatio)) {
        TXRBMessageBox::tip("请选择一条有费率的记录。");
        return;
    }
    m_chosen = node;
    ZKRDialog::accept();
}

bool queryCostRatio(ZKRGridFrame& opener, const WLXRecord& line, const WLXRecord& item)
{
    IKPFJobService* job = opener.getJobService();
    if (!job || !line)
        return false;
    auto& catalog = job->service<IKPFCostRatioCatalogService>();
    // Without an item the trade comes from the ratio row of the project's own trade.
    const WLXRecord mainRatios =
        job->model().table(ptnTradeCostRatios).locate(pfnTradeSummaryID, job->option().value(pfnTradeSummaryID));
    const QString trade = item ? catalog.tradeNameOf({}, item) : catalog.tradeNameOf(mainRatios, {});
    KPFQueryCostRatioForm form(&opener, opener.uiService(), opener.getFrameURL(), line.asString(pfnDescription), trade);
    if (!KPFCustomTitleDialog::run(form, &opener))
        return false;

    // Opened only after the form is accepted, so a cancelled lookup leaves the model untouched.
    WLXUpdateGuard update(job->model());
    line.setValue(pfnCostRatio, form.chosen().value(pfnCostRatio));
    if (item)
        catalog.synchroniseTradeRatios(item, RatioSyncKind::TemplateChosen);
    else
        job->service<IKPFRatioFilesService>().refreshEditedRatio(line.field(pfnCostRatio));
    update.commit();
    return true;
}
