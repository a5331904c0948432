#include "Host/Engine/Internal/Graph.h"

#include <utility>

namespace wlx {

Result& Graph::newResult(Dependents& output)
{
    Result& result = m_results.emplace_back();
    result.output = &output;
    return result;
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
    for (Result& result : m_results)
        invalidate(result);
    for (Computation* outsider : m_outsiders)
        invalidate(*outsider);

    // Every link is free now. Handing them out in memory order again keeps the next full calculation fast.
    m_freeLinks = nullptr;
    for (auto link = m_links.rbegin(); link != m_links.rend(); ++link)
        link->nextInput = std::exchange(m_freeLinks, &*link);
}

void Graph::link(Dependents& source)
{
    Link* link = m_freeLinks;
    if (link)
        m_freeLinks = link->nextInput;
    else
        link = &m_links.emplace_back();

    *link = {m_running, source.first, &source.first, m_running->inputs};
    if (source.first)
        source.first->previousReader = &link->nextReader;
    source.first = link;
    m_running->inputs = link;
}

void Graph::unlinkInputs(Computation& computation)
{
    while (Link* link = computation.inputs) {
        computation.inputs = link->nextInput;
        *link->previousReader = link->nextReader;
        if (link->nextReader)
            link->nextReader->previousReader = link->previousReader;
        link->nextInput = std::exchange(m_freeLinks, link);
    }
}

void Graph::invalidateReaders(Dependents& source)
{
    m_pending.push_back(&source);
    while (!m_pending.empty()) {
        Dependents& changed = *m_pending.back();
        m_pending.pop_back();
        while (changed.first) {
            Computation& reader = *changed.first->reader;
            reader.state = Computation::State::Stale;
            unlinkInputs(reader);
            m_pending.push_back(reader.output);
        }
    }
}

} // namespace wlx
