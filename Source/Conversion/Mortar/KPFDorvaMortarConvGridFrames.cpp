/*
 * Decides which norm items and which of their details take part in the mortar conversion, and
 * sends each item to the handler of its book. The base frame holds the run itself and the general
 * tests; the rule templates replace single tests for a group of books and are laid over both the
 * BQ and the norm pricing frame. In these templates notNeedConv() leaves an item out,
 * initTmpResource() chooses the resources to copy and getConvFileName() picks the file. The city
 * frames at the end choose details by type or by fixed code lists instead.
 */
#include "Source/Conversion/Mortar/KPFDorvaMortarConvGridFrames.h"

#include "Source/Conversion/Mortar/KPFDorvaMortarConvGridEvents.h"

namespace {

using Utils = KPFDorvaUtils;

constexpr char kRepairNormDict[] = "ConvNormItemDict";
/// Items of this type are left alone by the cities' rules.
constexpr int kUnconvertibleItemType = 300;

// The cities' ready-mixed mortars.
constexpr std::array mortarResCodesHF{"C00001", "C00002", "C00003", "C00004", "C00005", "C00006",
                                      "C00007", "C00008", "C00009", "C00010", "C00011"};
constexpr std::array mortarResCodesCZ{"C00012", "C00013", "C00014", "C00015", "C00016", "C00017",
                                      "C00018", "C00019", "C00020", "C00021", "C00022", "C00023"};

bool isSiteMortar(const WLXRecord& resource)
{
    // Goes by the mix type and not by code, so a site mortar counts even if no list names it.
    return resource.as<MixResType>(pfnMixResTypeID) == MixResType::SiteMortar;
}

bool isByVolume(const WLXRecord& normItem)
{
    // Multiples count as well: "10m3" contains "m3".
    return normItem.asString(pfnUnit).contains("m3");
}

bool isGroutable(const WLXRecord& normItem)
{
    // The grout rules accept these items only, while the rules for the newer books leave out the
    // other prefabricated items priced by volume.
    return isOneOf(normItem.asString(pfnCode), {"ZP1-18", "ZP1-17"});
}

} // namespace

QString KPFDorva18BaseHSConvGridFrame::getGridSettingFileName()
{
    return regionSettingFile(isBQPriced() ? "Conv/MortarConv.WLF" : "Conv/NormMortarConv.WLF");
}

std::unique_ptr<ZKRGridEventHandler> KPFDorva18BaseHSConvGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorva18BaseHSConvGridEventHandler>(*this);
}

bool KPFDorva18BaseHSConvGridFrame::isSameSeries(const WLXRecord& normItem) const
{
    const int normDBID = normItem.asInteger(pfnDBID);
    // The first series that fits the project decides, and the item's database must then belong to
    // the same one. The order of the tests matters if a project could fit more than one.
    if (Utils::is2006SeriesID(&job()))
        return Utils::is2006SeriesID(normDBID);
    if (Utils::is2009SeriesID(&job()))
        return Utils::is2009SeriesID(normDBID);
    if (Utils::is2020SeriesID(&job()))
        return Utils::is2020SeriesID(normDBID);
    if (Utils::isOnly2018SeriesID(&job()))
        return Utils::isOnly2018SeriesID(normDBID);
    // Here the project alone gives the answer; the item's database is not asked.
    if (Utils::is2000SeriesAndNormEsti(&job()))
        return Utils::is2000MortarConvNormID_HF(&job());
    // Projects that fit none of the series above end here and get false unless they are of the
    // 2021 series.
    return Utils::is2021SeriesID(&job()) && Utils::is2021SeriesID(normDBID);
}

WLXRecordList KPFDorva18BaseHSConvGridFrame::getConvLMMRecord(const WLXRecord& normItem) const
{
    // The lambda holds what depends on the project alone. The test of the single item stays
    // outside, since its answer differs from item to item and must not be kept as a project fact.
    const bool needsMixer = projectFact(ProjectFact::SeriesNeedsMixer,
                                        [this] {
                                            return !Utils::is2020SeriesID(&job()) && !Utils::is2021SeriesID(&job()) &&
                                                   !Utils::is2009SeriesID(&job());
                                        }) &&
                            !qualifiesWithoutMixer(normItem);
    return findMixes(
        normItem, [this](const char* dictionary, const QString& code) { return isListed(dictionary, code); },
        needsMixer, true);
}

void KPFDorva18BaseHSConvGridFrame::executeHS(KPFProgressScope& progress)
{
    const WLXRecordList workItems = workTable(ptnNormItem).createRecordList(pfnVisible);
    // One handler for each database serves all its items, and learns what they share once.
    std::map<int, Handler> handlers;
    // Opened at the first item and kept for the rest, so a run without visible items does not
    // touch the project's table.
    std::optional<WLXTable> items;
    const QString converting("正在换算：");
    for (int i = 0; i < workItems.count(); ++i) {
        if (!items)
            items = job().model().table(ptnFBFXNormItem);
        // The visible row is a working copy that refers to the project's item by id. The handler
        // gets both, and the book is read from the project's item.
        const WLXRecord item = items->findByID(workItems[i].asInteger(kProjectNormItemID));
        if (!item)
            return;
        const int normDBID = item.asInteger(pfnDBID);
        // The first item of a database creates an empty entry, which is filled just below. The
        // reference stays valid because std::map does not move its entries.
        Handler& handler = handlers[normDBID];
        if (!handler)
            handler = getConvHandler(normDBID);
        handler->executeNormConv(workItems[i], item);
        // Counts the items before this one: with four items the steps report 0, 25, 50 and 75.
        progress.update(converting + workItems[i].asString(pfnCode), i * 100 / workItems.count());
    }
}

KPFDorva18BaseHSConvGridFrame::Handler KPFDorva18BaseHSConvGridFrame::getConvHandler(int normDBID) const
{
    // The special books are tested before the general 2018 test, so they get their own handler
    // even if that test would accept them too. What remains goes to the frame's own
    // getConvHandler().
    if (normDBID == NormDB::Prefabricated2018)
        return std::make_unique<KPFDorva18ZPSConvertConvHandler>(job());
    if (isOneOf(normDBID, mortarConv2021DBIDs))
        return std::make_unique<KPFDorva21ConvertConvHandler>(job());
    return Utils::isOnly2018SeriesID(normDBID) ? std::make_unique<KPFDorva18MortarConvHandler>(job())
                                               : getConvHandler();
}

WLXRecordList KPFDorva18BaseHSConvGridFrame::detailsWith(const WLXRecord& normItem,
                                                         const WLXFilterRecordEvent& isMortar)
{
    // An item of this type yields an empty list, just like an item without mortar.
    if (normItem.asInteger(pfnNormItemType) == kUnconvertibleItemType)
        return {};
    WLXRecordList mortars;
    for (const WLXRecord& detail : IKPFNormConvService::liveDetails(normItem)) {
        // The test receives the resource behind the detail, which carries the code and the mix
        // type, but the list collects the detail.
        if (isMortar(detail.masterRecord(pfnResID)))
            mortars.add(detail);
    }
    return mortars;
}

template<class Base>
QString KPFDorva18MortarRules<Base>::getConvFileName() const
{
    if (Utils::isOldNormDBSelect(this->job().model()))
        return this->isBQPriced() ? "Conv/MortarCorvert_Old.WLX" : "Conv/NormMortarCorvert_Old.WLX";
    return this->isBQPriced() ? "Conv/MortarCorvert.WLX" : "Conv/NormMortarCorvert.WLX";
}

template<class Base>
bool KPFDorva18MortarRules<Base>::notNeedConv(const WLXRecord& normItem) const
{
    // In norm pricing this is false for each item, so the list of norm codes leaves items out in
    // BQ pricing only.
    return this->isBQPriced() && this->isUnlistedBuildingNorm(normItem);
}

template<class Base>
void KPFDorva18MortarRules<Base>::initTmpResource()
{
    // One of three grounds is enough: the mix type, the code in the conversion dictionary, or
    // isDictionaryMortar(), through which the newer books add a lookup of their own.
    this->copyResources([this](const WLXRecord& resource) {
        return isSiteMortar(resource) || this->isListed(kConvResDict, rootCodeOf(resource)) ||
               this->isDictionaryMortar(resource);
    });
}

template<class Base>
bool KPFDorva18MortarRules<Base>::isListedNorm(const WLXRecord& normItem) const
{
    // Trimmed, so that blanks around the code do not hide the item from the list.
    return this->isListed("NormItemCodes", normItem.asString(pfnCode).trimmed());
}

template<class Base>
bool KPFDorva18MortarRules<Base>::isUnlistedBuildingNorm(const WLXRecord& normItem) const
{
    using Fact = typename Base::ProjectFact;
    // The list counts only for the databases named here and only if the old norm database is not
    // selected. In other cases the result is false and the item stays in. The list is searched
    // last, after the cheaper tests.
    return isOneOf(normItem.asInteger(pfnDBID), mortarDeduction2018DBIDs) &&
           !this->projectFact(Fact::OldNormDBSelect,
                              [this] { return Utils::isOldNormDBSelect(this->job().model()); }) &&
           !this->isListedNorm(normItem);
}

template<class Base>
std::unique_ptr<ZKRGridEventHandler> KPFDorva18NewMortarRules<Base>::createGridEventHandler()
{
    return std::make_unique<KPFDorva18NewConvGridEventHandler>(*this);
}

template<class Base>
bool KPFDorva18NewMortarRules<Base>::isSameSeries(const WLXRecord& normItem) const
{
    // The item's own database decides, whatever the series of the project.
    return Utils::is2018SeriesID(normItem.asInteger(pfnDBID));
}

template<class Base>
bool KPFDorva18NewMortarRules<Base>::notNeedConv(const WLXRecord& normItem) const
{
    // Each book has its own measure: the repair and maintenance books convert only the items on
    // their lists, and the remaining books follow the building list.
    switch (normItem.asInteger(pfnDBID)) {
    case NormDB::RepairBuilding2021:
    case NormDB::RepairInstallation2021:
        return !this->isListed(kRepairNormDict, normItem.asString(pfnCode));
    case NormDB::Maintenance2022:
        return !this->isListed("SYNormItemRange", normItem.asString(pfnCode));
    case NormDB::Prefabricated2018:
        // Leaves out items by volume except the groutable ones: an item in m2 stays, one in m3
        // stays only with a code from isGroutable().
        return isByVolume(normItem) && !isGroutable(normItem);
    default:
        return this->isUnlistedBuildingNorm(normItem);
    }
}

template<class Base>
bool KPFDorva18NewMortarRules<Base>::isDictionaryMortar(const WLXRecord& resource) const
{
    // Code and database must both match, so a mortar that only another book lists does not count.
    return bool(
        this->workTable(kMortarDict).locate({{pfnCode, rootCodeOf(resource)}, {pfnDBID, resource.asInteger(pfnDBID)}}));
}

template<class Base>
bool KPFDorva18ZPSMortarRules<Base>::notNeedConv(const WLXRecord& normItem) const
{
    // All three conditions must hold for an item to stay. Unlike the rules for the newer books,
    // items not priced by volume are left out here.
    return normItem.asInteger(pfnDBID) != NormDB::Prefabricated2018 || !isByVolume(normItem) || !isGroutable(normItem);
}

template<class Base>
bool KPFDorva21MortarRules<Base>::notNeedConv(const WLXRecord& normItem) const
{
    // The database is tested first, so an item of another book is left out even if its code
    // happens to be on the list.
    return !Utils::is2021SeriesID(normItem.asInteger(pfnDBID)) ||
           !this->isListed(kRepairNormDict, normItem.asString(pfnCode));
}

// The member bodies are in this source file, so other files can link only against the bases
// instantiated here. A rule template used over a further base needs its own line.
template class KPFDorva18MortarRules<KPFDorva18BaseHSConvGridFrame>;
template class KPFDorva18MortarRules<KPFDorva18NormBaseHSConvGridFrame>;
template class KPFDorva18NewMortarRules<KPFDorva18MortarConvGridFrame>;
template class KPFDorva18NewMortarRules<KPFDorva18NormMortarConvGridFrame>;
template class KPFDorva18ZPSMortarRules<KPFDorva18MortarConvGridFrame>;
template class KPFDorva18ZPSMortarRules<KPFDorva18NormMortarConvGridFrame>;
template class KPFDorva21MortarRules<KPFDorva18MortarConvGridFrame>;
template class KPFDorva21MortarRules<KPFDorva18NormMortarConvGridFrame>;

WLXRecordList KPFDorva00NormMortarConvGridFrame::getConvLMMRecord(const WLXRecord& normItem) const
{
    // Without the conversion dictionary no detail is offered, and so nothing is converted.
    if (!workTable(kConvResDict))
        return {};
    return detailsWith(normItem, [](const WLXRecord& resource) {
        return isSiteMortar(resource) || isOneOf(rootCodeOf(resource), mortarResCodesHF);
    });
}

void KPFDorva06MortarConvGridFrame::initTmpResource()
{
    copyResources(
        [this](const WLXRecord& resource) { return isSiteMortar(resource) || isReadyMortar(rootCodeOf(resource)); });
}

WLXRecordList KPFDorva06MortarConvGridFrame::getConvLMMRecord(const WLXRecord& normItem) const
{
    // Only the code counts at this point: it must be found in the resource table, and the mix type
    // is not asked again.
    return detailsWith(normItem,
                       [this](const WLXRecord& resource) { return isListed(ptnResource, rootCodeOf(resource)); });
}

bool KPFDorva06MortarConvGridFrame::isReadyMortar(const QString& rootCode) const
{
    // Kept apart from initTmpResource() so that another city can exchange the codes and keep the
    // rest.
    return isOneOf(rootCode, mortarResCodesHF);
}

bool KPFDorva06MortarConvGridFrame_CZ::isReadyMortar(const QString& rootCode) const
{
    // Only the code list differs from the base frame; site mortars are still taken by their type.
    return isOneOf(rootCode, mortarResCodesCZ);
}
