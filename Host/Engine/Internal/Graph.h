#pragma once

#include "Host/Engine/WLXValue.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace wlx {

struct Computation;

/// Links and results are counted in millions in a large project, so they live in pools and point to each other by
/// number: 0 is none.
using PoolIndex = quint32;

/// Says that a computation read something. It stands in two lists: the readers of that thing, and the computation's
/// inputs.
struct Link
{
    Computation* reader;
    /// Where this link's number is held: the head of the readers, or the link before it there.
    PoolIndex* previousReader;
    PoolIndex nextReader;
    PoolIndex nextInput;
};

/// The computations that read one thing: a cell, the records with one key, a table's order.
/// Its address must not change while it has readers.
struct Dependents
{
    PoolIndex first = 0;
};

struct Computation
{
    enum class State : char { Stale, Running, Current };

    PoolIndex inputs = 0;
    State state = State::Stale;
    Dependents* output = nullptr;
};

/// The cached value of a calculated cell.
struct Result : Computation
{
    WLXValue value;
};

/// A computation outside the tables, such as a view. Its owner hands it to `Graph::adopt` and takes it back with
/// `Graph::release`.
struct Reader : Computation
{
    Reader() { output = &dependents; }
    Dependents dependents;
};

/// A value that belongs to no cell, such as a table's total, kept for whoever asks next. Adopted like a reader.
struct SharedResult : Result
{
    SharedResult() { output = &dependents; }
    Dependents dependents;
};

/// Numbered items in chunks that never move. Number 0 is never handed out.
template<class Item>
class Pool
{
public:
    Item& operator[](PoolIndex index) { return m_chunks[index >> kChunkBits][index & (kChunkSize - 1)]; }
    PoolIndex size() const { return m_size; }

    PoolIndex add()
    {
        if (m_size == 0)
            m_size = 1;
        if ((m_size >> kChunkBits) == m_chunks.size())
            m_chunks.push_back(std::make_unique<Item[]>(kChunkSize));
        return m_size++;
    }

private:
    static constexpr int kChunkBits = 12;
    static constexpr PoolIndex kChunkSize = PoolIndex(1) << kChunkBits;

    std::vector<std::unique_ptr<Item[]>> m_chunks;
    PoolIndex m_size = 0;
};

/// Who read what. Dependencies are noted while a value is calculated rather than derived from its formula, so they are
/// exact for filters, references and host functions alike. A change only marks values stale; reading recalculates them.
class Graph
{
public:
    /// The number of a new result, kept as long as the graph.
    PoolIndex newResult(Dependents& output);
    Result& result(PoolIndex index) { return m_results[index]; }
    void adopt(Computation& outsider) { m_outsiders.insert(&outsider); }
    void release(Computation& outsider);
    /// Lets go of an adopted total whose formula is gone. While something is being worked out, what read the total may
    /// be running still and must keep what it has read, so the total goes when the outermost computation is done.
    void retire(std::unique_ptr<SharedResult> result);

    bool isComputing() const { return m_running != nullptr; }

    /// Notes that the running computation, if any, reads this.
    void track(Dependents& source)
    {
        if (m_running && !(source.first && m_links[source.first].reader == m_running))
            link(source);
    }

    template<class Work>
    void run(Computation& computation, Work&& work)
    {
        Running running(*this, computation);
        work();
        running.outcome = Computation::State::Current;
    }

    void invalidate(Dependents& source)
    {
        if (source.first)
            invalidateReaders(source);
    }
    void invalidate(Computation& computation);
    void invalidateAll();

private:
    /// A computation that throws stays stale but keeps its inputs, so whoever caught the failure hears of a repair.
    struct Running
    {
        Running(Graph& graph, Computation& computation) : graph(graph), outer(graph.m_running)
        {
            if (computation.inputs)
                graph.unlinkInputs(computation);
            computation.state = Computation::State::Running;
            graph.m_running = &computation;
        }
        ~Running()
        {
            graph.m_running->state = outcome;
            graph.m_running = outer;
            if (!outer && !graph.m_retired.empty())
                graph.releaseRetired();
        }

        Graph& graph;
        Computation* outer;
        Computation::State outcome = Computation::State::Stale;
    };

    void link(Dependents& source);
    void unlinkInputs(Computation& computation);
    void invalidateReaders(Dependents& source);
    void releaseRetired();

    Computation* m_running = nullptr;
    Pool<Result> m_results;
    std::unordered_set<Computation*> m_outsiders;
    Pool<Link> m_links;
    PoolIndex m_freeLinks = 0;
    std::vector<Dependents*> m_pending;
    std::vector<std::unique_ptr<SharedResult>> m_retired;
};

} // namespace wlx
