/*
 * Prints engine objects to the debug stream and saves them to fixed files, for calls typed by hand
 * in a debugger. The public methods are thin: they take a model, table, record or field, walk from
 * it to the object wanted, and pass that to the helpers in the unnamed namespace. Names and
 * expressions typed as text go through unpadded first. Nothing is returned to the caller, so a
 * failed lookup shows up as a printed message.
 */
#include "Source/Entry/Common/KPFWLXDebugHelper.h"

#include "Host/Engine/WLX.h"
#include "Host/Engine/WLXPersistent.h"

#include <QDebug>

namespace {

// Saved models share this one path, whichever overload saved them, so move the file away before
// saving a second model to compare.
constexpr char kModelFile[] = "d:/a.wlx";
constexpr char kTableFile[] = "D:/a.tbl";
constexpr char kNoFieldSchema[] = "can not find fieldSchema";

// Each occurrence of the padding is removed, not just one at the end: "ab_123456" becomes "ab",
// and a name without padding passes unchanged.
QString unpadded(const char* name)
{
    return QString(name).remove("_123456");
}

void print(const QString& text)
{
    // Without noquote, Qt would put the text in quotation marks and escape its special characters.
    qDebug().noquote() << text;
}

void save(const WLXModel& model)
{
    WLXModelPersistent::saveToFile(model, kModelFile);
}

// One template serves the different event lists, since it needs just isEmpty, count and at from
// them.
template<class Trigger>
void printEvents(const char* header, const WLXEventList<Trigger>& events)
{
    // An empty list prints nothing, not even its header, so a missing header means that no such
    // trigger is attached.
    if (events.isEmpty())
        return;
    print(header);
    // Some compilers put "class" before a type's name. Replacing it with two spaces turns "class
    // Foo" into an indented "Foo" under the header.
    for (int i = 0; i < events.count(); ++i)
        print(QString(typeid(events.at(i)).name()).replace("class", "  "));
    // An empty string prints as a blank line, which sets this list apart from the next.
    print({});
}

void printTriggers(const WLXFieldSchema& schema)
{
    // Callers pass the result of a lookup straight in, so an empty schema is reported here instead
    // of in each of them.
    if (!schema) {
        print(kNoFieldSchema);
        return;
    }
    printEvents("WLXBeforeUpdateFieldEvents : ", schema.events().beforeUpdate);
    printEvents("WLXAfterUpdateFieldEvents : ", schema.events().afterUpdate);
}

// The overload is picked by the schema's type: this one lists the insert, delete and move triggers
// of records, the one above the update triggers of a single field.
void printTriggers(const WLXTableSchema& schema)
{
    if (!schema) {
        print("error : can not find tableSchema");
        return;
    }
    const WLXRecordEvents& events = schema.events();
    printEvents("WLXBeforeInsertRecordEvents : ", events.beforeInsert);
    printEvents("WLXAfterInsertRecordEvents : ", events.afterInsert);
    printEvents("WLXBeforeDeleteRecordEvents : ", events.beforeDelete);
    printEvents("WLXAfterDeleteRecordEvents : ", events.afterDelete);
    printEvents("WLXBeforeMoveRecordEvents : ", events.beforeMove);
    printEvents("WLXAfterMoveRecordEvents : ", events.afterMove);
}

// Takes the padding off all three names. The result can be empty, so callers must test it or pass
// it to printTriggers, which does.
WLXFieldSchema findFieldSchema(const WLXModel& model, const char* database, const char* table, const char* field)
{
    return KPFShareWLXUtils::findFieldSchema(model, unpadded(database), unpadded(table), unpadded(field));
}

} // namespace

// The flag is ignored, so derived changes are printed like the others.
void KPFAfterUpdateFieldForDebugHelper::afterUpdateField(WLXField& field, bool)
{
    print("afterUpdateField:" + field.fieldName());
}

void KPFWLXDebugHelper::attachAfterFieldUpdate(WLXModel& model, const char* database, const char* table,
                                               const char* field)
{
    // The helper is attached to the schema, not to one record's field. Each call attaches a new
    // one.
    if (const WLXFieldSchema schema = findFieldSchema(model, database, table, field))
        schema.events().afterUpdate.attach(std::make_shared<KPFAfterUpdateFieldForDebugHelper>());
    else
        print(kNoFieldSchema);
}

// The expression may be padded too: "1+1_123456" is evaluated as "1+1".
void KPFWLXDebugHelper::evalExpr(WLXRecord& record, const char* expression)
{
    print(record.evaluate(unpadded(expression)).asString());
}

void KPFWLXDebugHelper::evalExprOnField(WLXField& field, const char* expression)
{
    print(field.record().evaluate(unpadded(expression)).asString());
}

void KPFWLXDebugHelper::getFieldName(WLXField& field)
{
    print(field.fieldName());
}

void KPFWLXDebugHelper::getFieldValue(WLXField& field)
{
    print(field.asString());
}

void KPFWLXDebugHelper::getTableFullName(WLXField& field)
{
    print(field.record().table().fullName());
}

void KPFWLXDebugHelper::getTableFullName(WLXRecord& record)
{
    print(record.table().fullName());
}

void KPFWLXDebugHelper::getValueOnRecord(WLXRecord& record, const char* field)
{
    // The padding has to go before the lookup, or a padded name would not be found.
    const QString name = unpadded(field);
    print(record.hasField(name) ? record.asString(name) : name + "不存在");
}

void KPFWLXDebugHelper::getValueOnRecordByIndex(WLXRecord& record, int index)
{
    // Indexes start at zero: with three fields, 0 to 2 print a value, while -1 and 3 print the
    // message.
    print(index >= 0 && index < record.fieldCount() ? record.field(index).asString() : "字段不存在");
}

void KPFWLXDebugHelper::saveModelToFile(WLXModel& model)
{
    save(model);
}

void KPFWLXDebugHelper::saveModelToFile(WLXTable& table)
{
    save(table.model());
}

void KPFWLXDebugHelper::saveModelToFile(WLXRecord& record)
{
    save(record.model());
}

void KPFWLXDebugHelper::saveModelToFile(WLXField& field)
{
    save(field.record().model());
}

void KPFWLXDebugHelper::saveTableToFile(WLXTable& table)
{
    WLXTablePersistent::saveToFile(table, kTableFile);
}

void KPFWLXDebugHelper::showTrigger(WLXField& field)
{
    printTriggers(field.fieldSchema());
}

// Triggers belong to the table's schema, so the output is the same for any record of that table.
void KPFWLXDebugHelper::showTrigger(WLXRecord& record)
{
    printTriggers(record.table().tableSchema());
}

void KPFWLXDebugHelper::showTrigger(WLXTable& table)
{
    printTriggers(table.tableSchema());
}

void KPFWLXDebugHelper::stFieldOfModel(WLXModel& model, const char* database, const char* table, const char* field)
{
    printTriggers(findFieldSchema(model, database, table, field));
}

void KPFWLXDebugHelper::stFieldOfRecord(WLXRecord& record, const char* field)
{
    printTriggers(record.findField(unpadded(field)).fieldSchema());
}

void KPFWLXDebugHelper::stFieldOfTable(WLXTable& table, const char* field)
{
    printTriggers(table.tableSchema().findFieldSchema(unpadded(field)));
}

void KPFWLXDebugHelper::stTableOfModel(WLXModel& model, const char* database, const char* table)
{
    printTriggers(model.findTable(unpadded(database), unpadded(table)).tableSchema());
}

void KPFWLXDebugHelperSupportService::saveModelToFile(IKPFJobService* job)
{
    save(job->model());
}

void KPFWLXDebugHelperSupportService::saveModelToFile(IKPFBidService* bid)
{
    save(bid->model());
}
