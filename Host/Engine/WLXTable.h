#pragma once

#include "Host/Engine/WLXRecord.h"

#include <functional>

class WLXDatabase;
class WLXView;

/// A condition in code, asked for each record that passes the filter text.
using WLXFilterRecordEvent = std::function<bool(const WLXRecord&)>;
using WLXFieldValues = std::vector<std::pair<QString, WLXValue>>;

/// An ordered table. Look-ups on an empty handle find nothing; everything else throws WLXException.
class WLXTable : public wlx::Handle<wlx::Table>
{
public:
    using Handle::Handle;

    /// "NormItem", "FBFX" and "FBFX:NormItem".
    QString name() const;
    QString nameSpace() const;
    QString fullName() const;
    /// Whether the table has this short or full name, in any letter case.
    bool isSelfName(const QString& name) const;
    WLXModel model() const;
    WLXDatabase database() const;
    /// The table of this name in the same namespace, else the one without a namespace.
    WLXTable sibling(const QString& name) const;
    WLXTable sibling(const char* name) const;
    WLXTableSchema tableSchema() const;
    bool hasField(const QString& name) const;
    bool hasField(const char* name) const;

    int recordCount() const;
    WLXRecord operator[](int index) const;
    /// Empty when the table has no record.
    WLXRecord first() const;
    WLXRecordList records() const { return createRecordList({}); }

    WLXRecord findByID(int id) const;
    /// The first record whose fields equal the values.
    WLXRecord locate(const QString& field, const WLXValue& value) const { return locate({{field, value}}); }
    WLXRecord locate(const char* field, const WLXValue& value) const;
    WLXRecord locate(const WLXFieldValues& values) const;
    WLXRecordList locateAll(const QString& field, const WLXValue& value) const;
    WLXRecordList locateAll(const char* field, const WLXValue& value) const;
    /// Filters that hold values are built by wlxFilter().
    WLXRecord locateEx(const QString& filter) const;
    WLXRecordList createRecordList(const QString& filter, const WLXFilterRecordEvent& event = {}) const;
    WLXView createView(const QString& filter = {}, const WLXFilterRecordEvent& event = {}) const;
    /// Fields named in the text are those of the first record.
    WLXValue evaluate(const QString& text) const;

    int primaryKeyNewVal() const;
    /// A record with its id and default values, not yet in the table.
    WLXRecord newRecord() const;
    void append(const WLXRecord& record) const { insert(recordCount(), record); }
    /// Makes a record, fills it and appends it.
    WLXRecord appendNew(const WLXFieldValues& values) const;
    void insert(int position, const WLXRecord& record) const;
    /// Appends copies made by WLXRecord::assign().
    void appendFrom(const WLXRecordList& records) const;
    void remove(const WLXRecord& record) const;
    void clear() const;
    void move(int from, int to) const;
    /// Stable and ascending, by fields joined with ";". "@Tag" stands for the records' tags.
    void sort(const QString& fields) const;

    int tag() const;
    void setTag(int tag) const;
};

/// A one-record table of settings. A missing table, record or field reads as null; writing one throws.
class WLXPropTable : public WLXNamedValues<WLXPropTable>
{
public:
    WLXPropTable() = default;
    WLXPropTable(WLXTable table) : m_table(std::move(table)) {}

    explicit operator bool() const { return bool(m_table); }
    WLXRecord record() const { return m_table.first(); }
    template<class Name>
    WLXField findField(const Name& name) const
    {
        return record().findField(name);
    }
    template<class Name>
    bool hasField(const Name& name) const
    {
        return bool(findField(name));
    }

    template<class Name>
    WLXValue value(const Name& name) const
    {
        const WLXField field = findField(name);
        return field ? field.value() : WLXValue();
    }
    template<class Name>
    void setValue(const Name& name, const WLXValue& value) const
    {
        record().setValue(name, value);
    }

private:
    WLXTable m_table;
};
