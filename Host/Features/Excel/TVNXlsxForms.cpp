/*
 * Rewrites unzipped workbook packages into forms that the workbook library can read, and turns
 * away XML whose shape would be costly to parse. A package travels as a list of named parts: the
 * xlsx and ods functions take their own copy of it, edit the contents in place and zip it again
 * only if something changed, so an empty result means that nothing was rewritten. The edits work
 * on raw text rather than on a parsed tree, and therefore depend on the exact prefixes and double
 * quotes spelled out in the patterns.
 */
#include "Host/Features/Excel/TVNXlsxForms.h"

#include "Host/Base/KPFException.h"
#include "Host/Features/Excel/TVNExcelModel.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cstring>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace {

constexpr char kSharedStringsPart[] = "xl/sharedStrings.xml";

} // namespace

KPFZipParts unpackedParts(const QByteArray& package)
{
    // The stream is given a pointer into the package's own bytes and the archive a pointer to the
    // stream, so both must outlive the reading below.
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t*>(package.constData()),
                                          size_t(package.size()));
    orcus::zip_archive archive(&stream);
    archive.load();
    KPFZipParts parts;
    for (size_t index = 0; index < archive.get_file_entry_count(); ++index) {
        const std::string_view name = archive.get_file_entry_name(index);
        std::vector<unsigned char> bytes;
        // One unreadable part fails the whole package, so that a caller never gets a list with a
        // gap in it.
        if (!archive.read_file_entry(name, bytes))
            throw orcus::zip_error("a part cannot be unpacked");
        // Both constructors copy, which is needed because the buffer is gone at the end of the
        // round and the archive at the end of the function.
        parts.emplace_back(QString::fromUtf8(name.data(), int(name.size())),
                           QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    }
    return parts;
}

// Jumps from one '<' to the next in a single pass and keeps only a depth and, within a tag, an
// attribute count. Nothing is built in memory, so the check itself stays cheap on the very files
// it is there to refuse.
void checkXmlShape(const QString& file, const QString& part, const QByteArray& xml)
{
    const char* at = xml.constData();
    const char* const end = at + xml.size();
    // Moves just past the mark, or to the end when the mark is missing; the test at the foot of
    // the loop then stops the scan.
    const auto skipTo = [&](const char* mark) {
        const char* found = std::search(at, end, mark, mark + strlen(mark));
        at = found == end ? end : found + strlen(mark);
    };
    int depth = 0;
    while ((at = static_cast<const char*>(memchr(at, '<', size_t(end - at))))) {
        ++at;
        if (at == end)
            break;
        if (*at == '/') {
            --depth;
            skipTo(">");
        } else if (*at == '?') {
            skipTo("?>");
        } else if (*at == '!') {
            // Comments and CDATA sections may contain '<' and '>' as plain text, so they are left
            // by their own end marks; other declarations end at the next '>'. The length test
            // comes first so that a file cut off after "<!" is not read past its end.
            skipTo(end - at >= 3 && at[1] == '-' && at[2] == '-' ? "-->" : (at[1] == '[' ? "]]>" : ">"));
        } else {
            int attributes = 0;
            char quote = 0;
            // Inside quotes neither '>' nor '=' has a meaning: `<a b="x>y=z">` is one tag with one
            // attribute. A quote is closed only by the same character that opened it.
            for (; at != end && (quote || *at != '>'); ++at) {
                if (quote) {
                    quote = *at == quote ? 0 : quote;
                } else if (*at == '"' || *at == '\'') {
                    quote = *at;
                } else if (*at == '=') {
                    ++attributes;
                }
            }
            if (attributes > kMostXmlAttributes)
                throw KPFException(QString("工作簿%1的部件%2中有一个元素带有%3个以上的属性，无法导入。")
                                       .arg(file, part)
                                       .arg(kMostXmlAttributes));
            // The scan stands on '>', so the character before it tells a self-closing tag, which
            // adds no depth. `<a><b/></a>` goes to 1, stays there for b and returns to 0. The
            // 256th open level still passes and the 257th throws.
            if (at != end && at[-1] != '/' && ++depth > kMostXmlNesting)
                throw KPFException(
                    QString("工作簿%1的部件%2嵌套超过了%3层，无法导入。").arg(file, part).arg(kMostXmlNesting));
        }
        if (at == end)
            break;
    }
}

namespace {

// The pointer leads into the list itself, so writing through it changes the package. Adding a part
// may invalidate it, so look the part up again after that.
QByteArray* part(KPFZipParts& parts, const QString& name)
{
    for (auto& [partName, content] : parts) {
        if (partName == name)
            return &content;
    }
    return nullptr;
}

/// "xl/_rels/workbook.xml.rels" relates the parts of "xl/workbook.xml", whose folder is "xl/".
QString sourceFolder(const QString& relationships)
{
    // The package's own "_rels/.rels" gives "_rels" here and an empty folder after the chop, which
    // stands for the root.
    QString folder = relationships.section('/', 0, -2);
    folder.chop(int(strlen("_rels")));
    return folder;
}

/// Absolute part names become names relative to the folder of the part that the relationships belong to.
bool relativeTargets(const QString& name, QByteArray& relationships)
{
    // Only targets that begin with a slash match, so relative names and full web addresses stay as
    // they are.
    static const QRegularExpression absolute(R"re(Target="/([^"]*)")re");
    const QString text = QString::fromUtf8(relationships);
    if (!text.contains(absolute))
        return false;
    // Both paths get a leading slash so that QDir compares them from the same root. For
    // "xl/_rels/workbook.xml.rels" the target "/xl/worksheets/sheet1.xml" becomes
    // "worksheets/sheet1.xml"; for a sheet's relationships "/xl/drawings/drawing1.xml" becomes
    // "../drawings/drawing1.xml".
    const QDir folder("/" + sourceFolder(name));
    QString result;
    int last = 0;
    for (auto match = absolute.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        result += text.mid(last, found.capturedStart() - last);
        result += QString("Target=\"%1\"").arg(folder.relativeFilePath("/" + found.captured(1)));
        last = found.capturedEnd();
    }
    relationships = (result + text.mid(last)).toUtf8();
    return true;
}

/// Moves each text kept in its cell into the shared strings, whose items have the same content as an inline string.
/// One pass over the sheet: a cell's end is looked for once for all the cells before it, so that a sheet of many
/// cells that never close (inside comments, say) costs no more than one that holds them.
bool sharedInlineStrings(QByteArray& sheet, QByteArray& strings, int& count)
{
    constexpr char kInline[] = "t=\"inlineStr\"";
    if (!sheet.contains(kInline))
        return false;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    QByteArray result;
    int last = 0;
    int close = 0;
    for (int at = sheet.indexOf("<c", 0); at >= 0; at = sheet.indexOf("<c", at + 2)) {
        // The blank after "<c" keeps out longer names such as `<cols>` and `<col `. A bare `<c>`
        // has no attributes and so cannot carry the mark.
        if (at + 2 >= sheet.size() || !isBlank(sheet[at + 2]))
            continue;
        const int tagEnd = sheet.indexOf('>', at);
        if (tagEnd < 0)
            break;
        QByteArray attributes = sheet.mid(at + 2, tagEnd - at - 2);
        const int mark = attributes.indexOf(kInline);
        // The mark counts only as an attribute of its own, not as the tail of a longer attribute
        // name.
        if (mark <= 0 || !isBlank(attributes[mark - 1]))
            continue;
        // The blanks before the mark go with it: ` r="A1" t="inlineStr"` leaves ` r="A1"`, ready
        // for the new type to be added behind it.
        int from = mark;
        while (from > 0 && isBlank(attributes[from - 1]))
            --from;
        attributes = attributes.left(from) + attributes.mid(mark + int(strlen(kInline)));
        QByteArray replacement;
        int end = tagEnd + 1;
        if (attributes.endsWith('/')) {
            attributes.chop(1);
            replacement = "<c" + attributes + "/>";
        } else {
            // Starting at 0 makes the first cell search; later the search is repeated only once
            // the scan has passed the end found before. A result of -1 means that no cell end is
            // left, and the rest of the sheet is copied unchanged.
            if (close >= 0 && close < tagEnd)
                close = sheet.indexOf("</c>", tagEnd);
            if (close < 0)
                break;
            const QByteArray content = sheet.mid(tagEnd + 1, close - tagEnd - 1);
            end = close + 4;
            // The first opening and the last closing mark bound the text, so all the runs between
            // them move together. With count at 3, `<c r="A1" t="inlineStr"><is><t>x</t></is></c>`
            // appends `<si><t>x</t></si>` and becomes `<c r="A1" t="s"><v>3</v></c>`. Equal texts
            // are not merged; each gets its own item.
            const int open = content.indexOf("<is>");
            const int shut = content.lastIndexOf("</is>");
            if (open >= 0 && shut > open) {
                strings += "<si>" + content.mid(open + 4, shut - open - 4) + "</si>";
                replacement = "<c" + attributes + " t=\"s\"><v>" + QByteArray::number(count++) + "</v></c>";
            } else {
                // A cell of no text is an empty cell.
                replacement = "<c" + attributes + "/>";
            }
        }
        result += sheet.mid(last, at - last) + replacement;
        last = end;
        // The loop adds 2 before it searches again, so the search resumes exactly behind the
        // replaced cell.
        at = end - 2;
    }
    sheet = result + sheet.mid(last);
    return true;
}

/// Conditional formats change nothing that the import reads, and the library cannot read them where Excel puts them.
bool withoutConditionalFormats(QByteArray& sheet)
{
    if (!sheet.contains("<conditionalFormatting"))
        return false;
    // The lazy matches end each block at its own closing tag, so cells or other elements between
    // two blocks survive. The dot must match line breaks too, since a block may span several
    // lines.
    static const QRegularExpression format(R"(<conditionalFormatting\b[^>]*?(/>|>.*?</conditionalFormatting>))",
                                           QRegularExpression::DotMatchesEverythingOption);
    sheet = QString::fromUtf8(sheet).remove(format).toUtf8();
    return true;
}

// Cells refer to shared strings by position from 0, so the number of items is also the index of
// the next one: after five items (0 to 4) the first added text gets 5.
int sharedStringCount(const QByteArray& strings)
{
    return int(strings.count("<si>") + strings.count("<si "));
}

/// Names the shared strings in the workbook's relationships and in the package's content types.
void addSharedStringsPart(KPFZipParts& parts)
{
    constexpr char kType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
    if (QByteArray* types = part(parts, "[Content_Types].xml"))
        types->replace("</Types>", QByteArray(R"(<Override PartName="/xl/sharedStrings.xml" ContentType=")") + kType +
                                       R"("/></Types>)");
    // The target is relative to "xl/" because relativeTargets has already run by now and would not
    // convert an absolute one.
    if (QByteArray* relationships = part(parts, "xl/_rels/workbook.xml.rels"))
        relationships->replace("</Relationships>",
                               R"(<Relationship Id="rIdInlineStrings" )"
                               R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)"
                               R"(sharedStrings" Target="sharedStrings.xml"/></Relationships>)");
}

} // namespace

std::optional<QByteArray> xlsxInReadableForm(KPFZipParts parts)
{
    bool changed = false;
    for (auto& [name, content] : parts) {
        // The call stands before `|| changed`; the other way round, the first change would
        // short-circuit the calls for the remaining parts.
        if (name.endsWith(".rels"))
            changed = relativeTargets(name, content) || changed;
    }
    QByteArray* existing = part(parts, kSharedStringsPart);
    QByteArray added;
    // The count and the added items run on across all the sheets, so an index written into a later
    // sheet still matches its item's place in the one shared table.
    int count = existing ? sharedStringCount(*existing) : 0;
    for (auto& [name, content] : parts) {
        if (name.startsWith("xl/worksheets/") && name.endsWith(".xml")) {
            changed = sharedInlineStrings(content, added, count) || changed;
            changed = withoutConditionalFormats(content) || changed;
        }
    }
    if (!added.isEmpty()) {
        if (existing) {
            // New items go behind the existing ones, which keeps the indexes already used in cells
            // valid.
            const int end = existing->lastIndexOf("</sst>");
            existing->insert(end < 0 ? existing->size() : end, added);
        } else {
            parts.emplace_back(kSharedStringsPart,
                               R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                               R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                                   added + "</sst>");
            // A part that was there before is already registered, so only a new one has to be
            // named.
            addSharedStringsPart(parts);
        }
    }
    if (!changed)
        return std::nullopt;
    return storedZip(parts);
}

namespace {

/// A cell that holds something: a value of its own, or a paragraph with some text in it. A row of cells that are
/// empty strings is an empty row, which the library steps over however often it is repeated.
const QRegularExpression kHoldsSomething(
    R"re(office:(?:value|date-value|time-value|boolean-value|string-value)=|<text:p(?:\s[^>]*)?(?<!/)>(?!</text:p>))re");

/// The sheet that the element at the offset of the content belongs to.
QString sheetAt(const QByteArray& content, int offset)
{
    // The last table opened before the offset is the sheet sought. The blank in the mark keeps
    // rows and cells, whose names begin the same way, from matching.
    const int table = content.lastIndexOf("<table:table ", offset);
    const int tagEnd = content.indexOf('>', table);
    static const QRegularExpression name(R"re(table:name="([^"]*)")re");
    return table < 0 ? QString() : name.match(QString::fromUtf8(content.mid(table, tagEnd - table))).captured(1);
}

/// A cell repeated past the sheet's last column refuses the sheet before the library steps through the repeats one by
/// one.
void checkColumnRepeats(const QByteArray& content, const QString& file)
{
    constexpr char kRepeat[] = "table:number-columns-repeated=\"";
    for (int at = content.indexOf(kRepeat); at >= 0; at = content.indexOf(kRepeat, at + 1)) {
        // Reading stops as soon as the number passes the limit, so a repeat count of any length
        // cannot overflow.
        qint64 count = 0;
        for (int digit = at + int(strlen(kRepeat));
             digit < content.size() && std::isdigit(static_cast<unsigned char>(content[digit])) &&
             count <= kMaxExcelCols;
             ++digit)
            count = count * 10 + (content[digit] - '0');
        const int element = content.lastIndexOf('<', at);
        // Column definitions carry the same attribute, and their repeats are no reason to refuse
        // the sheet. 17 and 25 are the lengths of the two prefixes compared.
        const bool isCell =
            content.mid(element, 17) == "<table:table-cell" || content.mid(element, 25) == "<table:covered-table-cell";
        if (count > kMaxExcelCols && isCell)
            throw KPFException(QString("工作簿%1的工作表“%2”中有一个单元格重复了%3次以上，超出了可导入的%3列。")
                                   .arg(file, sheetAt(content, at))
                                   .arg(kMaxExcelCols));
    }
}

/// An empty cell that ends its row holds nothing however often it is repeated, but the library would step through
/// each repeat: a sheet of many rows, each filled out to the last column, would cost billions of steps. Such a cell
/// loses its repeat count. A cell of any value, formula or merge keeps it.
bool withoutTrailingEmptyRepeats(QByteArray& content)
{
    constexpr char kRepeat[] = "table:number-columns-repeated=\"";
    constexpr char kCell[] = "<table:table-cell ";
    constexpr char kRowEnd[] = "</table:table-row>";
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    QByteArray result;
    int last = 0;
    for (int at = content.indexOf(kRepeat); at >= 0; at = content.indexOf(kRepeat, at + 1)) {
        const int element = content.lastIndexOf('<', at);
        const int tagEnd = content.indexOf('>', at);
        // Only a self-closing plain cell qualifies; a cell with a closing tag of its own may hold
        // a paragraph.
        if (element < last || tagEnd < 0 || content[tagEnd - 1] != '/' ||
            content.mid(element, int(strlen(kCell))) != kCell)
            continue;
        const QByteArray tag = content.mid(element, tagEnd - element);
        // A style alone does not keep the count: the cell remains once with its style.
        if (tag.contains("office:") || tag.contains("table:formula") || tag.contains("-spanned"))
            continue;
        int next = tagEnd + 1;
        while (next < content.size() && isBlank(content[next]))
            ++next;
        if (content.mid(next, int(strlen(kRowEnd))) != kRowEnd)
            continue;
        // Cuts the attribute with the blanks before it, up to and including its closing quote:
        // `<table:table-cell table:style-name="ce1" table:number-columns-repeated="900"/>` becomes
        // `<table:table-cell table:style-name="ce1"/>`.
        int from = at;
        while (from > element && isBlank(content[from - 1]))
            --from;
        result += content.mid(last, from - last);
        last = content.indexOf('"', at + int(strlen(kRepeat))) + 1;
    }
    if (last == 0)
        return false;
    content = result + content.mid(last);
    return true;
}

} // namespace

std::optional<QByteArray> odsInReadableForm(KPFZipParts parts, const QString& file, qint64 mostBytes)
{
    QByteArray* content = part(parts, "content.xml");
    if (!content)
        return std::nullopt;
    // Runs before the trimming, which would otherwise remove some of the counts it has to see, and
    // before the early return, since columns may repeat where no row does.
    checkColumnRepeats(*content, file);
    const bool trimmed = withoutTrailingEmptyRepeats(*content);
    if (!content->contains("table:number-rows-repeated"))
        return trimmed ? std::optional(storedZip(parts)) : std::nullopt;
    // The first alternative captures a sheet's name as 1. The second captures a row's attributes
    // as 2 and its cells as 4, which stays empty for a self-closing row.
    static const QRegularExpression element(
        R"re(<table:table\b[^>]*?table:name="([^"]*)"|<table:table-row\b([^>]*?)(/>|>(.*?)</table:table-row>))re",
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression repeat(R"re(\s+table:number-rows-repeated="(\d+)")re");
    const QString text = QString::fromUtf8(*content);
    QString result, sheet;
    qint64 row = 0;
    int last = 0;
    bool changed = false;
    for (auto match = element.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // The second test catches a sheet whose name is empty. Rows are counted anew for each
        // sheet.
        if (found.capturedLength(1) > 0 || found.captured(0).startsWith("<table:table ")) {
            sheet = found.captured(1);
            row = 0;
            continue;
        }
        const QRegularExpressionMatch repeated = repeat.match(found.captured(2));
        const qint64 count = repeated.hasMatch() ? repeated.captured(1).toLongLong() : 1;
        const QString cells = found.captured(4);
        const bool holdsSomething = cells.contains(kHoldsSomething);
        if (count > 1 && holdsSomething) {
            // `row` is the number of rows above this one, so `row + count` is the last row that
            // the run would fill.
            if (row + count > kMaxExcelRows)
                throw KPFException(QString("工作簿%1的工作表“%2”第%3行有内容，超出了可导入的%4行。")
                                       .arg(file, sheet)
                                       .arg(qint64(kMaxExcelRows) + 1)
                                       .arg(kMaxExcelRows));
            // The two-argument form of arg fills both places at once, so a "%1" or "%2" inside a
            // cell's text is not taken for a place to fill.
            const QString once = QString("<table:table-row%1>%2</table:table-row>")
                                     .arg(QString(found.captured(2)).remove(repeat), cells);
            // Tested before the rows are written out, so that a small file with a huge repeat
            // count fails here instead of using up memory. The shift turns bytes into MB:
            // 104857600 gives 100.
            if (result.size() + text.size() + count * once.size() > mostBytes)
                throw KPFException(QString("工作簿%1解压后大于%2 MB，无法导入。").arg(file).arg(mostBytes >> 20));
            result += text.mid(last, found.capturedStart() - last);
            result += once.repeated(int(count));
            last = found.capturedEnd();
            changed = true;
        }
        // Empty runs are not written out but still move the position: an empty run of 1000 after
        // row 10 puts the next row at 1011.
        row += count;
    }
    if (!changed)
        return trimmed ? std::optional(storedZip(parts)) : std::nullopt;
    *content = (result + text.mid(last)).toUtf8();
    return storedZip(parts);
}
