#pragma once

#include "Host/Engine/Internal/Cell.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace wlx {

struct Computation;
struct Row;

/// Links and results are counted in millions in a large project, so they live in pools and point to each other by
/// number: 0 is none.
using PoolIndex = quint32;

/// Says that a computation read something. It stands in two lists: the readers of that thing, and the computation's
/// inputs. Packed to 20 bytes; every member stays aligned to its own size but the last, which the compiler reads
/// as the packing asks.
#pragma pack(push, 4)
struct Link
{
    /// The reader's number: see `Graph::computation`.
    PoolIndex reader;
    PoolIndex nextReader;
    PoolIndex nextInput;
    /// Where this link's number is held: the head of the readers, or the link before it there.
    PoolIndex* previousReader;
};
#pragma pack(pop)
static_assert(sizeof(Link) == 20);

/// The computations that read one thing: a cell, the records with one key, a table's order.
/// Its address must not change while it has readers.
struct Dependents
{
    PoolIndex first = 0;
};

struct Computation
{
    enum class State : char { Stale, Running, Current };
    /// Marks a computation that is no cell's cached value.
    static constexpr quint16 kNoCell = 0xFFFF;

    bool isCell() const { return column != kNoCell; }

    PoolIndex inputs = 0;
    State state = State::Stale;
    /// Set for a total that keeps each row's share: see `SharedResult::isPatchable`.
    bool keepsShares = false;
    /// For a cell's cached value, the cell's field; the row then stands in place of the output.
    quint16 column = kNoCell;
    union {
        Dependents* output = nullptr;
        Row* row;
    };
};

/// The cached value of a calculated cell.
struct Result : Computation
{
    Cell value;
};
static_assert(sizeof(Result) == 24);

/// A computation outside the tables, such as a view. Its owner hands it to `Graph::adopt` and takes it back with
/// `Graph::release`.
struct Reader : Computation
{
    Reader() { output = &dependents; }
    Dependents dependents;
    PoolIndex number = 0;
};

/// A value that belongs to no cell, such as a table's total, kept for whoever asks next. Adopted like a reader.
///
/// A total over a whole table may keep what each row gave it, by the row's place in its look (see `keptSum`). What the
/// look read at one place is then linked under a number of that place (`Graph::runShare`), and a change of such a cell
/// only names the place here, rather than sending the total back to read every row.
struct SharedResult : Result
{
    SharedResult() { output = &dependents; }
    Dependents dependents;
    PoolIndex number = 0;
    /// The places that read a cell that changed since the total was last worked out, in the order they were told.
    std::vector<quint32> stalePlaces;
    /// Links that places made or left behind since the last full look: a place that goes stale leaves its link in the
    /// total's inputs until the next full look takes them all away.
    quint32 spentLinks = 0;
    /// Whether the shares kept stand, but for the stale places. Any other way of going stale takes the links away and
    /// clears it, so the next look reads every row.
    bool isPatchable = false;
    /// The graph's number for the total's places, 0 while it has none.
    PoolIndex shareSlot = 0;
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
    /// Forgets the items from this number on, and gives back the chunks that none of those before it lies in.
    void truncate(PoolIndex size)
    {
        if (size >= m_size)
            return;
        const size_t keptChunks = (size_t(size) + kChunkSize - 1) >> kChunkBits;
        const PoolIndex keptEnd = std::min(m_size, PoolIndex(keptChunks << kChunkBits));
        for (PoolIndex index = size; index < keptEnd; ++index)
            (*this)[index] = Item();
        m_chunks.resize(keptChunks);
        m_chunks.shrink_to_fit();
        m_size = size;
    }

private:
    static constexpr int kChunkBits = 12;
    static constexpr PoolIndex kChunkSize = PoolIndex(1) << kChunkBits;

    std::vector<std::unique_ptr<Item[]>> m_chunks;
    PoolIndex m_size = 0;
};

/// Who read what. Dependencies are noted while a value is calculated rather than derived from its formula, so they are
/// exact for filters, references and host functions alike. A change only marks values stale; reading recalculates them.
///
/// A calculated cell reads mostly cells of its own row, and every row of a table does so alike. Those reads are noted
/// once for the layout rather than as a link per row (see `Layout::sameRowReaders`): a change of a cell marks stale the
/// cells of its row that the layout says may have read it.
class Graph
{
public:
    /// The number of a new result, the cached value of a row's cell, kept as long as the graph.
    PoolIndex newResult(Row& row, size_t column);
    Result& result(PoolIndex index) { return m_results[index]; }
    /// A computation by its number: a result's own, or an adopted one's with `kAdopted` set.
    Computation& computation(PoolIndex number)
    {
        if (number & kAdopted)
            return *m_adopted[number & ~kAdopted];
        return number & kShare ? *m_sharers[shareSlotOf(number)] : m_results[number];
    }

    template<class Outsider>
    void adopt(Outsider& outsider)
    {
        outsider.number = adoptNumber(outsider);
    }
    template<class Outsider>
    void release(Outsider& outsider)
    {
        invalidate(outsider);
        releaseNumber(outsider.number);
        if constexpr (std::is_base_of_v<SharedResult, Outsider>)
            stopSharing(outsider);
    }

    /// Numbers the places of a total that keeps each row's share; false when the total has too many rows or the graph
    /// has no number left, and the total then reads every row each time.
    bool shareRows(SharedResult& total, size_t places);
    /// Runs the work of one place of the running total: what it reads is linked under the place's number.
    template<class Work>
    void runShare(SharedResult& total, size_t place, Work&& work)
    {
        Q_ASSERT(m_running == &total && total.shareSlot);
        const PoolIndex number = kShare | total.shareSlot << kPlaceBits | PoolIndex(place);
        const Renumbered renumbered(*this, number);
        work();
    }
    /// Runs work whose value holds for every place of the running total, such as a key or a value that a filter works
    /// out once for a look: what it reads is linked to the total itself.
    template<class Work>
    void runWhole(Work&& work)
    {
        if ((m_runningNumber & (kAdopted | kShare)) != kShare) {
            work();
            return;
        }
        const Renumbered renumbered(*this, m_sharers[shareSlotOf(m_runningNumber)]->number);
        work();
    }
    /// Works a total out again from what it kept: its links stay, and the places it reads again add theirs.
    template<class Work>
    void patch(SharedResult& total, Work&& work)
    {
        Running running(*this, total, total.number, Running::Inputs::Kept);
        const quint32 linksBefore = m_shareLinks;
        work();
        total.spentLinks += m_shareLinks - linksBefore;
        running.outcome = Computation::State::Current;
    }
    /// Lets go of an adopted total whose formula is gone. While something is being worked out, what read the total may
    /// be running still and must keep what it has read, so the total goes when the outermost computation is done.
    void retire(std::unique_ptr<SharedResult> result);

    bool isComputing() const { return m_running != nullptr; }
    const Computation* running() const { return m_running; }
    /// The row whose cell is being calculated, if any.
    Row* runningRow() const { return m_runningRow; }
    quint16 runningColumn() const { return m_running->column; }

    /// Notes that the running computation, if any, reads this.
    void track(Dependents& source)
    {
        if (m_running && !isFirstReader(source))
            link(source);
    }

    /// Works out a cached result, noting what it reads.
    template<class Work>
    void runResult(PoolIndex number, Work&& work)
    {
        Running running(*this, computation(number), number, Running::Inputs::Dropped);
        work();
        running.outcome = Computation::State::Current;
    }
    /// As `runResult` for a cell's cached value that the caller holds already: most of a calculation is cells, and
    /// each is framed here.
    template<class Work>
    void runCell(Result& result, PoolIndex number, Work&& work)
    {
        Q_ASSERT(&computation(number) == &result);
        Running running(*this, result, number, Running::Inputs::Dropped);
        work();
        running.outcome = Computation::State::Current;
    }
    template<class Outsider, class Work>
    void run(Outsider& outsider, Work&& work)
    {
        runResult(outsider.number, std::forward<Work>(work));
    }

    void invalidate(Dependents& source)
    {
        if (source.first)
            invalidateReaders({&source, nullptr, 0});
    }
    /// Tells the readers of a cell, those of its own row included, that it changed.
    void invalidateCell(Row& row, size_t column);
    /// Hands the readers of a head that is about to move to its new place.
    void moveReaders(Dependents& from, Dependents& to)
    {
        to.first = std::exchange(from.first, 0);
        if (to.first)
            m_links[to.first].previousReader = &to.first;
    }
    /// A head that nothing is linked to, for a read outside any computation.
    Dependents& nobody()
    {
        Q_ASSERT(!m_nobody.first);
        return m_nobody;
    }
    void invalidate(Computation& computation);
    void invalidateAll();

    /// A pass that reads much of the model once, such as an export, works out values that nothing kept before it
    /// needs. When the outermost pass ends, every value worked out during it is forgotten as a change would forget it,
    /// so that a later read works it out afresh, and the results and links it made go back to the allocator. What was
    /// current before the pass and was not worked out again during it stays as it was.
    void beginPass();
    void endPass();

private:
    /// A computation that throws stays stale but keeps its inputs, so whoever caught the failure hears of a repair.
    struct Running
    {
        /// Whether the computation starts afresh, or goes on from what it read before.
        enum class Inputs { Dropped, Kept };

        Running(Graph& graph, Computation& computation, PoolIndex number, Inputs inputs)
            : graph(graph), outer(graph.m_running), outerNumber(graph.m_runningNumber), outerRow(graph.m_runningRow)
        {
            if (graph.m_pass.depth && (number & kAdopted || number < graph.m_pass.results))
                graph.m_pass.rerun.push_back(number);
            if (computation.inputs && inputs == Inputs::Dropped)
                graph.unlinkInputs(computation);
            computation.state = Computation::State::Running;
            graph.m_running = &computation;
            graph.m_runningNumber = number;
            graph.m_runningRow = rowOf(computation);
        }
        ~Running()
        {
            graph.m_running->state = outcome;
            graph.m_running = outer;
            graph.m_runningNumber = outerNumber;
            graph.m_runningRow = outerRow;
            if (!outer && !graph.m_retired.empty())
                graph.releaseRetired();
        }

        static Row* rowOf(const Computation& computation) { return computation.isCell() ? computation.row : nullptr; }

        Graph& graph;
        Computation* outer;
        PoolIndex outerNumber;
        Row* outerRow;
        Computation::State outcome = Computation::State::Stale;
    };

    /// Lends the running computation another number for the links it makes meanwhile.
    struct Renumbered
    {
        Renumbered(Graph& graph, PoolIndex number) : graph(graph), outer(std::exchange(graph.m_runningNumber, number))
        {
        }
        ~Renumbered() { graph.m_runningNumber = outer; }
        Graph& graph;
        const PoolIndex outer;
    };

    static constexpr PoolIndex kAdopted = PoolIndex(1) << 31;
    /// A place of a total that keeps each row's share: the total's slot, then the place. Results stay below it.
    static constexpr PoolIndex kShare = PoolIndex(1) << 30;
    static constexpr int kPlaceBits = 21;
    static constexpr PoolIndex kMostSharers = PoolIndex(1) << (30 - kPlaceBits);
    static PoolIndex shareSlotOf(PoolIndex number) { return (number & ~kShare) >> kPlaceBits; }
    static quint32 placeOf(PoolIndex number) { return number & ((PoolIndex(1) << kPlaceBits) - 1); }

    /// Whether the running computation read the source last, so that another link would only repeat the first one.
    /// A link that stands first among the source's readers is held by the head itself. The running computation's
    /// latest links were made a moment ago and are at hand, where the one at the head was mostly made by another
    /// reader long ago: those are asked first, and the head's link only when the computation has read a lot.
    bool isFirstReader(const Dependents& source)
    {
        constexpr int kRecentInputs = 8;
        if (!source.first)
            return false;
        PoolIndex input = m_running->inputs;
        for (int looked = 0; input && looked < kRecentInputs; ++looked) {
            const Link& link = m_links[input];
            // A total's places read under numbers of their own, and each must hear of its own reads.
            if (link.previousReader == &source.first && link.reader == m_runningNumber)
                return true;
            input = link.nextInput;
        }
        return input && m_links[source.first].reader == m_runningNumber;
    }

    PoolIndex adoptNumber(Computation& outsider);
    void releaseNumber(PoolIndex number);
    void stopSharing(SharedResult& total);
    /// A cell that a place of a total read has changed: the total hears which place, and keeps the rest.
    void markPlaceStale(PoolIndex link);
    [[gnu::visibility("hidden")]] void link(Dependents& source);
    [[gnu::visibility("hidden")]] void unlinkInputs(Computation& computation);
    /// Something that changed: a cell when a row is named.
    struct Changed
    {
        Dependents* dependents;
        Row* row;
        quint16 column;
    };

    Changed outputOf(Computation& computation);
    void pushCellReaders(const Changed& cell);
    [[gnu::visibility("hidden")]] void invalidateReaders(Changed source);
    void markStale(Computation& computation);
    void releaseRetired();
    void forgetPass();

    Computation* m_running = nullptr;
    PoolIndex m_runningNumber = 0;
    /// The row of the running computation when it is a cell: every read of a cell asks for it.
    Row* m_runningRow = nullptr;
    Pool<Result> m_results;
    /// The adopted computations by number; a free number holds null.
    std::vector<Computation*> m_adopted;
    std::vector<PoolIndex> m_freeAdopted;
    Pool<Link> m_links;
    PoolIndex m_freeLinks = 0;
    std::vector<Changed> m_pending;
    Dependents m_nobody;
    /// Where a link that a stale place left behind points, as no head holds it any more.
    PoolIndex m_unheld = 0;
    /// The totals that keep each row's share, by slot; a free slot holds null.
    std::vector<SharedResult*> m_sharers;
    std::vector<PoolIndex> m_freeSharers;
    /// Links made under a place's number, counted.
    quint32 m_shareLinks = 0;
    std::vector<std::unique_ptr<SharedResult>> m_retired;
    /// The open pass: how many are nested, the sizes of the pools when it began, and the computations kept from
    /// before it (or adopted) that ran during it.
    struct Pass
    {
        int depth = 0;
        PoolIndex results = 0;
        PoolIndex links = 0;
        std::vector<PoolIndex> rerun;
    } m_pass;
};

} // namespace wlx
