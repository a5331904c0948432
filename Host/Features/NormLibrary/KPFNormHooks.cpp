/*
 * Collects the index databases known to the installation and cuts small models out of a norm
 * database. The directory is filled once, in its constructor, and then searched by series or id.
 * Both extracts build the same two tables and keep the library's resource ids, so details and
 * resources match by ResID.
 */
#include "Host/Features/NormLibrary/KPFNormHooks.h"

KPFIndexDBDirectory::KPFIndexDBDirectory(IKPFJobService& job)
{
    // The BQ specifications of the new-project wizard, then the norm guides that stand beside them.
    const auto read = [this](const QString& path, const QString& table, const QString& idField) {
        if (!fileExists(path))
            return;
        for (const WLXRecord& row : KPFShareWLXUtils::loadWLXModel(path).table(table).records()) {
            const int id = row.asInteger(idField);
            // The first entry of an id wins: if both files have id 3, the wizard's name and series
            // stay.
            if (!find(id))
                m_entries.push_back({id, row.asString("Name"), row.asString("Series")});
        }
    };
    read(job.context().installationPath() + "Templates/NewWizard.WLX", "BQSpec", "BQDBID");
    read(job.context().installationPath() + "BQLibrary/IndexDBs.WLX", "IndexDB", "IndexDBID");
}

QList<KPFIndexDBEntry*> KPFIndexDBDirectory::ofSeries(const QString& series)
{
    QList<KPFIndexDBEntry*> found;
    for (KPFIndexDBEntry& entry : m_entries) {
        // The pointers lead into the directory's own entries, so they must not outlive it.
        if (entry.series == series)
            found << &entry;
    }
    return found;
}

KPFIndexDBEntry* KPFIndexDBDirectory::find(int id)
{
    for (KPFIndexDBEntry& entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

namespace {

WLXModel extractModel(WLXTable& resources)
{
    // Gives the model back and sets the caller's handle to its resource table.
    const WLXModel model = WLXModel::create();
    resources = model.addTable(ptnResource, {"ResID: int", "Code: text", "TaxRatio: float"});
    model.addTable(ptnLMMDetail, {"NormItemID: int", "ResID: int", "Usage: float"});
    return model;
}

void copyResource(const WLXTable& into, const WLXRecord& resource)
{
    into.appendNew(
        {{pfnResID, resource.id()}, {pfnCode, resource.asString(pfnCode)}, {pfnTaxRatio, resource.value(pfnTaxRatio)}});
}

} // namespace

WLXModel KPFNormDBExtracts::composition(const INormDBInfo& normDB, int normID)
{
    const WLXRecord norm = normDB.model().table(ptnNormItem).findByID(normID);
    // An unknown norm gives an empty model.
    if (!norm)
        return {};
    WLXTable resources;
    const WLXModel model = extractModel(resources);
    const WLXTable details = model.table(ptnLMMDetail);
    const WLXTable library = normDB.model().table(ptnResource);
    for (const WLXRecord& line : norm.asTable(ptnLMMDetail).records()) {
        // A norm's lines name resources by code, while the extract needs ids. A line whose code
        // the library lacks is dropped.
        const WLXRecord resource = library.locate(pfnCode, line.asString(pfnCode));
        if (!resource)
            continue;
        // A resource used by two lines, say with usages 0.5 and 0.2, is copied once but gets two
        // details.
        if (!resources.locate(pfnResID, resource.id()))
            copyResource(resources, resource);
        details.appendNew({{pfnNormItemID, normID}, {pfnResID, resource.id()}, {pfnUsage, line.value(pfnUsage)}});
    }
    return model;
}

WLXModel KPFNormDBExtracts::resources(const INormDBInfo& normDB, const QList<int>& ids)
{
    WLXTable resources;
    const WLXModel model = extractModel(resources);
    const WLXTable library = normDB.model().table(ptnResource);
    for (const int id : ids) {
        // Unknown ids are skipped.
        if (const WLXRecord resource = library.findByID(id))
            copyResource(resources, resource);
    }
    // If no id was found, the caller gets an empty model rather than one with empty tables.
    return resources.first() ? model : WLXModel();
}
