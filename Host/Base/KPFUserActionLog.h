#pragma once

#include <QDateTime>
#include <QJsonObject>

#include <vector>

struct KPFUserAction
{
    QDateTime begin;
    QDateTime end;
    QString key;
    QJsonObject content;
};

/// What the user did since the application started, under keys such as "Job|BQGroupFrame|…". Kept in memory only.
class KPFUserActionLogUtils
{
public:
    static void dologAction(const QDateTime& begin, const QDateTime& end, const QString& key,
                            const QJsonObject& content = {});
    static void dologAction(const QTime& begin, const QTime& end, const QString& key, const QJsonObject& content = {});

    static const std::vector<KPFUserAction>& entries();
    static void clear();
};
