#pragma once

#include "Host/UI/ZKRDialog.h"
#include "Source/Conversion/Common/KPFDorvaConvGridFrame.h"

class QLabel;
class QTextBrowser;

/// The dialog of a mortar or concrete conversion: the choice of range, the grid, the features of the current BQ item
/// beside it, and the norm book's rules below.
class KPFDorvaConvForm : public ZKRDialog
{
public:
    KPFDorvaConvForm(QWidget* parent, IZKRUIService* uiService) : ZKRDialog(parent, uiService) {}

    /// Fills the dialog and runs it.
    void showModal();
    void accept() override;

protected:
    virtual KPFDorvaConvGridFrame* getConvGridFrame() const = 0;
    virtual QString getWindowsTitle() const = 0;
    /// No label is shown for an empty text.
    virtual QString explanation() const = 0;
    virtual void initUI();
    virtual bool hasSidePane() const { return m_grid->isBQPriced(); }
    virtual QString getLableName() const { return "项目特征"; }
    virtual void onCurRecordChange(const WLXRecord& record);

    IKPFJobService& job() const { return dynamic_cast<IKPFJobService&>(*uiService()->getService()); }

    KPFDorvaConvGridFrame* m_grid = nullptr;
    QHBoxLayout* m_rangeLayout = nullptr;
    QTextBrowser* m_sidePane = nullptr;

private:
    void initChooseRangeUI(bool isWholeProject);
    QWidget* initGridShowUI();
    void initExplainUI();
    void onSetRangeSelectRec();
    void onSetRangeWholePro();
    /// Says why the grid is empty, when it is.
    void showNormItems(const WLXFilterRecordEvent& isInRange, const QString& whyEmpty);

    QLabel* m_emptyHint = nullptr;
};

/// A dialog over the grid of one series and pricing mode.
template<class Form, class Frame>
class KPFDorvaConvFormOver : public Form
{
public:
    using Form::Form;

    static void execute(QWidget* parent, IZKRUIService* uiService)
    {
        KPFDorvaConvFormOver(parent, uiService).showModal();
    }

protected:
    KPFDorvaConvGridFrame* getConvGridFrame() const override { return new Frame; }
};
