/*
 * Answers questions about fields and tables from the store's columns and layouts, and lets the
 * formula of a calculated field be replaced. The handles keep no copies, so they show the schema
 * as it stands. A new formula is logged with the model as a change that can be undone.
 */
#include "Host/Engine/WLXSchema.h"

#include "Host/Engine/Internal/Store.h"

QString WLXFieldSchema::fieldName() const
{
    return part().name;
}

QString WLXFieldSchema::aliasName() const
{
    return part().alias;
}

WLXDataType WLXFieldSchema::dataType() const
{
    return part().type;
}

WLXFieldKind WLXFieldSchema::fieldKind() const
{
    return part().kind;
}

QString WLXFieldSchema::expression() const
{
    return part().formula;
}

namespace {

/// Logs the way back as a change of its own, so that undoing and redoing it go on being reversible.
void setFormula(wlx::Column& column, const QString& formula)
{
    wlx::Model& model = column.layout->model;
    // The exchange runs while the closure is built, so the new formula is in place and the old one
    // captured before the change is logged.
    model.changed([&column, old = std::exchange(column.formula, formula)] { setFormula(column, old); });
    // Programs compiled with the former formula must not be used again; undoing comes through here
    // too and drops them likewise.
    model.forgetPrograms();
}

} // namespace

void WLXFieldSchema::setExpression(const QString& formula) const
{
    wlx::Column& column = part();
    if (!column.isCalculated())
        throw WLXException(QString("字段“%1”不是计算字段。").arg(column.qualifiedName()));
    column.layout->model.requireWritable();
    setFormula(column, formula);
}

bool WLXFieldSchema::isReference() const
{
    return !part().references.isEmpty();
}

bool WLXFieldSchema::isPrimaryKey() const
{
    return part().index == 0;
}

bool WLXFieldSchema::isWritable() const
{
    // "Amount: float = Rate * Quantity" is not writable, but becomes so with "writes"; "Usage:
    // float ?= OriginalUsage" is of another kind and takes writes itself.
    return !part().nested && (part().kind != WLXFieldKind::Calculated || !part().writes.isEmpty());
}

WLXFieldEvents& WLXFieldSchema::events() const
{
    return part().events;
}

int WLXTableSchema::fieldCount() const
{
    return *this ? int(part().columns.size()) : 0;
}

WLXFieldSchema WLXTableSchema::fieldSchema(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw WLXException(QString("表“%1”中没有第 %2 个字段。").arg(part().fullName, QString::number(index)));
    return share<WLXFieldSchema>(part().columns[size_t(index)].get());
}

WLXFieldSchema WLXTableSchema::findFieldSchema(const QString& name) const
{
    return share<WLXFieldSchema>(*this ? part().find(name) : nullptr);
}

WLXFieldSchema WLXTableSchema::primaryKey() const
{
    return share<WLXFieldSchema>(&part().key());
}

WLXFieldSchema WLXTableSchema::addField(const QString& declaration) const
{
    return share<WLXFieldSchema>(&part().add(wlx::FieldDeclaration::parse(declaration)));
}

WLXRecordEvents& WLXTableSchema::events() const
{
    return part().events;
}
