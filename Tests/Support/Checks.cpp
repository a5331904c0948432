/*
 * Turns models, records and failures into text and lists that tests can compare, and gives texts
 * and values a readable form in the output of a failed check.
 */
#include "Tests/Support/Checks.h"

#include "Host/Engine/WLXPersistent.h"

#include <QRegularExpression>

// GoogleTest finds both PrintTo overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print.
void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}

void PrintTo(const WLXValue& value, std::ostream* stream)
{
    *stream << (value.isNull() ? "null" : value.asString().toStdString());
}

std::string snapshot(const WLXModel& model)
{
    // Only the key and its digits go; a comma beside them stays, so the result serves for
    // comparing two states, not for loading.
    return QString::fromUtf8(WLXModelPersistent::toJson(model))
        .remove(QRegularExpression("\"nextID\": \\d+"))
        .toStdString();
}

QString failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const KPFException& failure) {
        return failure.message();
    }
    return "(no failure)";
}

QStringList valuesOf(const WLXRecordList& records, const QString& field)
{
    QStringList values;
    for (const WLXRecord& record : records)
        values << record.asString(field);
    return values;
}

QList<int> idsOf(const WLXRecordList& records)
{
    QList<int> ids;
    for (const WLXRecord& record : records)
        ids << record.id();
    return ids;
}
