// The one place that knows which library reads a workbook: liborcus for the zipped and XML formats, FreeXL for the
// binary one. Both fill the same sheets, so nothing above can tell them apart.
//
// The limits that a hostile file meets, each checked before the work that it would make; the tests try each at its
// edge, and one over is refused at once, naming the file and, where there is one, the sheet or the part:
//
//     bytes of the file            256 MB       by its size on disk, before it is read
//     unpacked bytes of a package  512 MB       all parts together, by the zip's directory, before unpacking; a
//                                               size marked as too large for its field is over
//     nesting of the XML           256 levels   every XML part, looked over before the library reads it
//     attributes of one element    1,000        likewise
//     cells that the sheets keep   5,000,000    counted as they are stored: a row reaches as far as its last cell
//     rows of a sheet              1,048,575    a cell past the last row refuses the sheet at its first step there, so
//     columns of a sheet           16,384       that a repeat count of billions costs no more than one cell; an .ods
//                                               cell repeated past the last column refuses its sheet before the
//                                               library steps through the repeats, and an empty one that ends its
//                                               row is read once
//     cells of a range             1,048,576    every range that the library has us resolve (array and shared
//                                               formulas among them), before it sizes anything by the range
//     formula pieces               none read    only the result that the file keeps for a formula is read; its text is
//                                               neither parsed nor kept
//
//     reading a binary workbook    60 s         in a child process, so that a file that breaks FreeXL is refused as
//                                  512 MB       damaged; past either bound the child is stopped, and the file refused
//
// A tender's rows come through the e-bid reader, which bounds its file; the update that takes them in is linear in
// their number.

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFFiles.h"
#include "Host/Features/Excel/TVNExcelModel.h"
#include "Host/Features/Excel/TVNXlsxForms.h"

#include <QDataStream>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xls_xml.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

QString fileLabel(const QString& path)
{
    return QFileInfo(path).fileName();
}

/// The refusal of a file that cannot be read: the user is told in plain words what to do; what the library said of it
/// goes to the log.
KPFException damagedWorkbook(const QString& file, const char* libraryText = nullptr)
{
    if (libraryText)
        qWarning("workbook %s cannot be read: %s", qPrintable(file), libraryText);
    return KPFException(
        QString("工作簿%1已损坏或不完整，无法读取。请在表格软件中打开它，另存为新的工作簿后再导入。").arg(file));
}

/// A number as the sheet shows it without a format of its own: whole numbers without a point, others without the
/// binary noise of the last digits.
QString numberText(double value)
{
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

TVNExcelCell numberCell(double value)
{
    return {numberText(value), value};
}

/// What a workbook may hold, so that a small hostile file cannot fill the memory (the table above).
constexpr qint64 kMostWorkbookBytes = qint64(256) << 20;
constexpr quint64 kMostUnzippedBytes = quint64(512) << 20;
constexpr qint64 kMostCells = 5'000'000;

constexpr qint64 kMostRangeCells = qint64(1) << 20;
/// How long the reading of a binary workbook may take, far more than the largest file that may be imported needs.
constexpr qint64 kMostChildMilliseconds = 60'000;

/// A range of the file that covers more cells than any range may.
struct RangeTooLarge
{
    QString range;
};

/// The cells that the sheets of one workbook may still keep, and the sheet that the library is reading.
struct CellBudget
{
    QString file;
    qint64 left = kMostCells;
    const TVNExcelModel* reading = nullptr;
};

/// Collects one sheet. A cell past the sheet's limits refuses the workbook at once, so that a repeat count of billions
/// costs no more than its first step past the edge.
class SheetBuilder
{
public:
    SheetBuilder(const QString& name, CellBudget& budget) : model(name), m_budget(&budget) {}

    void set(row_t row, col_t col, TVNExcelCell cell)
    {
        // A position below 0 is one that ran past every limit of the library's counting.
        if (col < 0 || col >= kMaxExcelCols)
            throw KPFException(QString("工作簿%1的工作表“%2”第%3列有内容，超出了可导入的%4列。")
                                   .arg(m_budget->file, model.getSheetName())
                                   .arg(col < 0 ? qint64(1) << 31 : qint64(col) + 1)
                                   .arg(kMaxExcelCols));
        if (row < 0 || row >= kMaxExcelRows)
            throw KPFException(QString("工作簿%1的工作表“%2”第%3行有内容，超出了可导入的%4行。")
                                   .arg(m_budget->file, model.getSheetName())
                                   .arg(row < 0 ? qint64(1) << 31 : qint64(row) + 1)
                                   .arg(kMaxExcelRows));
        if (cell.text.isEmpty() && !cell.number)
            return;
        const qint64 grows = std::max(0, int(col) + 1 - model.rowLength(int(row)));
        if (grows > m_budget->left)
            throw KPFException(QString("工作簿%1的工作表“%2”单元格过多，超过了可导入的%3个。")
                                   .arg(m_budget->file, model.getSheetName())
                                   .arg(kMostCells));
        m_budget->left -= grows;
        model.setCell(int(row), int(col), std::move(cell));
    }

    TVNExcelModel model;

private:
    CellBudget* m_budget;
};

class Strings final : public iface::import_shared_strings
{
public:
    size_t append(std::string_view s) override
    {
        texts.push_back(QString::fromUtf8(s.data(), int(s.size())));
        return texts.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override
    {
    }
    void append_segment(std::string_view s) override { m_segments += QString::fromUtf8(s.data(), int(s.size())); }
    size_t commit_segments() override
    {
        texts.push_back(std::exchange(m_segments, {}));
        return texts.size() - 1;
    }

    /// The text of a cell: in an OpenDocument file each paragraph of a cell comes as a string of its own, added just
    /// before the cell, and the cell names only the last one. A cell of empty paragraphs alone is an empty cell that
    /// the library names nowhere, so empty paragraphs before a text go with no cell.
    QString cellText(size_t index)
    {
        if (index >= texts.size())
            return {};
        if (!joinsParagraphs || index < m_nextOfCell)
            return texts[index];
        while (m_nextOfCell < index && texts[m_nextOfCell].isEmpty())
            ++m_nextOfCell;
        QStringList paragraphs;
        for (size_t next = m_nextOfCell; next <= index; ++next)
            paragraphs << texts[next];
        m_nextOfCell = index + 1;
        return paragraphs.join('\n');
    }

    /// A cell of another kind shows its value as paragraphs too, which belong to no text cell.
    void skipParagraphs() { m_nextOfCell = texts.size(); }

    std::vector<QString> texts;
    bool joinsParagraphs = false;

private:
    QString m_segments;
    size_t m_nextOfCell = 0;
};

class Sheet;

/// Keeps the cached result of a formula, which is what the sheet shows.
class Formula final : public iface::import_formula
{
public:
    Formula(SheetBuilder& sheet, Strings& strings) : m_sheet(sheet), m_strings(strings) {}

    void set_position(row_t row, col_t col) override
    {
        m_row = row;
        m_col = col;
        m_cell = {};
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override
    {
        m_cell = {QString::fromUtf8(value.data(), int(value.size())), {}};
    }
    void set_result_value(double value) override { m_cell = numberCell(value); }
    void set_result_bool(bool value) override { m_cell = {value ? "TRUE" : "FALSE", {}}; }
    void set_result_empty() override { m_cell = {}; }
    void commit() override
    {
        m_strings.skipParagraphs();
        m_sheet.set(m_row, m_col, m_cell);
    }

private:
    SheetBuilder& m_sheet;
    Strings& m_strings;
    row_t m_row = 0;
    col_t m_col = 0;
    TVNExcelCell m_cell;
};

/// Keeps the cached results of an array formula, cell by cell, as the sheet shows them. The library gives each result
/// by its place in the formula's range.
class ArrayFormula final : public iface::import_array_formula
{
public:
    ArrayFormula(SheetBuilder& sheet, Strings& strings) : m_sheet(sheet), m_strings(strings) {}

    void set_range(const orcus::spreadsheet::range_t& range) override { m_first = range.first; }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_result_string(row_t row, col_t col, std::string_view value) override
    {
        m_results.push_back({row, col, {QString::fromUtf8(value.data(), int(value.size())), {}}});
    }
    void set_result_value(row_t row, col_t col, double value) override
    {
        m_results.push_back({row, col, numberCell(value)});
    }
    void set_result_bool(row_t row, col_t col, bool value) override
    {
        m_results.push_back({row, col, {value ? "TRUE" : "FALSE", {}}});
    }
    void set_result_empty(row_t, col_t) override {}
    void commit() override
    {
        m_strings.skipParagraphs();
        for (Result& result : std::exchange(m_results, {}))
            m_sheet.set(m_first.row + result.row, m_first.column + result.col, std::move(result.cell));
    }

private:
    struct Result
    {
        row_t row;
        col_t col;
        TVNExcelCell cell;
    };

    SheetBuilder& m_sheet;
    Strings& m_strings;
    orcus::spreadsheet::address_t m_first{0, 0};
    std::vector<Result> m_results;
};

/// Names, filters, tables and conditional formats change nothing that the import reads; the library is given a place
/// to put them all the same.
class NamedExpression final : public iface::import_named_expression
{
public:
    void set_base_position(const orcus::spreadsheet::src_address_t&) override {}
    void set_named_expression(std::string_view, std::string_view) override {}
    void set_named_range(std::string_view, std::string_view) override {}
    void commit() override {}
};

class AutoFilter final : public iface::import_auto_filter
{
public:
    void set_range(const orcus::spreadsheet::range_t&) override {}
    void set_column(col_t) override {}
    void append_column_match_value(std::string_view) override {}
    void commit_column() override {}
    void commit() override {}
};

class DataTable final : public iface::import_data_table
{
public:
    void set_type(orcus::spreadsheet::data_table_type_t) override {}
    void set_range(const orcus::spreadsheet::range_t&) override {}
    void set_first_reference(std::string_view, bool) override {}
    void set_second_reference(std::string_view, bool) override {}
    void commit() override {}
};

class Table final : public iface::import_table
{
public:
    iface::import_auto_filter* get_auto_filter() override { return &m_filter; }
    void set_identifier(size_t) override {}
    void set_range(std::string_view) override {}
    void set_totals_row_count(size_t) override {}
    void set_name(std::string_view) override {}
    void set_display_name(std::string_view) override {}
    void set_column_count(size_t) override {}
    void set_column_identifier(size_t) override {}
    void set_column_name(std::string_view) override {}
    void set_column_totals_row_label(std::string_view) override {}
    void set_column_totals_row_function(orcus::spreadsheet::totals_row_function_t) override {}
    void commit_column() override {}
    void set_style_name(std::string_view) override {}
    void set_style_show_first_column(bool) override {}
    void set_style_show_last_column(bool) override {}
    void set_style_show_row_stripes(bool) override {}
    void set_style_show_column_stripes(bool) override {}
    void commit() override {}

private:
    AutoFilter m_filter;
};

class ConditionalFormat final : public iface::import_conditional_format
{
public:
    void set_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                   orcus::spreadsheet::color_elem_t) override
    {
    }
    void set_formula(std::string_view) override {}
    void set_condition_type(orcus::spreadsheet::condition_type_t) override {}
    void set_date(orcus::spreadsheet::condition_date_t) override {}
    void commit_condition() override {}
    void set_icon_name(std::string_view) override {}
    void set_databar_gradient(bool) override {}
    void set_databar_axis(orcus::spreadsheet::databar_axis_t) override {}
    void set_databar_color_positive(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                    orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override
    {
    }
    void set_databar_color_negative(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                    orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override
    {
    }
    void set_min_databar_length(double) override {}
    void set_max_databar_length(double) override {}
    void set_show_value(bool) override {}
    void set_iconset_reverse(bool) override {}
    void set_xf_id(size_t) override {}
    void set_operator(orcus::spreadsheet::condition_operator_t) override {}
    void set_type(orcus::spreadsheet::conditional_format_t) override {}
    void commit_entry() override {}
    void set_range(std::string_view) override {}
    void set_range(row_t, col_t, row_t, col_t) override {}
    void commit_format() override {}
};

class Properties final : public iface::import_sheet_properties
{
public:
    explicit Properties(SheetBuilder& sheet) : m_sheet(sheet) {}

    void set_column_width(col_t, double, orcus::length_unit_t) override {}
    void set_column_hidden(col_t, bool) override {}
    void set_row_height(row_t, double, orcus::length_unit_t) override {}
    void set_row_hidden(row_t, bool) override {}
    void set_merge_cell_range(const orcus::spreadsheet::range_t& range) override
    {
        m_sheet.model.addMergedRange({range.first.row, range.first.column, range.last.row, range.last.column});
    }

private:
    SheetBuilder& m_sheet;
};

class Sheet final : public iface::import_sheet
{
public:
    Sheet(const QString& name, Strings& strings, CellBudget& budget)
        : builder(name, budget), m_strings(strings), m_budget(budget)
    {
    }

    /// The library asks a sheet for its properties as it starts to read it.
    iface::import_sheet_properties* get_sheet_properties() override
    {
        m_budget.reading = &builder.model;
        return &m_properties;
    }
    iface::import_formula* get_formula() override { return &m_formula; }
    iface::import_array_formula* get_array_formula() override { return &m_arrayFormula; }
    iface::import_named_expression* get_named_expression() override { return &m_names; }
    iface::import_auto_filter* get_auto_filter() override { return &m_filter; }
    iface::import_data_table* get_data_table() override { return &m_dataTable; }
    iface::import_table* get_table() override { return &m_table; }
    iface::import_conditional_format* get_conditional_format() override { return &m_conditionalFormat; }

    void set_auto(row_t row, col_t col, std::string_view s) override
    {
        const QString text = QString::fromUtf8(s.data(), int(s.size()));
        bool isNumber = false;
        const double value = text.toDouble(&isNumber);
        m_strings.skipParagraphs();
        builder.set(row, col, isNumber ? TVNExcelCell{text, value} : TVNExcelCell{text, {}});
    }
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t index) override
    {
        builder.set(row, col, {m_strings.cellText(index), {}});
    }
    void set_value(row_t row, col_t col, double value) override
    {
        m_strings.skipParagraphs();
        builder.set(row, col, numberCell(value));
    }
    void set_bool(row_t row, col_t col, bool value) override
    {
        m_strings.skipParagraphs();
        builder.set(row, col, {value ? "TRUE" : "FALSE", {}});
    }
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute, double second) override
    {
        m_strings.skipParagraphs();
        QString text = QDate(year, month, day).toString("yyyy-MM-dd");
        if (hour || minute || second)
            text += QString(" %1:%2:%3")
                        .arg(hour, 2, 10, QChar('0'))
                        .arg(minute, 2, 10, QChar('0'))
                        .arg(int(second), 2, 10, QChar('0'));
        builder.set(row, col, {text, {}});
    }
    void set_format(row_t, col_t, size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, size_t) override {}
    void fill_down_cells(row_t row, col_t col, row_t size) override
    {
        const TVNExcelCell* source = builder.model.cell(int(row), int(col));
        for (row_t next = row + 1; source && next <= row + size; ++next)
            builder.set(next, col, *builder.model.cell(int(row), int(col)));
    }
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    SheetBuilder builder;

private:
    Strings& m_strings;
    CellBudget& m_budget;
    Properties m_properties{builder};
    Formula m_formula{builder, m_strings};
    ArrayFormula m_arrayFormula{builder, m_strings};
    NamedExpression m_names;
    AutoFilter m_filter;
    DataTable m_dataTable;
    Table m_table;
    ConditionalFormat m_conditionalFormat;
};

/// Reads the cell addresses of the file, such as "B5", "$A$1" or "A1:J1".
class References final : public iface::import_reference_resolver
{
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override
    {
        const std::string_view local = address.substr(address.find_last_of(".!") + 1);
        orcus::spreadsheet::src_address_t result{0, 0, 0};
        size_t at = 0;
        int col = 0;
        for (; at < local.size() && (local[at] == '$' || std::isalpha(static_cast<unsigned char>(local[at]))); ++at) {
            if (local[at] != '$')
                col = col * 26 + (std::toupper(static_cast<unsigned char>(local[at])) - 'A' + 1);
            if (col > kMaxExcelCols)
                throw std::invalid_argument("bad cell address " + std::string(address));
        }
        int row = 0;
        for (; at < local.size(); ++at) {
            if (local[at] == '$')
                continue;
            if (!std::isdigit(static_cast<unsigned char>(local[at])))
                throw std::invalid_argument("bad cell address " + std::string(address));
            row = row * 10 + (local[at] - '0');
            if (row > kMaxExcelRows + 1)
                throw std::invalid_argument("bad cell address " + std::string(address));
        }
        if (col == 0 || row == 0)
            throw std::invalid_argument("bad cell address " + std::string(address));
        result.row = row - 1;
        result.column = col - 1;
        return result;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const auto single = resolve_address(range);
            return {single, single};
        }
        const orcus::spreadsheet::src_range_t result{resolve_address(range.substr(0, colon)),
                                                     resolve_address(range.substr(colon + 1))};
        const qint64 rows = std::abs(qint64(result.last.row) - result.first.row) + 1;
        const qint64 cols = std::abs(qint64(result.last.column) - result.first.column) + 1;
        if (rows * cols > kMostRangeCells)
            throw RangeTooLarge{QString::fromUtf8(range.data(), int(range.size()))};
        return result;
    }
};

/// The XML spreadsheet filter reads nothing at all unless it has somewhere to put the workbook's settings.
class GlobalSettings final : public iface::import_global_settings
{
public:
    void set_origin_date(int, int, int) override {}
    void set_default_formula_grammar(orcus::spreadsheet::formula_grammar_t grammar) override { m_grammar = grammar; }
    orcus::spreadsheet::formula_grammar_t get_default_formula_grammar() const override { return m_grammar; }
    void set_character_set(orcus::character_set_t) override {}

private:
    orcus::spreadsheet::formula_grammar_t m_grammar = orcus::spreadsheet::formula_grammar_t::unknown;
};

class Factory final : public iface::import_factory
{
public:
    iface::import_global_settings* get_global_settings() override { return &m_settings; }
    iface::import_reference_resolver* get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override
    {
        return &m_references;
    }
    Factory(bool joinsParagraphs, CellBudget& budget) : m_budget(budget)
    {
        m_strings.joinsParagraphs = joinsParagraphs;
    }

    iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    iface::import_named_expression* get_named_expression() override { return &m_names; }
    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t, std::string_view name) override
    {
        sheets.push_back(
            std::make_unique<Sheet>(QString::fromUtf8(name.data(), int(name.size())), m_strings, m_budget));
        return sheets.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override
    {
        const QString wanted = QString::fromUtf8(name.data(), int(name.size()));
        for (const auto& sheet : sheets) {
            if (sheet->builder.model.getSheetName() == wanted)
                return sheet.get();
        }
        return nullptr;
    }
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override
    {
        return index >= 0 && size_t(index) < sheets.size() ? sheets[index].get() : nullptr;
    }
    void finalize() override {}

    std::vector<std::unique_ptr<Sheet>> sheets;

private:
    GlobalSettings m_settings;
    Strings m_strings;
    References m_references;
    NamedExpression m_names;
    CellBudget& m_budget;
};

std::vector<SheetBuilder> readWithOrcus(const QString& path, const QByteArray& content, orcus::format_t format)
{
    CellBudget budget{fileLabel(path)};
    Factory factory(format == orcus::format_t::ods, budget);
    std::unique_ptr<orcus::iface::import_filter> filter;
    switch (format) {
    case orcus::format_t::xlsx:
        filter = std::make_unique<orcus::orcus_xlsx>(&factory);
        break;
    case orcus::format_t::ods:
        filter = std::make_unique<orcus::orcus_ods>(&factory);
        break;
    default:
        filter = std::make_unique<orcus::orcus_xls_xml>(&factory);
        break;
    }
    try {
        filter->read_stream(std::string_view(content.constData(), size_t(content.size())));
    } catch (const KPFException&) {
        throw;
    } catch (const RangeTooLarge& range) {
        // A sheet that has not been asked for its properties yet is the one added last: an OpenDocument file adds each
        // sheet as it comes to it.
        const TVNExcelModel* reading = budget.reading
                                           ? budget.reading
                                           : (factory.sheets.empty() ? nullptr : &factory.sheets.back()->builder.model);
        const QString sheet = reading ? reading->getSheetName() : QString();
        throw KPFException(QString("工作簿%1的工作表“%2”中的区域%3超过了可读取的%4个单元格。")
                               .arg(fileLabel(path), sheet, range.range)
                               .arg(kMostRangeCells));
    } catch (const std::exception& failure) {
        throw damagedWorkbook(fileLabel(path), failure.what());
    }
    std::vector<SheetBuilder> result;
    for (auto& sheet : factory.sheets)
        result.push_back(std::move(sheet->builder));
    return result;
}

/// Reads the file by its name as the system spells it; the label names it to the user.
std::vector<SheetBuilder> readWithFreeXL(const QByteArray& local, const QString& label)
{
    const void* handle = nullptr;
    if (freexl_open(local.constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        throw damagedWorkbook(label);
    }
    const std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    unsigned int value = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK && value == FREEXL_BIFF_OBFUSCATED)
        throw KPFException(QString("工作簿%1已加密，请先在表格软件中取消密码再导入。").arg(label));
    unsigned int sheetCount = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    CellBudget budget{label};
    std::vector<SheetBuilder> result;
    for (unsigned short index = 0; index < sheetCount; ++index) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            throw damagedWorkbook(label);
        SheetBuilder sheet(QString::fromUtf8(name), budget);
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short col = 0; col < cols; ++col) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle, row, col, &cell) != FREEXL_OK)
                    continue;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    sheet.set(row, col, numberCell(cell.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    sheet.set(row, col, numberCell(cell.value.double_value));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    sheet.set(row, col, {QString::fromUtf8(cell.value.text_value), {}});
                    break;
                default:
                    break;
                }
            }
        }
        result.push_back(std::move(sheet));
    }
    return result;
}

/// The sheets as one block of bytes, and back: how a reading in a child process hands its result over.
QByteArray serialized(const std::vector<SheetBuilder>& sheets)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(sheets.size());
    for (const SheetBuilder& sheet : sheets) {
        const TVNExcelModel& model = sheet.model;
        out << model.getSheetName() << qint32(model.usedRows().size());
        for (const int row : model.usedRows()) {
            out << qint32(row) << qint32(model.rowLength(row));
            for (int col = 0; col < model.rowLength(row); ++col) {
                const TVNExcelCell& cell = *model.cell(row, col);
                out << cell.text << bool(cell.number) << cell.number.value_or(0);
            }
        }
    }
    return bytes;
}

std::vector<SheetBuilder> deserialized(const QByteArray& bytes, CellBudget& budget)
{
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    std::vector<SheetBuilder> sheets;
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        QString name;
        qint32 rows = 0;
        in >> name >> rows;
        SheetBuilder sheet(name, budget);
        for (qint32 used = 0; used < rows && in.status() == QDataStream::Ok; ++used) {
            qint32 row = 0, length = 0;
            in >> row >> length;
            for (qint32 col = 0; col < length && in.status() == QDataStream::Ok; ++col) {
                TVNExcelCell cell;
                bool isNumber = false;
                double number = 0;
                in >> cell.text >> isNumber >> number;
                if (isNumber)
                    cell.number = number;
                sheet.set(row, col, std::move(cell));
            }
        }
        sheets.push_back(std::move(sheet));
    }
    if (in.status() != QDataStream::Ok)
        throw damagedWorkbook(budget.file);
    return sheets;
}

/// FreeXL does not survive every damaged file: it reads in a child process of its own, which hands the sheets back
/// through a pipe, so that a crash or a leak inside the library costs the child alone and the user gets a message.
/// The child has a minute, and may hand back no more than a zipped workbook may unpack to; past either it is stopped
/// and the file refused, so that a child caught in a loop, or on a lock that another thread held at the fork, costs
/// the user a wait and no more.
std::vector<SheetBuilder> readWithFreeXLApart(const QString& path)
{
    // What the child needs is made before the fork: the child touches no lock of the text codecs that another thread
    // may have held at that moment.
    const QString label = fileLabel(path);
    const QByteArray local = QFile::encodeName(path);
    const QString damaged = damagedWorkbook(label).message();
    const QByteArray damagedText = damaged.toUtf8();
    int ends[2];
    // Closed on exec, so that a program that another thread starts meanwhile keeps no end of the pipe open.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw KPFException(damaged);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        throw KPFException(damaged);
    }
    if (child == 0) {
        close(ends[0]);
        QByteArray answer;
        try {
            answer = 'S' + serialized(readWithFreeXL(local, label));
        } catch (const KPFException& failure) {
            answer = 'F' + QByteArray(failure.what());
        } catch (...) {
            answer = 'F' + damagedText;
        }
        for (qint64 written = 0; written < answer.size();) {
            const ssize_t step = write(ends[1], answer.constData() + written, size_t(answer.size() - written));
            if (step <= 0)
                _exit(1);
            written += step;
        }
        // Nothing of the parent's may run here: no handlers at exit, no flushing of its buffers.
        _exit(0);
    }
    close(ends[1]);
    QByteArray answer;
    QString stopped;
    QElapsedTimer clock;
    clock.start();
    char buffer[1 << 16];
    for (;;) {
        const qint64 left = kMostChildMilliseconds - clock.elapsed();
        pollfd waiting{ends[0], POLLIN, 0};
        const int ready = left > 0 ? poll(&waiting, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            stopped = "the reading process took too long";
            break;
        }
        const ssize_t got = ready < 0 ? -1 : read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (quint64(answer.size()) + quint64(got) > kMostUnzippedBytes) {
            stopped = "the reading process handed back too much";
            break;
        }
        answer.append(buffer, int(got));
    }
    close(ends[0]);
    if (!stopped.isEmpty())
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        ;
    if (!stopped.isEmpty())
        throw damagedWorkbook(fileLabel(path), qPrintable(stopped));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.isEmpty()) {
        throw damagedWorkbook(fileLabel(path),
                              qPrintable(QString("the reading process ended with status %1").arg(status)));
    }
    if (answer.startsWith('F'))
        throw KPFException(QString::fromUtf8(answer.mid(1)));
    CellBudget budget{fileLabel(path)};
    return deserialized(answer.mid(1), budget);
}

/// What the parts of a zipped file say they unpack to, by its central directory alone, so that nothing is unpacked
/// before the size is known; none when the directory cannot be read.
std::optional<quint64> unzippedSize(const QByteArray& content)
{
    const auto number = [&content](qint64 at, int bytes) {
        quint64 value = 0;
        for (int byte = bytes - 1; byte >= 0; --byte)
            value = value << 8 | quint8(content[int(at + byte)]);
        return value;
    };
    constexpr qint64 kEndRecord = 22;
    qint64 end = content.size() - kEndRecord;
    // The end record may be followed by a comment of up to 65535 bytes.
    for (const qint64 first = std::max<qint64>(0, end - 0xFFFF); end >= first && number(end, 4) != 0x06054b50; --end)
        ;
    if (end < 0 || number(end, 4) != 0x06054b50)
        return std::nullopt;
    // The marks of a size or count too large for its field, which only an archive of more than 4 GB needs.
    constexpr quint64 kTooLarge = 0xFFFFFFFF;
    quint64 total = 0;
    qint64 at = qint64(number(end + 16, 4));
    for (quint64 entry = number(end + 10, 2); entry > 0; --entry) {
        constexpr qint64 kEntryHeader = 46;
        if (at < 0 || at + kEntryHeader > end || number(at, 4) != 0x02014b50)
            return std::nullopt;
        const quint64 packed = number(at + 20, 4);
        const quint64 size = number(at + 24, 4);
        if (size == kTooLarge || packed == kTooLarge)
            return std::numeric_limits<quint64>::max();
        total += size;
        at += kEntryHeader + qint64(number(at + 28, 2) + number(at + 30, 2) + number(at + 32, 2));
    }
    return total;
}

bool isCompoundFile(const QByteArray& content)
{
    return content.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

/// A zipped workbook with a password is stored as a compound file that holds only the encrypted package.
bool isEncryptedPackage(const QByteArray& content)
{
    static const QByteArray name = QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return content.contains(name);
}

} // namespace

TVNExcelWorkbook readExcelWorkbook(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw KPFException(QString("找不到工作簿%1。").arg(path));
    if (QFileInfo(path).size() > kMostWorkbookBytes)
        throw KPFException(QString("工作簿%1大于%2 MB，无法导入。").arg(fileLabel(path)).arg(kMostWorkbookBytes >> 20));
    const QByteArray content = readFile(path);
    if (content.isEmpty())
        throw KPFException(QString("工作簿%1是空文件，没有可导入的工作表。").arg(fileLabel(path)));

    std::vector<SheetBuilder> sheets;
    if (isCompoundFile(content)) {
        if (isEncryptedPackage(content))
            throw KPFException(QString("工作簿%1已加密，请先在表格软件中取消密码再导入。").arg(fileLabel(path)));
        sheets = readWithFreeXLApart(path);
    } else {
        if (content.startsWith("PK")) {
            const std::optional<quint64> unzipped = unzippedSize(content);
            if (!unzipped)
                throw damagedWorkbook(fileLabel(path));
            if (*unzipped > kMostUnzippedBytes)
                throw KPFException(
                    QString("工作簿%1解压后大于%2 MB，无法导入。").arg(fileLabel(path)).arg(kMostUnzippedBytes >> 20));
        }
        orcus::format_t format = orcus::format_t::unknown;
        try {
            format = orcus::detect(reinterpret_cast<const unsigned char*>(content.constData()), size_t(content.size()));
        } catch (const std::exception&) {
        }
        if (format != orcus::format_t::xlsx && format != orcus::format_t::ods && format != orcus::format_t::xls_xml) {
            if (content.startsWith("PK"))
                throw damagedWorkbook(fileLabel(path));
            throw KPFException(
                QString("%1不是Excel工作簿，请选择.xls、.xlsx、.ods或XML表格文件。").arg(fileLabel(path)));
        }
        // The XML's shape is looked over before the library reads it, and the zipped one's forms made readable.
        std::optional<QByteArray> readable;
        if (format == orcus::format_t::xls_xml) {
            checkXmlShape(fileLabel(path), fileLabel(path), content);
        } else {
            KPFZipParts parts;
            try {
                parts = unpackedParts(content);
            } catch (const std::exception& failure) {
                throw damagedWorkbook(fileLabel(path), failure.what());
            }
            for (const auto& [name, part] : parts) {
                if (name.endsWith(".xml") || name.endsWith(".rels"))
                    checkXmlShape(fileLabel(path), name, part);
            }
            if (format == orcus::format_t::xlsx)
                readable = xlsxInReadableForm(std::move(parts));
            else
                readable = odsInReadableForm(std::move(parts), fileLabel(path), qint64(kMostUnzippedBytes));
        }
        sheets = readWithOrcus(path, readable ? *readable : content, format);
    }

    TVNExcelWorkbook workbook{path, {}};
    bool hasCells = false;
    for (SheetBuilder& sheet : sheets) {
        hasCells = hasCells || sheet.model.rowCount() > 0;
        workbook.sheets.push_back(std::move(sheet.model));
    }
    if (!hasCells)
        throw KPFException(QString("工作簿%1中没有任何数据。").arg(fileLabel(path)));
    return workbook;
}
