// What the province adds when a norm is entered into a norm item.
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/VerticalTransport/KPFDorvaSurchargePlugins.h"

namespace {

/// Resources that price a share of the labour of other items.
constexpr char kLaborShareCode[] = "0000A37B01CM";
// Looked for in vertical-transport items only; setOverHighBase searches for kLaborShareCode alone.
constexpr char kOldLaborShareCode[] = "R00001";

constexpr int kTradeWithoutTransport = 200000000;

// Items outside ptnFBFXNormItem give an empty list, which makes setLaborBase and
// appendSpecToMainMaterials do nothing to the details of such an item.
WLXRecordList subItemDetails(const WLXRecord& item)
{
    return item.isSelfName(ptnFBFXNormItem) ? IKPFNormItemService::details(item) : WLXRecordList();
}

// Sets the base quantity of the matching resources to the given expressions. A code matches when
// it contains one of the parts, so "R00001-1" counts as "R00001". The market and budget fields are
// tested separately, so a detail with just one of them still gets that one.
void setLaborBase(const WLXRecord& item, const QStringList& resourceCodes, const QString& market, const QString& budget)
{
    for (const WLXRecord& detail : subItemDetails(item)) {
        const QString code = detail.evaluate("~ResID.Code").asString();
        if (std::none_of(resourceCodes.begin(), resourceCodes.end(),
                         [&](const QString& part) { return code.contains(part); }))
            continue;
        if (detail.hasField(pfnMarketBaseQuantity))
            detail.setExpression(pfnMarketBaseQuantity, market);
        if (detail.hasField(pfnBudgetBaseQuantity))
            detail.setExpression(pfnBudgetBaseQuantity, budget);
    }
}

/// In the first chapter of two installation trades, a norm's name ends with the size of its main material.
void appendSpecToMainMaterials(const WLXRecord& item)
{
    const QString trade = item.asString(pfnTradeID);
    const QString chapter = item.asString(pfnSectionID).left(3);
    const QStringList words = item.asString(pfnDescription).split(' ');
    // In trade 800000000 with a section that starts with 801, a norm named "Pipe DN50" gives the
    // suffix " DN50". A name of one word has no size to take.
    if (!((trade == "800000000" && chapter == "801") || (trade == "600000000" && chapter == "601")) || words.size() < 2)
        return;
    const QString suffix = ' ' + words.last();
    for (const WLXRecord& detail : subItemDetails(item)) {
        const WLXRecord resource = detail.masterRecord(pfnResID);
        // The name is changed on the resource itself, which several details may refer to. The
        // endsWith test keeps the size from being added again when the resource is met a second
        // time.
        if (resource && resource.as<CostType>(pfnCostTypeID) == CostType::PrimaryMaterial &&
            !resource.asString(pfnDescription).endsWith(suffix))
            resource.setAsString(pfnDescription, resource.asString(pfnDescription) + suffix);
    }
}

class KPFDorvaAfterNormItemInputPlugin : public KPFDorvaJobHook<IKPFAfterNormItemInputPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterNormItemInput(const WLXRecord& item) override
    {
        KPFDorvaUtils::changeRecordTradeSummaryID(item, m_job->model());
        setVerticalTransTypes(item);
        // Tested before the Surcharge type, because setVerticalTransTypes may just have given a
        // vertical-transport item that type; in the other order it would get the over-high
        // expressions.
        if (isVerticalTransItem(item))
            setLaborBase(item, {kLaborShareCode, kOldLaborShareCode},
                         KPFDorvaUtils::isOnly2018SeriesID(m_job) ? "SCJ_CZYS_JX_RG" : "SC_CZYS_JX_RG",
                         "DE_CZYS_JX_RG");
        else if (item.as<NormItemType>(pfnNormItemType) == NormItemType::Surcharge)
            setOverHighBase(item);
        if (KPFDorvaUtils::is2006SeriesID(m_job)) {
            KPFDorvaUtils::setNormItemOverHighFilterType(m_job, item);
            KPFDorvaUtils::setHSMarketRate(m_job, item);
        }
        appendSpecToMainMaterials(item);
    }

private:
    void setVerticalTransTypes(const WLXRecord& item) const
    {
        const WLXField statType = item.findField(pfnCZYSStatType);
        if (!isOneOf(m_job->mainNormDBID(), verticalTransNormDBIDs) || !statType || item.isSelfName(ptnCSXMNormItem))
            return;
        // A class that the item already has is kept. An empty one is inherited from the title, or
        // from the bill item where the table has no title field. With nothing to inherit the
        // method ends here, and the settings below are skipped too.
        if (statType.dataIsNull()) {
            const WLXRecord master =
                item.masterRecord(item.hasField(pfnNormItemTitleID) ? pfnNormItemTitleID : pfnBQItemID);
            if (!master || master.isNull(pfnCZYSStatType))
                return;
            statType.setValue(master.value(pfnCZYSStatType));
        }
        if (item.asInteger(pfnDBID) == NormDB::Decoration2018 && item.asInteger(pfnTradeID) != kTradeWithoutTransport)
            item.setAsInteger(pfnCZYSFilterType, kCountedFilterType);
        // Has to follow the Decoration2018 case, so that a surcharge from that database ends up
        // with an empty filter type and not with kCountedFilterType.
        if (item.as<NormItemType>(pfnNormItemType) == NormItemType::Surcharge || isVerticalTransItem(item)) {
            item.setIsNull(pfnCZYSFilterType);
            item.setAsInteger(pfnOverHighFilterType, 0);
        }
        if (isVerticalTransItem(item)) {
            item.setExpression(pfnQuantityExpr, "1");
            item.setValue(pfnNormItemType, NormItemType::Surcharge);
        }
    }

    void setOverHighBase(const WLXRecord& item) const
    {
        constexpr char kIsBeforeVersion24[] = "IsBeforeVersion24";
        setLaborBase(item, {kLaborShareCode}, "SC_JXJS_RG", "DE_JXJS_RG");
        // Written only when the flag is set, so later entries leave the option alone.
        if (m_job->option().asBoolean(kIsBeforeVersion24))
            m_job->option().setAsBoolean(kIsBeforeVersion24, false);
    }
};

struct KPFDorvaDoCustomDirTypeNormCodePlugin : IKPFdoCustomDirTypeNormCodePlugin
{
    void doCustomDirTypeNormCode(int normDBID, QString& prefix, QString& chapter) override
    {
        if (normDBID == NormDB::Prefabricated2018)
            prefix = "ZP";
        else if (KPFDorvaUtils::is2021SeriesID(normDBID))
            prefix = "X-";
        else if (normDBID == NormDB::Maintenance2022)
            prefix = "SY";
        // A test of its own and not a further branch, so a database can get both a prefix and a
        // chapter. Databases that match nothing keep the values passed in.
        if (normDBID == NormDB::RepairInstallation2021)
            chapter = "15";
    }
};

/// A norm that has been superseded must not be the first hit.
struct KPFDorvaDoCustomizeQueriedNormItemsPlugin : KPFDorvaJobHook<IKPFCustomizeQueriedNormItemsPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomizeQueriedNormItems(std::vector<WLXRecord>& hits) override
    {
        // Only the first hit is looked at. With hits A, B, C and A marked, the last one moves to
        // the front and the list becomes C, A, B; a single hit stays where it is.
        if (m_job->mainNormDBID() == NormDB::Installation2018 && !hits.empty() &&
            hits.front().asString(pfnDescription).contains("【2021.4.1前执行】"))
            std::rotate(hits.begin(), hits.end() - 1, hits.end());
    }
};

} // namespace

void KPFDorvaNormSmartInputServicePlugin::doRegister()
{
    // The prefix hook decides by the database ID it is handed, so it alone takes no job.
    m_hooks.add<KPFDorvaAfterNormItemInputPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaDoCustomDirTypeNormCodePlugin>(*m_host);
    m_hooks.add<KPFDorvaDoCustomizeQueriedNormItemsPlugin>(*m_host, m_job);
}
