/*
 * Turns a price list, text or workbook, into one resource table, or refuses the whole list at its
 * first faulty line. Text is split into lines and cells, which parse checks. A workbook takes the
 * same road: its columns are recognised in the head rows, with hooks asked about those the host
 * does not match, and the rows below are written out as tab-separated text for parse, so both
 * kinds meet the same checks.
 */
#include "Host/Features/Excel/KPFPriceFile.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Engine/WLXTable.h"
#include "Host/Features/Excel/TVNExcelModel.h"
#include "Host/Features/Job/KPFBidProjectService.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Project/KPFFieldNames.h"
#include "Host/Project/KPFTableNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Counted in characters, line end excluded; a line of exactly 4096 still passes.
constexpr int kLongestLine = 4096;
/// The head of a price list stands within its first rows.
constexpr int kHeaderRows = 10;
/// The sheet kind under which the region names the columns of a market-price workbook.
constexpr int kMarketPriceSheet = 14;

// Empty fields are kept so that cells stay under their captions: "A1,,5" gives three cells, the
// middle one empty.
QStringList cellsOf(const QString& line)
{
    QStringList cells = line.split(QRegularExpression("[,\t]"));
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

} // namespace

WLXTable KPFPriceFile::read(const QString& path)
{
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw KPFException(QString("价格文件“%1”无法打开。").arg(QFileInfo(path).fileName()));
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

WLXTable KPFPriceFile::parse(const QString& text, const QString& name, int firstLine)
{
    const QStringList lines = text.split(QRegularExpression("\r?\n"));
    const QStringList header = cellsOf(lines.value(0));
    // Whole captions are compared, so "不含税市场价" is not taken for "市场价"; a missing column gives -1.
    const int code = int(header.indexOf("编码"));
    const int withTax = int(header.indexOf("市场价"));
    const int withoutTax = int(header.indexOf("不含税市场价"));
    if (code < 0 || (withTax < 0 && withoutTax < 0))
        throw KPFException(QString("价格文件“%1”第1行须有“编码”列和“市场价”或“不含税市场价”列。").arg(name));

    // Only the price columns that the list has become fields; the loop below skips the others by
    // their index of -1.
    QStringList fields{"Code: text"};
    if (withTax >= 0)
        fields << "MarketRate: float";
    if (withoutTax >= 0)
        fields << "MarketPreTaxRate: float";
    const WLXTable prices = WLXModel::create().addTable(ptnResource, fields);
    // Blank lines are skipped but still counted; readWorkbook relies on this to leave out rows
    // without shifting the numbers in messages.
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const auto refuse = [&](const QString& reason) {
            return KPFException(
                QString("价格文件“%1”第%2行%3，未载入任何价格。").arg(name).arg(i + firstLine).arg(reason));
        };
        if (lines[i].size() > kLongestLine)
            throw refuse("过长");
        const QStringList cells = cellsOf(lines[i]);
        // value() gives an empty text past the end, so a line too short to reach the code column
        // is refused here.
        if (cells.value(code).isEmpty())
            throw refuse("没有编码");
        WLXFieldValues values{{pfnCode, cells.value(code)}};
        for (const auto& [column, field] : {std::pair{withTax, pfnMarketRate}, {withoutTax, pfnMarketPreTaxRate}}) {
            if (column < 0)
                continue;
            const QString price = cells.value(column);
            if (!isNumeric(price) || strToFloat(price) < 0)
                throw refuse(QString("的价格“%1”不是非负的数字").arg(price));
            values.push_back({field, strToFloat(price)});
        }
        // Codes are not compared with earlier ones: a code listed twice gives two records.
        prices.appendNew(values);
    }
    return prices;
}

bool KPFPriceFile::isWorkbook(const QString& path)
{
    // Goes by the last suffix alone, so "list.v2.XLSX" counts as a workbook whatever it contains.
    return QStringList{"xls", "xlsx", "ods", "xml"}.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

WLXTable KPFPriceFile::readWorkbook(const QString& path, IKPFJobService& job)
{
    return readWorkbook(path, job.plugin<IKPFJobProjectServicePlugin>());
}

WLXTable KPFPriceFile::readWorkbook(const QString& path, IKPFBidService& bid)
{
    return readWorkbook(path, bid.plugin<IKPFBidProjectServicePlugin>());
}

template<class Hooks>
WLXTable KPFPriceFile::readWorkbook(const QString& path, Hooks& hooks)
{
    const QString name = QFileInfo(path).fileName();
    const TVNExcelWorkbook workbook = readExcelWorkbook(path);
    // front() needs at least one sheet, and readExcelWorkbook throws unless some sheet has rows.
    // The sheet is a copy because the recognition writes column identities into it.
    TVNExcelModel sheet = workbook.sheets.front();
    for (const TVNExcelModel& candidate : workbook.sheets) {
        if (candidate.rowCount() > 0) {
            sheet = candidate;
            break;
        }
    }
    const QStringList known{"编码", "市场价", "不含税市场价", "单价"};
    sheet.setKnownIdentities(known);
    const int headRows = std::min(kHeaderRows, sheet.rowCount());
    int head = -1;
    for (int col = 0; col < sheet.colCount(); ++col) {
        bool matched = false;
        for (int row = 0; row < headRows && !matched; ++row) {
            const QString caption = sheet.asString(row, col).remove(' ');
            // "单价" is left out of the host's own matching by mid(0, 3).
            if (known.mid(0, 3).contains(caption)) {
                sheet.addColIdentity(col, caption, row);
                head = std::max(head, row);
                matched = true;
            }
        }
        if (!matched)
            hooks.call(&IKPFCustomMarketExcelMatchColPlugin::doCustomMarketExcelMatchCol, sheet, col, headRows, matched,
                       kMarketPriceSheet);
    }
    for (int row = 0; row < headRows; ++row) {
        // The search above stops at a column's first caption. Where the code caption stands in
        // rows 0 and 3, this moves the head to 3, so that the repeated head is not read as a
        // price.
        if (sheet.firstUsedCol(row) >= 0 && sheet.asString(row, sheet.matchCol("编码")).remove(' ') == "编码")
            head = std::max(head, row);
    }
    // The region's "单价" is the price with tax.
    int withTax = sheet.matchCol("市场价");
    if (withTax < 0)
        withTax = sheet.matchCol("单价");
    const int withoutTax = sheet.matchCol("不含税市场价");
    const int code = sheet.matchCol("编码");
    QStringList header{"编码"};
    if (withTax >= 0)
        header << "市场价";
    if (withoutTax >= 0)
        header << "不含税市场价";
    QStringList lines{header.join('\t')};
    for (int row = head + 1; row < sheet.rowCount(); ++row) {
        QStringList cells{sheet.asString(row, code)};
        if (withTax >= 0)
            cells << sheet.asString(row, withTax);
        if (withoutTax >= 0)
            cells << sheet.asString(row, withoutTax);
        // A row without a code or without any price is a note, a heading or a subtotal of the list.
        const bool hasPrice =
            std::any_of(cells.begin() + 1, cells.end(), [](const QString& cell) { return !cell.trimmed().isEmpty(); });
        // A dropped row leaves a blank line, which keeps lines and sheet rows in step. A price
        // without a code is thus passed over here, while a text file with one is refused.
        lines << (hasPrice && !cells.first().trimmed().isEmpty() ? cells.join('\t') : QString());
    }
    // Checking this late is harmless: with code at -1, asString gave empty texts and the loop
    // above made only blank lines.
    if (code < 0 || header.size() < 2)
        throw KPFException(QString("价格文件“%1”的表头须有“编码”列和“市场价”或“不含税市场价”列。").arg(name));
    return parse(lines.join('\n'), name, head + 1);
}
