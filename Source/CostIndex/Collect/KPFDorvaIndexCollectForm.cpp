/*
 * Lets the user type building areas in a grid over the bid's own node table, inside one
 * transaction. The form opens the transaction, builds the grid frame and ends or rolls back
 * through closeTransaction, which m_open limits to one run. The frame chooses the rows and hands
 * the bid to a handler, whose callbacks decide what each cell shows, whether it can be edited and
 * what is stored. Edits go straight into the model, so a cancel relies on the rollback alone.
 */
#include "Source/CostIndex/Collect/KPFDorvaIndexCollectForm.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Project/KPFProject.h"
#include "Host/UI/Grid/WLXGridDataSource.h"
#include "Source/CostIndex/KPFDorvaIndexDialogs.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"

#include <QColor>

namespace {

constexpr char fnBuildArea[] = "BuildArea";
constexpr char kRefusedArea[] = "输入不合法，请输入大于零的数字";
/// The background of the cells that are not typed.
const QColor kFixedCell(251, 251, 195, 255);

} // namespace

KPFDorvaIndexCollectForm::KPFDorvaIndexCollectForm(QWidget* parent, IZKRUIService* uiService, IKPFBidService* bid)
    : ZKRDialog(parent, uiService), m_bid(bid)
{
    // The transaction opens before the grid exists, so no edit made through the grid can fall
    // outside it.
    m_bid->model().beginTransaction();
    m_open = true;
    initUI();
}

KPFDorvaIndexCollectForm::~KPFDorvaIndexCollectForm()
{
    // A form that is closed in a way that neither keeps nor undoes must not leave the bid in a transaction.
    if (m_open)
        closeTransaction(false);
    m_bid = nullptr;
}

void KPFDorvaIndexCollectForm::accept()
{
    // Ending the transaction here also clears m_open; otherwise the destructor would roll the
    // typed areas back.
    closeTransaction(true);
    ZKRDialog::accept();
}

void KPFDorvaIndexCollectForm::reject()
{
    closeTransaction(false);
    ZKRDialog::reject();
}

void KPFDorvaIndexCollectForm::closeTransaction(bool keep)
{
    if (!m_open)
        return;
    // Cleared before the model is called, so a later call, such as the destructor's after accept,
    // returns at once.
    m_open = false;
    if (keep)
        m_bid->model().endTransaction();
    else
        m_bid->model().rollback();
}

void KPFDorvaIndexCollectForm::initUI()
{
    m_frame = new KPFDorvaIndexCollectGridFrame(this);
    m_frame->init(this, uiService(), {}, "KPFDorvaIndexCollectGridFrame");
    resize(640, 360);
    // Comes after init, because placeIndexGrid reads the frame's data source to select the first
    // row.
    placeIndexGrid(*this, mainLayout(), *m_frame);
}

KPFDorvaIndexCollectGridFrame::KPFDorvaIndexCollectGridFrame(KPFDorvaIndexCollectForm* form)
    : m_form(form), m_bid(form->bidService())
{
    setFrameShape(QFrame::StyledPanel);
}

std::vector<WLXView> KPFDorvaIndexCollectGridFrame::createViews()
{
    // A node must be a unit project and use one of the two 2018 norm databases; a unit project on
    // another database gets no row.
    return {
        m_bid->model()
            .table(ptnBidNode)
            .createView(wlxFilter("(%1 = %2) and ((NormDBID = %3) or (NormDBID = %4))", WLXName{pfnNodeType},
                                  int(NodeType::UnitProject), int(NormDB::Building2018), int(NormDB::Decoration2018)))};
}

QString KPFDorvaIndexCollectGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(m_bid->context()) + "Bid/IndexCollect.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaIndexCollectGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaIndexCollectHandler>(m_bid);
}

void KPFDorvaIndexCollectHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& /*handled*/)
{
    // The database is shown by its name; its number means nothing to the user.
    if (!m_bid || !cell.record || !cell.isField(pfnNormDBID))
        return;
    // When the id is not found, value stays as it came in.
    if (const INormDBInfo* normDB = m_bid->context().normDBList().findNormDB(cell.record.asInteger(pfnNormDBID)))
        value = normDB->name();
}

void KPFDorvaIndexCollectHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& /*handled*/)
{
    if (cell.record && cell.isField(fnBuildArea))
        style = ZKREditStyle::Text;
}

void KPFDorvaIndexCollectHandler::onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled)
{
    if (cell.record && !cell.isField(fnBuildArea)) {
        editable = false;
        handled = true;
    }
}

void KPFDorvaIndexCollectHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled)
{
    const QString text = trim(KPFStrUtils::getEnglishString(value.toString()));
    if (!cell.record || !cell.field)
        return;
    // Tested before the field is, so an emptied cell gives "0" in whatever column it lies, and
    // handled is left unset.
    if (text.isEmpty()) {
        value = QString::number(0);
        return;
    }
    if (!cell.isField(fnBuildArea))
        return;
    handled = true;
    // Zero passes: only what is no number, or has a minus sign, is refused.
    if (!isNumeric(text) || text.contains('-')) {
        TXRBMessageBox::tip(kRefusedArea);
        accept = false;
        return;
    }
    cell.field.setAsString(text);
}

void KPFDorvaIndexCollectHandler::onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value,
                                                       bool& handled)
{
    if (role == Qt::BackgroundRole && cell.record && cell.field && !cell.isField(fnBuildArea)) {
        value = kFixedCell;
        handled = true;
    }
}
