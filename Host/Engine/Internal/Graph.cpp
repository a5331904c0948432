#include "Host/Engine/Internal/Graph.h"

#include "Host/Engine/Internal/Store.h"

#include <utility>

namespace wlx {

PoolIndex Graph::newResult(Row& row, size_t column)
{
    const PoolIndex index = m_results.add();
    Q_ASSERT(index < kShare);
    Result& result = m_results[index];
    result.column = quint16(column);
    result.row = &row;
    return index;
}

PoolIndex Graph::adoptNumber(Computation& outsider)
{
    PoolIndex slot = PoolIndex(m_adopted.size());
    if (m_freeAdopted.empty()) {
        m_adopted.push_back(&outsider);
    } else {
        slot = m_freeAdopted.back();
        m_freeAdopted.pop_back();
        m_adopted[slot] = &outsider;
    }
    return slot | kAdopted;
}

void Graph::releaseNumber(PoolIndex number)
{
    const PoolIndex slot = number & ~kAdopted;
    m_adopted[slot] = nullptr;
    m_freeAdopted.push_back(slot);
}

bool Graph::shareRows(SharedResult& total, size_t places)
{
    if (places >= (size_t(1) << kPlaceBits))
        return false;
    if (total.shareSlot)
        return true;
    if (m_sharers.empty())
        m_sharers.push_back(nullptr);
    PoolIndex slot = PoolIndex(m_sharers.size());
    if (!m_freeSharers.empty()) {
        slot = m_freeSharers.back();
        m_freeSharers.pop_back();
    } else if (slot < kMostSharers) {
        m_sharers.push_back(nullptr);
    } else {
        return false;
    }
    m_sharers[slot] = &total;
    total.shareSlot = slot;
    total.keepsShares = true;
    return true;
}

void Graph::stopSharing(SharedResult& total)
{
    if (!total.shareSlot)
        return;
    m_sharers[total.shareSlot] = nullptr;
    m_freeSharers.push_back(std::exchange(total.shareSlot, 0));
    total.keepsShares = false;
}

void Graph::retire(std::unique_ptr<SharedResult> result)
{
    if (isComputing())
        m_retired.push_back(std::move(result));
    else
        release(*result);
}

void Graph::releaseRetired()
{
    for (const auto& result : std::exchange(m_retired, {}))
        release(*result);
}

Graph::Changed Graph::outputOf(Computation& computation)
{
    if (computation.isCell()) {
        Dependents* readers = computation.row->readersOf(computation.column);
        return {readers ? readers : &m_nobody, computation.row, computation.column};
    }
    return {computation.output, nullptr, 0};
}

void Graph::invalidateCell(Row& row, size_t column)
{
    Dependents* readers = row.readersOf(column);
    if ((readers && readers->first) || row.table->layout.hasSameRowReaders(column) ||
        row.table->hasBucketReaders(column) || row.table->hasLayoutReaders(column))
        invalidateReaders({readers ? readers : &m_nobody, &row, quint16(column)});
}

void Graph::invalidate(Computation& computation)
{
    computation.state = Computation::State::Stale;
    unlinkInputs(computation);
    invalidateReaders(outputOf(computation));
}

void Graph::markStale(Computation& computation)
{
    computation.state = Computation::State::Stale;
    unlinkInputs(computation);
    m_pending.push_back(outputOf(computation));
}

void Graph::invalidateAll()
{
    // Every computation goes stale here, so none needs to be told that another did.
    const auto forget = [this](Computation& computation) {
        computation.state = Computation::State::Stale;
        unlinkInputs(computation);
    };
    for (PoolIndex index = 1; index < m_results.size(); ++index)
        forget(m_results[index]);
    for (Computation* outsider : m_adopted) {
        if (outsider)
            forget(*outsider);
    }

    // Every link is free now. Handing them out in memory order again keeps the next full calculation fast.
    m_freeLinks = 0;
    for (PoolIndex index = m_links.size(); index-- > 1;)
        m_links[index].nextInput = std::exchange(m_freeLinks, index);
}

void Graph::link(Dependents& source)
{
    PoolIndex index = m_freeLinks;
    if (index)
        m_freeLinks = m_links[index].nextInput;
    else
        index = m_links.add();

    Link& link = m_links[index];
    link = {m_runningNumber, source.first, m_running->inputs, &source.first};
    if (source.first)
        m_links[source.first].previousReader = &link.nextReader;
    source.first = index;
    m_running->inputs = index;
    if ((m_runningNumber & (kAdopted | kShare)) == kShare)
        ++m_shareLinks;
}

void Graph::unlinkInputs(Computation& computation)
{
    if (computation.keepsShares) {
        auto& total = static_cast<SharedResult&>(computation);
        total.isPatchable = false;
        total.stalePlaces.clear();
        total.spentLinks = 0;
    }
    while (const PoolIndex index = computation.inputs) {
        Link& link = m_links[index];
        computation.inputs = link.nextInput;
        *link.previousReader = link.nextReader;
        if (link.nextReader)
            m_links[link.nextReader].previousReader = link.previousReader;
        link.nextInput = std::exchange(m_freeLinks, index);
    }
}

void Graph::invalidateReaders(Changed source)
{
    m_pending.push_back(source);
    while (!m_pending.empty()) {
        const Changed changed = m_pending.back();
        m_pending.pop_back();
        while (const PoolIndex first = changed.dependents->first) {
            const PoolIndex reader = m_links[first].reader;
            if (changed.row && (reader & (kAdopted | kShare)) == kShare)
                markPlaceStale(first);
            else
                markStale(computation(reader));
        }
        if (changed.row)
            pushCellReaders(changed);
    }
}

void Graph::markPlaceStale(PoolIndex index)
{
    Link& link = m_links[index];
    SharedResult& total = *m_sharers[shareSlotOf(link.reader)];
    if (!total.isPatchable || total.state == Computation::State::Running) {
        markStale(total);
        return;
    }
    // The link leaves the cell's readers but stays among the total's inputs, which only a full look lets go of.
    *link.previousReader = link.nextReader;
    if (link.nextReader)
        m_links[link.nextReader].previousReader = link.previousReader;
    link.previousReader = &m_unheld;
    link.nextReader = 0;
    ++total.spentLinks;
    total.stalePlaces.push_back(placeOf(link.reader));
    if (total.state == Computation::State::Current) {
        total.state = Computation::State::Stale;
        m_pending.push_back(outputOf(total));
    }
}

void Graph::pushCellReaders(const Changed& cell)
{
    Table& table = *cell.row->table;
    if (table.hasBucketReaders(cell.column) && cell.row->isInTable()) {
        table.visitBucketReaders(*cell.row, cell.column, [this](Dependents& readers) {
            if (readers.first)
                m_pending.push_back({&readers, nullptr, 0});
        });
    }
    if (table.hasLayoutReaders(cell.column)) {
        for (const auto& [layout, reader] : table.layoutReaders(cell.column)) {
            const Column& read = *layout->columns[reader];
            for (const auto& readers : layout->tables) {
                readers->visitEveryRow([&](Row& row) {
                    const PoolIndex index = row.result(read);
                    if (index && m_results[index].state != Computation::State::Stale)
                        markStale(m_results[index]);
                });
            }
        }
    }
    if (!table.layout.hasSameRowReaders(cell.column))
        return;
    // A cell that is stale already has told its readers, and none has read it since.
    const Layout& layout = table.layout;
    for (const quint16 reader : layout.sameRowReaders[cell.column]) {
        const PoolIndex index = cell.row->result(*layout.columns[reader]);
        if (index && m_results[index].state != Computation::State::Stale)
            markStale(m_results[index]);
    }
}

void Graph::beginPass()
{
    if (m_pass.depth++)
        return;
    // Number 0 is never handed out, so a pool that has handed out none counts as holding it.
    m_pass.results = std::max<PoolIndex>(m_results.size(), 1);
    m_pass.links = std::max<PoolIndex>(m_links.size(), 1);
}

void Graph::endPass()
{
    Q_ASSERT(m_pass.depth > 0);
    if (--m_pass.depth)
        return;
    // A pass that ends inside a calculation cannot take away what the calculation may still hold.
    if (isComputing())
        m_pass.rerun.clear();
    else
        forgetPass();
}

void Graph::forgetPass()
{
    // What was kept before the pass and ran again during it may have read a value made during it: forgotten as a
    // change forgets it, its readers hear of it, and it lets go of its links.
    for (const PoolIndex number : std::exchange(m_pass.rerun, {})) {
        Computation* computation = number & kAdopted ? m_adopted[number & ~kAdopted] : &m_results[number];
        if (computation && (computation->state != Computation::State::Stale || computation->inputs))
            invalidate(*computation);
    }

    // Whatever read a value made during the pass was made during it too, or ran again and is stale now, so these
    // values go without telling anyone.
    for (PoolIndex index = m_pass.results; index < m_results.size(); ++index) {
        Result& result = m_results[index];
        unlinkInputs(result);
        Row& row = *result.row;
        row.result(*row.table->layout.columns[result.column]) = 0;
    }
    m_results.truncate(m_pass.results);

    // Every link made during the pass is free now, and those above the pool's size before it were all made during
    // it. The free ones below are handed out in memory order again.
    std::vector<bool> isFree(m_pass.links);
    for (PoolIndex index = m_freeLinks; index; index = m_links[index].nextInput) {
        if (index < m_pass.links)
            isFree[index] = true;
    }
    m_freeLinks = 0;
    for (PoolIndex index = m_pass.links; index-- > 1;) {
        if (isFree[index])
            m_links[index].nextInput = std::exchange(m_freeLinks, index);
    }
    m_links.truncate(m_pass.links);
}

} // namespace wlx
