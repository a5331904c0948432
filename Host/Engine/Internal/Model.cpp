/*
 * Finds tables by name, adds layouts and makes changes to a model reversible. Each open() marks
 * how long the undo log is; undo() takes the log back to such a mark, newest change first, and the
 * end of the outermost bracket turns what is left into a history step or drops it. replay() moves
 * a step between the undo and the redo history. News of a change waits while observers are held,
 * as during an update, and then goes to the observers first and to the following models after
 * them.
 */
#include "Host/Engine/Internal/Store.h"

#include <QScopedValueRollback>

namespace wlx {

void throwEmptyHandle()
{
    throw WLXException("要读写的模型、表、记录或字段不存在。");
}

void Model::overspent() const
{
    constexpr int kLongestQuote = 200;
    // Without a text the quote is empty; the temporary lives as long as the reference bound to it.
    const QString& text = work.text ? *work.text : QString();
    const QString quote = text.size() > kLongestQuote ? text.left(kLongestQuote) + "…" : text;
    throw WLXException(QString("表达式“%1”的计算量过大，已停止计算。").arg(quote));
}

// Changes have to be undone newest first: the position kept for an erased row is right again only
// once the changes made after the erase are gone.
void Change::undo()
{
    switch (m_kind) {
    case Kind::Store:
        m_row->table->store(*m_row, *m_target.column, m_old);
        return;
    case Kind::Insert:
        m_row->table->erase(*m_row);
        return;
    case Kind::Erase:
        m_row->table->insert(m_target.position, *m_row);
        return;
    case Kind::Other:
        (*m_target.other)();
        return;
    case Kind::None:
        return;
    }
}

Table* Model::findTable(QStringView fullName)
{
    Table** table = m_tables.find(fullName.startsWith(':') ? fullName.mid(1) : fullName);
    return table ? *table : nullptr;
}

// The layout's namespace goes first: from a layout in "Shop", the name "Item" is tried as
// "Shop:Item" and then as plain "Item".
Table* Model::findTable(QStringView name, const Layout* from)
{
    if (from && !from->nameSpace.isEmpty()) {
        if (Table* table = findTable(from->nameSpace + ':' + name.toString()))
            return table;
    }
    return findTable(name);
}

Table* Model::findTable(const char* fullName)
{
    if (fullName && *fullName == ':')
        ++fullName;
    Table** table = m_tables.find(fullName);
    return table ? *table : nullptr;
}

Table* Model::findTable(const char* name, Layout* from)
{
    if (!from || !name)
        return findTable(QStringView(QString::fromUtf8(name)), from);
    // A table that comes later may be the one in the layout's namespace.
    if (from->siblingsGeneration != m_tables.generation()) {
        from->siblings.clear();
        from->siblingsGeneration = m_tables.generation();
    }
    return from->siblings.find(name, [&](const QString& spelled) { return findTable(QStringView(spelled), from); });
}

// "Orders" makes a layout and its table; "Orders.Lines" makes a layout alone and a nested field
// "Lines" in "Orders", which must have been added before. The checks come before anything is
// stored, so a refused name leaves the model as it was.
Layout& Model::addLayout(const QString& fullName, const QString& keyName)
{
    const int dot = fullName.lastIndexOf('.');
    if (dot < 0) {
        if (fullName.isEmpty() || findTable(fullName))
            throw WLXException(QString("表名“%1”为空或重复。").arg(fullName));
        Layout& layout = *layouts.emplace_back(std::make_unique<Layout>(*this, fullName, keyName));
        m_tables[fullName] = layout.tables.emplace_back(std::make_unique<Table>(layout)).get();
        return layout;
    }

    Table* owner = findTable(QStringView(fullName).left(dot));
    FieldDeclaration field;
    field.name = fullName.mid(dot + 1);
    field.type = WLXDataType::Table;
    if (!owner || owner->layout.find(field.name))
        throw WLXException(QString("子表“%1”没有所属的表，或与字段重名。").arg(fullName));
    Layout& layout = *layouts.emplace_back(std::make_unique<Layout>(*this, fullName, keyName));
    owner->layout.add(field).nested = &layout;
    return layout;
}

// Results may change although no stored value does, so followers and observers are told but the
// revision stays.
void Model::forgetPrograms()
{
    requireWritable();
    for (const auto& layout : layouts) {
        layout->programs.clear();
        for (const auto& column : layout->columns)
            column->program.reset();
    }
    graph.invalidateAll();
    invalidateFollowers();
    announce();
}

void Model::open(Bracket bracket)
{
    m_savepoints.push_back({bracket, m_undoLog.size(), revision});
    if (bracket == Bracket::Update)
        holdObservers();
}

void Model::close(Bracket bracket)
{
    if (m_savepoints.empty() || m_savepoints.back().bracket != bracket)
        throw WLXException("更新或事务的开始与结束不匹配。");
    pop();
}

void Model::undo(Bracket bracket)
{
    // A rollback reaches through updates left open; a cancel never reaches through a transaction.
    const auto target = std::find_if(m_savepoints.rbegin(), m_savepoints.rend(),
                                     [&](const Savepoint& savepoint) { return savepoint.bracket == bracket; });
    if (target == m_savepoints.rend() || (bracket == Bracket::Update && target != m_savepoints.rbegin()))
        return;
    // A copy, since pop() removes the element that the iterator points to.
    const Savepoint savepoint = *target;
    // With a transaction and two updates inside it open, a rollback leaves 0 savepoints and a
    // cancel of the inner update leaves 2.
    const size_t remaining = size_t(m_savepoints.rend() - target) - 1;

    // Each update popped below gives up its own hold; this extra one keeps observers quiet until
    // the whole way back is done.
    holdObservers();
    {
        const QScopedValueRollback undoing(m_isUndoing, true);
        for (; m_undoLog.size() > savepoint.undoCount; m_undoLog.pop_back())
            m_undoLog.back().undo();
    }
    revision = savepoint.revision;
    if (remaining == 0)
        m_stepName.clear();
    while (m_savepoints.size() > remaining)
        pop();
    releaseObservers();
}

void Model::pop()
{
    const Bracket bracket = m_savepoints.back().bracket;
    m_savepoints.pop_back();
    if (m_savepoints.empty()) {
        if (m_historyDepth > 0 && !m_undoLog.empty())
            commitStep();
        // The largest update's log would otherwise keep its buffer for the model's life: an import's is megabytes.
        // Most updates write a field or two, and the small buffer they need is kept for the next one.
        constexpr size_t kKeptLog = 64;
        if (m_undoLog.capacity() > kKeptLog)
            std::vector<Change>().swap(m_undoLog);
        else
            m_undoLog.clear();
        m_stepName.clear();
    }
    // The hold goes last, so observers find the step already in the history.
    if (bracket == Bracket::Update)
        releaseObservers();
}

// A lower depth drops the oldest undo steps; 0 or less drops both histories, and pop() then
// commits no more steps.
void Model::keepHistory(int depth)
{
    m_historyDepth = std::max(0, depth);
    if (m_historyDepth == 0) {
        dropHistory();
        return;
    }
    while (int(m_undoSteps.size()) > m_historyDepth)
        m_undoSteps.pop_front();
}

void Model::nameStep(const QString& name)
{
    if (!m_savepoints.empty())
        m_stepName = name;
}

void Model::commitStep()
{
    static quint64 lastStamp = 0;
    const quint64 stamp = ++lastStamp;
    m_undoSteps.push_back({stamp, std::exchange(m_stepName, {}), std::move(m_undoLog)});
    m_undoLog.clear();
    // The redo steps were logged against data that the new step has changed.
    m_redoSteps.clear();
    if (int(m_undoSteps.size()) > m_historyDepth)
        m_undoSteps.pop_front();
    if (stepCommitted)
        stepCommitted(stamp);
}

void Model::dropHistory()
{
    m_undoSteps.clear();
    m_redoSteps.clear();
}

void Model::replay(std::deque<Step>& from, std::deque<Step>& to)
{
    requireWritable();
    if (!m_savepoints.empty())
        throw WLXException("更新或事务进行中，不能撤销或恢复。");
    if (from.empty())
        return;
    // The step's changes are taken back store-level, as a rollback does: no trigger fires, since what triggers did
    // is in the step too. Taking them back logs the way to do them again, which becomes the opposite step; it is
    // taken out of the bracket before the bracket ends, so that the end commits no step of its own.
    Step step = std::move(from.back());
    from.pop_back();
    open(Bracket::Update);
    try {
        for (auto change = step.log.rbegin(); change != step.log.rend(); ++change)
            change->undo();
    } catch (...) {
        // What was taken back so far is logged in this bracket, so cancelling it restores the
        // data, and the step returns to the end it came from.
        undo(Bracket::Update);
        from.push_back(std::move(step));
        throw;
    }
    // The stamp stays with the step through undo and redo.
    to.push_back({step.stamp, step.name, std::move(m_undoLog)});
    m_undoLog.clear();
    close(Bracket::Update);
}

void Model::requireWritable() const
{
    if (graph.isComputing())
        throw WLXException("计算过程中不能修改数据。");
}

// Revision numbers are not handed out twice: after a rollback from 9 to 7 the next change gets 10,
// so 8 and 9 cannot come to stand for other data.
void Model::touch()
{
    revision = ++m_lastRevision;
    m_hasNews = true;
    invalidateFollowers();
}

void Model::invalidateFollowers()
{
    for (const auto& [model, function] : followers) {
        if (const auto follower = model.lock())
            follower->graph.invalidate(function->dependents);
    }
}

void Model::announce()
{
    m_hasNews = true;
    notifyObservers();
}

void Model::releaseObservers()
{
    m_observerHolds = std::max(0, m_observerHolds - 1);
    notifyObservers();
}

void Model::notifyObservers()
{
    // The hold is tested first, so news that arrives during a hold is kept for the release. Rounds
    // go on until one brings no further news.
    while (m_observerHolds == 0 && std::exchange(m_hasNews, false)) {
        // What an observer changes is announced in the next round, not in the middle of this one.
        const QScopedValueRollback hold(m_observerHolds, 1);
        observers.forEach([](WLXModelObserver& observer) { observer.modelChanged(); });
        for (const auto& follower : followers) {
            if (const auto model = follower.first.lock())
                model->announce();
        }
    }
}

} // namespace wlx
