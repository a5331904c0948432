/*
 * Builds the smallest .xlsx and .ods packages around rows that a test supplies. xlsxParts and
 * odsParts give the named parts, zip packs them in that order, and write puts the bytes on disk
 * and hands back the path. Rows are pasted in as they come, so the caller must pass well-formed
 * UTF-8 XML with its text already escaped.
 */
#include "Tests/Support/HandMadeWorkbooks.h"

#include "Host/Base/KPFZip.h"

#include <QFile>

namespace HandMade {

QByteArray zip(const Parts& parts)
{
    return storedZip(parts);
}

Parts xlsxParts(const QByteArray& rows, const QByteArray& sheetExtras)
{
    // The parts find each other by name: _rels/.rels leads to xl/workbook.xml, whose sheet has
    // r:id "rId1", and workbook.xml.rels resolves that id to worksheets/sheet1.xml, relative to
    // xl/. The content types name the same two parts from the root. Renaming a part means changing
    // each of these places. There is no shared string or style part, so cells must carry their
    // text inline and name no style. The extras land after sheetData, where mergeCells belongs but
    // cols does not.
    return {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/xl/workbook.xml" )"
         R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
         R"(<Override PartName="/xl/worksheets/sheet1.xml" )"
         R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)"},
        {"_rels/.rels", R"(<?xml version="1.0" encoding="UTF-8"?>)"
                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                        R"(<Relationship Id="rId1" )"
                        R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
                        R"(Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0" encoding="UTF-8"?>)"
                            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                            R"(<sheets><sheet name="清单" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" )"
         R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" )"
         R"(Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                     R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                     "<sheetData>" +
                                         rows + "</sheetData>" + sheetExtras + "</worksheet>"},
    };
}

Parts odsParts(const QByteArray& rows)
{
    // OpenDocument wants the mimetype part first and uncompressed, so it must stay at the head of
    // the list. Its text has to agree with the media type that the manifest gives for "/". Rows
    // may use the prefixes office, table and text; another one would be unbound and make
    // content.xml malformed.
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"META-INF/manifest.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" )"
         R"(manifest:version="1.2">)"
         R"(<manifest:file-entry manifest:full-path="/" )"
         R"(manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
         R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
         R"(</manifest:manifest>)"},
        {"content.xml", R"(<?xml version="1.0" encoding="UTF-8"?>)"
                        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
                        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">)"
                        R"(<office:body><office:spreadsheet><table:table table:name="清单">)" +
                            rows + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    };
}

QString write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as a failure too, hence the comparison of sizes. qFatal ends the whole
    // test run, so no test goes on to read a missing or truncated workbook. The file is closed
    // when this function returns, before the caller can open the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace HandMade
