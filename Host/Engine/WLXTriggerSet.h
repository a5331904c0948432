/*
 * Attaches triggers to the event lists of a model's tables and fields, and undoes those
 * attachments on destruction. make() creates a trigger that the set keeps alive; the methods named
 * after events look up the table and pass the matching list to attach(), which also stores the
 * call that detaches again. A separate guard swaps a record's tag for the length of a scope.
 */
#pragma once

#include "Host/Engine/WLXModel.h"

/// Owns triggers and remembers where it attached them, so that detaching cannot disagree with attaching.
/// A table or field that the model lacks is passed over.
class WLXTriggerSet
{
public:
    explicit WLXTriggerSet(WLXModel model) : m_model(std::move(model)) {}
    ~WLXTriggerSet()
    {
        // The body runs before the members are destroyed, so the triggers still exist while the
        // lists let go of them.
        for (const auto& detach : m_detachments)
            detach();
    }
    Q_DISABLE_COPY_MOVE(WLXTriggerSet)

    template<class Trigger, class... Arguments>
    Trigger& make(Arguments&&... arguments)
    {
        // The returned reference stays valid when the vector grows, because only the shared
        // pointers move, not the triggers.
        const auto trigger = std::make_shared<Trigger>(std::forward<Arguments>(arguments)...);
        m_triggers.push_back(trigger);
        return *trigger;
    }

    void afterUpdate(const QString& table, const QString& field, WLXAfterUpdateFieldImpl& trigger,
                     const QString& name = {})
    {
        // A missing table gives an empty handle, on which hasField() finds nothing, so one test
        // covers both cases.
        if (const WLXTable found = m_model.findTable(table); found.hasField(field))
            attach(found.tableSchema().findFieldSchema(field).events().afterUpdate, trigger, name);
    }
    void afterInsert(const QString& table, WLXAfterInsertRecordImpl& trigger)
    {
        onRecords(table, &WLXRecordEvents::afterInsert, trigger);
    }
    void beforeDelete(const QString& table, WLXBeforeDeleteRecordImpl& trigger)
    {
        onRecords(table, &WLXRecordEvents::beforeDelete, trigger);
    }
    void afterDelete(const QString& table, WLXAfterDeleteRecordImpl& trigger)
    {
        onRecords(table, &WLXRecordEvents::afterDelete, trigger);
    }

private:
    // The member pointer picks the list, and its type makes the compiler reject a trigger of
    // another kind.
    template<class Trigger>
    void onRecords(const QString& table, WLXEventList<Trigger> WLXRecordEvents::*event, Trigger& trigger)
    {
        if (const WLXTable found = m_model.findTable(table))
            attach(found.tableSchema().events().*event, trigger, {});
    }
    template<class Trigger>
    void attach(WLXEventList<Trigger>& list, Trigger& trigger, const QString& name)
    {
        list.attach(&trigger, name);
        // List and trigger are captured by reference, so both must still exist when the destructor
        // makes this call.
        m_detachments.push_back([&list, &trigger] { list.detach(&trigger); });
    }

    WLXModel m_model;
    std::vector<std::shared_ptr<WLXTrigger>> m_triggers;
    std::vector<std::function<void()>> m_detachments;
};

/// Gives a record a tag for its own lifetime.
class [[nodiscard]] WLXTagGuard
{
public:
    // The old tag is read through m_record, since the parameter has already been moved from; this
    // relies on m_record being declared before m_previous. Nested guards unwind in turn: with tag
    // 0, then 5, then 7, the tag returns to 5 and then to 0.
    WLXTagGuard(WLXRecord record, int tag) : m_record(std::move(record)), m_previous(m_record.tag())
    {
        m_record.setTag(tag);
    }
    ~WLXTagGuard() { m_record.setTag(m_previous); }
    Q_DISABLE_COPY_MOVE(WLXTagGuard)

private:
    WLXRecord m_record;
    int m_previous;
};
