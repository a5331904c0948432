/*
 * Lets the user pair concrete items with the norms to extract for them and say where the new items
 * go, then runs the extraction. The rows live in m_relationModel, a working model that the grid
 * edits, while the project model is touched only from doExtract(). showModal() calls initUI(),
 * which fills the location types and shows the grid; changing the type decides whether the common
 * location panel and the location column are visible. OK leads through accept() to doExtract(),
 * where checkAccept() may still refuse. Subclasses vary the steps through initUI(),
 * updateLocations() and checkAccept().
 */
#include "Host/Screens/Conversion/KPFFormboardLinkForm.h"

#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Screens/Job/KPFLocationForm.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

constexpr char kLocationColumn[] = "位置";

class KPFConcreteLinkGridEventHandler : public KPFGridEventHandler
{
public:
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        // Rows flagged as BQ items cannot be edited in any column.
        if (cell.record.asBoolean(pfnIsBQItem)) {
            editable = false;
            handled = true;
        }
    }

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool&) override
    {
        // The first entry carries an empty value, which onItemViewListSelected() turns into a null
        // relation.
        items = QStringList{"(不提取)"};
        values = QStringList{""};
        // Only relations for this row's concrete code, database id and relation type are offered.
        const QString filter =
            wlxFilter("(ConcreteCode = %1) and (DBID = %2) and (RelationType = %3)", cell.record.asString(pfnCode),
                      cell.record.asInteger(pfnDBID), cell.record.asInteger(pfnRelationType));
        for (const WLXRecord& relation : cell.field.masterTable().createRecordList(filter)) {
            items << relation.asString(pfnDescription);
            values << intToStr(relation.id());
        }
    }

    /// Another norm brings its own content and BQ code.
    void onItemViewListSelected(const WLXGridCell& cell, const QString&, const QString& value, bool& handled) override
    {
        handled = true;
        // Picking the same norm again must not wipe the factor that the user has typed.
        if (value == cell.field.asString())
            return;
        cell.field.setValue(value.isEmpty() ? WLXValue() : WLXValue(value.toInt()));
        cell.record.setIsNull(pfnFactor);
        // Read before setDefaultBQCode(), which may replace it.
        const QString oldCode = cell.record.asString(pfnDefaultBQCode12);
        getOwnerGrid()->getJobService()->service<IKPFConcreteLinkService>().setDefaultBQCode(cell.record);
        // A location that followed from the old code does not hold for the new one.
        const QString code = cell.record.asString(pfnDefaultBQCode12);
        // The location counts as following from the old code when its text contains the first nine
        // characters. With 010502001001 as old code, a location containing 010502001 is reset to
        // the new code, while one chosen elsewhere stays. The check for an empty old code matters,
        // since any text contains an empty string.
        if (!oldCode.isEmpty() && code != oldCode && cell.record.asString(pfnPosition).contains(oldCode.left(9))) {
            cell.record.setIsNull(pfnPositionID);
            cell.record.setAsString(pfnPosition, code);
        }
    }
};

} // namespace

void KPFConcreteLinkGridFrame::updateGridViewUi(bool showsLocations)
{
    KPFBaseGridSettingUtils::setColVisible(getDataSource()->gridSetting(), kLocationColumn, showsLocations);
    refresh();
}

std::unique_ptr<ZKRGridEventHandler> KPFConcreteLinkGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFConcreteLinkGridEventHandler>();
}

// Under norm pricing the location is the item's own parent, whatever the option says.
// m_relationModel is created through m_service, so m_service must stay declared before it.
KPFFormboardLinkForm::KPFFormboardLinkForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_service(job.service<IKPFConcreteLinkService>()),
      m_locationType(job.pricingMode() == PricingMode::Norm
                         ? LinkLocation::OwnParent
                         : job.option().as<LinkLocation>(pfnConcreteLinkLocationTypeID)),
      m_relationModel(m_service.createRelationModel())
{
}

bool KPFFormboardLinkForm::showModal()
{
    // Called here and not in the constructor, where a subclass's override of this virtual method
    // would not be reached.
    initUI();
    return KPFCustomTitleDialog::run(*this, parentWidget());
}

void KPFFormboardLinkForm::accept()
{
    if (doExtract())
        ZKRDialog::accept();
}

void KPFFormboardLinkForm::initUI()
{
    setWindowTitle(m_service.formTitle());
    resize(1080, 658);
    m_types = new QComboBox(this);
    m_panel = new QWidget(this);
    m_locationText = new QLineEdit(m_panel);
    m_locationText->setReadOnly(true);
    auto* panelRow = new QHBoxLayout(m_panel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addWidget(new QLabel("全部放在："));
    panelRow->addWidget(m_locationText);
    panelRow->addWidget(createButton("浏览…", [this] { btnBrowseSlot(); }));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("提取位置："));
    row->addWidget(m_types);
    row->addWidget(m_panel, 1);
    row->addStretch(1);
    mainLayout()->addLayout(row);

    m_grid = new KPFConcreteLinkGridFrame(m_relationModel);
    m_grid->init(this, uiService(), fnJob, "FormboardLinkGridFrame");
    mainLayout()->addWidget(m_grid, 1);
    fillLocationTypes();
}

void KPFFormboardLinkForm::updateLocations(bool isTypeChanged)
{
    // Coming back to the chosen-item type gives the rows the location browsed for earlier.
    if (isTypeChanged && m_location && m_locationType == LinkLocation::ChosenBQItem)
        applyChosenLocation();
}

bool KPFFormboardLinkForm::checkAccept()
{
    // With OwnParent the positions are not yet set at this point; doExtract() fills them after the
    // check.
    return m_locationType == LinkLocation::OwnParent || !refuseIncompletePositions();
}

bool KPFFormboardLinkForm::isSetPositionComplete() const
{
    // Rows without a norm are not extracted, so their missing position does not matter.
    return !m_relationModel.table(ptnConcreteLink).locateEx("(NormItemRelationID is not null) and (PositionID <= 0)");
}

bool KPFFormboardLinkForm::refuseIncompletePositions()
{
    if (isSetPositionComplete())
        return false;
    tip("存在没有选择具体位置的砼子目，请重新设置！");
    return true;
}

void KPFFormboardLinkForm::setTempNormItemToBQItem(const WLXRecordList& rows) const
{
    for (const WLXRecord& link : rows)
        link.setAsInteger(pfnPositionID, m_service.ownParent(link).id());
}

void KPFFormboardLinkForm::applyChosenLocation()
{
    const QString text = m_location.asString(pfnCode) + ' ' + m_location.asString(pfnDescription);
    for (const WLXRecord& link : links()) {
        link.setAsInteger(pfnPositionID, m_location.id());
        link.setAsString(pfnPosition, text);
    }
    m_locationText->setText(text);
}

void KPFFormboardLinkForm::fillLocationTypes()
{
    for (const WLXRecord& type : m_job.model().table(ptnConcreteLinkLocationType).records()) {
        if (m_service.isLocationTypeEnabled(LinkLocation(type.id())))
            m_types->addItem(type.asString(pfnDescription), type.id());
    }
    if (m_types->count() == 0)
        return;
    // A stored type that is not enabled gives -1, and the first enabled one is taken instead.
    m_types->setCurrentIndex(std::max(m_types->findData(int(m_locationType)), 0));
    // Called by hand because the signal is connected only afterwards, so the initial state would
    // otherwise not be shown.
    locationIndexChanged(m_types->currentIndex());
    connect(m_types, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { runShowingErrors([&] { locationIndexChanged(index); }, this); });
}

void KPFFormboardLinkForm::locationIndexChanged(int index)
{
    const auto type = LinkLocation(m_types->itemData(index).toInt());
    // m_locationType is replaced and compared in one step; it has to be current before
    // updateLocations() reads it.
    const bool isTypeChanged = std::exchange(m_locationType, type) != type;
    m_panel->setVisible(type == LinkLocation::ChosenBQItem && !queryJobOption(m_job, joIsNeedCubicMetre, false));
    updateLocations(isTypeChanged);
    m_grid->updateGridViewUi(m_service.needsLocationPerRow(type));
}

void KPFFormboardLinkForm::btnBrowseSlot()
{
    // Until the user has browsed, the location stored in the project's options is the one
    // preselected.
    const int current = m_location ? m_location.id() : m_job.option().asInteger(pfnConcreteLinkLocation);
    if (const WLXRecord chosen = KPFLocationForm(this, uiService()).executeFBFX(m_job.model()[0], {current}, {})) {
        m_location = chosen;
        applyChosenLocation();
    }
}

bool KPFFormboardLinkForm::doExtract()
{
    // The check may create BQ items and point the rows at them, so it stands inside both transactions.
    const WLXObserverLock lock(m_job.model());
    // checkAccept() is virtual and may alter m_locationType; the user's choice is put back on
    // every way out.
    const QScopedValueRollback chosenType(m_locationType);
    WLXTransactionGuard rows(m_relationModel);
    WLXTransactionGuard transaction(m_job.model());
    // Returning here leaves both guards uncommitted, which takes back whatever the check has
    // changed.
    if (!checkAccept())
        return false;

    KPFProgressScope progress("提取模板项目");
    m_job.option().setValue(pfnConcreteLinkLocationTypeID, m_locationType);
    if (m_location)
        m_job.option().setAsInteger(pfnConcreteLinkLocation, m_location.id());
    // The rows must have their parents as positions before extract() reads them.
    if (m_locationType == LinkLocation::OwnParent)
        setTempNormItemToBQItem(links());
    m_service.extract(m_relationModel, progress);
    transaction.commit();
    rows.commit();
    progress.update({}, 97);
    progress.update({}, 100);
    return true;
}
