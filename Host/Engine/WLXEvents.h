#pragma once

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

class WLXField;
class WLXRecord;
class WLXValue;

// Triggers run synchronously, for real changes of records that stand in their table, and may change data themselves.
// A rollback fires none. A "before" trigger refuses the change by setting *allowed to false.

class WLXTrigger
{
public:
    virtual ~WLXTrigger() = default;
};

class WLXBeforeUpdateFieldImpl : public virtual WLXTrigger
{
public:
    virtual void beforeUpdateField(WLXField& field, const WLXValue& newValue, bool* allowed) = 0;
};

/// On a calculated field the trigger runs when a write to the same record changed the result; `derived` is then true.
class WLXAfterUpdateFieldImpl : public virtual WLXTrigger
{
public:
    virtual void afterUpdateField(WLXField& field, bool derived) = 0;
};

class WLXBeforeInsertRecordImpl : public virtual WLXTrigger
{
public:
    virtual void beforeInsertRecord(WLXRecord& record, bool* allowed) = 0;
};

class WLXAfterInsertRecordImpl : public virtual WLXTrigger
{
public:
    virtual void afterInsertRecord(WLXRecord& record) = 0;
};

class WLXBeforeDeleteRecordImpl : public virtual WLXTrigger
{
public:
    virtual void beforeDeleteRecord(WLXRecord& record, bool* allowed) = 0;
};

class WLXAfterDeleteRecordImpl : public virtual WLXTrigger
{
public:
    virtual void afterDeleteRecord(WLXRecord& record) = 0;
};

class WLXBeforeMoveRecordImpl : public virtual WLXTrigger
{
public:
    virtual void beforeMoveRecord(WLXRecord& record, bool* allowed) = 0;
};

class WLXAfterMoveRecordImpl : public virtual WLXTrigger
{
public:
    virtual void afterMoveRecord(WLXRecord& record) = 0;
};

/// The triggers of one event, in the order of attachment; each stands in the list at most once.
template<class Trigger>
class WLXEventList
{
public:
    /// The caller keeps the trigger, and detaches it before deleting it.
    void attach(Trigger* trigger, const QString& name = {})
    {
        attach(std::shared_ptr<Trigger>(trigger, [](Trigger*) {}), name);
    }
    /// The list keeps the trigger, which therefore must hold no handle on the same model.
    void attach(std::shared_ptr<Trigger> trigger, const QString& name = {})
    {
        if (trigger && !contains(trigger.get()))
            m_entries.push_back({name, std::move(trigger)});
    }
    void detach(const Trigger* trigger)
    {
        removeIf([&](const Entry& entry) { return entry.trigger.get() == trigger; });
    }
    void detach(const QString& name)
    {
        removeIf([&](const Entry& entry) { return entry.name.compare(name, Qt::CaseInsensitive) == 0; });
    }

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    Trigger& at(int index) const { return *m_entries.at(size_t(index)).trigger; }
    QString nameAt(int index) const { return m_entries.at(size_t(index)).name; }
    bool contains(const Trigger* trigger) const
    {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const Entry& entry) { return entry.trigger.get() == trigger; });
    }

    /// Visits the triggers attached now, leaving out those that an earlier one detaches.
    template<class Visit>
    void forEach(Visit visit) const
    {
        // Most lists hold one trigger; it is kept alive through its call without copying the list.
        if (m_entries.size() == 1) {
            const std::shared_ptr<Trigger> only = m_entries.front().trigger;
            visit(*only);
            return;
        }
        for (const Entry& entry : std::vector<Entry>(m_entries)) {
            if (contains(entry.trigger.get()))
                visit(*entry.trigger);
        }
    }

private:
    struct Entry
    {
        QString name;
        std::shared_ptr<Trigger> trigger;
    };

    template<class Predicate>
    void removeIf(Predicate matches)
    {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), matches), m_entries.end());
    }

    std::vector<Entry> m_entries;
};

struct WLXFieldEvents
{
    WLXEventList<WLXBeforeUpdateFieldImpl> beforeUpdate;
    WLXEventList<WLXAfterUpdateFieldImpl> afterUpdate;
};

struct WLXRecordEvents
{
    WLXEventList<WLXBeforeInsertRecordImpl> beforeInsert;
    WLXEventList<WLXAfterInsertRecordImpl> afterInsert;
    WLXEventList<WLXBeforeDeleteRecordImpl> beforeDelete;
    WLXEventList<WLXAfterDeleteRecordImpl> afterDelete;
    WLXEventList<WLXBeforeMoveRecordImpl> beforeMove;
    WLXEventList<WLXAfterMoveRecordImpl> afterMove;
};

/// Told once a change is complete: after a single write and its triggers, or at the end of the outermost update.
/// It is also told after a rollback, and must not throw.
class WLXModelObserver
{
public:
    virtual ~WLXModelObserver() = default;
    virtual void modelChanged() = 0;
};
