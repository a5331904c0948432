/*
 * Fills a job with titles, items, norm items and resources for it to calculate with. The builder
 * remembers the last title, the last row that can be a parent and the last norm item, so calls go
 * from the outside in: title(), then bqItem() or measure(), then normItem() or customNormItem(),
 * then detail(). fillLarge() follows the same order to make a big job whose contents depend on the
 * count alone.
 */
#include "Workbench/Kit/KPFJobBuilder.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"

// The job must already have its root title, as the first row of the title table. Items added
// before any title() call go under it.
KPFJobBuilder::KPFJobBuilder(IKPFJobService& job)
    : m_job(job), m_rootTitle(directTitleTable(job.model()).first()), m_title(m_rootTitle), m_parent(m_rootTitle)
{
}

WLXRecord KPFJobBuilder::title(const QString& description)
{
    // The parent is the root and not the last title, so titles made here stand side by side and do
    // not nest.
    return m_parent = m_title =
               m_rootTitle.table().appendNew({{pfnPID, m_rootTitle.id()}, {pfnDescription, description}});
}

WLXRecord KPFJobBuilder::bqItem(const QString& code, const WLXValue& quantity, const QString& description,
                                const QString& unit)
{
    return m_parent = m_job.model()
                          .table(ptnFBFXBQItem)
                          .appendNew({{pfnBQItemTitleID, m_title.id()},
                                      {pfnCode, code},
                                      {pfnDescription, description},
                                      {pfnUnit, unit},
                                      {pfnQuantityExpr, quantity}});
}

WLXRecord KPFJobBuilder::measure(const QString& code, const WLXValue& quantity, const QString& description,
                                 const QString& unit)
{
    // The measure becomes the parent of the next norm items, but m_title is left alone, so a later
    // bqItem() still goes under the last title.
    return m_parent = m_job.model()
                          .table(ptnCSXMMeasureItem)
                          .appendNew({{pfnIsQuantifiableBill, true},
                                      {pfnEstiStyle, int(MeasureEstiStyle::ByNormItems)},
                                      {pfnCode, code},
                                      {pfnDescription, description},
                                      {pfnUnit, unit},
                                      {pfnQuantityExpr, quantity}});
}

WLXRecord KPFJobBuilder::normItem(const QString& code, const WLXValue& quantity)
{
    // The row is appended first, with its code and quantity, and then filled in by that code.
    // customNormItem() has set m_normItem, which is what gets returned.
    m_job.service<IKPFNormItemSmartInput>().fillByCode(customNormItem(code, quantity), code);
    return m_normItem;
}

WLXRecord KPFJobBuilder::customNormItem(const QString& code, const WLXValue& quantity, const QString& unit)
{
    // A title does not take norm items itself, so a BQ item of quantity 1 is put between. bqItem()
    // makes it the parent, and the norm items that follow share it.
    if (m_parent.isSelfName(ptnBQItemTitle))
        bqItem("010101001001", 1);
    // The link field in the norm item table has the name of the parent's own key, so the same code
    // serves BQ items and measures.
    const QString link = primaryKeyName(m_parent.table());
    return m_normItem =
               m_parent.table()
                   .sibling(ptnNormItem)
                   .appendNew({{link, m_parent.id()}, {pfnCode, code}, {pfnUnit, unit}, {pfnQuantityExpr, quantity}});
}

WLXRecord KPFJobBuilder::resource(const QString& code, CostType type, double price, const QString& unit)
{
    return m_job.model()
        .table(ptnResource)
        .appendNew({{pfnCode, code},
                    {pfnDescription, code},
                    {pfnUnit, unit},
                    {pfnCostTypeID, type},
                    {pfn_BudgetRate, price},
                    {pfn_MarketRate, price}});
}

WLXRecord KPFJobBuilder::detail(const QString& resourceCode, double usage)
{
    // The resource is looked up by code in the main norm database and goes to the last norm item,
    // so one must have been made before.
    const WLXRecord used = m_job.service<IKPFResourceService>().requireResource(*m_job.mainNormDB(), resourceCode);
    return m_job.service<IKPFNormItemService>().addResource(m_normItem, used, usage);
}

void KPFJobBuilder::fillLarge(int normItemCount)
{
    constexpr int kResources = 3000;
    constexpr int kDetailsPerItem = 8;
    constexpr int kItemsPerBQItem = 4;
    constexpr int kItemsPerTitle = 400;
    constexpr CostType kTypes[] = {CostType::Labor, CostType::Material, CostType::Material, CostType::Machine};

    WLXRecordList resources;
    // Types repeat every four: one labor, two material, one machine. Prices run from 1 to 148.63
    // (1 + 399 * 0.37) and start over every 400 resources.
    for (int i = 0; i < kResources; ++i)
        resources.add(resource(QString("A%1").arg(i), kTypes[i % 4], 1 + i % 400 * 0.37));

    auto& normItems = m_job.service<IKPFNormItemService>();
    for (int i = 0; i < normItemCount; ++i) {
        // kItemsPerTitle has to stay a multiple of kItemsPerBQItem. At i = 400 both conditions
        // hold, giving 分部2 and then item 010400000100; otherwise the norm items after a new title
        // would get the stand-by item of customNormItem().
        if (i % kItemsPerTitle == 0)
            title(QString("分部%1").arg(i / kItemsPerTitle + 1));
        if (i % kItemsPerBQItem == 0)
            bqItem(QString("0104%1").arg(i / kItemsPerBQItem, 8, 10, QChar('0')), 10 + i % 90, "清单项目");
        customNormItem(QString("B-%1").arg(i));
        // The steps of 13 give a norm item eight different resources: for i = 1 these are 7, 20,
        // 33 and so on up to 98. Usage runs from 0.05 to 1.
        for (int d = 0; d < kDetailsPerItem; ++d)
            normItems.addResource(m_normItem, resources[(i * 7 + d * 13) % kResources], 0.05 * (1 + (i + d) % 20));
    }
}
