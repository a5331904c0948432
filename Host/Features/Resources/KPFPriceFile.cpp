/*
 * Turns the text of a price file into a resource table in a model of its own. Reading only opens
 * and decodes the file; parsing finds the columns by their headings, then checks and adds one line
 * at a time. The first faulty line throws, so a caller gets either the whole list or none of it.
 */
#include "Host/Features/Resources/KPFPriceFile.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Engine/WLXTable.h"
#include "Host/Project/KPFFieldNames.h"
#include "Host/Project/KPFTableNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Counted in QChar units of the decoded text, not in bytes of the file.
constexpr int kLongestLine = 4096;

QStringList cellsOf(const QString& line)
{
    // Every comma or tab separates, as quotes have no special meaning: a price written 1,200
    // becomes two cells. Empty cells are kept, so the column positions found in the header hold
    // for each line.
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

WLXTable KPFPriceFile::parse(const QString& text, const QString& name)
{
    const QStringList lines = text.split(QRegularExpression("\r?\n"));
    const QStringList header = cellsOf(lines.value(0));
    // Headings must match exactly after trimming; a missing one gives -1. Their order is free, and
    // other columns are ignored.
    const int code = int(header.indexOf("编码"));
    const int withTax = int(header.indexOf("市场价"));
    const int withoutTax = int(header.indexOf("不含税市场价"));
    if (code < 0 || (withTax < 0 && withoutTax < 0))
        throw KPFException(QString("价格文件“%1”第1行须有“编码”列和“市场价”或“不含税市场价”列。").arg(name));

    // Only columns present in the file become fields, so the loader can tell a missing column from
    // a blank price.
    QStringList fields{"Code: text"};
    if (withTax >= 0)
        fields << "MarketRate: float";
    if (withoutTax >= 0)
        fields << "MarketPreTaxRate: float";
    const WLXTable prices = WLXModel::create().addTable(ptnResource, fields);
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const auto refuse = [&](const QString& reason) {
            return KPFException(QString("价格文件“%1”第%2行%3，未载入任何价格。").arg(name).arg(i + 1).arg(reason));
        };
        if (lines[i].size() > kLongestLine)
            throw refuse("过长");
        const QStringList cells = cellsOf(lines[i]);
        // A line shorter than the header gives an empty string here instead of reading past the
        // end.
        if (cells.value(code).isEmpty())
            throw refuse("没有编码");
        WLXFieldValues values{{pfnCode, cells.value(code)}};
        // Each price column in the header must hold a number of 0 or more on every resource line,
        // even when the other column has one.
        for (const auto& [column, field] : {std::pair{withTax, pfnMarketRate}, {withoutTax, pfnMarketPreTaxRate}}) {
            if (column < 0)
                continue;
            const QString price = cells.value(column);
            if (!isNumeric(price) || strToFloat(price) < 0)
                throw refuse(QString("的价格“%1”不是非负的数字").arg(price));
            values.push_back({field, strToFloat(price)});
        }
        prices.appendNew(values);
    }
    return prices;
}
