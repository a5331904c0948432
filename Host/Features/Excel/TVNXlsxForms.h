#pragma once

#include "Host/Base/KPFZip.h"

#include <optional>

/// The parts of a zipped workbook, unpacked. Its sizes must have been checked: each part is unpacked whole. Throws
/// what the library throws for a package that cannot be unpacked.
KPFZipParts unpackedParts(const QByteArray& package);

/// How deep the elements of a workbook's XML may nest and how many attributes one may carry: far beyond what any writer
/// makes, and near enough that a file built to keep a reader busy is turned away before it is read.
inline constexpr int kMostXmlNesting = 256;
inline constexpr int kMostXmlAttributes = 1000;

/// Throws a KPFException naming the file and the part when the XML nests or carries attributes past those limits.
void checkXmlShape(const QString& file, const QString& part, const QByteArray& xml);

/// Writers of workbooks store the same sheet in more than one form, and the workbook library reads only some of them:
/// relationships that name a part by its absolute name ("/xl/worksheets/sheet1.xml", as openpyxl writes them) and
/// texts kept in the cell (`t="inlineStr"`) rather than in the shared strings; and it stops at a sheet's conditional
/// formats, which change no cell. This gives the package in the forms
/// that the library reads, with the same cells; none when it is in them already.
std::optional<QByteArray> xlsxInReadableForm(KPFZipParts parts);

/// An OpenDocument file stores a run of identical rows once, with a repeat count, and the workbook library reads such a
/// row once. This gives the package with each such row that holds something written out as often as it stands; none
/// when it has none. Throws a KPFException naming the file and the sheet when the rows would reach past the sheet's
/// last row, or past `mostBytes` written out.
std::optional<QByteArray> odsInReadableForm(KPFZipParts parts, const QString& file, qint64 mostBytes);
