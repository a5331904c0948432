#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <vector>

/// One cell as the workbook holds it: the text that the user sees, and its number when it holds one.
struct TVNExcelCell
{
    QString text;
    std::optional<double> number;

    bool operator==(const TVNExcelCell& other) const { return text == other.text && number == other.number; }
};

/// Cells that the sheet shows as one, 0-based and inclusive.
struct TVNExcelRange
{
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;

    bool operator==(const TVNExcelRange& other) const
    {
        return firstRow == other.firstRow && firstCol == other.firstCol && lastRow == other.lastRow &&
               lastCol == other.lastCol;
    }
};

/// What a column of the sheet was recognised as: the kind's identity, the column and the header row that told it.
struct TVNColRule
{
    QString identity;
    int matchCol = -1;
    int matchRow = -1;
};
using TVNRule = TVNColRule;

/// One worksheet of an imported workbook, and what the import has recognised in it so far: column rules (which column
/// holds which field) and row identities (which row is a BQ item, a title or nothing). Rows and columns count from 0.
class TVNExcelModel
{
public:
    explicit TVNExcelModel(QString sheetName = {}) : m_sheetName(std::move(sheetName)) {}
    /// A sheet of texts, and the column identities that the sheet's kind knows.
    TVNExcelModel(const QList<QStringList>& rows, QStringList knownIdentities);

    QString getSheetName() const { return m_sheetName; }
    int rowCount() const { return int(m_cells.size()); }
    int colCount() const { return m_colCount; }
    /// The columns that the row holds, up to its last cell.
    int rowLength(int row) const { return row >= 0 && row < rowCount() ? m_cells[row].size() : 0; }

    QString asString(int row, int col) const;
    QString cellText(int row, int col) const { return asString(row, col); }
    /// Empty for a text or an empty cell.
    std::optional<double> asNumber(int row, int col) const;
    const TVNExcelCell* cell(int row, int col) const;
    void setCell(int row, int col, TVNExcelCell cell);

    const QList<TVNExcelRange>& mergedRanges() const { return m_merged; }
    void addMergedRange(const TVNExcelRange& range) { m_merged << range; }

    /// Whether the sheet's kind has a column of this identity.
    bool findColRule(const QString& identity) const { return m_known.contains(identity, Qt::CaseInsensitive); }
    void setKnownIdentities(const QStringList& identities) { m_known = identities; }

    /// Gives the column the identity in place of the one it had.
    void addColIdentity(int col, const QString& identity, int row = -1);
    /// The identity given last to the column; empty while it has none.
    QString colIdentity(int col) const;
    bool colIsIdentity(int col, const QString& identity) const;
    int colRuleCount() const { return int(m_rules.size()); }
    const TVNColRule& colRule(int index) const { return m_rules.at(index); }
    /// The first column of the identity, -1 when no column has it.
    int matchCol(const QString& identity) const;
    void clearColRules() { m_rules.clear(); }

    void addRowIdentity(int row, const QString& identity) { m_rowIdentities[row] = identity; }
    void clearRowIdentity(int row) { m_rowIdentities.remove(row); }
    void clearRowIdentities() { m_rowIdentities.clear(); }
    /// The rows that were given an identity, in order.
    QList<int> identifiedRows() const { return m_rowIdentities.keys(); }
    QString rowIdentity(int row) const { return m_rowIdentities.value(row); }
    bool rowIsIdentity(int row, const QString& identity) const { return rowIdentity(row) == identity; }
    /// Reports the row's identity into the text; whether it has one.
    bool rowIsIdentity(int row, QString* identity) const;

    /// The rows that hold a text, in order. An empty row is no row of a list: walking these keeps an import's work in
    /// proportion to what the sheet holds, however far apart its rows stand.
    const std::vector<int>& usedRows() const;

    /// The first row and column that hold anything; 0 when the sheet is empty.
    int firstUsedRow() const;
    int firstUsedCol(int row) const;

    /// The same cells and merged ranges; what was recognised does not count.
    bool sameContent(const TVNExcelModel& other) const;

private:
    QString m_sheetName;
    std::vector<QVector<TVNExcelCell>> m_cells;
    std::vector<bool> m_isUsed;
    mutable std::vector<int> m_usedRows;
    mutable bool m_usedRowsInOrder = true;
    int m_colCount = 0;
    QList<TVNExcelRange> m_merged;
    QStringList m_known;
    std::vector<TVNColRule> m_rules;
    QMap<int, QString> m_rowIdentities;
};

/// The sheets of one workbook file, in the file's order.
struct TVNExcelWorkbook
{
    QString path;
    std::vector<TVNExcelModel> sheets;

    const TVNExcelModel* sheet(const QString& name) const;
};

/// The most rows that a sheet may have: a sheet that reaches the format's last row was filled by mistake, and would
/// take the import minutes to walk.
inline constexpr int kMaxExcelRows = 1048575;
/// The most columns that a sheet may have, the format's own.
inline constexpr int kMaxExcelCols = 16384;

/// Reads a workbook: .xlsx, .ods and XML spreadsheets, and .xls of Excel 97 to 2003. A file that is no workbook, is
/// encrypted, damaged or empty, or has a sheet that is too long, throws a KPFException that names the file and, where
/// it helps, the sheet.
TVNExcelWorkbook readExcelWorkbook(const QString& path);
