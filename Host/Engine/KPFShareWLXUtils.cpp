#include "Host/Engine/KPFShareWLXUtils.h"

#include "Host/Engine/Internal/Editing.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXPersistent.h"

#include <array>
#include <cstring>

namespace {

/// The field's name has exactly these letters, and is then the one that a look-up of the name finds.
bool isSpelledAs(const wlx::Column& column, const QString& name)
{
    return column.name.size() == name.size() &&
           std::memcmp(column.name.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0;
}

/// Where the fields of one table were found in another. Copies mostly go between the same few pairs of tables, and
/// checking that the field at the remembered place still has the name costs less than looking the name up.
/// A place is only ever a guess: a table that lives where another one lived is told apart by its names.
struct FieldPlaces
{
    static constexpr size_t kNowhere = SIZE_MAX;

    const wlx::Layout* from = nullptr;
    const wlx::Layout* to = nullptr;
    std::vector<size_t> places;

    wlx::Column* find(wlx::Layout& source, size_t target, const QString& name)
    {
        if (target >= places.size())
            places.resize(target + 1, kNowhere);
        if (const size_t place = places[target];
            place < source.columns.size() && isSpelledAs(*source.columns[place], name))
            return source.columns[place].get();
        wlx::Column* found = source.find(name);
        places[target] = found ? found->index : kNowhere;
        return found;
    }
};

FieldPlaces& fieldPlaces(const wlx::Layout& from, const wlx::Layout& to)
{
    thread_local std::array<FieldPlaces, 4> known;
    thread_local size_t next = 0;
    for (FieldPlaces& entry : known) {
        if (entry.from == &from && entry.to == &to)
            return entry;
    }
    FieldPlaces& entry = known[next++ % known.size()];
    entry = {&from, &to, {}};
    return entry;
}

} // namespace

WLXModel KPFShareWLXUtils::loadWLXModel(const QString& path)
{
    return WLXModelPersistent::loadFromFile(path);
}

WLXFieldSchema KPFShareWLXUtils::findFieldSchema(const WLXModel& model, const QString& database, const QString& table,
                                                 const QString& field)
{
    return model.findTable(database, table).tableSchema().findFieldSchema(field);
}

void KPFShareWLXUtils::assignRecordOnlyValue(const WLXRecord& source, const WLXRecord& target)
{
    WLXUpdateGuard update(target.model());
    if (source) {
        wlx::Row& from = source.part();
        wlx::Row& to = target.part();
        const wlx::Layout& layout = to.table->layout;
        wlx::Layout& sourceLayout = from.table->layout;
        FieldPlaces& places = fieldPlaces(sourceLayout, layout);
        // By index, since a trigger may add a field meanwhile. The id stays, and so do the fields that only calculate
        // and the nested tables.
        for (size_t i = 1; i < layout.columns.size(); ++i) {
            wlx::Column& field = *layout.columns[i];
            if (field.kind == WLXFieldKind::Calculated || field.nested)
                continue;
            if (wlx::Column* read = places.find(sourceLayout, i, field.name))
                wlx::writeField(to, field, from.readByHost(*read));
        }
    }
    update.commit();
}

bool KPFShareWLXUtils::hasMasterRecord(const WLXRecord& record, const char* referenceField)
{
    if (!record)
        return false;
    wlx::Row& row = record.part();
    wlx::Column* reference = row.table->layout.find(referenceField);
    wlx::Row* master = reference ? row.master(*reference) : nullptr;
    if (!master)
        return false;
    // A calculation that asks must still hear of the master's deletion, as it would through masterRecord().
    master->readOwnByHost(master->table->layout.key());
    return true;
}

void KPFShareTriggerUtils::attachAfterFieldUpdate(const WLXModel& model, const QString& table, const QString& field,
                                                  WLXAfterUpdateFieldImpl* trigger, const QString& name)
{
    if (const WLXFieldSchema schema = KPFShareWLXUtils::findFieldSchema(model, pdnBusinessDB, table, field))
        schema.events().afterUpdate.attach(trigger, name);
}

void KPFShareTriggerUtils::detachAfterFieldUpdate(const WLXModel& model, const QString& table, const QString& field,
                                                  WLXAfterUpdateFieldImpl* trigger)
{
    if (const WLXFieldSchema schema = KPFShareWLXUtils::findFieldSchema(model, pdnBusinessDB, table, field))
        schema.events().afterUpdate.detach(trigger);
}

void KPFShareTriggerUtils::detachAfterFieldUpdate(const WLXModel& model, const QString& table, const QString& field,
                                                  const QString& name)
{
    if (const WLXFieldSchema schema = KPFShareWLXUtils::findFieldSchema(model, pdnBusinessDB, table, field))
        schema.events().afterUpdate.detach(name);
}
