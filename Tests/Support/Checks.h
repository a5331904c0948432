#pragma once

#include "Host/Engine/WLX.h"

#include <gmock/gmock.h>

void PrintTo(const QString& text, std::ostream* stream);
void PrintTo(const WLXValue& value, std::ostream* stream);

/// All that a model holds, but for the next free ids, which a rollback does not give back.
std::string snapshot(const WLXModel& model);

/// The message of the KPFException that the work throws; "(no failure)" when it throws none.
QString failureOf(const std::function<void()>& work);

/// One field of each record, as text.
QStringList valuesOf(const WLXRecordList& records, const QString& field);

/// The ids of the records, in their order.
QList<int> idsOf(const WLXRecordList& records);

MATCHER_P(Mentions, text, "")
{
    return QString(arg).contains(text);
}
