#pragma once

#include "Host/Engine/WLXModel.h"

namespace wlx {
struct Evaluator;
struct Reader;
struct View;
} // namespace wlx

/// Remembers what a piece of code read from a model, and tells when any of it has changed.
class WLXWatch
{
public:
    explicit WLXWatch(WLXModel model);
    ~WLXWatch();
    Q_DISABLE_COPY_MOVE(WLXWatch)

    bool isStale() const;
    void invalidate();
    /// Runs the code when the watch is stale. The code must not change the model.
    void refresh(const std::function<void()>& read);

private:
    WLXModel m_model;
    std::unique_ptr<wlx::Reader> m_reader;
};

/// The records of a table that pass a filter, in table order and always current.
class WLXView : public wlx::Handle<wlx::View>
{
public:
    using Handle::Handle;

    WLXTable table() const;
    QString filter() const;
    void setFilter(const QString& filter) const;
    WLXFilterRecordEvent filterEvent() const;
    void setFilterEvent(const WLXFilterRecordEvent& event) const;
    /// Needed only when the filter event depends on something outside the model.
    void refresh() const;

    int recordCount() const;
    WLXRecord operator[](int index) const;
    WLXRecordList records() const;
    /// Moves a record of the table to the place of another, both given by their positions in the view.
    void move(int from, int to) const;
};

class WLXEvaluatorRefreshValueImpl
{
public:
    virtual ~WLXEvaluatorRefreshValueImpl() = default;
    virtual void onEvaluatorRefreshValue() = 0;
};

/// An expression registered on a record. While a handle on it lives, it calls back once a change of its inputs is
/// complete. A callback may change the model; what it throws is shown to the user.
class WLXExprEvaluator : public wlx::Handle<wlx::Evaluator>
{
public:
    using Handle::Handle;

    WLXValue value() const;
    void attathRefreshValueEvent(WLXEvaluatorRefreshValueImpl* event) const;
    void detathRefreshValueEvent(WLXEvaluatorRefreshValueImpl* event) const;
};
