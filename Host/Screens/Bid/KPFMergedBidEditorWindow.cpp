#include "Host/Screens/Bid/KPFMergedBidEditorWindow.h"

#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Project/KPFFieldNames.h"
#include "Host/Project/KPFTableNames.h"
#include "Host/Screens/Bid/KPFBidResourceWindow.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Measures/KPFMeasureGridFrame.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>

namespace {

/// One table of every unit project, one after the other in the order of the bid. Each row stays the unit project's
/// own: what is typed in it is priced by that project.
class KPFMergedTableGridFrame : public KPFGridFrame
{
public:
    KPFMergedTableGridFrame(const char* table, const char* settingFile) : m_table(table), m_settingFile(settingFile) {}

protected:
    std::vector<WLXView> createViews() override
    {
        std::vector<WLXView> views;
        for (IKPFJobService* job : getBidService()->jobs())
            views.push_back(job->model().table(m_table).createView());
        return views;
    }
    QString getGridSettingFileName() override { return hostSettingFile(m_settingFile); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        if (sameText(m_table, ptnCSXMMeasureItem))
            return std::make_unique<KPFMeasureRowsEventHandler>();
        return KPFGridFrame::createGridEventHandler();
    }

private:
    const char* m_table;
    const char* m_settingFile;
};

/// A page of the editor that holds one grid under its own name.
class KPFMergedPageFrame : public ZKRFrame
{
public:
    KPFMergedPageFrame(const char* gridName, const char* table, const char* settingFile, const char* caption = nullptr)
        : m_gridName(gridName), m_table(table), m_settingFile(settingFile), m_caption(caption)
    {
    }

protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        if (m_caption)
            layout->addWidget(new QLabel(QString::fromUtf8(m_caption), this));
        auto* grid = new KPFMergedTableGridFrame(m_table, m_settingFile);
        grid->init(this, uiService(), getFrameURL(), m_gridName);
        layout->addWidget(grid);
    }

private:
    const char* m_gridName;
    const char* m_table;
    const char* m_settingFile;
    const char* m_caption;
};

class KPFMergedBidEditorFrame : public ZKRFrame
{
protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        auto* splitter = new QSplitter(Qt::Vertical, this);
        layout->addWidget(splitter);
        (new KPFMergedPageFrame(fnMaster, ptnCSXMMeasureItem, "Measures.WLF"))
            ->init(splitter, uiService(), getFrameURL(), "MeasureGroupFrame");
        (new KPFMergedPageFrame(fnOtherModuleFrame, ptnOtherItem, "OtherItems.WLF"))
            ->init(splitter, uiService(), getFrameURL(), fnOtherGroupFrame);
        // The material lists of every unit project: a price typed in a row is that project's.
        (new KPFMergedPageFrame(fnMaster, ptnProvisionalResource, "ProvisionalMaterial.WLF", "暂估材料"))
            ->init(splitter, uiService(), getFrameURL(), fnProvisionalMaterialModuleFrame);
        (new KPFMergedPageFrame(fnMaster, ptnMaterialForEvaluation, "MergedMaterialForEvaluation.WLF", "需评审材料"))
            ->init(splitter, uiService(), getFrameURL(), fnMaterialForEvaluationModuleFrame);
        // The resources of every unit project, merged as in the bid's summary: a price typed there reaches each
        // unit project that uses the resource.
        newBidResourceGroupFrame()->init(splitter, uiService(), getFrameURL(), fnBidResSumGroupFrame);
        splitter->setSizes({300, 200, 150, 150, 300});
    }
};

} // namespace

KPFMergedBidEditorWindow::KPFMergedBidEditorWindow(IKPFBidService& bid, IZKRUIPluginFacade* region)
    : IKPFMergedBidEditorUIService(bid)
{
    bid.service<IKPFBidResourceService>().refresh();
    open(region, std::make_unique<KPFMergedBidEditorFrame>(), fnMergedBidEditor);
}

void KPFMergedBidEditorWindow::showNormItemForm(int resID, int trace)
{
    showBidResourceNormItems(*this, resID, trace);
}

bool KPFMergedBidEditorWindow::isOfferedFor(const IKPFBidService& bid)
{
    const std::vector<IKPFJobService*> jobs = bid.jobs();
    return !jobs.empty() && std::all_of(jobs.begin(), jobs.end(), [](const IKPFJobService* job) {
        return job->pricingMode() == PricingMode::BQ &&
               job->option().asInteger(pfnBQEstiStyle) == int(BQEstiStyle::Estimate2019);
    });
}
