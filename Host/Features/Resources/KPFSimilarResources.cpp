/*
 * Finds resources that differ in code but agree in name, specification, unit and cost type, and
 * merges them into one. Both methods compare by keyOf, so the resources that groups() puts
 * together pass the check in merge(). The rows to change are found through the reference fields in
 * the schema and not through a fixed list of tables.
 */
#include "Host/Features/Resources/KPFSimilarResources.h"

#include "Host/Engine/WLXGuards.h"

#include <QHash>

namespace {

// Spaces at the ends do not count, but case and inner spaces do. The separator keeps the parts
// apart: without it "AB" with "C" and "A" with "BC" would give the same key.
QString keyOf(const WLXRecord& resource)
{
    QStringList parts;
    for (const char* field : {pfnDescription, pfnSpec, pfnUnit})
        parts << resource.asString(field).trimmed();
    return parts.join(QChar(0x1f)) + QChar(0x1f) + resource.asString(pfnCostTypeID);
}

/// The reference fields of the project's tables that point at resources.
std::vector<std::pair<WLXTable, QString>> resourceLinks(const WLXModel& job, const WLXRecordList& others)
{
    std::vector<std::pair<WLXTable, QString>> links;
    for (const WLXTable& table : job.tables()) {
        const WLXTableSchema schema = table.tableSchema();
        for (int i = 0; i < schema.fieldCount(); ++i) {
            const WLXFieldSchema field = schema.fieldSchema(i);
            if (!field.isReference())
                continue;
            for (const WLXRecord& other : others) {
                const WLXRecordList rows = table.locateAll(field.fieldName(), other.id());
                // A reference field that points at another table can hold the same ID by chance,
                // so the master of the first row found shows whether the field really refers to
                // resources.
                if (!rows.isEmpty() && rows.first().masterRecord(field.fieldName()).table() == other.table()) {
                    links.emplace_back(table, field.fieldName());
                    break;
                }
            }
        }
    }
    return links;
}

} // namespace

std::vector<WLXRecordList> KPFSimilarResources::groups(const WLXModel& job)
{
    // Holds positions and not references, since the vector may move its elements as it grows.
    // Resources A, B, A2 and C, where A2 matches A, give [A, A2], [B] and [C], and only the first
    // is returned.
    QHash<QString, size_t> indexOf;
    std::vector<WLXRecordList> all;
    for (const WLXRecord& resource : job.table(ptnResource).createRecordList(pfnIsRefered)) {
        if (resource.asBoolean(pfnHasDetail) || resource.asString(pfnDescription).trimmed().isEmpty())
            continue;
        const QString key = keyOf(resource);
        const auto found = indexOf.constFind(key);
        if (found == indexOf.constEnd()) {
            indexOf.insert(key, all.size());
            all.emplace_back();
            all.back().add(resource);
        } else {
            all[*found].add(resource);
        }
    }
    std::vector<WLXRecordList> similar;
    for (WLXRecordList& group : all) {
        if (group.count() > 1)
            similar.push_back(std::move(group));
    }
    return similar;
}

void KPFSimilarResources::merge(const WLXModel& job, const WLXRecord& kept, const WLXRecordList& others)
{
    if (!kept)
        throw KPFException("请选择要保留的人材机。");
    // The whole list is checked before the update opens, so a refusal leaves the project
    // unchanged.
    for (const WLXRecord& other : others) {
        if (other == kept || keyOf(other) != keyOf(kept))
            throw KPFException(QString("“%1”与保留的人材机不是相似材料，不能合并。").arg(other.asString(pfnCode)));
    }
    WLXUpdateGuard update(job);
    for (const auto& [table, field] : resourceLinks(job, others)) {
        for (const WLXRecord& other : others) {
            for (const WLXRecord& row : table.locateAll(field, other.id()))
                row.setAsInteger(field, kept.id());
        }
    }
    // Deletion comes last, when the rows found above no longer point at these resources.
    for (const WLXRecord& other : others)
        other.Delete();
    update.commit();
}
