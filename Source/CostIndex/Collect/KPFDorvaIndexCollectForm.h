#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class KPFDorvaIndexCollectGridFrame;

/// Asks for the building area of each unit project that the index summary counts. Everything typed stays in one
/// transaction of the bid until OK keeps it or Cancel, or closing the window, undoes it.
class KPF_DORVA_EXPORT KPFDorvaIndexCollectForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFDorvaIndexCollectForm(QWidget* parent, IZKRUIService* uiService, IKPFBidService* bid);
    ~KPFDorvaIndexCollectForm() override;

    IKPFBidService* bidService() const { return m_bid; }

public slots:
    void accept() override;
    void reject() override;

private:
    void initUI();
    void closeTransaction(bool keep);

    IKPFBidService* m_bid;
    KPFDorvaIndexCollectGridFrame* m_frame = nullptr;
    bool m_open = false;
};

class KPF_DORVA_EXPORT KPFDorvaIndexCollectGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    explicit KPFDorvaIndexCollectGridFrame(KPFDorvaIndexCollectForm* form);

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    KPFDorvaIndexCollectForm* m_form;
    IKPFBidService* m_bid;
};

/// Only the building area is typed, as a number not below zero; the other columns are tinted as read-only.
class KPF_DORVA_EXPORT KPFDorvaIndexCollectHandler : public KPFGridEventHandler
{
    Q_OBJECT

public:
    explicit KPFDorvaIndexCollectHandler(IKPFBidService* bid = nullptr) : m_bid(bid) {}

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;

private:
    IKPFBidService* m_bid;
};
