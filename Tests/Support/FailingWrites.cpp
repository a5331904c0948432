/*
 * Hooks one object into the before-write events of every table and field that the models have at
 * construction, counts the calls and throws at the chosen one.
 */
#include "Tests/Support/FailingWrites.h"

namespace {

template<class Trigger>
void attach(WLXEventList<Trigger>& list, Trigger* trigger, std::vector<std::function<void()>>& detachments)
{
    list.attach(trigger);
    // The closure refers to the list itself, so the models must outlive this object, whose
    // destructor runs the closures.
    detachments.push_back([&list, trigger] { list.detach(trigger); });
}

} // namespace

FailingWrites::FailingWrites(const std::vector<WLXModel>& models, int failing) : m_failing(failing)
{
    for (const WLXModel& model : models) {
        for (const WLXTable& table : model.tables()) {
            const WLXTableSchema schema = table.tableSchema();
            // The trigger type is named because deducing it from "this" would give FailingWrites,
            // which conflicts with the type of the list.
            attach<WLXBeforeInsertRecordImpl>(schema.events().beforeInsert, this, m_detachments);
            attach<WLXBeforeDeleteRecordImpl>(schema.events().beforeDelete, this, m_detachments);
            for (int i = 0; i < schema.fieldCount(); ++i)
                attach<WLXBeforeUpdateFieldImpl>(schema.fieldSchema(i).events().beforeUpdate, this, m_detachments);
        }
    }
}

FailingWrites::~FailingWrites()
{
    for (const auto& detach : m_detachments)
        detach();
}

void FailingWrites::write()
{
    // With 2, write 1 passes, write 2 throws and write 3 passes again, as the count goes on.
    if (++m_count == m_failing)
        throw KPFException(QString("第 %1 次写入失败。").arg(m_count));
}
