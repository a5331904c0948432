/*
 * Keeps filtered record lists and registered expressions up to date with the model. Both rest on
 * WLXWatch, which runs a piece of reading code through the model's graph and turns stale when
 * something it read changes. A view is lazy and rebuilds its list when it is next asked for
 * records, whereas an evaluator reacts to the model's change notice, reads again and then calls
 * its listeners.
 */
#include "Host/Engine/WLXView.h"

#include "Host/Base/KPFPrompt.h"
#include "Host/Engine/Internal/Store.h"

WLXWatch::WLXWatch(WLXModel model) : m_model(std::move(model)), m_reader(std::make_unique<wlx::Reader>())
{
    // The graph works with the reader by reference, so the destructor must release it before the
    // unique_ptr frees it.
    m_model.part().graph.adopt(*m_reader);
}

WLXWatch::~WLXWatch()
{
    m_model.part().graph.release(*m_reader);
}

bool WLXWatch::isStale() const
{
    return m_reader->state != wlx::Computation::State::Current;
}

void WLXWatch::invalidate()
{
    m_model.part().graph.invalidate(*m_reader);
}

void WLXWatch::refresh(const std::function<void()>& read)
{
    wlx::Graph& graph = m_model.part().graph;
    // Done on every refresh, not only a stale one, so that a reader served from the kept result is
    // tracked too.
    graph.track(m_reader->dependents);
    // A running watch also counts as stale, so without this test a filter that reads its own view
    // would start itself again without end.
    if (m_reader->state == wlx::Computation::State::Running)
        throw WLXGraphCircularRefException("循环引用：视图的过滤条件读取了视图自身。");
    if (isStale())
        graph.run(*m_reader, read);
}

namespace wlx {

struct View
{
    View(const WLXTable& table, const QString& filter, const WLXFilterRecordEvent& event)
        : table(table), filter(filter), event(event), watch(table.model())
    {
    }

    // The reference leads to the stored list, whose content the next stale refresh replaces.
    const WLXRecordList& records()
    {
        watch.refresh([this] { matches = table.createRecordList(filter, event); });
        return matches;
    }

    WLXTable table;
    QString filter;
    WLXFilterRecordEvent event;
    WLXWatch watch;
    WLXRecordList matches;
};

struct Evaluator : WLXModelObserver, std::enable_shared_from_this<Evaluator>
{
    Evaluator(const WLXRecord& record, const QString& text) : record(record), text(text), watch(record.model())
    {
        // Evaluating first gives the watch its inputs. It also comes before addObserver() because
        // a constructor that throws gets no destructor call, which would leave the model with a
        // pointer to a dead observer.
        arm();
        record.model().addObserver(this);
    }
    ~Evaluator() override { record.model().removeObserver(this); }

    void arm()
    {
        // The result is dropped; the evaluation matters only for the reads it records.
        watch.refresh([this] { record.evaluate(text); });
    }

    void modelChanged() override
    {
        // Notices also arrive for changes that do not touch this expression; those end here.
        if (!watch.isStale())
            return;
        // A callback may drop the last handle on this evaluator, which must survive until the loop
        // is done.
        const auto keepAlive = shared_from_this();
        runShowingErrors([this] {
            // Watching again before the callbacks run lets a change they make to the inputs mark
            // the watch stale once more. If the evaluation throws, the callbacks are skipped this
            // time.
            arm();
            events.forEach([](WLXEvaluatorRefreshValueImpl& event) { event.onEvaluatorRefreshValue(); });
        });
    }

    WLXRecord record;
    QString text;
    WLXWatch watch;
    WLXEventList<WLXEvaluatorRefreshValueImpl> events;
};

} // namespace wlx

WLXView WLXTable::createView(const QString& filter, const WLXFilterRecordEvent& event) const
{
    return *this ? WLXView(std::make_shared<wlx::View>(*this, filter, event)) : WLXView();
}

WLXTable WLXView::table() const
{
    return *this ? part().table : WLXTable();
}

QString WLXView::filter() const
{
    return part().filter;
}

void WLXView::setFilter(const QString& filter) const
{
    part().filter = filter;
    refresh();
}

WLXFilterRecordEvent WLXView::filterEvent() const
{
    return part().event;
}

void WLXView::setFilterEvent(const WLXFilterRecordEvent& event) const
{
    part().event = event;
    refresh();
}

void WLXView::refresh() const
{
    // The watch is made stale before the announcement, so that observers reading the view during
    // it get a fresh list.
    part().watch.invalidate();
    part().table.model().part().announce();
}

int WLXView::recordCount() const
{
    return *this ? part().records().count() : 0;
}

WLXRecord WLXView::operator[](int index) const
{
    return part().records()[index];
}

WLXRecordList WLXView::records() const
{
    return *this ? part().records() : WLXRecordList();
}

void WLXView::move(int from, int to) const
{
    // Both view positions are turned into table positions before anything moves: if the two
    // records have recNo() 3 and 8, the table is asked for move(3, 8).
    table().move((*this)[from].recNo(), (*this)[to].recNo());
}

WLXExprEvaluator WLXRecord::registerExpr(const QString& text) const
{
    // The evaluator must be owned by a shared_ptr, because modelChanged() calls
    // shared_from_this().
    return WLXExprEvaluator(std::make_shared<wlx::Evaluator>(*this, text));
}

WLXValue WLXExprEvaluator::value() const
{
    // Evaluates anew on each call and does not touch the watch.
    return part().record.evaluate(part().text);
}

void WLXExprEvaluator::attathRefreshValueEvent(WLXEvaluatorRefreshValueImpl* event) const
{
    part().events.attach(event);
}

void WLXExprEvaluator::detathRefreshValueEvent(WLXEvaluatorRefreshValueImpl* event) const
{
    part().events.detach(event);
}
