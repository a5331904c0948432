// The unit-price analysis (综合单价分析) below the items of the sub-item works and of the measures.
#pragma once

#include "Host/Engine/WLXEvents.h"
#include "Host/Engine/WLXModel.h"
#include "Host/UI/ZKRFrame.h"

class QLabel;
class KPFUnitPriceAnalysis;
class KPFUnitPriceAnalysisGridFrame;
class QSplitter;

/// For the current BQ item, or the one that the current norm item stands under: what its unit price is, the norms
/// that make one unit of it with their rates, and the main materials that one unit takes. Worked out anew when
/// another row is chosen, each time the page is shown, and after each edit of the unit project.
class KPFUnitPriceAnalysisFrame : public ZKRFrame, private WLXModelObserver
{
    Q_OBJECT

public:
    ~KPFUnitPriceAnalysisFrame() override;

    /// The line above the grids, which names the item and its price.
    QString headline() const;

protected:
    void createFrameLayout(QBoxLayout* layout) override;
    void doActivate() override { showAnalysis(); }
    void innerDoMasterRecordChange(const WLXRecord&) override { showAnalysis(); }

private:
    using Analysis = WLXModel (KPFUnitPriceAnalysis::*)(const WLXRecord&) const;

    /// A grid of the page, showing the table that the analysis makes for the current item; the model is kept here.
    KPFUnitPriceAnalysisGridFrame* addGrid(QSplitter* splitter, const QString& settingFile, WLXModel& kept,
                                           Analysis analyse, const char* table, const QString& frameName);
    WLXRecord analysedItem() const;
    void showAnalysis();
    void modelChanged() override;

    QLabel* m_headline = nullptr;
    KPFUnitPriceAnalysisGridFrame* m_norms = nullptr;
    KPFUnitPriceAnalysisGridFrame* m_materials = nullptr;
    WLXModel m_normModel;
    WLXModel m_materialModel;
    WLXModel m_observed;
    bool m_isRefreshPending = false;
};
