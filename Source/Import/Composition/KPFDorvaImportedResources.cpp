/*
 * Matches the file's resources to the project's by code and, for other makers' files, by price,
 * and makes those that are missing from a norm database or from the file's fields alone.
 * syncMatchedResource starts from a row that already names a project resource,
 * findOrCreateProjectResource from the file's resource; both write through copyResourceFields,
 * which chooses between the file's prices and a rate of 1. The cache of source resources and the
 * record of resources in use are held by reference and outlive one importer's calls.
 * KPFDorvaResourceUses keeps no rows until reset has run on the project's model.
 */
#include "Source/Import/Composition/KPFDorvaImportedResources.h"

#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"

#include <cstring>

namespace {

constexpr char kSundryMachines[] = "991301012";
constexpr double kPriceTolerance = 1e-6;

/// A sum of money: its usage is the amount.
void priceAtOne(const WLXRecord& resource)
{
    resource.setAsFloat(pfn_MarketRate, 1);
    resource.setAsFloat(pfn_BudgetRate, 1);
}

/// Whether the project's resource has this price of the file.
bool hasPrice(const WLXRecord& resource, double price, KPFDorvaImportOrigin origin)
{
    // Only the market price decides; budget rates may differ between two resources that count as
    // the same.
    return sameValue(resource.asFloat(origin.fromEBidTransfer ? pfn_MarketRate : pfnMarketRate), price,
                     kPriceTolerance);
}

void copyPricesAsRead(const KPFDorvaSourceResource& source, const WLXRecord& resource)
{
    resource.setValue(pfn_MarketRate, source.marketRate);
    resource.setValue(pfn_BudgetRate, source.budgetRate);
}

void copyIfBothHave(const WLXRecord& from, const char* fromField, const WLXRecord& to, const char* toField)
{
    // A field missing on either side leaves the target as it was. A field that both have is passed
    // on whatever its value, null included.
    if (from.hasField(fromField) && to.hasField(toField))
        to.setValue(toField, from.value(fromField));
}

} // namespace

bool isPercent(const WLXRecord& resource)
{
    // Compared as it stands, as with the adjustment codes: the mark is plain ASCII.
    return resource.asString(pfnUnit) == QLatin1String(CMoneyUnitPercent);
}

bool hasCode(const WLXRecord& resource, std::initializer_list<const char*> codes)
{
    // The code need only contain the text, so asking for "~" finds "0000A37B01CM~2". Case matters
    // here.
    const QString own = resource.asString(pfnCode);
    // The codes asked are plain ASCII, compared as they stand rather than made into texts first.
    return std::any_of(codes.begin(), codes.end(), [&](const char* code) { return own.contains(QLatin1String(code)); });
}

bool isCostAdjustment(const WLXRecord& resource)
{
    // The prefix is compared in upper case, dash included: "rg-5" counts, "RG5" does not.
    return isOneOf(resource.asString(pfnCode).left(3).toUpper(), {"RG-", "CL-", "JX-"});
}

WLXRecordList componentsOf(const WLXRecord& mix)
{
    // The rows are sought in the mix's own model, so this serves resources of the file and of the
    // project alike.
    return mix.model().findTable(ptnMixResLMMDetail).locateAll(pfnMasterResID, mix.id());
}

void copyPrices(const WLXRecord& source, const WLXRecord& resource)
{
    resource.setValue(pfn_MarketRate, source.value(pfnMarketRate));
    resource.setValue(pfn_BudgetRate, source.value(pfnBudgetRate));
}

WLXRecord sourceOfPrice(const WLXRecordList& sources, const WLXRecord& resource, KPFDorvaImportOrigin origin)
{
    // With sources priced 10 and 12, a resource at 12 gets the second and one at 15 falls back to
    // the first. Without sources the record is empty.
    const auto samePrice = std::find_if(sources.begin(), sources.end(), [&](const WLXRecord& source) {
        return hasPrice(resource, source.asFloat(pfnMarketRate), origin);
    });
    return samePrice != sources.end() ? *samePrice : sources.isEmpty() ? WLXRecord() : sources.first();
}

const KPFDorvaSourceResource& KPFDorvaSourceResources::of(const WLXRecord& resource)
{
    // Map nodes do not move when the map grows, so references handed out earlier hold until
    // clear(). A code or price changed after the first read is not seen, so changes to the source
    // must come before it or be followed by clear().
    auto read = m_read.find(resource);
    if (read == m_read.end())
        read =
            m_read
                .emplace(resource, KPFDorvaSourceResource{resource.asString(pfnCode), isPercent(resource),
                                                          resource.value(pfnMarketRate), resource.value(pfnBudgetRate)})
                .first;
    return read->second;
}

void KPFDorvaResourceUses::reset(const WLXModel& model)
{
    // The rows that the field counts: the details of both bills and the components of mixes.
    static const QString kCountsNamingRows =
        "FBFX:LMMDetail.ResID[ResID = ?ResID].Count + CSXM:LMMDetail.ResID[ResID = ?ResID].Count + "
        "MixResLMMDetail.ResID[ResID = ?ResID].Count > 0";
    m_rows.clear();
    const WLXTable resources = model.findTable(ptnResource);
    const WLXFieldSchema field = resources ? resources.tableSchema().findFieldSchema(pfnIsRefered) : WLXFieldSchema();
    // A stored field, or an expression that differs from the text above even by a space, turns the
    // shortcut off: note() then keeps nothing and isReferred() reads the field each time.
    m_countsRows = field && field.fieldKind() == WLXFieldKind::Calculated && field.expression() == kCountsNamingRows;
}

void KPFDorvaResourceUses::note(const WLXRecord& resource, const WLXRecord& row)
{
    // One row per resource is enough, and the latest replaces the one before.
    if (m_countsRows && resource && row)
        m_rows.insert_or_assign(resource, Use{row.table(), row});
}

bool KPFDorvaResourceUses::isReferred(const WLXRecord& resource)
{
    if (const auto kept = m_rows.find(resource); kept != m_rows.end()) {
        const Use& use = kept->second;
        // The kept row may since have been removed, or pointed at another resource as
        // syncMatchedResource does. It then proves nothing, so it is dropped and the field
        // decides, since other rows may still name the resource.
        if (use.table.findByID(use.row.id()) == use.row && use.row.asInteger(pfnResID) == resource.id())
            return true;
        m_rows.erase(kept);
    }
    return resource.asBoolean(pfnIsRefered);
}

QString KPFDorvaImportedResources::resourceCodeKey(const WLXRecord& resource) const
{
    return resourceCodeKey(resource.asString(pfnCode));
}

QString KPFDorvaImportedResources::resourceCodeKey(const QString& given) const
{
    const QString code = given.trimmed();
    // A transfer loses its tilde suffix in any case, another maker's code only without the
    // reproduction sign, our own never. If getRootCode leaves "0000A37B01CM~2" whole, a transfer's
    // key is "0000A37B01CM".
    const bool cutsTilde =
        m_origin.fromEBidTransfer || (!m_origin.madeByOwnSoftware && !code.contains(CReproductionSign));
    const QString root = KPFResourceUtils::getRootCode(code);
    return cutsTilde ? root.section('~', 0, 0) : root;
}

void KPFDorvaImportedResources::syncMatchedResource(const WLXRecord& source, const WLXRecord& row)
{
    WLXRecord resource = row.masterRecord(pfnResID);
    const QString code = source.asString(pfnCode);
    // A sundry cost with a tilde suffix updates the norm's resource in place when its key is that
    // resource's code. Any other differing code must not overwrite it, since other rows may name
    // it.
    if (sameText(code, resource.asString(pfnCode)) || (code.startsWith(QString(kSundryCosts) + '~') &&
                                                       sameText(resourceCodeKey(source), resource.asString(pfnCode)))) {
        copyResourceFields(source, resource);
    } else {
        // A resource that already has the code is taken with its fields as they are. Otherwise the
        // row's present resource serves as the pattern for a copy.
        const WLXRecord existing = m_resources.locate(pfnCode, code);
        resource = existing ? existing : copyAs(resource, source);
        row.setAsInteger(pfnResID, resource.id());
    }
    if (!m_origin.fromEBidTransfer)
        return;

    const auto differsIn = [&](const char* field) {
        return resource.asString(field).trimmed() != source.asString(field).trimmed();
    };
    // After copyResourceFields these texts already agree, so this matters for a resource just
    // found by its code.
    if (differsIn(pfnDescription) || differsIn(pfnSpec))
        copyResourceFields(source, resource);
    // A mix that has no components in the file loses them in the project too. A file without the
    // component table says nothing about them, so the mix then stays whole.
    if (resource.asBoolean(pfnHasDetail) && source.model().findTable(ptnMixResLMMDetail) &&
        componentsOf(source).isEmpty()) {
        resource.setAsBoolean(pfnHasDetail, false);
        m_job.model().batchRemoveRecord(componentsOf(resource));
    }
}

WLXRecord KPFDorvaImportedResources::copyAs(const WLXRecord& resource, const WLXRecord& source)
{
    const WLXRecord copy = m_resources.newRecord();
    // The pattern goes in first, so that the file's fields and code replace its own and the rest
    // is inherited.
    copy.assign(resource);
    copyResourceFields(source, copy);
    copy.setValue(pfnCode, source.value(pfnCode));
    m_resources.append(copy);
    if (!m_origin.madeByOwnSoftware) {
        if (hasCode(copy, {"~"}))
            copy.setAsBoolean(pfnHasDetail, false);
        // The unit was just taken from the file, while the percent flag still comes from the
        // pattern; without a percent unit the flag must go.
        if (!isPercent(copy) && hasCode(copy, {kSundryMachines, "0000A35B01CM"}))
            copy.setAsBoolean(pfnIsPercentRes, false);
    }
    return copy;
}

WLXRecord KPFDorvaImportedResources::findOrCreateProjectResource(const WLXRecord& source)
{
    const KPFDorvaSourceResource& read = m_sources.of(source);
    QString code = read.code;
    const bool isShare = read.isPercent;
    // A share's copies all stand for the one resource of the norm.
    for (const char* shared : {kSundryCosts, kSundryMachines}) {
        // The tilde must follow the code directly: a share "991301012~3" becomes "991301012",
        // while "9913010125" stays.
        const int length = int(std::strlen(shared));
        if (isShare && code.size() > length && code.at(length) == '~' && code.startsWith(QLatin1String(shared)))
            code = shared;
    }

    // The price read from the file takes part in the search for other makers' files only.
    WLXRecord resource = findProjectResource(code, read.marketRate.asFloat());
    if (!resource)
        resource = createProjectResource(code, source);
    else if (!sameText(KPFResourceUtils::getRootCode(code), QLatin1String(kSundryCosts)) &&
             !m_uses.isReferred(resource))
        copyResourceFields(source, resource);

    // Prices are written on each call, even to a resource in use. They also replace the budget
    // rate that fillFromDatabase may have set on a new one.
    if (shouldCopyPrice(read))
        copyPricesAsRead(read, resource);
    else if (!m_origin.madeByOwnSoftware && isCostAdjustment(source))
        priceAtOne(resource);
    // Whatever flag the resource found or made carries, the file's unit decides. The flag is only
    // cleared here, never set.
    if (!m_origin.madeByOwnSoftware && !isShare)
        resource.setAsBoolean(pfnIsPercentRes, false);
    return resource;
}

/// Other makers use one code for several prices.
WLXRecord KPFDorvaImportedResources::findProjectResource(const QString& code, double price) const
{
    // Our own files give each price a code of its own, so the first of the code is the one.
    if (m_origin.madeByOwnSoftware)
        return m_resources.locate(pfnCode, code);
    // With the code present at 10 and 12, a price of 12 finds the second; 15 finds none, and the
    // caller makes a further resource.
    for (const WLXRecord& resource : m_resources.locateAll(pfnCode, code)) {
        if (hasPrice(resource, price, m_origin))
            return resource;
    }
    return {};
}

WLXRecord KPFDorvaImportedResources::insertFromDatabase(const QString& code)
{
    const WLXRecord entry = m_normDB ? m_normDB->findResource(code) : WLXRecord();
    return entry ? m_job.service<IKPFResourceService>().embed(*m_normDB, entry) : WLXRecord();
}

WLXRecord KPFDorvaImportedResources::createProjectResource(const QString& code, const WLXRecord& source)
{
    // A code with the reproduction sign is not looked up as it stands; its root is tried later in
    // fillFromDatabase.
    if (const WLXRecord inserted = code.contains(CReproductionSign) ? WLXRecord() : insertFromDatabase(code)) {
        copyResourceFields(source, inserted);
        return inserted;
    }
    const WLXRecord resource = m_resources.appendNew({{pfnCode, source.value(pfnCode)}});
    copyResourceFields(source, resource);
    // This runs after the file's fields are in, so the database's budget rate replaces the one
    // just written.
    fillFromDatabase(resource);
    return resource;
}

void KPFDorvaImportedResources::copyResourceFields(const WLXRecord& source, const WLXRecord& resource) const
{
    for (const char* field : {pfnDescription, pfnSpec, pfnUnit})
        resource.setAsString(field, source.asString(field).trimmed());

    // Without a type in the file, the resource keeps its own and becomes a material only if it has
    // none. In a transfer, a mixed material stays one whatever type the file gives.
    if (source.isNull(pfnCostTypeID)) {
        if (resource.isNull(pfnCostTypeID))
            resource.setValue(pfnCostTypeID, CostType::Material);
    } else if (!m_origin.fromEBidTransfer || resource.as<CostType>(pfnCostTypeID) != CostType::MixedMaterial) {
        resource.setValue(pfnCostTypeID, source.value(pfnCostTypeID));
    }

    if (shouldCopyPrice(source))
        copyPrices(source, resource);
    else
        priceAtOne(resource);
    // At a market price of 0 any usage would come to nothing; at 1 the usage itself is the amount.
    if (resource.asString(pfnDescription).contains("降效") && sameValue(resource.asFloat(pfn_MarketRate), 0))
        priceAtOne(resource);

    for (const char* field : {pfnSupplyTypeID, pfnOriginate, pfnSupplier, pfnRemark})
        copyIfBothHave(source, field, resource, field);
}

/// For a share or an adjustment, other makers write its base where we write its price.
bool KPFDorvaImportedResources::shouldCopyPrice(const WLXRecord& source) const
{
    return shouldCopyPrice(m_sources.of(source));
}

bool KPFDorvaImportedResources::shouldCopyPrice(const KPFDorvaSourceResource& source) const
{
    // The key is compared rather than the code, so suffixed copies of the sundry resources count
    // as well. Callers of a false answer leave the file's price out.
    return m_origin.madeByOwnSoftware ||
           !(source.isPercent || isOneOf(resourceCodeKey(source.code), {kSundryMaterials, kSundryCosts}));
}

void KPFDorvaImportedResources::fillFromDatabase(const WLXRecord& resource) const
{
    const QString key = resourceCodeKey(resource);
    if (key.isEmpty() || !m_normDB)
        return;
    KPFNormLibrary::Databases normDBs = m_job.service<KPFNormLibrary>().relatedTo(*m_normDB);
    // The norm's own database goes first, because the first one that has the key wins and the
    // others are not asked.
    normDBs.insert(normDBs.begin(), m_normDB);
    for (const INormDB* normDB : normDBs) {
        const WLXRecord entry = normDB->findResource(key);
        if (!entry)
            continue;
        // An entry's id has meaning only within its database, so both ids are written together
        // from the same one.
        resource.setAsInteger(pfnDBID, normDB->id());
        resource.setAsInteger(pfnDBItemID, entry.id());
        // No market rate is among these, so the market price set before stays.
        for (const auto& [from, to] : {std::pair{pfnBudgetRate, pfn_BudgetRate},
                                       {pfn_BudgetPreTaxRate, pfn_BudgetPreTaxRate},
                                       {pfnSupplyRate, pfn_BudgetSupplyRate},
                                       {pfnResCatalogID, pfnResCatalogID},
                                       {pfnMixResTypeID, pfnMixResTypeID}})
            copyIfBothHave(entry, from, resource, to);
        return;
    }
}
