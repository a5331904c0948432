#pragma once

#include "Host/Engine/WLXEvents.h"
#include "Host/Engine/WLXHandle.h"

enum class WLXDataType { Text = 0, Boolean = 1, Integer = 4, Float = 8, Table = 12 };

enum class WLXFieldKind {
    Data = 2,
    /// Each record holds the text of an expression; the field reads as its value.
    Expression = 4,
    Calculated = 5,
    /// Calculated until a value is written; writing null releases it.
    CalculatedUnlessSet = 6,
};

class WLXFieldSchema : public wlx::Handle<wlx::Column>
{
public:
    using Handle::Handle;

    QString fieldName() const;
    QString aliasName() const;
    WLXDataType dataType() const;
    WLXFieldKind fieldKind() const;
    /// The formula of a calculated field.
    QString expression() const;
    void setExpression(const QString& formula) const;
    bool isReference() const;
    bool isPrimaryKey() const;
    /// False for a nested table, and for a calculated field that passes writes on to no other field.
    bool isWritable() const;

    WLXFieldEvents& events() const;
};

class WLXTableSchema : public wlx::Handle<wlx::Layout>
{
public:
    using Handle::Handle;

    int fieldCount() const;
    WLXFieldSchema fieldSchema(int index) const;
    /// By name or alias; empty when absent.
    WLXFieldSchema findFieldSchema(const QString& name) const;
    WLXFieldSchema primaryKey() const;

    /// Adds a field, or gives the one that already has its name. A rollback does not take it away. Declarations read
    /// as in a model file:
    ///
    ///     Code: text                             also int, float, bool
    ///     Factor: float default 1                the value of a new record
    ///     Ratio1206: float alias _12             a second name
    ///     ResID: ref Resource                    a reference; with "cascade" the record is deleted with its master
    ///     QuantityExpr: expression               an expression per record
    ///     Amount: float = Rate * Quantity        calculated
    ///     Rate: float writes _Rate = _Rate * 2   calculated; a write goes to the other field
    ///     Usage: float ?= OriginalUsage          calculated unless set
    WLXFieldSchema addField(const QString& declaration) const;

    WLXRecordEvents& events() const;
};
