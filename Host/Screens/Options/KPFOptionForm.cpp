/*
 * Shows the options of the service's project in two pages, one for calculation styles and one for
 * display switches. A page reads the stored values when its layout is created and from then on
 * keeps the user's choices to itself, in check boxes or in style fields. Nothing reaches the
 * options until accept() has the pages save inside one model update. When the service is that of a
 * bid, the same update also passes the options on to the jobs.
 */
#include "Host/Screens/Options/KPFOptionForm.h"

#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace {

class KPFBudgetBookOptionDisplayFrame : public KPFBudgetBookOptionBaseFrame
{
public:
    // The object name of a check box is the field it is saved to, as addSwitch sets it. A switch
    // that was not created is not found here, so its option keeps the stored value. Any further
    // check box on this page needs an option field as its object name.
    void save() override
    {
        for (const QCheckBox* box : findChildren<QCheckBox*>())
            option().setAsBoolean(box->objectName(), box->isChecked());
    }

protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        const auto addSwitch = [&](const QString& field, const QString& caption) {
            auto* box = new QCheckBox(caption);
            box->setObjectName(field);
            box->setChecked(option().asBoolean(field));
            layout->addWidget(box);
        };
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(10);
        addSwitch(pfnShowStdConv, "输入子目后显示标准换算");
        if (queryOption(c_sShowLMMDetail).toBool())
            addSwitch(pfnShowLMMDetail, "显示子目的人材机明细");
        layout->addStretch();
    }
};

class KPFOptionFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override
    {
        pages->add<KPFBudgetBookOptionCalculationFrame>(fnCalOption, "计算");
        pages->add<KPFBudgetBookOptionDisplayFrame>(fnDisplayOption, "显示选项");
    }
};

} // namespace

void KPFBudgetBookOptionCalculationFrame::save()
{
    option().setValue(pfnAmountCalcStyle, m_amountStyle);
    option().setValue(pfnGrossRateCalcStyle, m_grossRateStyle);
}

void KPFBudgetBookOptionCalculationFrame::createFrameLayout(QBoxLayout* layout)
{
    m_amountStyle = option().as<KPFAmountCalcStyle>(pfnAmountCalcStyle);
    m_grossRateStyle = option().as<KPFGrossRateCalcStyle>(pfnGrossRateCalcStyle);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    m_amount = addChoice(layout, "清单合价", "综合单价×工程量", "子目合价之和");
    m_grossRate = addChoice(layout, "单价取费", "按子目的专业取费", "按清单的专业取费");
    layout->addStretch();
    showStyles();

    // The signal is clicked, which setChecked() does not emit, so showStyles() can set the buttons
    // without running the work again. It is called after the work in each case, to bring the
    // buttons back to the style fields if the work left a style as it was.
    const auto onClick = [this](QRadioButton* button, std::function<void()> work) {
        connect(button, &QRadioButton::clicked, this, [this, work] {
            runShowingErrors(work, this);
            showStyles();
        });
    };
    onClick(m_amount.usual, [this] { m_amountStyle = KPFAmountCalcStyle::RateTimesQuantity; });
    onClick(m_grossRate.usual, [this] { m_grossRateStyle = KPFGrossRateCalcStyle::ByNormItem; });
    // Picking the style already in force does not call the overridable method a second time.
    onClick(m_amount.other, [this] {
        if (m_amountStyle != KPFAmountCalcStyle::ByNormItem)
            dealAmountCalStyleByNormItem(m_amountStyle);
    });
    onClick(m_grossRate.other, [this] {
        if (m_grossRateStyle != KPFGrossRateCalcStyle::ByBQItem)
            dealGrossRateCalcStyleByBQRate(m_grossRateStyle);
    });
}

KPFBudgetBookOptionCalculationFrame::Choice KPFBudgetBookOptionCalculationFrame::addChoice(QBoxLayout* layout,
                                                                                           const QString& title,
                                                                                           const QString& usual,
                                                                                           const QString& other)
{
    // Radio buttons exclude each other among siblings. The group box becomes the parent of its
    // two, so a click in one choice leaves the other choice alone.
    const Choice choice{new QRadioButton(usual), new QRadioButton(other)};
    auto* group = new QGroupBox(title);
    auto* column = new QVBoxLayout(group);
    column->addWidget(choice.usual);
    column->addWidget(choice.other);
    layout->addWidget(group);
    return choice;
}

void KPFBudgetBookOptionCalculationFrame::showStyles()
{
    (m_amountStyle == KPFAmountCalcStyle::ByNormItem ? m_amount.other : m_amount.usual)->setChecked(true);
    (m_grossRateStyle == KPFGrossRateCalcStyle::ByBQItem ? m_grossRate.other : m_grossRate.usual)->setChecked(true);
}

KPFOptionForm::KPFOptionForm(IZKRUIService* uiService) : ZKRDialog(nullptr, uiService)
{
    setWindowTitle("选项");
    resize(460, 340);
    auto* pages = new KPFOptionFrame;
    pages->init(this, uiService, uiService->rootFrame()->getFrameURL(), fnOptionFrame);
    mainLayout()->addWidget(pages);
}

bool KPFOptionForm::execute(IZKRUIService* uiService, QWidget* parent)
{
    KPFOptionForm form(uiService);
    return KPFCustomTitleDialog::run(form, parent);
}

// The pages save first, since the jobs of a bid are given the options just written. The commit
// comes after both steps, and the dialog closes only when nothing before has thrown.
void KPFOptionForm::accept()
{
    WLXUpdateGuard update(uiService()->getService()->model());
    for (KPFBudgetBookOptionBaseFrame* page : findChildren<KPFBudgetBookOptionBaseFrame*>())
        page->save();
    if (const auto* bid = dynamic_cast<IKPFBidService*>(uiService()->getService()))
        syncBidOptionsToJobs(*bid);
    update.commit();
    ZKRDialog::accept();
}
