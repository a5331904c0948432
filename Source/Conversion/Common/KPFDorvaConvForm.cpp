/*
 * Runs the dialog in which the user chooses a range of norm items, edits their conversions in a
 * grid and applies them. showModal builds the parts and then applies the first range, which only
 * sets the visible marks in the grid's work model. The project changes when accept calls execConv
 * on the grid. Derived classes supply the grid and the texts, and the side pane follows the grid's
 * current record.
 */
#include "Source/Conversion/Common/KPFDorvaConvForm.h"

#include "Host/Screens/KPFFrameURLs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTextBrowser>

void KPFDorvaConvForm::showModal()
{
    // The parts come from virtual methods of derived classes, which a constructor of this class
    // could not reach, so they are built here.
    initUI();
    KPFCustomTitleDialog::run(*this, parentWidget());
}

void KPFDorvaConvForm::accept()
{
    // When the conversion throws, the line below is not reached and the dialog stays open with the
    // user's choices.
    m_grid->execConv();
    ZKRDialog::accept();
}

void KPFDorvaConvForm::initUI()
{
    const bool isWholeProject = KPFDorvaUtils::isOnly2018SeriesID(&job());
    initChooseRangeUI(isWholeProject);
    mainLayout()->addWidget(initGridShowUI(), 1);
    initExplainUI();
    setWindowTitle(getWindowsTitle());
    resize(960, 600);
    // The range comes last because showNormItems needs both the hint label and the grid, which the
    // calls above create.
    isWholeProject ? onSetRangeWholePro() : onSetRangeSelectRec();
}

void KPFDorvaConvForm::onCurRecordChange(const WLXRecord& record)
{
    if (!record)
        return;
    // Climbs from a mix row to its norm item and on to the BQ item; a record that already stands
    // higher passes through unchanged. A title ends as no BQ item and clears the pane.
    const WLXRecord normItem = record.isSelfName(ptnLMMDetail) ? record.masterRecord(pfnNormItemID) : record;
    const WLXRecord bqItem = normItem.isSelfName(ptnNormItem) ? normItem.masterRecord(pfnBQItemID) : normItem;
    m_sidePane->setPlainText(bqItem.isSelfName(ptnBQItem) ? bqItem.asString(pfnSpec) : QString());
}

void KPFDorvaConvForm::initChooseRangeUI(bool isWholeProject)
{
    m_rangeLayout = new QHBoxLayout;
    mainLayout()->addLayout(m_rangeLayout);
    m_rangeLayout->addWidget(new QLabel("选择范围："));
    const auto addChoice = [this](const QString& caption, bool isChosen, void (KPFDorvaConvForm::*setRange)()) {
        auto* button = new QRadioButton(caption, this);
        button->setChecked(isChosen);
        // Only a user's click runs the choice, since setChecked does not emit clicked. initUI
        // applies the first range itself.
        connect(button, &QRadioButton::clicked, this,
                [this, setRange] { runShowingErrors([&] { (this->*setRange)(); }, this); });
        m_rangeLayout->addWidget(button);
    };
    addChoice("选中行", !isWholeProject, &KPFDorvaConvForm::onSetRangeSelectRec);
    addChoice("整个项目", isWholeProject, &KPFDorvaConvForm::onSetRangeWholePro);
    m_emptyHint = new QLabel;
    m_emptyHint->setObjectName("emptyHint");
    m_emptyHint->setStyleSheet("color: #b04000;");
    m_emptyHint->hide();
    m_rangeLayout->addWidget(m_emptyHint);
    m_rangeLayout->addStretch();
}

QWidget* KPFDorvaConvForm::initGridShowUI()
{
    m_grid = getConvGridFrame();
    m_grid->init(this, uiService(), {}, {});
    // hasSidePane asks m_grid by default, so the grid has to exist before this test. Without a
    // pane m_sidePane stays null.
    if (!hasSidePane())
        return m_grid;

    auto* heading = new QLabel(getLableName());
    heading->setStyleSheet("background-color:white;border:1px solid LightGrey;");
    heading->setMargin(2);
    heading->setAlignment(Qt::AlignCenter);
    m_sidePane = new QTextBrowser;
    m_sidePane->setContextMenuPolicy(Qt::NoContextMenu);
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading);
    column->addWidget(m_sidePane);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(8);
    splitter->addWidget(m_grid);
    splitter->addWidget(pane);
    splitter->setSizes({760, 170});
    // A derived class may show the pane for other pricing too; its text then does not follow the
    // current record from here.
    if (m_grid->isBQPriced())
        connect(m_grid, &ZKRFrame::currentRecordChanged, m_sidePane,
                [this](const WLXRecord& record) { onCurRecordChange(record); });
    return splitter;
}

void KPFDorvaConvForm::initExplainUI()
{
    const QString text = explanation();
    if (text.isEmpty())
        return;
    auto* label = new QLabel(text);
    label->setObjectName("explanation");
    label->setWordWrap(true);
    buttonLayout()->insertWidget(0, label, 1);
}

void KPFDorvaConvForm::onSetRangeSelectRec()
{
    QSet<int> selected;
    if (const auto* items = uiService()->getFrameByURL<ZKRGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL())) {
        // Only norm items themselves count. A selected BQ item or title does not bring in the
        // items below it, and without an open grid the selection is empty.
        for (const WLXRecord& record : items->selectedRecords()) {
            if (record.isSelfName(ptnFBFXNormItem))
                selected << record.id();
        }
    }
    // Work items have ids of their own, so they are matched by the project id that was stored when
    // they were copied.
    showNormItems([&](const WLXRecord& workItem) { return selected.contains(workItem.asInteger(kProjectNormItemID)); },
                  "选中的行中没有可以换算的子目：请先在分部分项中选中要换算的子目，或选“整个项目”。");
}

void KPFDorvaConvForm::onSetRangeWholePro()
{
    showNormItems([](const WLXRecord&) { return true; }, "工程中没有可以换算的子目。");
}

/// BQ items and norm titles follow their norm items by themselves.
void KPFDorvaConvForm::showNormItems(const WLXFilterRecordEvent& isInRange, const QString& whyEmpty)
{
    const WLXModel work = m_grid->getTempModel();
    WLXUpdateGuard update(work);
    // Stays true for an empty table as well as for a range that matches nothing, and the hint
    // shows in both cases.
    bool isEmpty = true;
    for (const WLXRecord& workItem : work.findTable(ptnNormItem).records()) {
        const bool isShown = isInRange(workItem);
        workItem.setAsBoolean(pfnVisible, isShown);
        isEmpty = isEmpty && !isShown;
    }
    m_emptyHint->setText(whyEmpty);
    m_emptyHint->setVisible(isEmpty);
    // A title is shown when at least one visible BQ item belongs to it. This has to follow the
    // loop over the norm items, which the visibility of the BQ items depends on.
    QSet<WLXRecord> titles;
    for (const WLXRecord& bqItem : work.findTable(ptnBQItem).createRecordList(pfnVisible))
        titles << bqItem.masterRecord(pfnBQItemTitleID);
    for (const WLXRecord& title : work.findTable(ptnBQItemTitle).records())
        title.setAsBoolean(pfnVisible, titles.contains(title));
    update.commit();
}
