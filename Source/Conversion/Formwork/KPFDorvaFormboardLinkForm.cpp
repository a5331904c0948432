/*
 * Ties formwork links to BQ items by code and offers a chart of usual formwork contents. A change
 * of location type gives the links provisional positions, kept in the link records themselves. On
 * accept, checkAccept runs its questions first, and matchLocationsByCode then settles the links
 * that still lack a position. That last step may add items to the bill, through createLocations
 * and findOrCreateBQItem.
 */
#include "Source/Conversion/Formwork/KPFDorvaFormboardLinkForm.h"

#include "Host/Features/Items/KPFBQItemService.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Both the search and the creation of an item go through this code, so that an item made for one
// link is found again for the next.
QString wantedCode(const WLXRecord& link)
{
    return KPFDorvaUtils::getFormboardLinkCode(link.asString(pfnDefaultBQCode12));
}

void setPosition(const WLXRecord& link, int id, const QString& text)
{
    link.setAsInteger(pfnPositionID, id);
    link.setAsString(pfnPosition, text);
}

QString codeAndName(const WLXRecord& location)
{
    return QString("%1  %2").arg(location.asString(pfnCode), location.asString(pfnDescription));
}

} // namespace

KPFOpenImage::KPFOpenImage(QWidget* parent) : QDialog(parent)
{
    // The label starts without a parent; addWidget hands it to the dialog, which then deletes it.
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(":/Icons/HLB.png"));
    (new QVBoxLayout(this))->addWidget(picture);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void KPFDorvaFormboardLinkForm::initUI()
{
    // The base form has to build its layout first, because the note and the button are appended to
    // it as a last row.
    KPFFormboardLinkForm::initUI();
    if (!KPFDorvaUtils::isOnly2018SeriesID(&m_job))
        return;
    auto* note = new QLabel("默认含量为98定额模板含量，仅供参考！");
    note->setStyleSheet("QLabel{color:red}");
    QPushButton* button = createButton("显示98定额模板含量表", [this] { onOpenHLB(); });
    button->setStyleSheet("color:red");
    // At least 120 pixels wide: a hint of 90 gives 120, a hint of 150 stays 150.
    button->setFixedWidth(std::max(120, button->sizeHint().width()));
    auto* row = new QHBoxLayout;
    row->addWidget(note);
    row->addWidget(button);
    row->addStretch();
    mainLayout()->addLayout(row);
}

void KPFDorvaFormboardLinkForm::updateLocations(bool isTypeChanged)
{
    // Positions are rewritten only when the type itself changes; any other update leaves the links
    // as they stand.
    if (!isTypeChanged)
        return;
    if (m_locationType == LinkLocation::OwnParent)
        refillLocationTexts();
    else if (m_locationType == LinkLocation::ChosenBQItem)
        m_location ? applyChosenLocation() : fillLocationTextsByDefaultCode();
}

// The order matters: matchLocationsByCode can create BQ items, so it comes last, after each
// question that may send the user back to the form. Returning false keeps the links open for more
// work.
bool KPFDorvaFormboardLinkForm::checkAccept()
{
    const bool isInWorks = isOneOf(m_locationType, {LinkLocation::OwnParent, LinkLocation::ChosenBQItem});
    if (m_job.pricingMode() == PricingMode::BQ && !isInWorks && refuseIncompletePositions())
        return false;

    const WLXRecordList rows = links();
    const auto lacksFormwork = [](const WLXRecord& link) {
        return link.as<RelationType>(pfnRelationType) == RelationType::Formwork && link.isNull(pfnNormItemRelationID);
    };
    // Yes means "let me go on choosing".
    if (std::any_of(rows.begin(), rows.end(), lacksFormwork) &&
        confirm("存在砼子目没有选择模板子目，是否继续选择？") != kAnswerNo)
        return false;
    // Matching by code applies only to a bill whose links go to chosen BQ items; in other cases
    // the form is accepted here.
    return m_locationType != LinkLocation::ChosenBQItem || !isBill() || matchLocationsByCode();
}

void KPFDorvaFormboardLinkForm::onOpenHLB()
{
    // Built at the first click and shown again later. The form is its parent and frees it.
    if (!m_chart) {
        m_chart = new KPFOpenImage(this);
        m_chart->setWindowTitle("现浇混凝土构件模板含量参考表");
    }
    m_chart->show();
}

// Finds a location whose code contains the link's default code anywhere, so a default of "0102" is
// met by "0102-3". A link without a default code gets an empty record.
WLXRecord KPFDorvaFormboardLinkForm::locationHolding(const WLXRecord& link) const
{
    if (link.isNull(pfnDefaultBQCode12))
        return {};
    return m_service.getPositionTbl().locateEx(wlxFilter("Pos('%1', Code) > 0", link.asString(pfnDefaultBQCode12)));
}

// Links that find no location keep their old position, unlike in fillLocationTextsByDefaultCode.
void KPFDorvaFormboardLinkForm::refillLocationTexts() const
{
    for (const WLXRecord& link : links()) {
        if (const WLXRecord location = locationHolding(link))
            setPosition(link, location.id(), codeAndName(location));
    }
}

// A link without a match gets kNoPosition and its default code as text. matchLocationsByCode later
// recognises it by that ID and looks for an item again.
void KPFDorvaFormboardLinkForm::fillLocationTextsByDefaultCode() const
{
    for (const WLXRecord& link : links()) {
        if (const WLXRecord location = locationHolding(link))
            setPosition(link, location.id(),
                        location.asString(pfnDescription).isEmpty() ? location.asString(pfnCode)
                                                                    : codeAndName(location));
        else
            setPosition(link, kNoPosition, link.asString(pfnDefaultBQCode12));
    }
}

bool KPFDorvaFormboardLinkForm::matchLocationsByCode()
{
    WLXRecordList homeless;
    for (const WLXRecord& link : links()) {
        // Null and kNoPosition both count as unplaced.
        const bool isPlaced = !link.isNull(pfnPositionID) && link.asInteger(pfnPositionID) != kNoPosition;
        if (isPlaced || link.isNull(pfnNormItemRelationID) || link.isNull(pfnDefaultBQCode12))
            continue;
        // The ID is written at once, so a link matched here keeps it even if the user cancels
        // below, and is skipped at the next accept.
        if (const WLXRecord location = findLocation(wantedCode(link)))
            link.setAsInteger(pfnPositionID, location.id());
        else
            homeless.add(link);
    }
    if (homeless.isEmpty())
        return true;

    // The bill is the owner's; anyone else is asked before it grows.
    const KPFAnswer answer =
        KPFDorvaUtils::isOwner(&m_job) ? kAnswerYes : confirm(SQueryNeedAutoProductBQItems_ConcreteLink, kYesNoCancel);
    if (answer == kAnswerNo) {
        if (m_job.projectType() == ProjectType::BidderStandard)
            m_locationType = LinkLocation::OwnParent;
        setTempNormItemToBQItem(homeless);
        return true;
    }
    // Neither yes nor no: the user returns to the form and nothing is created.
    if (answer != kAnswerYes)
        return false;
    // The lock is checked only now, because links that found an existing item do not change the
    // bill.
    if (KPFDorvaUtils::isBQLocked(m_job.model())) {
        tip(SIsBQLocked);
        return false;
    }
    createLocations(homeless);
    return true;
}

// Only a code that starts with kAddedBQPrefix is compared with the item's pfnAddiCode put in
// front; for other codes pfnCode alone must match.
WLXRecord KPFDorvaFormboardLinkForm::findLocation(const QString& code) const
{
    const bool hasPrefix = code.startsWith(kAddedBQPrefix);
    for (const WLXRecord& bqItem : m_service.getPositionTbl().records()) {
        if (sameText((hasPrefix ? bqItem.asString(pfnAddiCode) : QString()) + bqItem.asString(pfnCode), code))
            return bqItem;
    }
    return {};
}

void KPFDorvaFormboardLinkForm::createLocations(const WLXRecordList& rows) const
{
    for (const WLXRecord& link : rows) {
        // Searched again for each row, as an earlier row of this loop may just have created the
        // item. Two links with the same code thus share one item.
        WLXRecord location = findLocation(wantedCode(link));
        if (!location)
            location = findOrCreateBQItem(m_service.ownParent(link).value(pfnBQItemTitleID), wantedCode(link));
        if (location)
            link.setAsInteger(pfnPositionID, location.id());
        // This does not depend on a location having been found.
        if (link.as<RelationType>(pfnRelationType) == RelationType::Formwork)
            m_job.model().batchRemoveRecord(m_service.extractedItems(link));
    }
}

WLXRecord KPFDorvaFormboardLinkForm::findOrCreateBQItem(const WLXValue& titleID, const QString& code) const
{
    // A blank code never creates an item; the link then keeps the position it had.
    if (code.trimmed().isEmpty())
        return {};
    const WLXTable bqItems = m_service.getPositionTbl();
    // findLocation compared the code as one text; here it is split by KPFBQCode before the table
    // is searched.
    if (const WLXRecord found = KPFBQCode::split(code.trimmed()).findIn(bqItems))
        return found;
    const WLXRecord bqItem = bqItems.appendNew({{pfnBQItemTitleID, titleID}, {pfnCode, code}});
    // The item must already be in the table, since the service fills that very record from the
    // code.
    m_job.service<IKPFBQItemService>().fillByCode(bqItem, code);
    return bqItem;
}
