#include "Host/Engine/KPFShareWLXUtils.h"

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
    for (int i = 0; i < target.fieldCount(); ++i) {
        const WLXField to = target.field(i);
        const WLXFieldSchema schema = to.fieldSchema();
        if (schema.isPrimaryKey() || schema.fieldKind() == WLXFieldKind::Calculated || !schema.isWritable())
            continue;
        if (const WLXField from = source.findField(schema.fieldName()))
            to.setValue(from.value());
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
