/*
 * Brings the details of one norm item in line with the file it comes from, in a fixed order. The
 * library's rows are first paired with the file's rows by resource code key and take their usages
 * over as factors or base quantities; unpaired rows of the file then join as new details. Next the
 * mixes are filled by the same two steps, run on their components. Last, an item that comes down
 * to a single resource can be made an item of that resource. Tags on the rows of both sides carry
 * the pairing from matching to adding, so matching has to run first.
 */
#include "Source/Import/Composition/KPFDorvaNormResourceImporter.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFNormLibrary.h"

namespace {

/// The tag of a row that has found its counterpart.
constexpr int kMatched = 1000;
constexpr int kOtherMix = 5;

/// The resources that are a percentage of one of their norm item's costs.
constexpr struct
{
    // The first entry whose code fits decides. Its market and budget texts then go unchanged into
    // the two base quantity expressions of the new detail.
    const char* code;
    const char* market;
    const char* budget;
} kShares[] = {
    {"0000A25B01CM", "SC_ZMCLF_ByDE", "DE_ZMCLF_ByDE"}, {"0000A23B01CM", "SC_ZMCLF_ByDE", "DE_ZMCLF_ByDE"},
    {"0000A27B01CM", "SC_ZMCLF_ByDE", "DE_ZMCLF_ByDE"}, {"991218030", "SC_ZMRGF_ByDE", "DE_ZMRGF_ByDE"},
    {"991218040", "SC_ZMJXF_ByDE", "DE_ZMJXF_ByDE"},
};

// The marks at the end of the import may pass an empty row, the result of onlyDetail, and test
// what comes back for emptiness.
WLXRecord resourceOf(const WLXRecord& row)
{
    return row.masterRecord(pfnResID);
}

bool haveSame(const char* field, const WLXRecord& a, const WLXRecord& b)
{
    return sameText(a.asString(field), b.asString(field));
}

/// Rows that name no resource are passed over.
template<class Test>
WLXRecord findRow(const WLXRecordList& rows, Test test)
{
    // The first row that passes wins. The resource is tested before the caller's test, so a test
    // may read resourceOf(row) without checking it.
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const WLXRecord& row) { return resourceOf(row) && test(row); });
    return found == rows.end() ? WLXRecord() : *found;
}

// Writes one number to both the market and the budget expression; use setBaseQuantities where the
// two differ.
void setBaseQuantity(const WLXRecord& detail, double base)
{
    setBaseQuantities(detail, floatToStr(base), floatToStr(base));
}

/// How many of the resource's units make a whole.
double unitsOf(const WLXRecord& resource)
{
    return isPercent(resource) ? 100 : 1;
}

// The database that the norm names by its id, or the job's main one where the list does not hold
// that id.
const INormDB* databaseOf(const WLXRecord& norm, IKPFJobService& job)
{
    const INormDB* own = job.context().normDBList().findNormDB(norm.asInteger(pfnDBID));
    return own ? own : job.mainNormDB();
}

} // namespace

double factorOf(const WLXRecord& detail)
{
    const double factor = detail.asFloat(pfnFactor1);
    return sameValue(factor, 0) ? 1 : factor;
}

void setBaseQuantities(const WLXRecord& detail, const QString& market, const QString& budget)
{
    detail.setExpression(pfnMarketBaseQuantity, market);
    detail.setExpression(pfnBudgetBaseQuantity, budget);
}

// Members are initialised in the order of their declaration, not of this list. m_sourceDetails
// reads m_sourceNorm and m_resources reads m_norm, so those two must stay declared ahead of them;
// the parameters are already moved from by then. The mixes, sources and uses are kept as
// references and must outlive the importer.
KPFDorvaNormResourceImporter::KPFDorvaNormResourceImporter(IKPFJobService& job, WLXRecord sourceNorm, WLXRecord norm,
                                                           KPFDorvaImportOrigin origin, const QSet<int>& sourceMixes,
                                                           KPFDorvaSourceResources& sources, KPFDorvaResourceUses& uses)
    : m_job(job), m_normItems(job.service<IKPFNormItemService>()), m_sourceNorm(std::move(sourceNorm)),
      m_sourceDetails(IKPFNormItemService::details(m_sourceNorm)), m_norm(std::move(norm)), m_origin(origin),
      m_sources(sources), m_uses(uses), m_resources(job, databaseOf(m_norm, job), origin, sources, uses),
      m_sourceMixes(sourceMixes)
{
}

void KPFDorvaNormResourceImporter::importNormResources()
{
    // Matching changes only the rows it is given, so an item that the library gave no details has none to add to.
    const WLXRecordList given = details();
    matchRows(sourceDetails(), given);
    addRows(sourceDetails(), given.isEmpty() ? given : details(), {});
    syncMixedCompositions();
    // Only making the item a resource's changes it between the marks, so its one detail is asked again only then.
    const WLXRecord only = onlyDetail();
    markMixedResourceNorm(only);
    makeResourceNormFromSource();
    markSingleResourceNorm(m_hasStoodFor ? onlyDetail() : only);
}

WLXRecordList KPFDorvaNormResourceImporter::details() const
{
    return IKPFNormItemService::details(m_norm);
}

// Serves both the norm item's details and the components of a mix. Rows tagged by an earlier pass
// are left alone, and the tag set on the file's row keeps addRows from adding it again.
void KPFDorvaNormResourceImporter::matchRows(const WLXRecordList& sourceRows, const WLXRecordList& rows)
{
    for (const WLXRecord& row : rows) {
        if (row.tag() == kMatched)
            continue;
        const QString key = m_resources.resourceCodeKey(resourceOf(row));
        const WLXRecord source = findRow(sourceRows, [&](const WLXRecord& each) {
            return sameText(m_resources.resourceCodeKey(resourceOf(each)), key);
        });
        if (source) {
            source.setTag(kMatched);
            row.setTag(kMatched);
            transferUsage(source, row);
            m_resources.syncMatchedResource(resourceOf(source), row);
        } else if (!makeResourceNorm()) {
            // A library row that the file does not have goes, unless the item is priced in the
            // file without details and can be made a resource's. For components of a mix that
            // exception cannot apply, as the file then has details.
            row.Delete();
        }
    }
}

/// A detail keeps the norm's own usage, and takes the file's as a factor on it.
void KPFDorvaNormResourceImporter::transferUsage(const WLXRecord& source, const WLXRecord& row) const
{
    if (row.isSelfName(ptnMixResLMMDetail)) {
        row.setValue(pfnUsage, source.value(pfnUsage));
        return;
    }
    const double original = row.asFloat(pfnOriginalUsage);
    // With no usage of its own the row offers nothing to divide by, so the file's final usage
    // becomes the original one, with factor 1.
    if (sameValue(original, 0)) {
        row.setValue(pfnOriginalUsage, source.value(pfnFinalUsage));
        row.setAsFloat(pfnFactor1, 1);
        return;
    }

    const WLXRecord resource = resourceOf(source);
    // An original usage of 2 and a final usage of 3 in the file give 1.5, which becomes the factor
    // of a detail without a base expression.
    const double ratio = source.asFloat(pfnFinalUsage) / original;
    if (hasCode(resource, {kSundryCosts})) {
        // For sundry costs of a percent unit, a ratio of 0.05 gives factor 5, and a market rate of
        // 8 gives base 0.08. Files of the own software that are no transfer leave such a row as it
        // is.
        if (!m_origin.madeByOwnSoftware || m_origin.fromEBidTransfer) {
            row.setAsFloat(pfnFactor1, ratio * unitsOf(resource));
            setBaseQuantity(row, resource.asFloat(pfnMarketRate) / unitsOf(resource));
        }
    } else if (row.expression(pfnBudgetBaseQuantity).trimmed().isEmpty()) {
        row.setAsFloat(pfnFactor1, ratio);
    } else {
        transferBasedUsage(resource, row, ratio);
    }
}

void KPFDorvaNormResourceImporter::transferBasedUsage(const WLXRecord& sourceResource, const WLXRecord& row,
                                                      double ratio) const
{
    const QString base = row.expression(pfnBudgetBaseQuantity).trimmed();
    // Here the ratio goes into the base instead of the factor: ratio 1.5 with a stored factor of
    // 0, read as 1, gives base 1.5. A base that refers to a DE_ZM value stays an expression.
    if (m_origin.madeByOwnSoftware) {
        if (!base.contains("DE_ZM"))
            setBaseQuantity(row, ratio * factorOf(row));
    } else if (!isPercent(sourceResource) && !hasCode(sourceResource, {kSundryMaterials})) {
        row.setAsFloat(pfnFactor1, ratio);
        setBaseQuantities(row, {}, {});
    } else {
        // What remains is a percentage or sundry materials, whose ratio is kept in hundredths:
        // 0.03 becomes factor 3. In a transfer the row keeps the factor it has.
        if (!m_origin.fromEBidTransfer)
            row.setAsFloat(pfnFactor1, ratio * 100);
        if (isPercent(sourceResource) && sameText(base, kMachineLabourBase))
            setBaseQuantity(row, sourceResource.asFloat(pfnMarketRate) / 100);
    }
}

void KPFDorvaNormResourceImporter::addRows(const WLXRecordList& sourceRows, const WLXRecordList& rows,
                                           const WLXRecord& mix)
{
    for (const WLXRecord& source : sourceRows) {
        const WLXRecord wanted = resourceOf(source);
        if (!wanted || source.tag() == kMatched)
            continue;
        // The code and price are compared as m_sources reads them for the file's resource, not as
        // the file's record holds them.
        const KPFDorvaSourceResource& read = m_sources.of(wanted);
        const auto standsForIt = [&](const WLXRecord& row) {
            return row.tag() != kMatched && sameText(resourceOf(row).asString(pfnCode), read.code) &&
                   sameFloat(resourceOf(row).asFloat(pfnMarketRate), read.marketRate.asFloat());
        };
        // An untagged row of the same code and price already stands for the file's row; it stays
        // without taking the file's usage.
        if (findRow(rows, standsForIt))
            continue;

        const WLXRecord resource = m_resources.findOrCreateProjectResource(wanted);
        if (mix)
            m_uses.note(resource, m_job.model()
                                      .table(ptnMixResLMMDetail)
                                      .appendNew({{pfnMasterResID, mix.id()},
                                                  {pfnResID, resource.id()},
                                                  {pfnUsage, source.value(pfnUsage)}}));
        else
            addDetail(source, wanted, resource);
        // Leads back into this method for the components of the new mix, so nested mixes are
        // followed one level at a time. The list of open mixes ends a circle.
        if (m_origin.fromEBidTransfer && resource.asBoolean(pfnHasDetail))
            syncComposition(wanted, resource);
    }
}

void KPFDorvaNormResourceImporter::addDetail(const WLXRecord& source, const WLXRecord& wanted,
                                             const WLXRecord& resource)
{
    // With a base of 0.03 in the norm's row, a part of 2 percent makes it 0.05, written to both
    // expressions. Without a row of that resource nothing is added.
    if (!m_origin.madeByOwnSoftware && hasCode(wanted, {kSundryCosts})) {
        // The parts of these costs come as rows of their own, and add up in the row that the norm has for them.
        if (const WLXRecord row =
                findRow(details(), [&](const WLXRecord& each) { return resourceOf(each) == resource; }))
            setBaseQuantity(row, row.asFloat(pfnMarketBaseQuantity) + wanted.asFloat(pfnMarketRate) / unitsOf(wanted));
        return;
    }
    // When addShare returns false the percentage goes on below and becomes a plain detail.
    if (!m_origin.madeByOwnSoftware && isPercent(wanted) && addShare(source, wanted, resource))
        return;
    // A new detail that comes with a market base gets 1 for both bases; one whose field is null is
    // left without.
    if (const WLXRecord row = appendDetail(resource, source.asFloat(pfnFinalUsage));
        !row.field(pfnMarketBaseQuantity).dataIsNull())
        setBaseQuantity(row, 1);
}

/// False for a percentage whose base is not known.
bool KPFDorvaNormResourceImporter::addShare(const WLXRecord& source, const WLXRecord& wanted, const WLXRecord& resource)
{
    const double usage = source.asFloat(pfnFinalUsage);
    const double price = wanted.asFloat(pfnMarketRate);
    // Market and budget base are both the market rate, except in a transfer, where the budget base
    // takes the resource's own budget rate.
    if (isCostAdjustment(wanted)) {
        setBaseQuantities(appendDetail(resource, usage), floatToStr(price),
                          floatToStr(m_origin.fromEBidTransfer ? wanted.asFloat(pfnBudgetRate) : price));
        return true;
    }
    for (const auto& share : kShares) {
        if (hasCode(wanted, {share.code})) {
            // The usage turns from a fraction into a percentage, 0.02 into 2, while the base names
            // the cost that it is a share of.
            setBaseQuantities(appendDetail(resource, usage * 100), share.market, share.budget);
            return true;
        }
    }
    if (!hasCode(wanted, {kSundryMaterials}))
        return false;
    // A detail whose code begins with that of the sundry materials and that has this market base
    // already covers them. True is returned then too, so that addDetail does not add a plain
    // detail beside it.
    if (!findRow(details(), [](const WLXRecord& row) {
            return resourceOf(row).asString(pfnCode).startsWith(kSundryMaterials) &&
                   sameText(row.expression(pfnMarketBaseQuantity), "SC_ZMCLF_ByDE");
        }))
        setBaseQuantity(appendDetail(resource, usage), price);
    return true;
}

WLXRecord KPFDorvaNormResourceImporter::appendDetail(const WLXRecord& resource, double usage)
{
    const WLXRecord detail = m_normItems.addResource(m_norm, resource, usage);
    m_uses.note(resource, detail);
    return detail;
}

/// Each mix takes the composition of the file's resource that it stands for, of its code and price.
void KPFDorvaNormResourceImporter::syncMixedCompositions()
{
    // Without a mix in the file, no mix of the project takes a composition from it.
    if (m_sourceMixes.isEmpty())
        return;
    // One code can have several resources in the file that differ in price, so each code keeps a
    // list and sourceOfPrice chooses from it. Codes are case-folded on both sides of the lookup.
    QHash<QString, WLXRecordList> sourcesByCode;
    for (const WLXRecord& each : sourceDetails()) {
        if (const WLXRecord resource = resourceOf(each))
            sourcesByCode[resource.asString(pfnCode).toCaseFolded()].add(resource);
    }
    if (sourcesByCode.isEmpty())
        return;

    // Paired before any is filled, as a mix's price follows its composition once it has one.
    std::vector<std::pair<WLXRecord, WLXRecord>> mixes;
    for (const WLXRecord& row : details()) {
        const WLXRecord resource = resourceOf(row);
        const auto sources = sourcesByCode.constFind(resource.asString(pfnCode).toCaseFolded());
        if (sources != sourcesByCode.cend())
            mixes.emplace_back(sourceOfPrice(*sources, resource, m_origin), resource);
    }
    for (const auto& [source, mix] : mixes)
        syncComposition(source, mix);
}

void KPFDorvaNormResourceImporter::syncComposition(const WLXRecord& sourceMix, const WLXRecord& mix)
{
    // The callers pass any resource of the file that fits by code; those without components end
    // here.
    if (!m_sourceMixes.contains(sourceMix.id()))
        return;
    const WLXRecordList sourceRows = componentsOf(sourceMix);
    // A mix that a damaged file makes an ingredient of itself would be followed for ever.
    if (sourceRows.isEmpty() || m_openMixes.contains(sourceMix))
        return;
    if (m_origin.madeByOwnSoftware || !hasCode(mix, {"~"}))
        mix.setAsBoolean(pfnHasDetail, true);
    // Outside a transfer the mix type is overwritten; in a transfer a type that the mix already
    // has is kept.
    if (!m_origin.fromEBidTransfer || mix.isNull(pfnMixResTypeID))
        mix.setAsInteger(pfnMixResTypeID, kOtherMix);

    // Holds just the mixes on the way down to this one, so a mix may still be filled under two
    // different parents. The returns above come before it, which keeps append and removeLast in
    // pairs.
    m_openMixes.append(sourceMix);
    matchRows(sourceRows, componentsOf(mix));
    // The components are asked for again, because matching may have deleted some of them.
    addRows(sourceRows, componentsOf(mix), mix);
    m_openMixes.removeLast();
}

bool KPFDorvaNormResourceImporter::isPricedWithoutDetails() const
{
    // The file gives a price above 0 but no rows that explain it, so the price itself has to be
    // kept as a resource.
    return sourceDetails().isEmpty() && m_sourceNorm.asFloat(pfnRate) > 0;
}

WLXRecord KPFDorvaNormResourceImporter::onlyDetail() const
{
    if (m_norm.as<NormItemType>(pfnNormItemType) != NormItemType::Ordinary)
        return {};
    const WLXRecordList rows = details();
    return rows.count() == 1 ? rows.first() : WLXRecord();
}

void KPFDorvaNormResourceImporter::standFor(const WLXRecord& resource)
{
    // Tells importNormResources that the detail it looked up before is out of date.
    m_hasStoodFor = true;
    m_norm.setValue(pfnNormItemType, kResourceNormItem);
    m_norm.setAsInteger(pfnResID, resource.id());
}

// Takes the resource of the item's code from the project, else from the database, else makes one
// from the item's own fields. Details are counted afresh at each call, so while matchRows still
// has several rows to drop this returns false.
bool KPFDorvaNormResourceImporter::makeResourceNorm()
{
    if (!isPricedWithoutDetails() || details().count() > 1)
        return false;
    const WLXTable resources = m_job.model().table(ptnResource);
    WLXRecord resource = resources.locate(pfnCode, m_norm.value(pfnCode));
    if (!resource && !(resource = m_resources.insertFromDatabase(m_norm.asString(pfnCode)))) {
        resource = resources.newRecord();
        for (const char* field : {pfnCode, pfnDescription, pfnUnit, pfnRemark})
            resource.setValue(field, m_norm.value(field));
        resources.append(resource);
    }
    // Written even when the project already had the resource, so other rows that name it see the
    // new price too.
    resource.setValue(pfn_MarketRate, m_sourceNorm.value(pfnRate));
    appendDetail(resource, 1);
    standFor(resource);
    return true;
}

// Applies when the sole detail is a mix with components and a quantity other than 0 that has the
// item's own code, description and unit.
void KPFDorvaNormResourceImporter::markMixedResourceNorm(const WLXRecord& row)
{
    const WLXRecord mix = resourceOf(row);
    if (!mix || !haveSame(pfnCode, mix, m_norm) || !haveSame(pfnDescription, mix, m_norm) ||
        !haveSame(pfnUnit, mix, m_norm) || sameValue(row.asFloat(pfnQuantity), 0) || componentsOf(mix).isEmpty())
        return;
    standFor(mix);
    mix.setAsInteger(pfnMixResTypeID, kOtherMix);
}

// Covers the priced item without any detail, for which matchRows has no row that could lead to
// makeResourceNorm. Unlike there, the resource is copied from the file into a new record.
void KPFDorvaNormResourceImporter::makeResourceNormFromSource()
{
    if (!isPricedWithoutDetails() || !details().isEmpty())
        return;
    const WLXRecordList candidates =
        m_sourceNorm.model().findTable(ptnResource).locateAll(pfnCode, m_norm.value(pfnCode));
    const auto source = std::find_if(candidates.begin(), candidates.end(), [&](const WLXRecord& each) {
        return sameFloat(each.asFloat(pfnMarketRate), m_sourceNorm.asFloat(pfnRate));
    });
    // With 320 and 350 under the code and a rate of 350, the second is taken. A code that the file
    // has just once is passed over, even if its price fits.
    if (candidates.count() < 2 || source == candidates.end())
        return;

    const WLXRecord resource = m_job.model().table(ptnResource).newRecord();
    KPFShareWLXUtils::assignRecordOnlyValue(*source, resource);
    // The price is set after the copy, so that the copied fields cannot overwrite it, and before
    // the record joins the table.
    resource.setValue(pfn_MarketRate, source->value(pfnMarketRate));
    resource.table().append(resource);
    appendDetail(resource, 1);
    standFor(resource);
}

// Limited to transfers. The codes must be identical here, letter case included, while
// markMixedResourceNorm compares by sameText.
void KPFDorvaNormResourceImporter::markSingleResourceNorm(const WLXRecord& row)
{
    const WLXRecord resource = resourceOf(row);
    if (m_origin.fromEBidTransfer && resource && resource.asString(pfnCode) == m_norm.asString(pfnCode))
        standFor(resource);
}
