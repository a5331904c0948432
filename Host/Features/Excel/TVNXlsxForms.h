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
