#pragma once

#include "Host/Base/KPFException.h"

#include <QStringList>

/// What an export had to leave out of its file, item by item: a row that could not be worked out is no reason to keep
/// the whole file from the estimator, but the estimator must know of it before sending the file. Exports run one at a
/// time on the user's thread.
class KPFDorvaExportOmissions
{
public:
    /// A new export starts with nothing left out.
    static void clear();
    static void note(const QString& item, const KPFException& cause);
    /// Warns of what was left out, once the file is written, and forgets it.
    static void tell();
};
