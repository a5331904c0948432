#include "Host/Base/KPFUserActionLog.h"

namespace {

std::vector<KPFUserAction>& actions()
{
    static std::vector<KPFUserAction> log;
    return log;
}

} // namespace

void KPFUserActionLogUtils::dologAction(const QDateTime& begin, const QDateTime& end, const QString& key,
                                        const QJsonObject& content)
{
    actions().push_back({begin, end, key, content});
}

void KPFUserActionLogUtils::dologAction(const QTime& begin, const QTime& end, const QString& key,
                                        const QJsonObject& content)
{
    const QDate today = QDate::currentDate();
    dologAction(QDateTime(today, begin), QDateTime(today, end), key, content);
}

const std::vector<KPFUserAction>& KPFUserActionLogUtils::entries()
{
    return actions();
}

void KPFUserActionLogUtils::clear()
{
    actions().clear();
}
