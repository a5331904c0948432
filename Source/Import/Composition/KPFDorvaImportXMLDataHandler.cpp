/*
 * Carries the price composition of a source model into a unit project. importPriceComposition runs
 * the steps in order: codes, norm items with their resources, resource prices, templates and
 * finally corrections, with m_origin deciding which of them apply. m_imported links the ids of
 * source norm items to the project's and passes them from the norm import to the template step. A
 * norm item whose resources fail is noted in m_incomplete, and the import goes on.
 */
#include "Source/Import/Composition/KPFDorvaImportXMLDataHandler.h"

#include "Source/Import/Composition/KPFDorvaGrossRateImporter.h"
#include "Source/Import/Composition/KPFDorvaNormItemImporter.h"
#include "Source/Import/Composition/KPFDorvaNormResourceImporter.h"

#include <QCoreApplication>
#include <QThread>
#include <vector>

namespace {

/// Equal for records whose fields are equal but for letter case.
QStringList identityOf(const WLXRecord& record, std::initializer_list<const char*> fields)
{
    QStringList texts;
    for (const char* field : fields)
        texts << record.asString(field).toCaseFolded();
    return texts;
}

QStringList bqItemIdentity(const WLXRecord& item)
{
    return identityOf(item, {pfnCode, pfnDescription, pfnSpec});
}

QStringList resourceIdentity(const WLXRecord& resource)
{
    return identityOf(resource, {pfnDescription, pfnUnit, pfnCode});
}

// Fields the table lacks are read as empty values, so sources without them can be asked too. An
// item with a base amount or a cost ratio other than 0 does not count, even when marked as direct.
bool isPricedDirectly(const WLXRecord& item)
{
    const auto optional = [&](const char* field) { return item.hasField(field) ? item.value(field) : WLXValue(); };
    return optional(pfnDirect).asBoolean() && optional(pfn_BaseAmount).isNull() &&
           sameValue(optional(pfn_CostRatio).asFloat(), 0);
}

/// Takes out a factor that only stems from the file's rounding, provided that the quantity stays the same.
void evenOut(const WLXRecord& detail)
{
    // Everything needed for the comparison and for undoing is read before the first change,
    // because the quantity depends on the values tried below.
    const double quantity = detail.asFloat(pfnQuantity);
    const WLXValue factor = detail.value(pfnFactor1);
    const QString market = detail.expression(pfnMarketBaseQuantity);
    const QString budget = detail.expression(pfnBudgetBaseQuantity);
    if (budget.isEmpty()) {
        detail.setAsFloat(pfnFactor1, 1);
        // A factor of 1 stays only if the quantity comes out the same; otherwise the old factor
        // returns.
        if (!sameValue(detail.asFloat(pfnQuantity), quantity))
            detail.setValue(pfnFactor1, factor);
    } else if (!sameText(budget, "DE_ZMRGF_ByDE+DE_ZMCLF_ByDE+DE_ZMJXF_ByDE") &&
               !sameText(budget, kMachineLabourBase)) {
        // Where there is a budget base, both base quantities are tried with the plain factor as
        // their text. The two bases excluded above are left as they are.
        const QString trial = floatToStr(factorOf(detail));
        setBaseQuantities(detail, trial, trial);
        if (!sameValue(detail.asFloat(pfnQuantity), quantity))
            setBaseQuantities(detail, market, budget);
    }
}

} // namespace

void KPFDorvaImportXMLDataHandler::importPriceComposition(const WLXModel& source, IKPFJobService* job)
{
    m_source = source;
    m_job = job;
    m_sourceResources.clear();
    m_resourceUses.reset(job->model());
    // Comes before any norm item is read, so that the import and its messages use the replaced
    // codes.
    if (!m_origin.madeByOwnSoftware)
        replaceCodesByStandardCode();
    importUnitProject();
    if (m_origin.fromEBidTransfer)
        resetEmptyMixedResources();
    // Needs m_imported, which importUnitProject has filled by now.
    KPFDorvaGrossRateImporter(job->model(), m_origin).prepareGrossRateTemplates(source, m_imported);
    resetAdjustFileExecution();
    if (m_origin.fromEBidTransfer)
        importSummaryTaxBase();
}

void KPFDorvaImportXMLDataHandler::importUnitProject()
{
    // Serves as the divisor for the progress. It is at least 1 whenever countNormItem runs, since
    // that happens only after a norm item of the source was imported.
    m_totalCount =
        m_source.findTable(ptnFBFXNormItem).recordCount() + m_source.findTable(ptnCSXMNormItem).recordCount();
    // Whatever state the host's services leave the project in, it gets its own back.
    const KPFOperationScope state(*m_job, m_job->operationState());
    // Must come before importBQItems, which hands the set to each resource importer.
    findSourceMixes();

    WLXUpdateGuard update(m_job->model());
    KPFDorvaNormItemImporter norms(*m_job, m_source, m_origin);
    importBQItems(norms);
    importResources();
    if (m_importedCount > 0)
        report(QString("正在保存单位工程%1的组价").arg(shortProjectName()), 98, 2);
    update.commit();

    // Stands after the commit, so it compares usages and quantities as the finished update left
    // them.
    adjustDetailBaseQuantities();
    if (m_importedCount > 0)
        report(QString("单位工程%1的组价保存成功").arg(shortProjectName()), 100, 8);
}

void KPFDorvaImportXMLDataHandler::findSourceMixes()
{
    m_sourceMixes.clear();
    // A source without this table has no mixes, and the set stays empty.
    if (const WLXTable components = m_source.findTable(ptnMixResLMMDetail)) {
        for (const WLXRecord& row : components.records())
            m_sourceMixes.insert(row.asInteger(pfnMasterResID));
    }
}

void KPFDorvaImportXMLDataHandler::importBQItems(KPFDorvaNormItemImporter& norms)
{
    const WLXTable sourceItems = m_source.findTable(ptnFBFXBQItem);
    const WLXTable sourceNorms = m_source.findTable(ptnFBFXNormItem);
    const WLXTable items = m_job->model().findTable(ptnFBFXBQItem);
    // Leaves before the clearing below, so a source that lacks a table does not cost the project
    // its norm items.
    if (!sourceItems || !sourceNorms || !items)
        return;
    // The project's old norm items go first; otherwise the imported ones would be added to them.
    items.sibling(ptnNormItem).clear();

    // Items that read alike take the source's one after another. Nearly every item reads unlike all others, so each
    // identity keeps just the rows it has.
    struct Candidates
    {
        std::vector<WLXRecord> rows;
        size_t next = 0;
    };
    QHash<QStringList, Candidates> unmatched;
    for (const WLXRecord& source : sourceItems.records())
        unmatched[bqItemIdentity(source)].rows.push_back(source);

    for (const WLXRecord& item : items.records()) {
        const auto candidates = unmatched.find(bqItemIdentity(item));
        // If three items of the project read alike and the source has two such rows, the first two
        // take them in order and the third is left without a composition.
        if (candidates == unmatched.end() || candidates->next == candidates->rows.size())
            continue;
        const WLXRecord source = candidates->rows[candidates->next++];

        const WLXRecordList composition = sourceNorms.locateAll(pfnBQItemID, source.id());
        // Without norm items there is nothing to calculate the rate from, so the source's rate is
        // entered and locked.
        if (composition.isEmpty() && isPricedDirectly(source)) {
            item.setAsBoolean(pfnBQRateLocked, true);
            item.setValue(pfnLockedBQRate, source.value(pfnRate));
        }
        // Applies to each matched item, whether or not it has a composition.
        if (m_origin.fromEBidTransfer)
            item.setValue(pfnLimitingRate, source.value(pfnRate));
        importNormItemsOfBQItem(item, composition, norms);
    }
}

void KPFDorvaImportXMLDataHandler::importNormItemsOfBQItem(const WLXRecord& bqItem, const WLXRecordList& sourceNorms,
                                                           KPFDorvaNormItemImporter& norms)
{
    for (const WLXRecord& source : sourceNorms) {
        const WLXRecord norm = norms.importNormItem(source, bqItem);
        // Only an untyped item is marked as imported; a type set by importNormItem is kept.
        if (norm.as<NormItemType>(pfnNormItemType) == NormItemType::Untyped)
            norm.setValue(pfnNormItemType, NormItemType::Imported);
        try {
            KPFDorvaNormResourceImporter(*m_job, source, norm, m_origin, m_sourceMixes, m_sourceResources,
                                         m_resourceUses)
                .importNormResources();
        } catch (const KPFException& failure) {
            // One faulty composition does not cost the user the rest of the file, but the user must know which item
            // came without it.
            m_incomplete << QString("单位工程%1清单“%2”下的子目“%3”（%4）")
                                .arg(shortProjectName(), bqItem.asString(pfnCode), source.asString(pfnCode),
                                     failure.message());
        }
        // Reached after a failed composition as well, so such an item still gets its template and
        // counts in the progress.
        m_imported.insert(source.id(), norm);
        countNormItem();
        // Lets the windows repaint during a long import while holding back clicks and keys, which
        // could otherwise start something on the half-imported project.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Gathers small steps until they are worth a message. With 300 norm items each adds 0.3 points, so
// the first report comes at the 34th, when 10.2 exceeds 10: it passes 11 as the percentage and 10
// as the increment, and the sum starts again from 0.
void KPFDorvaImportXMLDataHandler::countNormItem()
{
    constexpr double kPointsForAllItems = 90;
    constexpr double kPointsWorthReporting = 10;
    ++m_importedCount;
    m_unreportedPoints += kPointsForAllItems / m_totalCount;
    if (m_unreportedPoints > kPointsWorthReporting)
        report(QString("正在导入单位工程%1的第%2/%3条子目")
                   .arg(shortProjectName(), intToStr(m_importedCount), intToStr(m_totalCount)),
               m_importedCount * 100 / m_totalCount, int(std::exchange(m_unreportedPoints, 0)));
}

// The number changes its meaning with the thread: on the GUI thread it is the position reached,
// elsewhere the points to add. Callers must pass both. The increments 2 and 8 around the saving
// complete the 90 points set aside for the norm items.
void KPFDorvaImportXMLDataHandler::report(const QString& text, int percent, int incrementOffGuiThread) const
{
    if (m_progress)
        m_progress->UpdateProgressForm(text,
                                       QThread::currentThread() == qApp->thread() ? percent : incrementOffGuiThread);
}

// Names of up to 8 characters stay whole; longer ones are cut to 8 and get three dots. A project
// without a bid node gives an empty name.
QString KPFDorvaImportXMLDataHandler::shortProjectName() const
{
    constexpr int kLongest = 8;
    const QString name = m_job->bidNode() ? m_job->bidNode().asString(pfnNodeName) : QString();
    return name.size() > kLongest ? name.left(kLongest) + "..." : name;
}

void KPFDorvaImportXMLDataHandler::replaceCodesByStandardCode()
{
    for (const WLXRecord& norm : m_source.findTable(ptnFBFXNormItem).records()) {
        // Norm items without the field keep the code they have.
        if (const WLXField standardCode = norm.findField("StandardCode"))
            norm.setValue(pfnCode, standardCode.value());
    }
}

void KPFDorvaImportXMLDataHandler::importResources()
{
    // Only resources that some detail of the source uses are candidates for a price. Several may
    // share an identity, so each entry holds a list from which sourceOfPrice chooses.
    QHash<QStringList, WLXRecordList> used;
    QSet<WLXRecord> seen;
    for (const WLXRecord& detail : m_source.findTable(ptnFBFXLMMDetail).records()) {
        const WLXRecord resource = detail.masterRecord(pfnResID);
        // Many details can point to one resource; the set lets it into the list only once.
        if (!resource || seen.contains(resource))
            continue;
        seen.insert(resource);
        used[resourceIdentity(resource)].add(resource);
    }

    for (const WLXRecord& resource : m_job->model().table(ptnResource).createRecordList("CostTypeID <= 5")) {
        // Percentages and the two sundry codes stand for adjustments rather than real resources.
        // Their prices are taken over only from files of the own software.
        const bool isAdjustment = isPercent(resource) || hasCode(resource, {kSundryMaterials, kSundryCosts});
        if (const WLXRecord source = sourceOfPrice(used.value(resourceIdentity(resource)), resource, m_origin);
            source && (m_origin.madeByOwnSoftware || !isAdjustment))
            copyPrices(source, resource);
    }
}

void KPFDorvaImportXMLDataHandler::adjustDetailBaseQuantities()
{
    constexpr double kRoundingNoise = 0.01;
    for (const char* table : {ptnFBFXLMMDetail, ptnCSXMLMMDetail}) {
        for (const WLXRecord& detail : m_job->model().findTable(table).records()) {
            const double difference = std::abs(detail.asFloat(pfnUsage) - detail.asFloat(pfnOriginalUsage));
            // A difference of 0.004 is treated as rounding and evened out. From 0.01 upwards it
            // counts as a real change, and at 0 there is nothing to do.
            if (difference < kRoundingNoise && !sameValue(difference, 0))
                evenOut(detail);
        }
    }
}

void KPFDorvaImportXMLDataHandler::resetEmptyMixedResources()
{
    const WLXModel model = m_job->model();
    for (const WLXRecord& mix :
         model.table(ptnResource).createRecordList("(MixResTypeID IN [1, 3, 5]) and (HasDetail = True) ")) {
        // The flag promises components, so it is withdrawn from a mix that has none after the
        // import.
        if (componentsOf(mix).isEmpty())
            mix.setAsBoolean(pfnHasDetail, false);
    }
}

void KPFDorvaImportXMLDataHandler::resetAdjustFileExecution()
{
    for (const WLXRecord& file : m_job->model().findTable(ptnAdjustFile).records())
        file.setAsBoolean(pfnExecute, false);
}

void KPFDorvaImportXMLDataHandler::importSummaryTaxBase()
{
    const WLXRecord source = m_source.findTable("LawfeeAndTaxItemDV").locate(pfnGrossRateTypeID, GrossRateType::Tax);
    const WLXRecord tax = m_job->model().findTable(ptnSummary).locate(pfnGrossRateTypeID, GrossRateType::Tax);
    // With "A-暂列金额" in the source and "B" in the project, the project's base becomes "B-暂列金额". A
    // base that already names the sum in any form is left alone, so a second import does not
    // deduct it twice.
    if (source && tax && source.expression(pfnBaseAmount).contains("-暂列金额") &&
        !tax.expression(pfnBaseAmount).contains("暂列金额"))
        tax.setExpression(pfnBaseAmount, tax.expression(pfnBaseAmount) + "-暂列金额");
}
