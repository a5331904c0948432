/*
 * Shows the index analysis as a grid of section titles and their lines, and lets the user edit the
 * content column. The form prepares the data object before it builds the grid, because the grid's
 * views are made from the filled working rows; accept() writes them back to the bid. The grid's
 * handler picks the editor, the display text and the check on leaving a cell by the type number of
 * the line. Contents are held as text, dates among them as yyyy-MM-dd. The long text lines go
 * through a handler of their own, which the grid's handler owns.
 */
#include "Source/CostIndex/Analysis/KPFDorvaIndexAnalysisForm.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/UI/Grid/WLXGridDataSource.h"
#include "Host/UI/KPFEditForm.h"
#include "Source/CostIndex/KPFDorvaIndexDialogs.h"

#include <QColor>
#include <QDate>
#include <QFile>

namespace {

constexpr char tnIndexAnalysis[] = "IndexAnalysis";
constexpr char tnIndexAnalysisTitle[] = "IndexAnalysisTitle";
constexpr char kRefusedNumber[] = "输入不合法，请输入大于零的数字";
constexpr char kStoredDate[] = "yyyy-MM-dd";
/// A price list is published by the month.
constexpr char kMonth[] = "yyyy-MM";
constexpr char kPriceList[] = "信息价";

// These are the values of a line's type field. A number without a name here, such as 2, takes the
// default branches: it is edited as text and stored as typed.
enum LineType { LongText = 1, Number = 3, Choice = 4, Date = 5, OtherNumber = 6 };

const QColor kLineCell(251, 249, 217);
const QColor kTitleRow(255, 255, 245);

// Titles and lines share one grid, so the table name tells them apart. The record and the field
// are tested first because a cell may lack either.
bool isLine(const WLXGridCell& cell)
{
    return cell.record && cell.field && cell.record.table().isSelfName(tnIndexAnalysis);
}

bool isValue(const WLXGridCell& cell)
{
    return isLine(cell) && cell.isField(pfnContent);
}

int typeOf(const WLXRecord& line)
{
    return line.asInteger(pfnType);
}

/// Two lines take a longer text with a button; the pair is as the region's forms have it.
bool hasButton(const WLXRecord& line)
{
    const QString description = line.asString(pfnDescription);
    return sameText(description, "其他说明") || sameText(description, "桥基特征");
}

/// The two lines whose long text opens in the plain edit form.
bool hasEditForm(const WLXRecord& line)
{
    const QString description = line.asString(pfnDescription);
    return sameText(description, "其他说明") || sameText(description, "桥基说明");
}

} // namespace

KPFDorvaIndexAnalysisForm::KPFDorvaIndexAnalysisForm(QWidget* parent, IZKRUIService* uiService, IKPFBidService* bid,
                                                     int kind, int width, int height)
    : ZKRDialog(parent, uiService), m_bid(bid), m_data(std::make_unique<KPFDorvaIndexAnalysisData>(bid, kind)),
      m_width(width), m_height(height)
{
    // The order matters: the titles and rows need the opened tables, and the grid needs the loaded
    // rows. initTitles() may already write to the bid here, before the user confirms anything.
    m_data->openTables();
    m_data->initTitles();
    m_data->loadRows();
    initGridFrame();
}

KPFDorvaIndexAnalysisForm::~KPFDorvaIndexAnalysisForm() = default;

void KPFDorvaIndexAnalysisForm::accept()
{
    // Saving comes before the base class closes the dialog. Leaving it in another way does not
    // pass here, so edited lines stay in the working copy.
    m_data->saveRows();
    ZKRDialog::accept();
}

void KPFDorvaIndexAnalysisForm::applyRegionStyleSheet()
{
    QFile sheet(resolvePath(KPFInstallPathUtils::getJOVRegionPath(m_bid->context()) + "Qss/IndexAnalysisDialog.qss"));
    // A region without a style sheet, or with one that cannot be opened, keeps the style in force.
    if (sheet.exists() && sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void KPFDorvaIndexAnalysisForm::initGridFrame()
{
    m_frame = new KPFDorvaIndexAnalysisGridFrame(this);
    m_frame->init(this, uiService(), {}, "KPFDorvaIndexAnalysisGridFrame");
    resize(m_width, m_height);
    placeIndexGrid(*this, mainLayout(), *m_frame);
}

std::vector<WLXView> KPFDorvaIndexAnalysisGridFrame::createViews()
{
    const KPFDorvaIndexAnalysisData& data = m_form->data();
    if (!data.workingRows() || !data.templateTitles())
        return {};
    // A section without a line of this analysis is not shown.
    for (const WLXRecord& title : data.templateTitles().records()) {
        // The flag has to be cleared before the view below filters by it. It is changed in the
        // template's titles, not in those copied to the bid. It is never set to true here, so a
        // section that the template hides stays hidden even if it has lines.
        if (data.workingRows().createRecordList(wlxFilter("IndexAnalysisTitleID = %1", title.id())).isEmpty())
            title.setAsBoolean("isNeedShow", false);
    }
    return {data.templateTitles().createView("isNeedShow = true"), data.workingRows().createView()};
}

QString KPFDorvaIndexAnalysisGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(m_bid->context()) + "Bid/IndexAnalysis.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaIndexAnalysisGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaIndexAnalysisHandler>(this);
}

// Narrows the base class's match to lines of the long text type, since the content column also
// holds numbers, dates and choices.
bool KPFContentFieldHandler::isMatched(const WLXField& field, const WLXRecord& record) const
{
    return KPFMemoFieldHandler::isMatched(field, record) && typeOf(record) == LongText;
}

void KPFContentFieldHandler::onEditButtonClick(const WLXGridCell& cell, bool& handled)
{
    if (!isMatched(cell.field, cell.record))
        return;
    // Lines without the edit form go to the base class's own editor.
    if (!hasEditForm(cell.record)) {
        KPFMemoFieldHandler::onEditButtonClick(cell, handled);
        return;
    }
    // The click counts as handled even if the user cancels the form; the cell is written only when
    // the form is confirmed.
    handled = true;
    QString text;
    if (KPFEditForm::execute(memoUIService(), columnCaption(cell), cell.field.asString(), text, {}, {}))
        writeCell(cell, text);
}

KPFDorvaIndexAnalysisHandler::KPFDorvaIndexAnalysisHandler(KPFDorvaIndexAnalysisGridFrame* frame)
    : m_frame(frame), m_content(std::make_unique<KPFContentFieldHandler>(
                          frame->getGrid(), frame->uiService(), tnIndexAnalysis, QStringList{pfnContent}, false))
{
}

void KPFDorvaIndexAnalysisHandler::attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource)
{
    KPFGridEventHandler::attachGridEvent(uiService, dataSource);
    // Only a plain pointer is passed on; m_content keeps the ownership, which is why the
    // destructor has to take the handler out again.
    addHandler(m_content.get());
}

KPFDorvaIndexAnalysisHandler::~KPFDorvaIndexAnalysisHandler()
{
    // The destructor's body runs before the members and the base class are destroyed, so the
    // handler is taken out while it still exists.
    removeHandler(m_content.get());
}

void KPFDorvaIndexAnalysisHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled)
{
    if (!isValue(cell))
        return;
    switch (typeOf(cell.record)) {
    case Choice:
        style = ZKREditStyle::DropDownList;
        handled = true;
        break;
    case Date:
        style = ZKREditStyle::Date;
        handled = true;
        break;
    default:
        // Unlike the two cases above, this sets a style but leaves handled as it came in.
        style = hasButton(cell.record) ? ZKREditStyle::TextWithButton : ZKREditStyle::Text;
        break;
    }
}

void KPFDorvaIndexAnalysisHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items,
                                                     QStringList& /*values*/, bool& handled)
{
    if (!isValue(cell) || typeOf(cell.record) != Choice)
        return;
    // The list offers texts without separate values. The chosen text itself is stored, through the
    // default branch of onQueryEditHide().
    items = m_frame->form()->data().choices(cell.record);
    handled = true;
}

void KPFDorvaIndexAnalysisHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& /*handled*/)
{
    if (isValue(cell) && typeOf(cell.record) == Date &&
        cell.record.asString(pfnDescription).contains(kPriceList, Qt::CaseInsensitive)) {
        // A price list date stored as 2023-05-01 is shown as 2023-05, while the stored text keeps
        // its day. Content that does not read as a date is shown unchanged.
        const QDate date = QDate::fromString(cell.field.asString(), kStoredDate);
        if (date.isValid())
            value = date.toString(kMonth);
    }
}

void KPFDorvaIndexAnalysisHandler::onGetEditText(const WLXGridCell& cell, QVariant& value, bool& handled)
{
    handled = bool(cell.record) && bool(cell.field);
    // The editor gets the full date even where the cell shows only the month. Content that is no
    // valid date gives an empty text, so the editor starts blank.
    if (isValue(cell) && typeOf(cell.record) == Date)
        value = QDate::fromString(cell.field.asString(), kStoredDate).toString(kStoredDate);
}

void KPFDorvaIndexAnalysisHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept,
                                                   bool& handled)
{
    if (!cell.record || !cell.field)
        return;
    // The converted and trimmed text is used for the checks and for storing numbers and dates;
    // free text is stored from the original value, spaces included.
    const QString text = trim(KPFStrUtils::getEnglishString(value.toString()));
    // An emptied cell returns before handled is set, so clearing a value skips the checks by type.
    if (text.isEmpty() || !cell.isField(pfnContent))
        return;
    handled = true;
    switch (typeOf(cell.record)) {
    case Number:
    case OtherNumber:
        // Zero passes: only what is no number, or has a minus sign, is refused.
        if (!isNumeric(text) || text.contains('-')) {
            TXRBMessageBox::tip(kRefusedNumber);
            accept = false;
            return;
        }
        cell.field.setAsString(text);
        break;
    case Date: {
        // The full form is tried first, then the month alone. A month without a day reads as its
        // first day, so 2023-05 is stored as 2023-05-01.
        const QDate date = QDate::fromString(text, kStoredDate).isValid() ? QDate::fromString(text, kStoredDate)
                                                                          : QDate::fromString(text, kMonth);
        // What reads as no date keeps the date that was there.
        if (!date.isValid()) {
            // Refused without a message, unlike a wrong number.
            accept = false;
            return;
        }
        cell.field.setAsString(date.toString(kStoredDate));
        break;
    }
    default:
        cell.field.setAsString(value.toString());
        break;
    }
}

void KPFDorvaIndexAnalysisHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value,
                                                        bool& handled)
{
    if (role != Qt::BackgroundRole || !cell.record)
        return;
    // The content cells of a line are left unpainted, which sets the editable column apart from
    // the rest; a title row is coloured across all its cells.
    if (cell.record.table().isSelfName(tnIndexAnalysis) && !cell.isField(pfnContent)) {
        value = kLineCell;
        handled = true;
    } else if (cell.record.table().isSelfName(tnIndexAnalysisTitle)) {
        value = kTitleRow;
        handled = true;
    }
}
