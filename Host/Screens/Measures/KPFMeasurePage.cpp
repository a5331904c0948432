/*
 * Puts together the measures page and its quick query for norms. The quick query lists the main
 * norm book filtered by the typed text, and its insert action finds the measures grid by URL to
 * learn which measure item is current. It then adds the norm item to the job's model directly, not
 * through the grid. The page can be left out by an option at registration, or hidden or disabled
 * later by a broadcast.
 */
#include "Host/Screens/Measures/KPFMeasurePage.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Options/KPFOptionKeys.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Measures/KPFMeasureGridFrame.h"
#include "Host/Screens/Measures/KPFMeasureSlaveFrames.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace {

constexpr char actQuickQueryInsert[] = "QuickQuery_Insert";

class KPFMeasureModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override
    {
        frames->add<KPFMeasureGridFrame>(fnMaster);
        frames->add<KPFMeasureSlaveGroupFrame>(fnSlave);
    }
};

/// The norms of the job's own book whose code or name holds the typed text.
class KPFQuickQueryFrame : public KPFGridFrame
{
protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        m_search = new QLineEdit(this);
        m_search->setPlaceholderText("输入定额编号或名称查询");
        layout->addWidget(m_search);
        // Qt emits textChanged for each edit, so the views are rebuilt through createViews while
        // the user types.
        connect(m_search, &QLineEdit::textChanged, this, [this] { runShowingErrors([this] { recreateViews(); }); });
        KPFGridFrame::createFrameLayout(layout);
    }

    std::vector<WLXView> createViews() override
    {
        const INormDB* normDB = getJobService()->mainNormDB();
        // Without a norm book the grid still gets a view with the two columns, over a table that
        // has no rows.
        if (!normDB)
            return {WLXModel::create().addTable(ptnNormItem, {"Code: text", "Description: text"}).createView()};
        // The search box may not exist yet when views are asked for; that counts as no text and
        // lists the whole book. Typing 1-2 keeps norms with 1-2 anywhere in the code or
        // description.
        const QString typed = m_search ? m_search->text().trimmed() : QString();
        return {normDB->model()
                    .table(ptnNormItem)
                    .createView(typed.isEmpty() ? QString()
                                                : wlxFilter("Code like '%%1%' or Description like '%%1%'", typed))};
    }
    QString getGridSettingFileName() override { return hostSettingFile("QuickQuery.WLF"); }

    void createActions(IZKRActionContainer* actions) override
    {
        KPFGridFrame::createActions(actions);
        actions->add(actQuickQueryInsert, "插入到措施项", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
            insertIntoMeasure();
        });
    }

    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addAction("VDQ_Edit", actQuickQueryInsert);
        return toolBar;
    }

    void updateActions() override
    {
        getActionContainer()->find(actQuickQueryInsert)->setEnabled(bool(currentRecord()));
    }

private:
    /// Under the measure item that is current in the measures grid, as the last of its norm items.
    void insertIntoMeasure()
    {
        const WLXRecord norm = currentRecord();
        const auto* grid =
            qobject_cast<KPFMeasureGridFrame*>(uiService()->getFrameByURL(KPFJobFrameURLUtils::measureGridFrameURL()));
        const WLXRecord current = grid ? grid->currentRecord() : WLXRecord();
        WLXRecord measure;
        // A norm row leads to its measure through the master link, and a measure row stands for
        // itself. Titles, formula rows or a grid that isn't found leave the measure empty and end
        // in the hint below.
        if (current && current.table().fullName() == ptnCSXMNormItem)
            measure = current.masterRecord(pfnMeasureItemID);
        else if (current && current.table().fullName() == ptnCSXMMeasureItem)
            measure = current;
        if (!norm)
            return;
        if (!measure) {
            tip("请先在措施项目中选择一个措施项。");
            return;
        }
        IKPFJobService& job = *getJobService();
        // Appending and filling belong together: commit is reached only after fill has returned,
        // so an exception in fill skips it.
        WLXTransactionGuard transaction(job.model());
        // The quantity expression is the same one insertNormItem uses in the measures grid, so
        // change both together.
        const WLXRecord normItem =
            job.model().table(ptnCSXMNormItem).appendNew({{pfnMeasureItemID, measure.id()}, {pfnQuantityExpr, "QDL"}});
        // The book can be dereferenced because a norm was current, and the view used without a
        // book has no rows.
        job.service<IKPFNormItemSmartInput>().fill(normItem, *job.mainNormDB(), norm);
        transaction.commit();
    }

    QLineEdit* m_search = nullptr;
};

} // namespace

void KPFMeasureGroupFrame::registerFrameFactory(IZKRFrameFactories* modules)
{
    modules->add<KPFMeasureModuleFrame>(fnMeasureModuleFrame, "措施项目");
    // Only an explicit false drops the page; an unanswered option is an invalid QVariant, which
    // differs from false.
    if (queryOption(joIsNeedQuickQueryFrame) != QVariant(false))
        modules->add<KPFQuickQueryFrame>(fnQuickQueryFrame, "快速查询");
}

void KPFMeasureGroupFrame::onBroadcast(const QString& message, bool& handled, int /*wParam*/, int /*lParam*/)
{
    if (message == c_sHideQuickQueryTab)
        setPageVisible(fnQuickQueryFrame, false);
    else if (message == c_sDisableQuickQueryTab)
        setPageEnabled(fnQuickQueryFrame, false);
    else
        return;
    // Reached only for the two messages above; others return early with handled unchanged.
    handled = true;
}
