// Hiding quantity details, and filling a project with all norms of a trade or database.
#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Screens/Job/KPFItemSlaveFrames.h"
#include "Source/CostIndex/Titles/KPFDorvaQueryIndexTitleFrame.h"
#include "Source/Import/ControlPrice/KPFDorvaImportExcelKZJ.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

#include <QRegularExpression>
#include <QTime>

namespace {

using Extension = KPFDorvaFBFXGridFrameExtension;

// createItemToolActions and placeItemToolActions are tied together only by these names.
constexpr char actGenerateCurrentTrade[] = "BatchGenerateNormItemCurrentTrade";
constexpr char actGenerateCurrentDB[] = "BatchGenerateNormItemCurrentDB";
constexpr char actGeneratePublicTrade[] = "BatchGenerateNormItemPublicTrade";

// Stands both for "no public trade found" and for a request to take the whole database, so a
// caller that wants one particular trade has to test for it first.
constexpr int kNoTrade = -1;

/// Writes the total of the details into the quantity expression, and drops the details.
void hideQuantityDetails(const WLXRecord& item)
{
    // The word boundaries leave longer names that merely contain the macro alone, and upper and
    // lower case count as equal.
    const QRegularExpression variable(QString("\\b%1\\b").arg(CGCLMXHJMacro),
                                      QRegularExpression::CaseInsensitiveOption);
    QString expression = item.expression(pfnQuantityExpr);
    // A row whose expression does not use the total is left as it is, details included.
    if (!expression.contains(variable))
        return;
    // With a total of 12.5, an expression of the macro times 2 becomes 12.5 times 2. The total is
    // evaluated before the details are removed, because it is made up from them.
    item.setExpression(pfnQuantityExpr, expression.replace(variable, item.evaluate(CGCLMXHJMacro).asString()));
    item.model().batchRemoveRecord(
        item.detailRecords(KPFQuantityDetailFrame::detailTableOf(item), primaryKeyName(item.table())));
}

int publicTradeID(const INormDB* normDB)
{
    const WLXRecord trade =
        normDB ? normDB->model().findTable(ptnTrade).locate(pfnDescription, "共用工程") : WLXRecord();
    // A null database and a database without this trade both end in kNoTrade.
    return trade ? trade.id() : kNoTrade;
}

// Finds the record that new norm items hang on: the last bill item, or the last title in a job
// without a table of bill items. If that table is empty, one record is added; a new bill item goes
// under the first title with a quantity of 1.
WLXRecord lastParent(const WLXModel& model)
{
    const WLXTable bqItems = model.findTable(ptnFBFXBQItem);
    const WLXTable parents = bqItems ? bqItems : directTitleTable(model);
    if (parents.recordCount() > 0)
        return parents[parents.recordCount() - 1];
    if (!bqItems)
        return parents.appendNew({});
    return bqItems.appendNew({{pfnBQItemTitleID, directTitleTable(model).first().id()}, {pfnQuantityExpr, 1}});
}

// Replaces the norm items of the whole job, not just those under the parent. The parent comes from
// the bill items or the titles, so it is not among the rows that are cleared.
void replaceNormItems(IKPFJobService& job, const INormDB& normDB, const WLXRecordList& norms)
{
    KPFProgressScope progress("批量生成子目");
    WLXUpdateGuard update(job.model());
    const WLXRecord parent = lastParent(job.model());
    const WLXTable normItems = job.model().table(ptnFBFXNormItem);
    normItems.clear();

    // Reports progress about once per percent: 250 norms give a step of 2. For 50 norms the
    // division gives 0, which is raised to 1 because the modulo below cannot take zero.
    const int step = std::max(1, norms.count() / 100);
    for (int done = 1; done <= norms.count(); ++done) {
        const WLXRecord item = normItems.appendNew({{primaryKeyName(parent.table()), parent.id()}});
        // Has to run before the quantity is set, which depends on the unit that the item has by
        // then.
        job.service<IKPFNormItemSmartInput>().fill(item, normDB, norms[done - 1]);
        // The factor found for the unit becomes the quantity, written with three decimals: a
        // factor of 10 is stored as 10.000.
        item.setExpression(pfnQuantityExpr,
                           QString::number(KPFShareStrUtils::getUnitBasicFactor(item.asString(pfnUnit)), 'f', 3));
        if (done % step == 0)
            progress.update("批量生成子目...", done * 100 / norms.count());
    }
    update.commit();
}

/// Without a trade, takes all of the main database but the public trade.
void batchGenerateNormItem(IKPFJobService& job, int tradeID)
{
    const INormDB* normDB = job.mainNormDB();
    if (!normDB)
        return;
    // If the public trade has ID 7, the whole database is taken with TradeID <> 7. If there is no
    // public trade, the filter reads TradeID <> -1 and leaves out no trade with a positive ID.
    const QString filter =
        tradeID == kNoTrade ? wlxFilter("TradeID <> %1", publicTradeID(normDB)) : wlxFilter("TradeID = %1", tradeID);
    replaceNormItems(job, *normDB, normDB->model().table(ptnNormItem).createRecordList(filter));
    TXRBMessageBox::tip("批量生成子目完成");
}

} // namespace

void KPFDorvaFBFXGridFrameExtension::createItemToolActions(IZKRActionContainer* actions)
{
    // A bidder takes the owner's control prices from a workbook.
    if (KPFDorvaUtils::isTBFileService(m_job))
        (m_importExcelKZJ = actions->add(actImportExcelKZJ, "导入Excel控制价文件", ":/Icons/DorvaImportExcelKZJ.png"))
            ->setWork(this, &Extension::onImportExcelKZJ);
    if (KPFDorvaUtils::isOnly2018SeriesID(m_job))
        actions->add(actGCLMXHide, "隐藏工程量明细")->setWork(this, &Extension::onGCLMXHide);
    // A cost-index bid counts its divisions by the sections of the index templates.
    if (KPFDorvaUtils::is18Index(m_job))
        actions->add(actQueryIndexTitle, "查询指标分部")->setWork(this, &Extension::onQueryIndexTitle);
    // The three batch actions exist only when this setting is on. An action added below this
    // return would depend on the setting too.
    if (!m_job->context().settings().value(sopcOther, "BatchGenerateNormItem").toBool())
        return;
    actions->add(actGenerateCurrentTrade, "批量生成当前专业")
        ->setWork(this, &Extension::onBatchGenerateNormItemCurrentTrade);
    actions->add(actGenerateCurrentDB, "批量生成当前库")->setWork(this, &Extension::onBatchGenerateNormItemCurrentDB);
    actions->add(actGeneratePublicTrade, "批量生成共用工程")
        ->setWork(this, &Extension::onBatchGenerateNormItemPublicTrade);
}

void KPFDorvaFBFXGridFrameExtension::placeItemToolActions(IZKRToolBar* toolBar)
{
    // The control prices come in beside the host's import of a unit project, the section query beside its guidance.
    if (m_importExcelKZJ)
        toolBar->addMenuEntry(actBQImport, actImportExcelKZJ, "导入单位工程");
    toolBar->addMenuEntry(actBQQuery, actQueryIndexTitle, "查询清单指引");
    for (const char* action : {actGenerateCurrentTrade, actGenerateCurrentDB, actGeneratePublicTrade})
        toolBar->addAction(RibbonGroup::RegionPlugin, action, ZKRButtonKind::Small);
}

void KPFDorvaFBFXGridFrameExtension::onQueryIndexTitle()
{
    KPFDorvaQueryIndexTitleFrame::execute(uiService(), m_job, pnsFBFX);
}

void KPFDorvaFBFXGridFrameExtension::onImportExcelKZJ()
{
    const QTime start = QTime::currentTime();
    KPFDorvaImportExcelForm::executeControlPrice(m_job, uiService(), getGridFrame());
    m_job->logOperation("导入控制价(Excel)");
    KPFUserActionLogUtils::dologAction(start, QTime::currentTime(),
                                       "Job|BQGroupFrame|BQModuleFrame|Master|ImportExcelKZJ");
}

void KPFDorvaFBFXGridFrameExtension::onGCLMXHide()
{
    WLXUpdateGuard update(m_job->model());
    // The selection may mix row types; titles and other rows are passed over, and the changes to
    // the rest are committed together.
    for (const WLXRecord& row : getGridFrame()->selectedRecords()) {
        if (row.isSelfName(ptnFBFXBQItem) || row.isSelfName(ptnFBFXNormItem))
            hideQuantityDetails(row);
    }
    update.commit();
}

void KPFDorvaFBFXGridFrameExtension::onBatchGenerateNormItemCurrentTrade()
{
    batchGenerateNormItem(*m_job, m_job->option().asInteger(pfnNormTradeID));
}

void KPFDorvaFBFXGridFrameExtension::onBatchGenerateNormItemCurrentDB()
{
    batchGenerateNormItem(*m_job, kNoTrade);
}

void KPFDorvaFBFXGridFrameExtension::onBatchGenerateNormItemPublicTrade()
{
    // Without this test, a database that lacks the public trade would pass kNoTrade on, and the
    // job would be filled with the whole database instead.
    if (const int tradeID = publicTradeID(m_job->mainNormDB()); tradeID != kNoTrade)
        batchGenerateNormItem(*m_job, tradeID);
}
