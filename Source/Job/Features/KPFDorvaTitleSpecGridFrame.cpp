#include "Source/Job/Features/KPFDorvaTitleSpecGridFrame.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Source/Entry/Common/KPFDorvaDropSelectMultiGridFrame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTextEdit>

namespace {

constexpr char ptnTitleSpec[] = "TitleSpec";
constexpr char pfnExtractKind[] = "ExtractKind";
constexpr char pfnValueList[] = "ValueList";

constexpr char actInsert[] = "VDQ_Insert";
constexpr char actDelete[] = "VDQ_Delete";
constexpr char actMoveUp[] = "VDQ_MoveUp";
constexpr char actMoveDown[] = "VDQ_MoveDown";

constexpr char kValueSeparator[] = "，";

/// Kinds from `Prescribed` on come with the division's template and cannot be deleted.
enum class ExtractKind { Own = 0, Prescribed = 2, SingleChoice = 4, MultipleChoice = 5, Hidden = 32 };

ExtractKind kindOf(const WLXRecord& entry)
{
    return entry.hasField(pfnExtractKind) ? entry.as<ExtractKind>(pfnExtractKind) : ExtractKind::Own;
}

QStringList allowedValues(const WLXRecord& entry)
{
    const QString list = entry.asString(pfnValueList);
    return list.split(list.contains(kValueSeparator) ? kValueSeparator : "、");
}

class KPFDorvaSpecDropSelectMultiGridFrame : public KPFDorvaDropSelectMultiGridFrame
{
protected:
    void getOptions(QStringList& options, QStringList& selected) override
    {
        if (!sourceRecord().hasField(pfnValueList))
            return;
        options = allowedValues(sourceRecord());
        selected = sourceRecord().asString(pfnValue).split(kValueSeparator);
    }

    void setSelection(const QStringList& selected) override
    {
        sourceRecord().setAsString(pfnValue, selected.join(kValueSeparator));
    }
};

struct KPFDorvaTitleSpecGridEventHandler : KPFGridEventHandler
{
    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override
    {
        if (!cell.isField(pfnValue))
            return;
        const ExtractKind kind = kindOf(cell.record);
        style = kind == ExtractKind::SingleChoice     ? ZKREditStyle::DropDownList
                : kind == ExtractKind::MultipleChoice ? ZKREditStyle::DropDownWindow
                                                      : ZKREditStyle::Text;
        handled |= style != ZKREditStyle::Text;
    }

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList&, bool& handled) override
    {
        if (cell.isField(pfnValue) && cell.record.hasField(pfnValueList) && !cell.record.isNull(pfnValueList)) {
            items = allowedValues(cell.record);
            handled = true;
        }
    }

    void onGetDropDownWindow(const WLXGridCell& cell, ZKRWindowComboBoxEx* box, bool&) override
    {
        if (cell.isField(pfnValue))
            popupMultiSelectFrame(uiService(), box, cell.record,
                                  std::make_unique<KPFDorvaSpecDropSelectMultiGridFrame>());
    }
};

QString formatTitleSpecText(const WLXRecordList& entries)
{
    QStringList lines;
    for (const WLXRecord& entry : entries) {
        if (const QString value = entry.asString(pfnValue); !value.isEmpty())
            lines << QString("%1.%2:%3").arg(intToStr(lines.size() + 1), entry.asString(pfnDescription), value);
    }
    return lines.join("\r\n");
}

QString buildTitleSpecText(const WLXRecord& division)
{
    return formatTitleSpecText(KPFDorvaTitleSpecReader().titleSpecRecords(division));
}

} // namespace

void KPFDorvaTitleSpecReader::initFromDivision(const WLXRecord& division)
{
    m_titleSpecs = {};
    m_titleIDField.clear();
    if (!division)
        return;
    const QString table = division.table().fullName();
    QString space;
    if (table.contains(pnsFBFX))
        space = pnsFBFX, m_titleIDField = pfnBQItemTitleID;
    else if (table.contains(pnsCSXM))
        space = pnsCSXM, m_titleIDField = pfnMeasureItemTitleID;
    else
        return;
    m_titleSpecs = division.model().findTable(space + ':' + ptnTitleSpec);
}

WLXRecordList KPFDorvaTitleSpecReader::titleSpecRecords(const WLXRecord& division)
{
    if (!m_titleSpecs)
        initFromDivision(division);
    if (!m_titleSpecs)
        return {};
    return m_titleSpecs.locateAll(m_titleIDField, division.id());
}

void queryTitleSpecCellValue(const QString& column, const WLXRecord& record, QVariant& value, bool& handled)
{
    if (record.isSelfName(ptnFBFXBQItemTitle) && (sameText(column, cidSpec08) || sameText(column, cidSpec))) {
        value = buildTitleSpecText(record);
        handled = true;
    }
}

void KPFDorvaTitleSpecGridFrame::createFrameLayout(QBoxLayout* layout)
{
    constexpr int kRemarkWidth = 560;
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    KPFJobGridFrame::createFrameLayout(row);

    auto* label = new QLabel("备注说明：");
    label->setFixedHeight(25);
    label->setMaximumWidth(kRemarkWidth);
    m_remark = new QTextEdit;
    m_remark->setReadOnly(true);
    m_remark->setMaximumWidth(kRemarkWidth);
    m_remark->setStyleSheet("QTextEdit{border: 1px solid #bfbfbf;}");
    auto* column = new QVBoxLayout;
    column->setContentsMargins(6, 0, 0, 0);
    column->addWidget(label);
    column->addWidget(m_remark);
    row->addLayout(column);

    connect(this, &ZKRFrame::currentRecordChanged, this, &KPFDorvaTitleSpecGridFrame::onCurrentRecordChanged);
}

std::vector<WLXView> KPFDorvaTitleSpecGridFrame::createViews()
{
    m_specs = masterRecord().table().sibling(ptnTitleSpec);
    m_view = m_specs.createView(titleSpecFilter());
    return {m_view};
}

QString KPFDorvaTitleSpecGridFrame::titleSpecFilter() const
{
    const QString ofDivision =
        wlxFilter("(%1=%2)", WLXName{primaryKeyName(masterRecord().table())}, masterRecord().id());
    return m_specs.hasField(pfnExtractKind) ? ofDivision + wlxFilter(" and (ExtractKind<>%1)", ExtractKind::Hidden)
                                            : ofDivision;
}

QString KPFDorvaTitleSpecGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(getJobService()->context()) + "Job/TitleSpec.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaTitleSpecGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaTitleSpecGridEventHandler>();
}

void KPFDorvaTitleSpecGridFrame::createActions(IZKRActionContainer* actions)
{
    actions->add(actInsert, "插入")->setWork(this, &KPFDorvaTitleSpecGridFrame::insertTitleSpec);
    actions->add(actDelete, "删除")->setWork(this, [this] { currentRecord().Delete(); });
    actions->add(actMoveUp, "上移")->setWork(this, [this] { moveBy(-1); });
    actions->add(actMoveDown, "下移")->setWork(this, [this] { moveBy(1); });
}

void KPFDorvaTitleSpecGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    for (const char* action : {actInsert, actDelete, actMoveUp, actMoveDown})
        menu->insertAction(action);
}

void KPFDorvaTitleSpecGridFrame::updateActions()
{
    getActionContainer()->find(actDelete)->setEnabled(currentRecord() &&
                                                      kindOf(currentRecord()) < ExtractKind::Prescribed);
    getActionContainer()->find(actMoveUp)->setEnabled(canMoveUp());
    getActionContainer()->find(actMoveDown)->setEnabled(canMoveDown());
}

void KPFDorvaTitleSpecGridFrame::innerDoMasterRecordChange(const WLXRecord& division)
{
    if (!m_view || !division)
        return;
    m_view.setFilter(titleSpecFilter());
    refresh();
    onCurrentRecordChanged(currentRecord());
}

void KPFDorvaTitleSpecGridFrame::onCurrentRecordChanged(const WLXRecord& entry)
{
    m_remark->setPlainText(entry.hasField(pfnRemark) ? entry.asString(pfnRemark) : QString());
}

void KPFDorvaTitleSpecGridFrame::insertTitleSpec()
{
    const WLXRecord entry = m_specs.newRecord();
    entry.setAsInteger(primaryKeyName(masterRecord().table()), masterRecord().id());
    m_specs.insert(currentRecord() ? currentRecord().recNo() + 1 : 0, entry);
    getGrid()->setCurrentRecord(entry);
    getJobService()->logOperation("分部插入特征条目");
}

void KPFDorvaTitleSpecGridFrame::moveBy(int rows)
{
    m_view.move(currentRow(), currentRow() + rows);
}
