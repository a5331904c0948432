/*
 * Assembles the window of a unit project and lets other screens jump to a norm item in it. The
 * constructor opens a workspace frame, which registers the tabs; the cost analysis and project
 * information pages are defined here, the others by their own screens. The pages defined here get
 * their rows either from a model they build or from tables of the project. showNormItem goes the
 * other way, from a resource through the detail lines to the norm items that use it, and moves the
 * items grid there.
 */
#include "Host/Screens/Job/KPFJobWindow.h"

#include "Host/Features/Job/KPFBidCostAnalysis.h"
#include "Host/Screens/Fees/KPFFeePages.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFBQPage.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Measures/KPFMeasurePage.h"
#include "Host/Screens/Others/KPFOtherPages.h"
#include "Host/Screens/Resources/KPFNewResourceForm.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

namespace {

/// The unit project's fee summary as shares of its price, worked out anew each time the page is shown, and only
/// then, so that a project that cannot be priced still opens.
class KPFJobCostAnalysisGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        // A hidden page passes null and so does not price the project. The model built from null
        // must still have the analysis table, because the next line takes a view of it either way.
        m_model = buildJobCostAnalysis(isVisible() ? getJobService() : nullptr);
        return {m_model.table(ptnJobCostAnalysis).createView()};
    }
    QString getGridSettingFileName() override { return hostSettingFile("JobCostAnalysis.WLF"); }
    // Replaces what was built while the page was hidden, and figures left from an earlier visit.
    void doActivate() override { recreateViews(); }

    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addGroup(RibbonGroup::AddCost, zkrTr(RibbonGroup::AddCost));
        return toolBar;
    }

private:
    // Holds the analysis that the grid's view is made from, and is replaced at each createViews.
    WLXModel m_model;
};

class KPFCostAnalysisModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override
    {
        frames->add<KPFJobCostAnalysisGridFrame>(fnMaster);
    }
};

/// One of the tables of what the cover and the preface say, edited in place. A project saved before it had the table
/// shows an empty page.
template<const char* Table, const char* Setting>
class KPFProjectInfoGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        const WLXTable table = getJobService()->model().findTable(Table);
        return {table ? table.createView()
                      : m_empty.addTable(Table, {"Description: text", "Content: text"}).createView()};
    }
    QString getGridSettingFileName() override { return hostSettingFile(Setting); }

    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addGroup(RibbonGroup::AddCost, zkrTr(RibbonGroup::AddCost));
        return toolBar;
    }

private:
    WLXModel m_empty = WLXModel::create();
};

// These arrays are template arguments of KPFProjectInfoGridFrame. A const char* parameter needs an
// object with static storage, such as a constexpr array at namespace scope; a string literal
// written in its place would not compile.
constexpr char ptnJobProjectInfo[] = "JobProjectInfo";
constexpr char ptnProjectCharacter[] = "ProjectCharacter";
constexpr char ptnEditPreface[] = "EditPreface";
constexpr char kProjectInfoSetting[] = "JobProjectInfo.WLF";
constexpr char kPrefaceSetting[] = "EditPreface.WLF";

class KPFProjectInfoModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override
    {
        frames->add<KPFProjectInfoGridFrame<ptnJobProjectInfo, kProjectInfoSetting>>(fnMaster);
    }
};

class KPFProjectInfoGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override
    {
        pages->add<KPFProjectInfoModuleFrame>(fnProjectInfoModuleFrame, "工程信息");
        // Shares the grid setting of the project information; only the table differs.
        pages->add<KPFProjectInfoGridFrame<ptnProjectCharacter, kProjectInfoSetting>>(fnProjectCharacterGridFrame,
                                                                                      "工程特征");
        pages->add<KPFProjectInfoGridFrame<ptnEditPreface, kPrefaceSetting>>(fnEditPrefaceGridFrame, "编制说明");
    }
};

constexpr char actJobFileNewResource[] = "JobFile_NewResource";
constexpr char kJobFileGroup[] = "VDQ_JobFile";

class KPFJobWorkSpaceFrame : public KPFGroupFrame
{
protected:
    /// A resource of the user's own for the unit project's file, from whichever page is in front.
    void createActions(IZKRActionContainer* actions) override
    {
        // The base class adds its actions first; leaving this call out would lose them.
        KPFGroupFrame::createActions(actions);
        actions->add(actJobFileNewResource, "新建人材机", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
            // The dialog's result is not used: the resource goes into no norm item here, unlike in
            // the grid of a norm item's resources.
            KPFNewResourceForm form(*getJobService(), this, uiService(), KPFJobFrameURLUtils::jobFileFrameURL(),
                                    fnNewResourceTempResourceFrame);
            KPFCustomTitleDialog::run(form, this);
        });
    }
    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        // The group is added before the action that is placed in it.
        toolBar->addGroup(kJobFileGroup, "工程文件");
        toolBar->addAction(kJobFileGroup, actJobFileNewResource);
        return toolBar;
    }

    void registerFrameFactory(IZKRFrameFactories* pages) override
    {
        pages->add<KPFBQGroupFrame>(fnBQGroupFrame, "分部分项");
        pages->add<KPFMeasureGroupFrame>(fnMeasureGroupFrame, "措施项目");
        pages->add<KPFOtherGroupFrame>(fnOtherGroupFrame, "其他项目");
        pages->add<KPFResSumGroupFrame>(fnResSumGroupFrame, "人材机汇总");
        pages->add<KPFCostRatioModuleFrame>(fnCostRatioModuleFrame, "取费设置");
        pages->add<KPFSummaryGroupFrame>(fnSummaryGroupFrame, "费用汇总");
        pages->add<KPFCostAnalysisModuleFrame>(fnCostAnalysisModuleFrame, "造价分析");
        pages->add<KPFProjectInfoGroupFrame>(fnProjectInfoGroupFrame, "工程概况");
    }
};

} // namespace

KPFJobWindow::KPFJobWindow(IKPFJobService& job, IZKRUIPluginFacade* region) : IKPFJobUIService(job)
{
    // Ownership of the workspace frame passes to open(). An exception from building a page leaves
    // this constructor, so no window object comes into being.
    open(region, std::make_unique<KPFJobWorkSpaceFrame>(), fnJob);
}

bool KPFJobWindow::showNormItem(int resID, int trace, const QString& /*from*/)
{
    const WLXModel model = getService()->model();
    QList<WLXRecord> items;
    // Works from the detail lines, as it is they that link a resource to a norm item. One item may
    // use the resource in several lines, so each item is listed once: lines of items A, A and B
    // give the list A, B, and every step of the trace reaches another item.
    for (const WLXRecord& detail : model.table(ptnFBFXLMMDetail).locateAll(pfnResID, resID)) {
        const WLXRecord item = detail.masterRecord(pfnNormItemID);
        // A line whose norm item is not found is passed over.
        if (item && !items.contains(item))
            items.append(item);
    }
    auto* grid = getFrameByURL<KPFBQGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL());
    // Besides reporting failure, the empty check protects the clamp below, whose upper bound would
    // be -1 and less than its lower one, which std::clamp does not allow.
    if (items.isEmpty() || !grid)
        return false;
    grid->activate();
    // With two items, a trace of 0 gives the first and 1 the second; 5 stays on the second and -1
    // on the first, so a caller may count on past the end.
    grid->getGrid()->setCurrentRecord(items.at(std::clamp(trace, 0, int(items.size()) - 1)));
    return true;
}
