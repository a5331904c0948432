/*
 * Runs a modal picker over the titles and BQ items of a database. executeFBFX builds the grid,
 * chooses the starting row, and keeps the OK button enabled only on rows of the table that may
 * receive items. It returns the row that is current when the dialog is accepted.
 */
#include "Host/Screens/Job/KPFLocationForm.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

class KPFLocationGridFrame : public KPFGridFrame
{
public:
    explicit KPFLocationGridFrame(WLXModel model) : m_model(std::move(model)) {}

protected:
    std::vector<WLXView> createViews() override
    {
        return {directTitleTable(m_model).createView(), m_model.findTable(ptnFBFXBQItem).createView()};
    }
    QString getGridSettingFileName() override { return hostSettingFile("Location.WLF"); }

private:
    WLXModel m_model;
};

} // namespace

KPFLocationForm::KPFLocationForm(QWidget* parent, IZKRUIService* uiService) : ZKRDialog(parent, uiService)
{
    setWindowTitle("选择具体位置");
    resize(560, 460);
}

WLXRecord KPFLocationForm::executeFBFX(const WLXDatabase& database, const QList<int>& currentIDs, const QString& code)
{
    const WLXTable bqItems = database.findTable(ptnFBFXBQItem);
    // A database without a BQ item table takes the titles themselves as places.
    const WLXTable places = bqItems ? bqItems : directTitleTable(database.model());

    // Lives only for this call. As a Qt child it leaves the dialog when it is destroyed, so the
    // dialog has to run before this method returns.
    KPFLocationGridFrame frame(database.model());
    frame.init(this, uiService(), {}, {});
    frame.getGrid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    mainLayout()->addWidget(&frame);

    // Only the first id is tried; an empty list gives -1.
    WLXRecord current = places.findByID(currentIDs.value(0, -1));
    // Pos counts from 1, so "0101" finds the code "010103" but not "020101". An empty text is left
    // out of the search.
    if (!current && !code.isEmpty())
        current = places.locateEx(wlxFilter("Pos(%1, Code) = 1", code));
    // Falls back to the first place when neither id nor code finds a row.
    frame.getGrid()->setCurrentRecord(current ? current : places.first());

    const auto allowPlacesOnly = [this, places](const WLXRecord& row) {
        // Compares tables, so where BQ items are the places a title can be current but not
        // accepted.
        okButton()->setEnabled(row && row.table() == places);
    };
    connect(&frame, &ZKRFrame::currentRecordChanged, this, allowPlacesOnly);
    // The starting row was set before the signal was connected, so its state is applied by hand.
    allowPlacesOnly(frame.currentRecord());
    return KPFCustomTitleDialog::run(*this, parentWidget()) ? frame.currentRecord() : WLXRecord();
}
