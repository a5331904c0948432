/*
 * Writes the visible columns of a grid as an Excel XML spreadsheet with one sheet. The whole
 * document is built in memory, header row first and then the data rows, and goes to disk in a
 * single step at the end. The grid must have a data source, as it is used without a check.
 */
#include "Host/UI/Grid/VarnelTableViewToExcel.h"

#include "Host/Project/KPFProject.h"
#include "Host/UI/Grid/WLXTableView.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {

void writeCell(QXmlStreamWriter& xml, QString text, bool isNumber)
{
    // XML 1.0 does not allow these control characters, even escaped; tab, line feed and carriage
    // return are kept.
    static const QRegularExpression controls("[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]");
    xml.writeStartElement("Cell");
    xml.writeStartElement("Data");
    xml.writeAttribute("ss:Type", isNumber ? "Number" : "String");
    xml.writeCharacters(text.remove(controls));
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeTable(QXmlStreamWriter& xml, const WLXTableView& grid)
{
    // Column widths are given in points: 100 pixels become 75.
    constexpr double kPointsPerPixel = 0.75;
    const WLXGridDataSource& source = *grid.dataSource();
    std::vector<int> columns;
    for (int col = 0; col < source.columnCount(); ++col) {
        if (!source.isColumnVisible(col))
            continue;
        // The header and the data rows both run over this list, so hidden columns leave no gap and
        // captions stay above their figures.
        columns.push_back(col);
        xml.writeEmptyElement("Column");
        xml.writeAttribute("ss:Width", floatToStr(grid.columnWidth(col) * kPointsPerPixel));
    }

    xml.writeStartElement("Row");
    for (int col : columns)
        writeCell(xml, source.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(), false);
    xml.writeEndElement();

    for (int row = 0; row < source.rowCount(); ++row) {
        xml.writeStartElement("Row");
        for (int col : columns) {
            // Figures stand on the right; a code of digits does not, and keeps its leading zeros.
            const QModelIndex index = source.index(row, col);
            const QString text = index.data().toString();
            writeCell(xml, text, (index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) && isNumeric(text));
        }
        xml.writeEndElement();
    }
}

} // namespace

int VarnelTableViewToExcel::execute(const WLXTableView& grid, const QString& path, const QString& sheetName)
{
    constexpr char kNamespace[] = "urn:schemas-microsoft-com:office:spreadsheet";
    constexpr int kLongestSheetName = 31;
    // Excel refuses these characters in a sheet name and more than 31 characters. They are removed
    // before the cut, so they do not use up the length.
    const QString name = QString(sheetName).remove(QRegularExpression(R"([\\/?*:\[\]])")).left(kLongestSheetName);

    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.writeStartDocument();
    xml.writeProcessingInstruction("mso-application", "progid=\"Excel.Sheet\"");
    xml.writeStartElement("Workbook");
    xml.writeAttribute("xmlns", kNamespace);
    xml.writeAttribute("xmlns:ss", kNamespace);
    xml.writeStartElement("Worksheet");
    xml.writeAttribute("ss:Name", name.isEmpty() ? "Sheet1" : name);
    xml.writeStartElement("Table");
    writeTable(xml, grid);
    // Also closes the elements still open: Table, Worksheet and Workbook.
    xml.writeEndDocument();

    try {
        writeLocalFile(path, content);
    } catch (const KPFException&) {
        // The result is an exit code, 0 for success and 1 for a failed write; the message of the
        // exception is dropped.
        return 1;
    }
    return 0;
}
