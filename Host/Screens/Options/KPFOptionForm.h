#pragma once

#include "Host/UI/ZKRDialog.h"
#include "Host/UI/ZKRFrame.h"

class QCheckBox;
class QRadioButton;

/// An option of the display page: whether it offers to show the details of norm items.
inline constexpr char c_sShowLMMDetail[] = "ShowLMMDetail";

using KPFGrossRateCalcStyle = GrossRateCalcStyle;

/// A page of the option window. It holds the user's choices until they are saved.
class KPFBudgetBookOptionBaseFrame : public ZKRFrame
{
    Q_OBJECT
public:
    virtual void save() = 0;

protected:
    WLXPropTable option() const { return uiService()->getService()->option(); }
};

class KPFBudgetBookOptionCalculationFrame : public KPFBudgetBookOptionBaseFrame
{
    Q_OBJECT
public:
    enum class KPFAmountCalcStyle { RateTimesQuantity = 0, ByNormItem = 1 };

    void save() override;

protected:
    void createFrameLayout(QBoxLayout* layout) override;

    // The user has picked the style that is not the usual one. The buttons then show what the argument is left at.
    virtual void dealAmountCalStyleByNormItem(KPFAmountCalcStyle& style) { style = KPFAmountCalcStyle::ByNormItem; }
    virtual void dealGrossRateCalcStyleByBQRate(KPFGrossRateCalcStyle& style)
    {
        style = KPFGrossRateCalcStyle::ByBQItem;
    }

private:
    struct Choice
    {
        QRadioButton* usual = nullptr;
        QRadioButton* other = nullptr;
    };
    Choice addChoice(QBoxLayout* layout, const QString& title, const QString& usual, const QString& other);
    void showStyles();

    KPFAmountCalcStyle m_amountStyle = {};
    KPFGrossRateCalcStyle m_grossRateStyle = {};
    Choice m_amount;
    Choice m_grossRate;
};

/// The options of the window's project. Those of a bid pass on to its unit projects.
class KPFOptionForm : public ZKRDialog
{
    Q_OBJECT
public:
    static bool execute(IZKRUIService* uiService, QWidget* parent);

    void accept() override;

private:
    explicit KPFOptionForm(IZKRUIService* uiService);
};
