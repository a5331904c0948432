#include "Host/Project/KPFNormCatalog.h"

#include "Host/Project/KPFProject.h"

#include <map>

void INormDBInfo::setLocation(const QString& location)
{
    m_location = location;
    m_model = {};
    m_norms = {};
    m_resources = {};
}

WLXModel INormDBInfo::model() const
{
    if (!m_model)
        m_model = KPFShareWLXUtils::loadWLXModel(m_location + "\\NormDB.WLX");
    return m_model;
}

bool INormDBInfo::mayHold(Codes& codes, const char* table, const QString& code) const
{
    if (!codes.isRead) {
        // A database whose file cannot be read says so at every look-up, as it would without the table kept.
        codes.rows = model().findTable(table);
        codes.isRead = true;
        // A stored text is looked up by its exact value; any other field keeps the engine's own comparison.
        const WLXFieldSchema field = codes.rows ? codes.rows.tableSchema().findFieldSchema(pfnCode) : WLXFieldSchema();
        codes.isExact = field && field.fieldKind() == WLXFieldKind::Data && field.dataType() == WLXDataType::Text;
        if (codes.isExact) {
            for (const WLXRecord& row : codes.rows.records())
                codes.held.insert(row.asString(pfnCode));
        }
    }
    return !codes.isExact || codes.held.contains(code);
}

WLXRecord INormDBInfo::findNorm(const QString& code) const
{
    return mayHold(m_norms, ptnNormItem, code) ? m_norms.rows.locate(pfnCode, code) : WLXRecord();
}

WLXRecordList INormDBInfo::findNorms(const QString& code) const
{
    return mayHold(m_norms, ptnNormItem, code) ? m_norms.rows.locateAll(pfnCode, code) : WLXRecordList();
}

WLXRecord INormDBInfo::findResource(const QString& code) const
{
    return mayHold(m_resources, ptnResource, code) ? m_resources.rows.locate(pfnCode, code) : WLXRecord();
}

WLXModel INormDBInfo::resourceModel(const QList<int>& ids) const
{
    static const std::map<WLXDataType, QString> typeNames{{WLXDataType::Text, "text"},
                                                          {WLXDataType::Boolean, "bool"},
                                                          {WLXDataType::Integer, "int"},
                                                          {WLXDataType::Float, "float"}};
    const WLXTable all = model().table(ptnResource);
    const WLXTableSchema schema = all.tableSchema();
    QStringList fields, declarations;
    for (int index = 0; index < schema.fieldCount(); ++index) {
        const WLXFieldSchema field = schema.fieldSchema(index);
        if (field.isPrimaryKey() || field.isReference() || !typeNames.count(field.dataType()))
            continue;
        fields << field.fieldName();
        declarations << field.fieldName() + ": " + typeNames.at(field.dataType());
    }
    const WLXModel part = WLXModel::create();
    const WLXTable resources = part.addTable(ptnResource, declarations);
    const QString key = resources.tableSchema().primaryKey().fieldName();
    for (const int id : ids) {
        const WLXRecord original = all.findByID(id);
        if (!original || resources.findByID(id))
            continue;
        WLXFieldValues values{{key, id}};
        for (const QString& field : fields)
            values.emplace_back(field, original.value(field));
        resources.appendNew(values);
    }
    return part;
}

KPFNormDBList::KPFNormDBList(const QString& libraryPath)
{
    m_catalog = KPFShareWLXUtils::loadWLXModel(libraryPath + "Catalog.WLX");
    for (const WLXRecord& row : m_catalog.table("Series").records()) {
        const QString id = row.asString(pfnCode);
        const INormDBSeries& series =
            m_series.emplace_back(INormDBSeries{id, row.asString(pfnName), id + '\\', libraryPath});
        for (const WLXRecord& normDB : m_catalog.table("NormDB").locateAll("Series", id))
            m_normDBs.emplace_back(normDB.id(), normDB.asString(pfnName), series,
                                   series.fullPath(series.location + normDB.asString("Folder")),
                                   normDB.hasField("Kind") ? normDB.asInteger("Kind") : 0);
    }
}

INormDBInfo* KPFNormDBList::findNormDB(int id)
{
    const auto found =
        std::find_if(m_normDBs.begin(), m_normDBs.end(), [&](const auto& each) { return each.id() == id; });
    return found == m_normDBs.end() ? nullptr : &*found;
}

const INormDBSeries* KPFNormDBList::findSeries(const QString& id) const
{
    const auto found =
        std::find_if(m_series.begin(), m_series.end(), [&](const auto& each) { return sameText(each.id, id); });
    return found == m_series.end() ? nullptr : &*found;
}
