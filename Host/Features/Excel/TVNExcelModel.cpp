/*
 * Stores a sheet as rows of differing length and keeps beside it what was recognised: one rule per
 * column and one identity per row. Cells enter through setCell, which also records the rows that
 * hold text, so that walks can pass over empty ones. Reads outside the stored cells give an empty
 * result instead of failing.
 */
#include "Host/Features/Excel/TVNExcelModel.h"

#include <algorithm>

// Cells get a text but no number, so asNumber stays empty even for "12".
TVNExcelModel::TVNExcelModel(const QList<QStringList>& rows, QStringList knownIdentities) : m_known(knownIdentities)
{
    for (int row = 0; row < rows.size(); ++row) {
        for (int col = 0; col < rows[row].size(); ++col)
            setCell(row, col, {rows[row][col], {}});
    }
}

// Null also for a column inside colCount() that lies past this row's own end. The pointer holds
// only until the next setCell, which may move the cells.
const TVNExcelCell* TVNExcelModel::cell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cells[row].size())
        return nullptr;
    return &m_cells[row][col];
}

QString TVNExcelModel::asString(int row, int col) const
{
    const TVNExcelCell* found = cell(row, col);
    return found ? found->text : QString();
}

std::optional<double> TVNExcelModel::asNumber(int row, int col) const
{
    const TVNExcelCell* found = cell(row, col);
    return found ? found->number : std::nullopt;
}

// Row and col must not be negative. A row counts as used from its first text on, and stays listed
// if that text is later replaced by an empty one.
void TVNExcelModel::setCell(int row, int col, TVNExcelCell cell)
{
    if (row >= rowCount()) {
        m_cells.resize(row + 1);
        m_isUsed.resize(row + 1);
    }
    if (!cell.text.isEmpty() && !m_isUsed[row]) {
        m_isUsed[row] = true;
        // Rows arriving as 0, 2, 5 keep the flag; a 3 after them clears it, and usedRows sorts on
        // its next call.
        m_usedRowsInOrder = m_usedRowsInOrder && (m_usedRows.empty() || m_usedRows.back() < row);
        m_usedRows.push_back(row);
    }
    QVector<TVNExcelCell>& cells = m_cells[row];
    if (col >= cells.size())
        cells.resize(col + 1);
    cells[col] = std::move(cell);
    m_colCount = std::max(m_colCount, col + 1);
}

// A column has at most one rule, replaced in place, but several columns may share an identity.
void TVNExcelModel::addColIdentity(int col, const QString& identity, int row)
{
    for (TVNColRule& rule : m_rules) {
        if (rule.matchCol == col) {
            rule.identity = identity;
            rule.matchRow = row;
            return;
        }
    }
    m_rules.push_back({identity, col, row});
}

QString TVNExcelModel::colIdentity(int col) const
{
    for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule) {
        if (rule->matchCol == col)
            return rule->identity;
    }
    return {};
}

bool TVNExcelModel::colIsIdentity(int col, const QString& identity) const
{
    return std::any_of(m_rules.begin(), m_rules.end(),
                       [&](const TVNColRule& rule) { return rule.matchCol == col && rule.identity == identity; });
}

// First means earliest in the rule list, not leftmost: marked on column 4 and then on column 2, an
// identity gives 4.
int TVNExcelModel::matchCol(const QString& identity) const
{
    for (const TVNColRule& rule : m_rules) {
        if (rule.identity == identity)
            return rule.matchCol;
    }
    return -1;
}

// The text is left untouched when the row has no identity.
bool TVNExcelModel::rowIsIdentity(int row, QString* identity) const
{
    const auto found = m_rowIdentities.find(row);
    if (found == m_rowIdentities.end())
        return false;
    *identity = found.value();
    return true;
}

// Sorts on demand even though const, so threads must not share a sheet whose order is still
// pending.
const std::vector<int>& TVNExcelModel::usedRows() const
{
    if (!m_usedRowsInOrder) {
        std::sort(m_usedRows.begin(), m_usedRows.end());
        m_usedRowsInOrder = true;
    }
    return m_usedRows;
}

int TVNExcelModel::firstUsedRow() const
{
    // The second check passes over rows whose text was emptied after they were listed.
    for (const int row : usedRows()) {
        if (firstUsedCol(row) >= 0)
            return row;
    }
    return 0;
}

// Gives -1 for a row without text or outside the sheet, which callers test for.
int TVNExcelModel::firstUsedCol(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    const QVector<TVNExcelCell>& cells = m_cells[row];
    for (int col = 0; col < cells.size(); ++col) {
        if (!cells[col].text.isEmpty())
            return col;
    }
    return -1;
}

// Missing and empty cells compare equal, so trailing blanks make no difference; the sheet's name
// and the order of the merged ranges do.
bool TVNExcelModel::sameContent(const TVNExcelModel& other) const
{
    if (m_sheetName != other.m_sheetName || m_merged != other.m_merged)
        return false;
    const int rows = std::max(rowCount(), other.rowCount());
    const int cols = std::max(colCount(), other.colCount());
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (asString(row, col) != other.asString(row, col) || asNumber(row, col) != other.asNumber(row, col))
                return false;
        }
    }
    return true;
}

const TVNExcelModel* TVNExcelWorkbook::sheet(const QString& name) const
{
    for (const TVNExcelModel& candidate : sheets) {
        if (candidate.getSheetName() == name)
            return &candidate;
    }
    return nullptr;
}
