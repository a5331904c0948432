/*
 * Builds the summary pages of a bid and of a single building. The bid's window stacks its panes in
 * one splitter, while the building's window shows the cost analysis narrowed to that building. The
 * cost analysis and the unified ratios each work on a model built for them, not on the bid's own
 * tables: the analysis is built again whenever its views are made, and the ratios reach the unit
 * projects only when the dialog is accepted. The preface page keeps its text through KPFBidPreface
 * and previews it with the macros filled in.
 */
#include "Host/Screens/Bid/KPFBidSummaryWindow.h"

#include "Host/Features/Job/KPFBidCostAnalysis.h"
#include "Host/Features/Job/KPFBidPreface.h"
#include "Host/Screens/Bid/KPFBidProjectInfoGridFrame.h"
#include "Host/Screens/Bid/KPFTaxReformForm.h"
#include "Host/Screens/Fees/KPFFeePages.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"
#include "Host/Screens/Fees/KPFRateDetailFrames.h"
#include "Host/UI/ZKRDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>

namespace {

constexpr char actUnifiedRatios[] = "UnifiedCostRatios";

/// A ratio is a number of no more than six decimals, not below zero; an empty cell unsets it.
class KPFUnifiedRatioHandler : public KPFGridEventHandler
{
public:
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        // Ratio columns are known by the start of their field name, so a new ratio field has to
        // begin with "Ratio" to be checked; other columns are left to the grid.
        if (!cell.field.fieldName().startsWith("Ratio"))
            return;
        handled = true;
        try {
            // A refused entry throws before setValue() is reached, so the field keeps its former
            // ratio. What is stored goes into the dialog's model, not yet into a unit project.
            cell.field.setValue(typedCostRatio(value));
        } catch (const KPFException& refusal) {
            TXRBMessageBox::tip(refusal.message());
            accept = false;
        }
    }
};

class KPFUnifiedRatioGridFrame : public KPFModelGridFrame
{
public:
    using KPFModelGridFrame::KPFModelGridFrame;

protected:
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFUnifiedRatioHandler>();
    }
};

/// Sets the ratios of each trade once for every unit project of the bid.
class KPFUnifiedRatioForm : public ZKRDialog
{
public:
    KPFUnifiedRatioForm(QWidget* parent, IZKRUIService* uiService, IKPFBidService& bid)
        : ZKRDialog(parent, uiService), m_ratios(bid), m_model(m_ratios.build())
    {
        auto* grid =
            new KPFUnifiedRatioGridFrame(m_model.table(ptnUnifiedRatios).createView(), m_ratios.gridSettingFile());
        grid->initInDialog(this, uiService, "KPFUnifiedRatioGridFrame", 1);
        mainLayout()->insertWidget(0, grid, 1);
        setWindowTitle("统一设置费率");
        resize(1100, 300);
    }

    void accept() override
    {
        runShowingErrors(
            [&] {
                // The dialog closes only after apply() has returned. If that throws, the base
                // accept() is not reached, and the dialog stays open with the ratios as typed.
                m_ratios.apply(m_model);
                ZKRDialog::accept();
            },
            this);
    }

private:
    // Must stay declared before m_model, which is built from it: members are initialised in the
    // order of their declaration.
    KPFUnifiedRatios m_ratios;
    WLXModel m_model;
};

/// The figures as the unit projects have them when the page is shown. Of a building, only its own unit projects.
class KPFBidCostAnalysisGridFrame : public KPFGridFrame
{
public:
    // An empty record stands for the whole bid.
    explicit KPFBidCostAnalysisGridFrame(const WLXRecord& building = {}) : m_building(building) {}

protected:
    std::vector<WLXView> createViews() override
    {
        // The model is kept as a member because the view returned below is taken from its table.
        // Each call replaces it with newly computed figures.
        m_model = analysis().build();
        return {m_model.table(ptnBidCostAnalysis).createView()};
    }
    QString getGridSettingFileName() override { return analysis().gridSettingFile(); }
    void doActivate() override { recreateViews(); }

    void createActions(IZKRActionContainer* actions) override
    {
        KPFGridFrame::createActions(actions);
        // The ratios are set for the whole bid, so the action is not created on a building's page.
        if (m_building)
            return;
        actions->add(actUnifiedRatios, "统一设置费率", ":/HostIcons/LoadTemplate.png")->setWork(this, [this] {
            KPFUnifiedRatioForm form(this, uiService(), *getBidService());
            // Applied ratios change the figures shown, so they are computed again; a cancelled
            // form leaves them as they are.
            if (KPFCustomTitleDialog::run(form, this))
                recreateViews();
        });
    }

    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addAction("VDQ_Tool", actUnifiedRatios);
        return toolBar;
    }

private:
    KPFBidCostAnalysis analysis() const { return KPFBidCostAnalysis(*getBidService(), m_building); }

    const WLXRecord m_building;
    WLXModel m_model;
};

/// The bid's preface (编制说明), edited as a text, with the macros it may hold beside it: a double click puts one in
/// at the cursor. What is typed is kept when the editor loses the focus. Below, the preface as it is printed.
class KPFBidPrefaceFrame : public ZKRFrame
{
protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        auto* captions = new QHBoxLayout;
        captions->addWidget(new QLabel("编制说明", this), 1);
        captions->addWidget(new QLabel("可插入的宏（双击插入）", this));
        layout->addLayout(captions);
        auto* row = new QHBoxLayout;
        layout->addLayout(row, 1);
        m_editor = new QPlainTextEdit(this);
        m_editor->setObjectName("prefaceText");
        m_editor->setPlainText(KPFBidPreface(*getBidService()).text());
        // The filter lets this frame see the editor lose the focus, which is when the text is
        // stored.
        m_editor->installEventFilter(this);
        row->addWidget(m_editor, 1);
        auto* macros = new QListWidget(this);
        macros->setObjectName("prefaceMacros");
        macros->addItems(KPFBidPreface(*getBidService()).macros());
        macros->setFixedWidth(180);
        row->addWidget(macros);
        // The item's text goes in between braces, in place of any selected text. It is stored at
        // once, because the focus may already be in the list, and then no further loss of focus by
        // the editor would store it.
        connect(macros, &QListWidget::itemDoubleClicked, this, [this](const QListWidgetItem* item) {
            m_editor->insertPlainText("{" + item->text() + "}");
            keep();
        });
        layout->addWidget(new QLabel("预览（宏已代入本项目的内容）", this));
        m_preview = new QPlainTextEdit(this);
        m_preview->setObjectName("prefacePreview");
        m_preview->setReadOnly(true);
        layout->addWidget(m_preview, 1);
        // Connected after the stored text was put in, so loading it does not draw the preview; the
        // call below does that once.
        connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { showPreview(); });
        showPreview();
    }
    void showEvent(QShowEvent* event) override
    {
        // The bid's figures may have changed while the page was hidden.
        showPreview();
        ZKRFrame::showEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_editor && event->type() == QEvent::FocusOut)
            keep();
        // The event is passed on after the text is stored, so the editor still handles its own
        // loss of focus.
        return ZKRFrame::eventFilter(watched, event);
    }

private:
    void keep()
    {
        KPFBidPreface preface(*getBidService());
        // Writes only when the text differs from the stored one, so just moving through the editor
        // does not touch the bid.
        if (m_editor->toPlainText() != preface.text())
            preface.setText(m_editor->toPlainText());
    }

    void showPreview()
    {
        // The preview may be asked for before the layout has created it, hence the check. It is
        // filled from the editor's text, so it also shows what has not been stored yet.
        if (m_preview)
            m_preview->setPlainText(KPFBidPreface(*getBidService()).filled(m_editor->toPlainText()));
    }

    QPlainTextEdit* m_editor = nullptr;
    QPlainTextEdit* m_preview = nullptr;
};

class KPFBidSummaryFrame : public ZKRFrame
{
protected:
    void createActions(IZKRActionContainer* actions) override
    {
        actions->add(acAdjustTaxRatio, "调整税率", ":/HostIcons/Price.png")->setWork(this, [this] {
            KPFTaxReformForm form(*getBidService(), this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
    }
    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addGroup("VDQ_TaxAdjust", "税率");
        toolBar->addAction("VDQ_TaxAdjust", acAdjustTaxRatio);
        return toolBar;
    }
    void createFrameLayout(QBoxLayout* layout) override
    {
        auto* splitter = new QSplitter(Qt::Vertical, this);
        layout->addWidget(splitter);
        (new KPFCostConditionGridFrame)->init(splitter, uiService(), getFrameURL(), fnBidCostConditionGridFrame);
        (new KPFBidCostAnalysisGridFrame)->init(splitter, uiService(), getFrameURL(), fnBidCostAnalysisGridFrame);
        (new KPFDustControlGridFrame)->init(splitter, uiService(), getFrameURL(), fnDustControlGridFrame);
        (new KPFBidProjectInfoGridFrame)->init(splitter, uiService(), getFrameURL(), fnBidProjectInfoGridFrame);
        (new KPFBidPrefaceFrame)->init(splitter, uiService(), getFrameURL(), fnBidEditPrefaceFrame);
        // One size for each pane, in the order in which they were added above. The splitter treats
        // them as proportions: they add up to 960, so in a height of 1920 the first pane gets
        // about 300, unless a pane's minimum size prevents it.
        splitter->setSizes({150, 260, 110, 180, 260});
    }
};

// The page's frame needs the building when it is constructed, and add<T>() takes only a name and a
// title. This factory carries the building until the frame is created.
class KPFBuildingCostAnalysisFactory : public IZKRFrameFactory
{
public:
    explicit KPFBuildingCostAnalysisFactory(const WLXRecord& building)
        : IZKRFrameFactory({fnBuildingCostAnalysisGridFrame, "造价分析"}), m_building(building)
    {
    }

    std::unique_ptr<ZKRFrame> createFrame() override
    {
        return std::make_unique<KPFBidCostAnalysisGridFrame>(m_building);
    }

private:
    const WLXRecord m_building;
};

class KPFBuildingSummaryFrame : public KPFGroupFrame
{
public:
    explicit KPFBuildingSummaryFrame(const WLXRecord& building) : m_building(building) {}

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override
    {
        // The list of factories takes over the new one, which holds its own copy of the building's
        // record handle.
        factories->insert(-1, std::make_unique<KPFBuildingCostAnalysisFactory>(m_building));
    }

private:
    const WLXRecord m_building;
};

} // namespace

void KPFBaseBidProjectInfoGroupFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->add<KPFBidProjectInfoGridFrame>(fnBidProjectInfoGridFrame, "工程信息");
}

KPFBidSummaryWindow::KPFBidSummaryWindow(IKPFBidService& bid, IZKRUIPluginFacade* region) : IKPFBidSumUIService(bid)
{
    open(region, std::make_unique<KPFBidSummaryFrame>(), fnBidSum);
}

KPFBuildingSummaryWindow::KPFBuildingSummaryWindow(IKPFBidService& bid, const WLXRecord& building,
                                                   IZKRUIPluginFacade* region)
    : IKPFBuildingSumUIService(bid)
{
    // The building is made the current node before the frames are opened, so a frame that asks the
    // bid for its current node while being built gets this building.
    bid.setCurrentNode(building);
    open(region, std::make_unique<KPFBuildingSummaryFrame>(building), fnBuildingSum);
}
