/*
 * Shows a headline and two grids of figures for the item that the current row belongs to.
 * Activation, a change of the master row and an edit of the model lead to showAnalysis(), which
 * has the text and both grids made again. Each grid asks a callback for its views; the callback
 * finds the item, runs its analysis and stores the resulting model in a member of the frame. Edits
 * go through modelChanged(), which gathers them into one delayed refresh.
 */
#include "Host/Screens/Job/KPFUnitPriceAnalysisFrame.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFUnitPriceAnalysis.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTimer>

#include <functional>
#include <utility>

/// One of the two grids of the analysis; it shows what the page gives it.
class KPFUnitPriceAnalysisGridFrame : public KPFGridFrame
{
public:
    using Views = std::function<std::vector<WLXView>()>;

    KPFUnitPriceAnalysisGridFrame(QString settingFile, Views views)
        : m_settingFile(std::move(settingFile)), m_views(std::move(views))
    {
    }

    void showAgain() { recreateViews(); }

protected:
    std::vector<WLXView> createViews() override { return m_views(); }
    QString getGridSettingFileName() override { return hostSettingFile(m_settingFile); }

private:
    const QString m_settingFile;
    const Views m_views;
};

namespace {

QString figure(const WLXRecord& record, const char* field)
{
    // Fixed notation with two decimals: 1234.5 is shown as 1234.50.
    return QString::number(record.asFloat(field), 'f', 2);
}

} // namespace

KPFUnitPriceAnalysisFrame::~KPFUnitPriceAnalysisFrame()
{
    // m_observed is empty if the layout was never created. Otherwise the model must forget this
    // frame, or a later change would call a destroyed object.
    if (m_observed)
        m_observed.removeObserver(this);
}

KPFUnitPriceAnalysisGridFrame* KPFUnitPriceAnalysisFrame::addGrid(QSplitter* splitter, const QString& settingFile,
                                                                  WLXModel& kept, Analysis analyse, const char* table,
                                                                  const QString& frameName)
{
    // The callback runs each time the grid creates its views. It holds kept by reference, so that
    // argument must be a member that lives as long as the grid, not a local variable.
    auto* grid =
        new KPFUnitPriceAnalysisGridFrame(settingFile, [this, &kept, analyse, table]() -> std::vector<WLXView> {
            // With no item to analyse the grid gets no views, and the model in kept stays as it
            // was.
            const WLXRecord item = analysedItem();
            if (!item)
                return {};
            kept = (KPFUnitPriceAnalysis(*getJobService()).*analyse)(item);
            return {kept.table(table).createView()};
        });
    grid->init(splitter, uiService(), getFrameURL(), frameName);
    return grid;
}

void KPFUnitPriceAnalysisFrame::createFrameLayout(QBoxLayout* layout)
{
    m_headline = new QLabel(this);
    layout->addWidget(m_headline);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter, 1);

    // Both grids show figures made for one unit of the item, anew after each edit.
    m_norms = addGrid(splitter, "UnitPriceAnalysisNorms.WLF", m_normModel, &KPFUnitPriceAnalysis::norms,
                      ptnUnitPriceAnalysisNorm, fnUnitPriceAnalysisNormFrame);
    m_materials =
        addGrid(splitter, "UnitPriceAnalysisMaterials.WLF", m_materialModel, &KPFUnitPriceAnalysis::mainMaterials,
                ptnUnitPriceAnalysisMaterial, fnUnitPriceAnalysisMaterialFrame);
    splitter->setSizes({200, 160});

    // The grids and the headline are figures made for the item: an edit on the item's own row, which chooses no
    // other row, must still reach them.
    m_observed = getJobService()->model();
    // Observing starts last, when the headline and both grids exist for a refresh to use.
    m_observed.addObserver(this);
}

WLXRecord KPFUnitPriceAnalysisFrame::analysedItem() const
{
    const WLXRecord row = masterRecord();
    if (!row || row.recNo() < 0)
        return {};
    if (row.isSelfName(ptnBQItem) || row.isSelfName(ptnMeasureItem))
        return row;
    if (!row.isSelfName(ptnNormItem))
        return {};
    // The first of the two link fields that the norm item's table has decides the parent; a norm
    // item with neither has nothing to analyse.
    for (const char* link : {pfnBQItemID, pfnMeasureItemID}) {
        if (row.hasField(link))
            return row.masterRecord(link);
    }
    return {};
}

QString KPFUnitPriceAnalysisFrame::headline() const
{
    const WLXRecord item = analysedItem();
    if (!item)
        return "请选择要分析综合单价的清单。";
    return QString("%1 %2    工程量 %3 %4    综合单价 %5    合价 %6")
        .arg(item.asString(pfnCode), item.asString(pfnDescription), item.asString(pfnQuantity), item.asString(pfnUnit),
             figure(item, pfnRate), figure(item, pfnAmount));
}

void KPFUnitPriceAnalysisFrame::modelChanged()
{
    // Once the edit is over, and once for a run of changes.
    if (!std::exchange(m_isRefreshPending, true))
        QTimer::singleShot(0, this, [this] {
            // Cleared before the refresh, so that an error in it cannot leave the flag set and
            // block later ones.
            m_isRefreshPending = false;
            runShowingErrors([this] { showAnalysis(); });
        });
}

void KPFUnitPriceAnalysisFrame::showAnalysis()
{
    // Activation or a row change may come before the layout has been created.
    if (!m_headline)
        return;
    m_headline->setText(headline());
    m_norms->showAgain();
    m_materials->showAgain();
}
