/*
 * Gives the mortar dialogs their explanation texts and extra input fields, and passes what the
 * user enters on to the conversion. Each accept() stores the entries first, in the project's
 * options or in the grid frame, and only then goes on to the conversion, so that order must be
 * kept.
 */
#include "Source/Conversion/Mortar/KPFDorvaMortarConvForms.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QValidator>

namespace {

constexpr int kInputWidth = 85;
constexpr int kInputDecimals = 6;

} // namespace

QString KPFDorva18BaseHSConvForm::explanation() const
{
    // The edition of the norm database matters in BQ pricing only; norm pricing gets the revised
    // text in either case.
    if (m_grid->isBQPriced() && KPFDorvaUtils::isOldNormDBSelect(job().model()))
        return MortarExplanation::beforeRevision();
    return MortarExplanation::revised(m_grid->isBQPriced());
}

void KPFDorvaChuzhouMortarForm::accept()
{
    // An empty field ends the call before anything is written, and the dialog stays open.
    if (m_powerFare->text().isEmpty())
        return tip("滁州砂浆换算增加电费2.0度/m3，请输入实际电费后，再次点击确定。");
    // The fare and the conversion share one transaction, and the fare must be in the options
    // before execConv() runs.
    WLXTransactionGuard transaction(job().model());
    if (const WLXField fare = job().option().findField(kPowerFare))
        fare.setAsFloat(fRound(m_powerFare->text().toFloat(), kInputDecimals));
    m_grid->execConv();
    transaction.commit();
    // Goes straight to ZKRDialog because execConv() has already been called here.
    ZKRDialog::accept();
}

void KPFDorvaChuzhouMortarForm::initUI()
{
    // The base form goes first, as initPowerFareUI() adds its widgets to a layout that this class
    // does not create.
    KPFDorvaExplainedMortarForm::initUI();
    initPowerFareUI();
}

void KPFDorvaChuzhouMortarForm::initPowerFareUI()
{
    m_powerFare = new QLineEdit(this);
    m_powerFare->setObjectName(kPowerFare);
    m_powerFare->setFixedWidth(60);
    // Takes 0 or up to 13 digits without a leading zero, then up to six decimals: 0.56 and 12
    // pass, 012 does not. Empty text passes too, which is why accept() tests for it.
    m_powerFare->setValidator(new QRegExpValidator(QRegExp(R"(^([0]|[1-9][0-9]{0,12})(?:\.\d{1,6})?$|(^\t?$))"), this));
    // A stored fare of zero leaves the field empty, so the user has to enter one.
    if (const double fare = job().option().asFloat(kPowerFare); !sameValue(fare, 0))
        m_powerFare->setText(floatToStr(fare));

    m_rangeLayout->addWidget(new QLabel("请输入实际电费："));
    m_rangeLayout->addWidget(m_powerFare);
    m_rangeLayout->addWidget(new QLabel("元/度（kW·h）"));
    m_rangeLayout->addStretch();
}

void KPFDorva09MortarConvForm::accept()
{
    // The combo box holds "0" or "100", so the first factor is true just for "100". An empty field
    // counts as 0.
    const KPFDorvaMortarFactors factors{m_mixerShare->currentText() != "0", m_labor->text().toFloat(),
                                        m_mixer->text().toFloat(), m_mixerShare->currentText().toFloat(),
                                        m_electricity->text().toFloat()};
    // The grid is the one of the project's pricing mode.
    const auto setFactors = [&](auto* grid) {
        // The cast to the other pricing mode's frame gives null and is skipped.
        if (grid)
            grid->setfactors(factors);
    };
    setFactors(dynamic_cast<KPFDorva09MortarConvGridFrame*>(m_grid));
    setFactors(dynamic_cast<KPFDorva09NormMortarConvGridFrame*>(m_grid));
    *m_inputs =
        QStringList{m_labor->text(), intToStr(m_mixerShare->currentIndex()), m_mixer->text(), m_electricity->text()};
    KPFDorva18BaseHSConvForm::accept();
}

KPFDorvaConvGridFrame* KPFDorva09MortarConvForm::getConvGridFrame() const
{
    if (job().pricingMode() == PricingMode::BQ)
        return new KPFDorva09MortarConvGridFrame;
    return new KPFDorva09NormMortarConvGridFrame;
}

void KPFDorva09MortarConvForm::initUI()
{
    KPFDorva18BaseHSConvForm::initUI();
    // Entries are restored only from a complete list of four; otherwise these defaults apply. The
    // second is the index in the combo box, so "1" selects "100".
    const QStringList inputs = m_inputs->size() == 4 ? *m_inputs : QStringList{"0.309", "0", "0.167", ""};
    m_labor = createFactorEdit("LaborDec", inputs[0]);
    m_mixerShare = new QComboBox(this);
    m_mixerShare->setObjectName("CZMachineDec");
    m_mixerShare->addItems({"0", "100"});
    m_mixerShare->setCurrentIndex(inputs[1].toInt());
    m_mixerShare->setFixedWidth(kInputWidth);
    m_mixer = createFactorEdit("MachineDec", inputs[2]);
    m_electricity = createFactorEdit("ElectricAdd", inputs[3]);

    auto* rows = new QGridLayout;
    const auto addInput = [rows](int row, int column, const char* caption, QWidget* input) {
        rows->addWidget(new QLabel(caption), row, 2 * column, Qt::AlignRight);
        // A caption and its input take two grid columns: column 1 becomes grid columns 2 and 3.
        rows->addWidget(input, row, 2 * column + 1);
    };
    addInput(0, 0, "每立方砂浆用量扣减人工工日：", m_labor);
    addInput(0, 1, "扣减灰浆搅拌机台班(滁州)%：", m_mixerShare);
    addInput(1, 0, "每立方砂浆用量扣减灰浆搅拌机台班：", m_mixer);
    addInput(1, 1, "增加电费(滁州)度/m3：", m_electricity);
    buttonLayout()->insertLayout(0, rows);
    m_sidePane->setHtml(MortarExplanation::cities2009());
}

QLineEdit* KPFDorva09MortarConvForm::createFactorEdit(const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    edit->setValidator(new QDoubleValidator(0, std::numeric_limits<int>::max(), kInputDecimals, edit));
    edit->setFixedWidth(kInputWidth);
    return edit;
}
