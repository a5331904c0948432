#pragma once

#include "Host/Base/KPFZip.h"

/// Workbooks made in a few lines for the reader's tests, written as the programs that make them store them. Each
/// part is stored in the archive as it stands.
namespace HandMade {

using Parts = KPFZipParts;

/// A zip archive of the parts, in their order.
QByteArray zip(const Parts& parts);

/// The parts of an .xlsx of one sheet "清单" whose sheet part holds the rows (the `<row>` elements) as given.
Parts xlsxParts(const QByteArray& rows, const QByteArray& sheetExtras = {});
/// An .ods of one sheet "清单" whose table holds the rows (the `<table:table-row>` elements) as given.
Parts odsParts(const QByteArray& rows);

/// Writes the bytes into the file; the path, for reading.
QString write(const QString& path, const QByteArray& content);

} // namespace HandMade
