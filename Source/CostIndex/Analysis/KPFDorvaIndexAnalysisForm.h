#pragma once

#include "Host/UI/Grid/KPFMemoFieldHandler.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/CostIndex/Analysis/KPFDorvaIndexAnalysisData.h"

class KPFDorvaIndexAnalysisGridFrame;

/// One index analysis of a bid node: its lines under their section titles, of which only the values are typed.
/// OK saves them; Cancel, or closing the window, leaves the saved lines as they were.
class KPF_DORVA_EXPORT KPFDorvaIndexAnalysisForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFDorvaIndexAnalysisForm(QWidget* parent, IZKRUIService* uiService, IKPFBidService* bid, int kind, int width,
                              int height);
    ~KPFDorvaIndexAnalysisForm() override;

    KPFDorvaIndexAnalysisData& data() const { return *m_data; }
    IKPFBidService* bidService() const { return m_bid; }
    void applyRegionStyleSheet();

public slots:
    void accept() override;
    void reject() override { ZKRDialog::reject(); }

private:
    void initGridFrame();

    IKPFBidService* m_bid;
    KPFDorvaIndexAnalysisGridFrame* m_frame = nullptr;
    std::unique_ptr<KPFDorvaIndexAnalysisData> m_data;
    int m_width;
    int m_height;
};

class KPF_DORVA_EXPORT KPFDorvaIndexAnalysisGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    explicit KPFDorvaIndexAnalysisGridFrame(KPFDorvaIndexAnalysisForm* form) : m_form(form), m_bid(form->bidService())
    {
    }

    KPFDorvaIndexAnalysisForm* form() const { return m_form; }
    virtual IKPFBidService* getBidService() const { return m_bid; }

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    bool needsGridSetting() const override { return false; }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    KPFDorvaIndexAnalysisForm* m_form;
    IKPFBidService* m_bid;
};

/// The long text of a line, in the edit form opened from the cell's button: the two explanatory lines get the plain
/// edit form, the others the form of every long text.
class KPF_DORVA_EXPORT KPFContentFieldHandler : public KPFMemoFieldHandler
{
    Q_OBJECT

public:
    using KPFMemoFieldHandler::KPFMemoFieldHandler;

    void onEditButtonClick(const WLXGridCell& cell, bool& handled) override;
    bool isMatched(const WLXField& field, const WLXRecord& record) const override;
};

/// The value of a line is typed by its type: a number not below zero, a choice from its list, a date, or text.
class KPF_DORVA_EXPORT KPFDorvaIndexAnalysisHandler : public KPFGridEventHandler
{
    Q_OBJECT

public:
    explicit KPFDorvaIndexAnalysisHandler(KPFDorvaIndexAnalysisGridFrame* frame);
    ~KPFDorvaIndexAnalysisHandler() override;

    /// The long-text handler joins the grid with this one.
    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    void onGetEditText(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;

private:
    KPFDorvaIndexAnalysisGridFrame* m_frame;
    std::unique_ptr<KPFContentFieldHandler> m_content;
};
