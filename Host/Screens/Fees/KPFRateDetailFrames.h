#pragma once

#include "Host/Features/Options/KPFOptionKeys.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

class IKPFCostRatioCatalogService;
class QLineEdit;

/// A typed ratio in percent: a number of no more than six decimals, not below zero. Throws with the user's message.
WLXValue typedCostRatio(const QVariant& value);

/// The fee breakdown of the current item: the lines of the gross-rate template that prices it.
class KPFRateDetailGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    /// Empty for a row that no template prices.
    static WLXRecord grossRateOf(const WLXRecord& item);

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("RateDetail.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
};

/// Looks a ratio up in the catalogue by fee and trade, to take it into a line of the fee summary or of a template.
class KPFQueryCostRatioForm : public ZKRDialog
{
    Q_OBJECT

public:
    /// The frame of the lookup stands under the URL of the frame that opens it.
    KPFQueryCostRatioForm(QWidget* parent, IZKRUIService* uiService, const QString& openerURL, const QString& feeName,
                          const QString& tradeName);

    /// The node whose ratio the user took; empty before the form is accepted.
    WLXRecord chosen() const { return m_chosen; }
    QLineEdit* searchBox() const { return m_search; }
    QLineEdit* tradeBox() const { return m_trade; }
    ZKRGridFrame* frame() const { return m_frame; }

    void accept() override;

private:
    void find();

    IKPFCostRatioCatalogService& m_catalog;
    QString m_fee;
    QLineEdit* m_search;
    QLineEdit* m_trade;
    ZKRGridFrame* m_frame;
    WLXRecord m_chosen;
};

/// Opens the lookup for a line of the fee summary or of the item's gross-rate template, and writes the ratio taken into
/// it, with what follows from it. True when one was taken.
bool queryCostRatio(ZKRGridFrame& opener, const WLXRecord& line, const WLXRecord& item = {});
