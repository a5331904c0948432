#pragma once

#include <QSet>
#include <QString>

/// The norm books' rules, as the mortar dialogs quote them.
namespace MortarExplanation {

QString beforeRevision();
QString revised(bool isBQPriced);
QString prefabricated();
QString repair();
/// One paragraph for each book that the project's items come from.
QString forNormDBs(const QSet<int>& normDBIDs);
QString cities2009();
QString hefei2006();
QString chuzhou2006();
QString hefei2000();

} // namespace MortarExplanation
