#include "Host/Engine/Internal/Graph.h"

#include <utility>

namespace wlx {

PoolIndex Graph::newResult(Dependents& output)
{
    const PoolIndex index = m_results.add();
    m_results[index].output = &output;
    return index;
}

void Graph::release(Computation& outsider)
{
    invalidate(outsider);
    m_outsiders.erase(&outsider);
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

void Graph::invalidate(Computation& computation)
{
    computation.state = Computation::State::Stale;
    unlinkInputs(computation);
    invalidate(*computation.output);
}

void Graph::invalidateAll()
{
    for (PoolIndex index = 1; index < m_results.size(); ++index)
        invalidate(m_results[index]);
    for (Computation* outsider : m_outsiders)
        invalidate(*outsider);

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
    link = {m_running, &source.first, source.first, m_running->inputs};
    if (source.first)
        m_links[source.first].previousReader = &link.nextReader;
    source.first = index;
    m_running->inputs = index;
}

void Graph::unlinkInputs(Computation& computation)
{
    while (const PoolIndex index = computation.inputs) {
        Link& link = m_links[index];
        computation.inputs = link.nextInput;
        *link.previousReader = link.nextReader;
        if (link.nextReader)
            m_links[link.nextReader].previousReader = link.previousReader;
        link.nextInput = std::exchange(m_freeLinks, index);
    }
}

void Graph::invalidateReaders(Dependents& source)
{
    m_pending.push_back(&source);
    while (!m_pending.empty()) {
        Dependents& changed = *m_pending.back();
        m_pending.pop_back();
        while (changed.first) {
            Computation& reader = *m_links[changed.first].reader;
            reader.state = Computation::State::Stale;
            unlinkInputs(reader);
            m_pending.push_back(reader.output);
        }
    }
}

} // namespace wlx
