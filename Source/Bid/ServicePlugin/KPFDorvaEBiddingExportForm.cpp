/*
 * Asks for the target folder, the document types and the region of an export. initForm loads the
 * regions and builds the widgets; createFileTypeBoxes fills in the types and needs the grid made
 * there. writeBack carries the answers out: folder and ticks go to the caller, the region to the
 * settings and to the bid's options. A region's record id doubles as its button id, which ties the
 * buttons, the settings and the region table together.
 */
#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingExportForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

constexpr char kRegionSection[] = "ExportRegio";
constexpr char kRegionKey[] = "ExportRegioID";
constexpr char kNewRegionKey[] = "ExportRegioID_New";
constexpr int kFirstRegionID = 1;
constexpr int kRegionsPerRow = 3;

// Returns the empty grid for the caller to fill; the content layout takes ownership of the row and
// of the grid in it.
QGridLayout* addChoiceRow(QVBoxLayout& content, const QString& caption, int bottomMargin)
{
    auto* row = new QHBoxLayout;
    auto* grid = new QGridLayout;
    row->setContentsMargins(0, 25, 0, bottomMargin);
    row->addWidget(new QLabel(caption), 0, Qt::AlignTop);
    row->addLayout(grid);
    row->addStretch();
    content.addLayout(row);
    return grid;
}

} // namespace

void KPFDorvaEBiddingExportForm::initForm()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("导出标书");
    // The order counts: the buttons need both the regions and the grid that createWidgets makes,
    // and the remembered region can be ticked only once its button exists.
    m_regions = KPFDorvaUtils::getExportEbiddingFileExtTbl(&m_bid->context(), m_bid->interfaceStandard());
    createWidgets();
    createRegionButtons();
    loadRememberedRegion();
}

void KPFDorvaEBiddingExportForm::createFileTypeBoxes(const KPFExportFileList& files)
{
    // The list is emptied as the old boxes are deleted, so the row numbers below start from 0
    // again when the types are set anew.
    qDeleteAll(std::exchange(m_fileTypeBoxes, {}));
    for (const KPFExportFile& file : files) {
        if (file.name.isEmpty())
            continue;
        auto* box = new QCheckBox(file.name);
        // A fixed type cannot be changed by the user, but its tick is still shown and is written
        // back with the others.
        box->setDisabled(file.isFixed);
        box->setChecked(file.isChecked);
        // The size before appending is the next free row, so files skipped for having no name
        // leave no gap.
        m_fileTypeGrid->addWidget(box, m_fileTypeBoxes.size(), 0);
        m_fileTypeBoxes << box;
    }
}

void KPFDorvaEBiddingExportForm::writeBack(QString& folder, KPFExportFileList& files) const
{
    folder = m_folderEdit->text();
    storeFileTypeChecks(files);
    saveRememberedRegion();
    applyRegionToBidOption();
}

void KPFDorvaEBiddingExportForm::accept()
{
    // With no folder chosen the dialog stays open, and the choices made so far are kept.
    if (m_folderEdit->text().isEmpty())
        TXRBMessageBox::tip("请选择导出位置");
    else
        ZKRDialog::accept();
}

void KPFDorvaEBiddingExportForm::createWidgets()
{
    auto* page = new QWidget(this);
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet("background-color: rgb(255,255, 255)");
    mainLayout()->insertWidget(0, page);
    mainLayout()->setContentsMargins(0, 0, 0, 0);
    buttonLayout()->setContentsMargins(0, 0, 10, 10);
    auto* content = new QVBoxLayout(page);

    m_folderEdit = new QLineEdit;
    m_folderEdit->setReadOnly(true);
    QPushButton* browse = createButton("...", [this] { onBtnExportClicked(); });
    browse->setFixedSize(30, 20);
    auto* folderRow = new QHBoxLayout;
    folderRow->setContentsMargins(0, 15, 0, 0);
    folderRow->addWidget(new QLabel("导出位置:"));
    folderRow->addWidget(m_folderEdit);
    folderRow->addWidget(browse);
    content->addLayout(folderRow);

    m_fileTypeGrid = addChoiceRow(*content, "标书类型:", 0);
    m_fileTypeGrid->setVerticalSpacing(10);
    m_regionGrid = addChoiceRow(*content, "导出地区:", 10);
    m_regionGrid->setHorizontalSpacing(40);
    m_regionGrid->setVerticalSpacing(2);
    content->addStretch();
}

void KPFDorvaEBiddingExportForm::createRegionButtons()
{
    // A bidder's bid that answers an imported tender may not change its region, unless the bid is
    // marked as updated from V4. Locking disables the buttons, yet loadRememberedRegion can still
    // tick one.
    const bool isLocked =
        answersImportedTender() && !WLXPropTable(m_bid->model().findTable(ptnOption)).asBoolean(pfnIsUpdateFromV4);
    for (const WLXRecord& region : m_regions.records()) {
        const QString city = region.asString(pfnCityName);
        // Just the caption is shortened; the table keeps the longer name, which regionOfCity and
        // applyRegionToBidOption work with.
        auto* button = new QRadioButton(city == "黄山市新(hs)" ? "黄山市" : city);
        button->setProperty(kRegionKey, region.id());
        button->setDisabled(isLocked);
        m_regionButtons.addButton(button, region.id());
        // Fills the grid row by row: record number 4 goes to row 1, column 1.
        m_regionGrid->addWidget(button, region.recNo() / kRegionsPerRow, region.recNo() % kRegionsPerRow);
    }
}

void KPFDorvaEBiddingExportForm::loadRememberedRegion()
{
    // The last choice stands; a bidder's bid of a city is exported for that city, as a bid that answers an imported
    // tender is for the tender's.
    int id = m_bid->context().settings().value(kRegionSection, regionKey(), kFirstRegionID).toInt();
    // A region found for the bid's city replaces the remembered one. Without a match, an imported
    // tender falls back to the first region, while another bidder's bid keeps the remembered id.
    if (m_bidType == KPFBidType::Bidder) {
        if (const WLXRecord region = regionOfCity(KPFDorvaUtils::getCityName(m_bid)))
            id = region.id();
        else if (answersImportedTender())
            id = kFirstRegionID;
    }
    // An id that is not in the present list leaves the buttons unticked, a case that
    // saveRememberedRegion handles.
    if (QAbstractButton* button = m_regionButtons.button(id))
        button->setChecked(true);
}

void KPFDorvaEBiddingExportForm::onBtnExportClicked()
{
    const QString folder =
        IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Folder,
                                          "选择文件夹",
                                          QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                          {},
                                          this});
    // An empty answer keeps the folder chosen earlier.
    if (!folder.isEmpty())
        m_folderEdit->setText(folder);
}

void KPFDorvaEBiddingExportForm::storeFileTypeChecks(KPFExportFileList& files) const
{
    for (const QCheckBox* box : m_fileTypeBoxes) {
        for (KPFExportFile& file : files) {
            // Boxes and files are matched by name without regard to case, so files whose names
            // differ in case alone receive the same tick. Files without a name have no box and
            // keep their state.
            if (file.name.compare(box->text(), Qt::CaseInsensitive) == 0)
                file.isChecked = box->isChecked();
        }
    }
}

void KPFDorvaEBiddingExportForm::saveRememberedRegion() const
{
    KPFSettings& settings = m_bid->context().settings();
    if (m_regionButtons.checkedButton()) {
        settings.setValue(kRegionSection, regionKey(), m_regionButtons.checkedId());
        return;
    }
    // With no region ticked, both keys go back to the first region, not just the one this bid
    // uses.
    for (const char* key : {kRegionKey, kNewRegionKey})
        settings.setValue(kRegionSection, key, kFirstRegionID);
}

void KPFDorvaEBiddingExportForm::applyRegionToBidOption() const
{
    // The button group reports -1 when nothing is ticked; without a matching region the bid's
    // options stay unchanged.
    const WLXRecord region = m_regions.findByID(m_regionButtons.checkedId());
    if (!region)
        return;
    for (const char* field :
         {pfnOwnerDocumentDefaultExt, pfnOwnerEstimateDocumentDefaultExt, pfnBidderDocumentDefaultExt, pfnCityName})
        m_bid->bidOption().setAsString(field, region.asString(field));
}

WLXRecord KPFDorvaEBiddingExportForm::regionOfCity(const QString& city) const
{
    if (city.isEmpty())
        return {};
    if (const WLXRecord exact = m_regions.locate(pfnCityName, city))
        return exact;
    // The list may name a city with a suffix of its own ("黄山市新(hs)").
    for (const WLXRecord& region : m_regions.records()) {
        // For "黄山市" this finds "黄山市新(hs)". The first match in table order wins, which is why the
        // exact name is tried before.
        if (region.asString(pfnCityName).startsWith(city))
            return region;
    }
    return {};
}

bool KPFDorvaEBiddingExportForm::answersImportedTender() const
{
    return m_bidType == KPFBidType::Bidder && m_bid->bidOption().asBoolean(pfnIsImportBidFile);
}

const char* KPFDorvaEBiddingExportForm::regionKey() const
{
    // The region list depends on the interface standard, so bids of the 2021 interface remember
    // their choice under a key of their own.
    return hasNewInterface2021(m_bid) ? kNewRegionKey : kRegionKey;
}
