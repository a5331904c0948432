#include "Host/Engine/KPFShareWLXUtils.h"

#include "Host/Engine/Internal/Editing.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXPersistent.h"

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
        // By index, since a trigger may add a field meanwhile. The id stays, and so do the fields that only calculate
        // and the nested tables.
        for (size_t i = 1; i < layout.columns.size(); ++i) {
            wlx::Column& field = *layout.columns[i];
            if (field.kind == WLXFieldKind::Calculated || field.nested)
                continue;
            if (wlx::Column* read = from.table->layout.find(field.name))
                wlx::writeField(to, field, from.read(*read));
        }
    }
    update.commit();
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
