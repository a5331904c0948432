#pragma once

#include "Host/Engine/WLXModel.h"

class KPFShareWLXUtils
{
public:
    /// Opens a model file as a model of its own. A missing or damaged file throws a WLXException that names it, so an
    /// optional file is tested with fileExists() first.
    static WLXModel loadWLXModel(const QString& path);
    static WLXFieldSchema findFieldSchema(const WLXModel& model, const QString& database, const QString& table,
                                          const QString& field);
    /// Writes what the source's fields read as, calculated or not, into the target's fields of the same name.
    /// The target keeps its id, its calculated fields and its nested tables.
    static void assignRecordOnlyValue(const WLXRecord& source, const WLXRecord& target);
    /// Whether the reference field points to a record, as masterRecord() tells, without a handle on that record.
    static bool hasMasterRecord(const WLXRecord& record, const char* referenceField);
};

/// Attaches and detaches triggers by the names of table and field; where these are missing, nothing happens.
/// The caller keeps the trigger, and detaches it before deleting it.
class KPFShareTriggerUtils
{
public:
    static void attachAfterFieldUpdate(const WLXModel& model, const QString& table, const QString& field,
                                       WLXAfterUpdateFieldImpl* trigger, const QString& name = {});
    static void detachAfterFieldUpdate(const WLXModel& model, const QString& table, const QString& field,
                                       WLXAfterUpdateFieldImpl* trigger);
    static void detachAfterFieldUpdate(const WLXModel& model, const QString& table, const QString& field,
                                       const QString& name);
};
