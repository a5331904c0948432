#include "Host/UI/Grid/WLXGridDataSource.h"

#include "Host/Base/KPFFailureText.h"
#include "Host/Engine/WLXEngine.h"
#include "Host/Project/KPFProject.h"

#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>

#include <optional>

namespace {

using Handler = ZKRGridEventHandler;

constexpr char kFaultyCell[] = "#错误";
/// Stands in a description in front of each remark that a conversion has added.
constexpr QChar kRemarkSeparator(0x7F);

QString withoutEqualsSign(const QString& expression)
{
    return expression.startsWith('=') ? expression.mid(1) : expression;
}

/// Not a path through a reference.
bool isOwnFieldName(const QString& path)
{
    return !path.contains('.') && !path.contains('~');
}

/// "Unit" or "~ResID.Unit".
WLXField fieldAt(WLXRecord record, const QString& path)
{
    // Most columns show a field of the row itself, and every painted or filled cell asks.
    if (isOwnFieldName(path))
        return record.findField(path);
    QStringList steps = QString(path).remove('~').split('.');
    const QString name = steps.takeLast();
    for (const QString& reference : std::as_const(steps))
        record = record.masterRecord(reference);
    return record.findField(name);
}

bool isChoice(const WLXField& field)
{
    return field.masterTable().hasField(pfnDescription);
}

bool isNumber(const WLXField& field)
{
    return field && (field.dataType() == WLXDataType::Float || field.dataType() == WLXDataType::Integer);
}

WLXValue typedValue(const WLXField& field, const QVariant& value)
{
    if (!isNumber(field) || value.userType() != QMetaType::QString)
        return WLXValue::fromVariant(value);
    const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
    if (text.isEmpty() || field.fieldKind() == WLXFieldKind::Expression)
        return text;
    if (field.dataType() == WLXDataType::Integer ? !isInt(text) : !isNumeric(text))
        throw KPFException(QString("“%1”不是有效的数字，请重新输入。").arg(value.toString()));
    return text;
}

void requireCalculable(const WLXField& field)
{
    const WLXValue value = field.value();
    if ((value.isFloat() || value.isInteger()) && !(std::abs(value.asFloat()) < kLargestFenAmount))
        throw KPFException(QString("数值 %1 太大，金额无法精确到分：请输入绝对值小于 10000000000000 的数。")
                               .arg(QString::number(value.asFloat(), 'f', QLocale::FloatingPointShortest)));
}

/// How a user names the row: by its description, else its code.
QString rowCaption(const WLXRecord& record)
{
    for (const char* field : {pfnDescription, pfnCode}) {
        if (record.hasField(field) && !record.asString(field).isEmpty())
            return record.asString(field);
    }
    return QString("第 %1 行").arg(record.recNo() + 1);
}

/// A typed formula that cannot be worked out: a slip of the user's, which deserves a warning in the user's words.
class KPFUnreadableEntry : public KPFException
{
public:
    KPFUnreadableEntry(const QString& typed, const QString& reason)
        : KPFException(QString("无法计算“%1”：%2。").arg(typed, reason))
    {
    }

    /// The engine speaks of expressions, names and places in them; a user typed a quantity or a price.
    static QString plainReason(const QString& engineMessage)
    {
        static const QRegularExpression unknownName("未知的名称“([^”]*)”");
        if (const QRegularExpressionMatch match = unknownName.match(engineMessage); match.hasMatch())
            return QString("其中的“%1”既不是数字，也不是可以使用的变量").arg(match.captured(1));
        if (engineMessage.contains("除数为零"))
            return "其中有除以零的运算";
        if (engineMessage.contains("缺少") || engineMessage.contains("此处应为"))
            return "算式不完整，请检查括号是否成对、运算符后是否有数";
        if (engineMessage.contains("有多余的内容"))
            return "算式的末尾有多余的内容";
        return "算式有误，只能使用数字、+ - * /、括号和可以使用的变量";
    }
};

/// The row's amount; nothing when it has none, or when it cannot be worked out, which shows in its own cell.
std::optional<double> amountOf(const WLXRecord& row)
{
    if (!row.hasField(pfnAmount))
        return std::nullopt;
    try {
        return row.asFloat(pfnAmount);
    } catch (const WLXException&) {
        return std::nullopt;
    }
}

/// Two numbers that fit can still multiply past what an amount carries, so the row's amount must fit too.
void requireCalculableAmount(const WLXRecord& record)
{
    if (const auto amount = amountOf(record); amount && !(std::abs(*amount) < kLargestFenAmount))
        throw KPFException(
            QString("这样填写后本行的金额为 %1 元，超出了能精确到分的范围，请检查本行的数量、单价和费率。")
                .arg(QString::number(*amount, 'f', 0)));
}

std::optional<double> unitProjectCost(const WLXModel& model)
{
    const WLXTable values = model.findTable(ptnProjectValues);
    return values ? amountOf(values.first()) : std::nullopt;
}

/// A price reaches the unit project's cost through every norm item that uses the resource, so the cost must fit as
/// well. A cost that a file brought in beyond that may still be brought down.
void requireCalculableCost(const std::optional<double>& before, const std::optional<double>& after)
{
    if (after && !(std::abs(*after) < kLargestFenAmount) && !(before && std::abs(*after) <= std::abs(*before)))
        throw KPFException(QString("这样填写后本工程的造价为 %1 元，超出了能精确到分的范围，请检查所填的数。")
                               .arg(QString::number(*after, 'f', 0)));
}

/// Numbers in a grid are written out in full, never as 1e+20.
QString fixedText(const WLXValue& value)
{
    const QString text = value.asString();
    return value.isFloat() && text.contains('e') ? QString::number(value.asFloat(), 'f', QLocale::FloatingPointShortest)
                                                 : text;
}

/// What a filled cell takes from the cell above: the stored value rather than the text that stands for it.
QVariant storedValue(const WLXField& field)
{
    return field.fieldKind() == WLXFieldKind::Expression ? field.expression() : field.value().toVariant();
}

} // namespace

WLXValue wlxTypedEntry(const WLXField& field, const QVariant& value)
{
    return typedValue(field, value);
}

WLXGridDataSource::~WLXGridDataSource()
{
    if (m_observed)
        m_observed.removeObserver(this);
}

void WLXGridDataSource::setViews(std::vector<WLXView> views)
{
    viewNodes() = std::move(views);
    if (m_observed)
        m_observed.removeObserver(this);
    m_observed = model();
    if (m_observed)
        m_observed.addObserver(this);
    m_needsReset = true;
    sync();
}

void WLXGridDataSource::sync()
{
    // A handler at work holds its row's node, and its editor is still open.
    if (m_isEditing || !(m_hasNews || m_needsReset || isStale()))
        return;
    m_hasNews = false;
    if (m_needsReset || isStale())
        resetRows();
    emit synced();
}

void WLXGridDataSource::reload()
{
    for (const WLXView& view : viewNodes()) {
        if (view)
            view.refresh();
    }
    m_needsReset = true;
    sync();
}

void WLXGridDataSource::modelChanged()
{
    if (!std::exchange(m_hasNews, true))
        QTimer::singleShot(0, this, [this] { sync(); });
}

void WLXGridDataSource::resetRows()
{
    beginResetModel();
    m_needsReset = false;
    m_rows.clear();
    m_rowOf.clear();
    QString failure;
    try {
        setActive(true);
        addRows(rootRowNode());
    } catch (const KPFException& exception) {
        failure = exception.message();
        setActive(false);
    }
    endResetModel();
    if (!failure.isEmpty())
        TXRBMessageBox::error(failure);
}

void WLXGridDataSource::addRows(const WLXCustomRowNode& parent)
{
    for (WLXCustomRowNode* node : parent.children()) {
        m_rowOf.insert(node->record(), int(m_rows.size()));
        m_rows.push_back(node);
        if (isExpanded(node->record()))
            addRows(*node);
    }
}

void WLXGridDataSource::setExpanded(const WLXRecord& record, bool expanded)
{
    if (isExpanded(record) == expanded)
        return;
    if (expanded)
        m_folded.remove(record);
    else
        m_folded.insert(record);
    m_needsReset = true;
    sync();
}

void WLXGridDataSource::reveal(const WLXRecord& record)
{
    sync();
    const WLXCustomRowNode* node = findNode(record);
    for (node = node ? node->parent() : nullptr; node; node = node->parent())
        m_needsReset |= m_folded.remove(node->record());
    sync();
}

bool WLXGridDataSource::isColumnVisible(int col) const
{
    const QString condition = withoutEqualsSign(m_setting.colSettings().at(col).visibleCondition);
    const WLXTable option = model().findTable(ptnOption);
    try {
        return (option ? option.evaluate(condition) : wlx::evaluate(condition)).asBoolean();
    } catch (const WLXException&) {
        // Better a column too many than figures that cannot be reached.
        return true;
    }
}

WLXGridCell WLXGridDataSource::cell(int row, int col) const
{
    WLXGridCell cell{nodeAt(row), row, col, columnIdentity(col), recordAt(row), {}};
    if (cell.record && col >= 0 && col < columnCount())
        cell.field = fieldAt(cell.record, fieldPath(col, cell.record.table()));
    return cell;
}

QString WLXGridDataSource::fieldPath(int col, const WLXTable& table) const
{
    const WLXFieldSetting setting = m_setting.colSettings()[col].fieldSettingFor(table);
    const bool showsField = setting.editFieldName.isEmpty() && setting.displayExpr.startsWith('#');
    return showsField ? setting.displayExpr.mid(1) : setting.editFieldName;
}

bool WLXGridDataSource::isEditable(const WLXGridCell& cell) const
{
    if (!cell.record)
        return false;
    const ZKRColSetting& column = m_setting.colSettings()[cell.col];
    const bool byItself = cell.field && !column.isReadOnly && cell.field.fieldSchema().isWritable() &&
                          !column.fieldSettingFor(cell.record.table()).editFieldName.isEmpty();
    bool editable = byItself;
    return m_editorModeListeners.ask(&Handler::onQueryEditorMode, cell, editable) ? editable : byItself;
}

ZKREditStyle WLXGridDataSource::editStyle(const WLXGridCell& cell) const
{
    ZKREditStyle style = ZKREditStyle::Text;
    if (cell.field && cell.field.dataType() == WLXDataType::Boolean)
        style = ZKREditStyle::CheckBox;
    else if (isChoice(cell.field))
        style = ZKREditStyle::DropDownList;
    m_listeners.ask(&Handler::onQueryEditStyle, cell, style);
    return style;
}

WLXGridDataSource::DropDownList WLXGridDataSource::dropDownList(const WLXGridCell& cell) const
{
    DropDownList list;
    for (const WLXRecord& choice : isChoice(cell.field) ? cell.field.masterTable().records() : WLXRecordList()) {
        list.items << choice.asString(pfnDescription);
        list.values << intToStr(choice.id());
    }
    m_listeners.ask(&Handler::onGetDropDownList, cell, list.items, list.values);
    return list;
}

bool WLXGridDataSource::enter(const WLXGridCell& cell, const QVariant& value)
{
    return runEdit(editCaption(cell), [&] { return store(cell, value) && edited(cell); });
}

bool WLXGridDataSource::choose(const WLXGridCell& cell, const QString& item, const QString& value)
{
    return runEdit(editCaption(cell), [&] {
        return m_listeners.ask(&Handler::onItemViewListSelected, cell, item, value) ||
               (store(cell, value) && edited(cell));
    });
}

bool WLXGridDataSource::edited(const WLXGridCell& cell)
{
    m_listeners.ask(&Handler::onAfterEdit, cell);
    return true;
}

bool WLXGridDataSource::fillDown(const WLXGridRect& range)
{
    return runEdit("向下填充", [&] {
        bool canFill = range.bottom > range.top;
        if (canFill)
            m_listeners.ask(&Handler::onQueryCanFill, range, canFill);
        const WLXGridRect source{range.top, range.left, range.top, range.right};
        const WLXGridRect target{range.top + 1, range.left, range.bottom, range.right};
        if (!canFill)
            return false;
        if (!m_listeners.ask(&Handler::onRangeFill, source, target))
            fillCells(source, target);
        m_listeners.ask(&Handler::onAfterRangeFill, source, target);
        return true;
    });
}

void WLXGridDataSource::fillCells(const WLXGridRect& source, const WLXGridRect& target)
{
    for (int col = source.left; col <= source.right; ++col) {
        const WLXGridCell fromCell = cell(source.top, col);
        const WLXField from = isColumnVisible(col) ? fromCell.field : WLXField();
        // A column shows the same field in every row of a table, or none where the table lacks a field of its own
        // name, so such a table is passed over whole: a fill down a tree crosses many rows of its other levels.
        std::vector<WLXTable> otherFields;
        // The rows of one table stand together, and share the path to their field.
        const QString identity = columnIdentity(col);
        WLXTable pathTable;
        QString path;
        for (int row = target.top; from && row <= target.bottom; ++row) {
            const WLXRecord record = recordAt(row);
            if (record && std::find(otherFields.begin(), otherFields.end(), record.table()) != otherFields.end())
                continue;
            if (record && !(record.table() == pathTable)) {
                pathTable = record.table();
                path = fieldPath(col, pathTable);
            }
            const WLXGridCell to{nodeAt(row), row, col, identity, record, record ? fieldAt(record, path) : WLXField()};
            if (to.field.fieldSchema() != from.fieldSchema()) {
                if (record && (to.field || isOwnFieldName(path)))
                    otherFields.push_back(pathTable);
                continue;
            }
            bool allowed = true;
            m_listeners.ask(&Handler::onQueryCanFillCell, fromCell, to, allowed);
            if (allowed)
                store(to, storedValue(from));
        }
    }
}

bool WLXGridDataSource::click(const WLXGridCell& cell, void (Handler::*callback)(const WLXGridCell&, bool&))
{
    return runEdit(editCaption(cell), [&] { return m_listeners.ask(callback, cell); });
}

bool WLXGridDataSource::notify(const WLXGridCell& cell, void (Handler::*callback)(const WLXGridCell&, bool&))
{
    return model() && m_listeners.ask(callback, cell);
}

QString WLXGridDataSource::editCaption(const WLXGridCell& cell) const
{
    const int count = int(m_setting.colSettings().size());
    const QString column = cell.col >= 0 && cell.col < count ? m_setting.colSettings()[cell.col].caption : QString();
    return column.isEmpty() ? QString("修改") : "修改" + column;
}

bool WLXGridDataSource::runEdit(const QString& caption, const std::function<bool()>& edit)
{
    if (!model())
        return false;
    bool done = false;
    {
        const KPFHistory::Action action(caption);
        const QScopedValueRollback editing(m_isEditing, true);
        try {
            WLXTransactionGuard transaction(model());
            const std::optional<double> costBefore = unitProjectCost(model());
            const bool result = edit();
            requireCalculableCost(costBefore, unitProjectCost(model()));
            transaction.commit();
            done = result;
        } catch (const KPFUnreadableEntry& failure) {
            TXRBMessageBox::warn(failure.message());
            emit editRefused();
        } catch (const std::exception& failure) {
            TXRBMessageBox::tip(userMessageOf(failure));
            emit editRefused();
        }
    }
    // A message box may have let the pending sync run in vain.
    m_hasNews = false;
    modelChanged();
    return done;
}

bool WLXGridDataSource::store(const WLXGridCell& cell, QVariant value)
{
    // What was typed is needed only to tell the user what failed; a fill stores many cells.
    const QVariant entered = value;
    try {
        return storeChecked(cell, std::move(value));
    } catch (const WLXException& failure) {
        const QString typed = entered.toString();
        // Whether the grid or a page's handler wrote it, a typed formula that cannot be worked out is the user's slip,
        // and the calculator names fields where the user knows rows.
        const bool isCycle = dynamic_cast<const WLXGraphCircularRefException*>(&failure);
        if (!cell.field || cell.field.fieldKind() != WLXFieldKind::Expression) {
            if (!isCycle)
                throw;
            throw KPFException(QString("这样填写后，“%1”一行的计算会直接或间接地用到它自己的结果，无法计算，请修改。")
                                   .arg(rowCaption(cell.record)));
        }
        throw KPFUnreadableEntry(typed,
                                 isCycle ? QString("这样“%1”一行的计算会用到它自己的结果").arg(rowCaption(cell.record))
                                         : KPFUnreadableEntry::plainReason(failure.message()));
    }
}

bool WLXGridDataSource::storeChecked(const WLXGridCell& cell, QVariant value)
{
    if (!isEditable(cell))
        return false;
    bool accept = true;
    const bool handled = m_editHideListeners.ask(&Handler::onQueryEditHide, cell, value, accept);
    if (accept && !handled && cell.field) {
        cell.field.setValue(typedValue(cell.field, value));
        // A faulty expression shows only when it is read.
        cell.field.value();
    }
    // Whoever wrote it, a number too large to price is refused, and the edit is undone.
    if (accept && cell.field && cell.field.dataType() == WLXDataType::Float) {
        requireCalculable(cell.field);
        requireCalculableAmount(cell.record);
    }
    return accept;
}

QVariant WLXGridDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? QVariant(m_setting.colSettings().value(section).caption) : section + 1;
}

Qt::ItemFlags WLXGridDataSource::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    try {
        if (const WLXGridCell at = cell(index.row(), index.column()); isEditable(at))
            flags |= editStyle(at) == ZKREditStyle::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    } catch (const std::exception&) {
        // Asked while painting, where nothing can be reported; the cell stays read-only.
    }
    return flags;
}

QVariant WLXGridDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !nodeAt(index.row()) || index.column() >= columnCount())
        return {};
    try {
        return cellData(cell(index.row(), index.column()), role);
    } catch (const std::exception& failure) {
        if (role == Qt::DisplayRole)
            return kFaultyCell;
        return role == Qt::ToolTipRole ? QString::fromUtf8(failure.what()) : QVariant();
    }
}

bool WLXGridDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return enter(cell(index.row(), index.column()),
                 role == Qt::CheckStateRole ? QVariant(value == Qt::Checked) : value);
}

QVariant WLXGridDataSource::cellData(const WLXGridCell& cell, int role) const
{
    switch (role) {
    case Qt::ToolTipRole:
        // A handler may give the cell a tip of its own, an empty one included; otherwise the tip is the text.
        if (QVariant tip; m_listeners.ask(&Handler::onQueryCellAttribute, cell, role, tip))
            return tip;
        [[fallthrough]];
    case Qt::DisplayRole:
        return editStyle(cell) == ZKREditStyle::CheckBox ? QString() : displayText(cell);
    case Qt::CheckStateRole:
        if (editStyle(cell) != ZKREditStyle::CheckBox)
            return {};
        return displayValue(cell).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return editValue(cell);
    case Qt::TextAlignmentRole:
        return int(alignment(cell) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return attribute(cell, role);
    default:
        return {};
    }
}

QVariant WLXGridDataSource::displayValue(const WLXGridCell& cell) const
{
    const QString expression = m_setting.colSettings()[cell.col].fieldSettingFor(cell.record.table()).displayExpr;
    QVariant value;
    if (!expression.isEmpty() && !expression.startsWith('#')) {
        value = cell.record.evaluate(withoutEqualsSign(expression)).toVariant();
    } else if (isChoice(cell.field)) {
        const WLXRecord choice = cell.field.masterRecord();
        value = choice ? choice.asString(pfnDescription) : QString();
    } else if (cell.field) {
        value = cell.field.value().toVariant();
        value = listedText(cell, value);
    }
    m_listeners.ask(&Handler::onQueryCellValue, cell, value);
    return value;
}

QVariant WLXGridDataSource::listedText(const WLXGridCell& cell, const QVariant& stored) const
{
    // A list of its own pairs a stored value with the text that the user picked.
    if (isChoice(cell.field) || editStyle(cell) != ZKREditStyle::DropDownList)
        return stored;
    const DropDownList list = dropDownList(cell);
    const int index = list.values.indexOf(stored.toString());
    return index >= 0 && index < list.items.size() ? QVariant(list.items.at(index)) : stored;
}

QString WLXGridDataSource::displayText(const WLXGridCell& cell) const
{
    const WLXValue value = WLXValue::fromVariant(displayValue(cell));
    const int decimals = m_setting.colSettings()[cell.col].decimals;
    if (decimals >= 0 && (value.isFloat() || value.isInteger()))
        return QString::number(fRound(value.asFloat(), decimals), 'f', decimals);
    return fixedText(value).replace(kRemarkSeparator, ' ');
}

QVariant WLXGridDataSource::editValue(const WLXGridCell& cell) const
{
    QVariant value = cell.field ? cell.field.expression() : QString();
    m_listeners.ask(&Handler::onGetEditText, cell, value);
    return value;
}

QVariant WLXGridDataSource::attribute(const WLXGridCell& cell, int role) const
{
    QVariant value;
    m_listeners.ask(&Handler::onQueryCellAttribute, cell, role, value);
    return value;
}

Qt::Alignment WLXGridDataSource::alignment(const WLXGridCell& cell) const
{
    const ZKRColSetting& column = m_setting.colSettings()[cell.col];
    switch (column.alignment) {
    case ZKRHorzAlignment::Left:
        return Qt::AlignLeft;
    case ZKRHorzAlignment::Center:
        return Qt::AlignHCenter;
    case ZKRHorzAlignment::Right:
        return Qt::AlignRight;
    default:
        return column.decimals >= 0 || (cell.field && cell.field.dataType() == WLXDataType::Float) ? Qt::AlignRight
                                                                                                   : Qt::AlignLeft;
    }
}
