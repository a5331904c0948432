#pragma once

#include "Host/Engine/WLXNamedValues.h"
#include "Host/Engine/WLXSchema.h"
#include "Host/Engine/WLXValue.h"

#include <QHash>

class WLXExprEvaluator;
class WLXField;
class WLXModel;
class WLXRecordList;
class WLXTable;

/// One record. It stays readable after its deletion, and is the same record again after a rollback.
/// Reading or writing a field that the table lacks throws WLXException; findField() is the test.
class WLXRecord : public wlx::Handle<wlx::Row>, public WLXNamedValues<WLXRecord>
{
public:
    using Handle::Handle;

    int id() const;
    /// The position in the table; -1 before the record is appended and after it is deleted.
    int recNo() const;
    WLXTable table() const;
    WLXModel model() const;
    /// Whether the record's table has this short or full name; false for an empty handle.
    bool isSelfName(const QString& tableName) const;

    int fieldCount() const;
    WLXField field(int index) const;

    // Every call by name takes a QString, or a name that the code spells out in characters ended by a zero, such as
    // the field names of the project schema: a look-up by those remembers where their address led.
    WLXField field(const QString& name) const;
    WLXField field(const char* name) const;
    WLXField findField(const QString& name) const;
    WLXField findField(const char* name) const;
    bool hasField(const QString& name) const;
    bool hasField(const char* name) const;

    WLXValue value(const QString& name) const;
    WLXValue value(const char* name) const;
    WLXTable asTable(const QString& name) const;

    /// Converts the value to the field's type; a text that is no number is refused by a number field.
    void setValue(const QString& name, const WLXValue& value) const;
    void setValue(const char* name, const WLXValue& value) const;
    template<class Name>
    void setIsNull(const Name& name) const
    {
        setValue(name, {});
    }

    template<class Name>
    QString expression(const Name& name) const;
    /// Keeps the text verbatim; a faulty one throws when the field is read.
    template<class Name>
    void setExpression(const Name& name, const QString& text) const
    {
        setValue(name, text);
    }
    WLXValue evaluate(const QString& text) const;
    double evalExpr(const QString& text) const { return evaluate(text).asFloat(); }
    WLXExprEvaluator registerExpr(const QString& text) const;

    /// The record that a reference field points to; empty when there is none, or no such field.
    template<class Name>
    WLXRecord masterRecord(const Name& referenceField) const;
    /// The records of a table that point to this one. The link may be written "NormItemID" or "~NormItemID".
    WLXRecordList detailRecords(const WLXTable& details, const QString& linkField) const;
    WLXRecordList detailRecords(const WLXTable& details, const char* linkField) const;

    /// Takes the fields of the same name as they were entered: expressions stay expressions and unset values stay
    /// unset. The id is taken too when the other record belongs to another model.
    void assign(const WLXRecord& other) const;
    /// Deletes the record, and the records whose cascading references point to it.
    void Delete() const;

    /// Scratch value: not saved, not rolled back.
    int tag() const;
    void setTag(int tag) const;
};

inline uint qHash(const WLXRecord& record, uint seed = 0)
{
    return qHash(record.identity(), seed);
}

/// One field of one record.
class WLXField
{
public:
    WLXField() = default;
    WLXField(WLXRecord record, wlx::Column& column) : m_record(std::move(record)), m_column(&column) {}

    explicit operator bool() const { return m_column != nullptr; }

    WLXRecord record() const { return m_record; }
    WLXFieldSchema fieldSchema() const;
    QString fieldName() const { return fieldSchema().fieldName(); }
    /// Whether the field has this name, in any letter case; false for an empty handle.
    bool isSelfName(const QString& name) const;
    WLXDataType dataType() const { return fieldSchema().dataType(); }
    WLXFieldKind fieldKind() const { return fieldSchema().fieldKind(); }

    WLXValue value() const;
    QString asString() const { return value().asString(); }
    int asInteger() const { return value().asInteger(); }
    double asFloat() const { return value().asFloat(); }
    bool asBoolean() const { return value().asBoolean(); }
    bool isNull() const { return value().isNull(); }
    /// The record holds no value of its own here, though the field may read as a calculated or inherited one.
    bool dataIsNull() const;
    WLXTable asTable() const;

    void setValue(const WLXValue& value) const;
    void setAsString(const QString& value) const { setValue(value); }
    void setAsInteger(int value) const { setValue(value); }
    void setAsFloat(double value) const { setValue(value); }
    void setAsBoolean(bool value) const { setValue(value); }
    void setIsNull() const { setValue({}); }

    /// The text of an expression field; of any other field, its value as text.
    QString expression() const;
    void setExpression(const QString& text) const { setValue(text); }

    WLXRecord masterRecord() const;
    /// The table that a reference field points into; empty for other fields.
    WLXTable masterTable() const;

private:
    WLXRecord m_record;
    wlx::Column* m_column = nullptr;
};

template<class Name>
QString WLXRecord::expression(const Name& name) const
{
    return field(name).expression();
}

template<class Name>
WLXRecord WLXRecord::masterRecord(const Name& referenceField) const
{
    return findField(referenceField).masterRecord();
}

/// A snapshot: later changes of the table do not show in it, and Delete() only shortens the list.
class WLXRecordList
{
public:
    WLXRecordList() = default;
    WLXRecordList(std::initializer_list<WLXRecord> records) : m_records(records) {}

    int count() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    const WLXRecord& operator[](int index) const;
    /// Empty when the list is.
    WLXRecord first() const { return isEmpty() ? WLXRecord() : m_records.front(); }
    bool contains(const WLXRecord& record) const { return std::find(begin(), end(), record) != end(); }

    void add(WLXRecord record) { m_records.push_back(std::move(record)); }
    /// Makes room for this many records at once; a negative count does nothing.
    void reserve(int count)
    {
        if (count > 0)
            m_records.reserve(size_t(count));
    }
    void Delete(int index);

    using const_iterator = std::vector<WLXRecord>::const_iterator;
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }

private:
    std::vector<WLXRecord> m_records;
};
