/*
 * Takes labour and mixer shifts off an item whose mortar was converted, by the rules for the 2000,
 * 2006 and 2009 books. Each handler overrides dealDeductionCLConv, which receives the mortar
 * usage, and gets its factors and resource codes from virtual getters. The 2009 handler holds the
 * user's factors and chooses between the two city rules. Where electricity is due, it is added to
 * the item and recorded as a conversion.
 */
#include "Source/Conversion/Mortar/KPFDorva06MortarConvHandler.h"

#include "Host/Features/NormLibrary/KPFResourceService.h"

namespace {

constexpr char kLabor2006Code[] = "JZ0002";
constexpr char kMixer2006Code[] = "JX06016";
constexpr char kLabor2009Code[] = "R0001";
constexpr char kMixer2009Code[] = "J0107";
constexpr char kElectricity[] = "电";

// The database of the detail's resource selects the list, so the same code can count in one book
// and not in another. A database without an entry yields an empty list, hence false.
bool isListedIn(const QMap<int, QStringList>& codesByNormDB, const WLXRecord& detail)
{
    return codesByNormDB.value(detail.masterRecord(pfnResID).asInteger(pfnDBID)).contains(rootCodeOfDetail(detail));
}

bool isMixerRes(const WLXRecord& detail)
{
    return isListedIn({{NormDB::Decoration2000, {"J1090"}},
                       {NormDB::Building2000, {"J1090"}},
                       {NormDB::HefeiBuilding2000, {"JXD004", "J00001"}}},
                      detail);
}

bool isLaborRes(const WLXRecord& detail)
{
    return isListedIn({{NormDB::Decoration2000, {"619", "622", "649"}},
                       {NormDB::Building2000, {"0001", "6070", "JZ0002", "J02021"}},
                       {NormDB::HefeiDecoration2000, {"619"}},
                       {NormDB::HefeiBuilding2000, {"RG001"}}},
                      detail);
}

} // namespace

// With the default factors, 2 m3 of mortar take off about 0.618 of labour and 0.334 of the mixer.
// A usage of zero or less changes nothing.
void KPFDorva06MortarConvHandler::dealDeductionCLConv(double usage, const QString&)
{
    // The 2009 code is used only when the item lacks the 2006 one and does hold the 2009 one. If
    // neither is there, the 2006 code stays.
    const auto codeInUse = [this](const char* code, const char* fallback) {
        return !findDetailByResCode(code) && findDetailByResCode(fallback) ? fallback : code;
    };
    const QString mixerCode = codeInUse(kMixer2006Code, kMixer2009Code);
    // The mixer's deduction is pending only if the item has that mixer; labour is passed on
    // without such a test.
    if (usage > 0)
        deductLaborAndMachine(uses(codeInUse(kLabor2006Code, kLabor2009Code)), {getLaborDeduction() * usage},
                              uses(mixerCode), {getMachineDeduction() * usage, bool(findDetail(mixerCode))});
}

// A code matches when it contains the text, so "JX06016@1" is found by "JX06016" too.
WLXRecord KPFDorva06MortarConvHandler::findDetailByResCode(const QString& code) const
{
    for (const WLXRecord& detail : details()) {
        if (detail.masterRecord(pfnResID).asString(pfnCode).contains(code))
            return detail;
    }
    return {};
}

void KPFDorva06MortarConvHandler_CZ::dealDeductionCLConv(double usage, const QString&)
{
    const bool hasMixer = bool(findDetail(getMixerResCode()));
    Deduction labor{getLaborDeduction() * usage, usage > 0};
    Deduction mixer{0, usage > 0};
    for (const WLXRecord& detail : details()) {
        if (hasMixer && uses(getMixerResCode())(detail)) {
            // The amount is set anew for each mixer detail as a share of its own usage, not of the
            // mortar. A share of 1 takes a usage of 0.5 away entirely, a share of 0.8 takes 0.4.
            mixer.amount = getCZMachineDeduction() * detail.asFloat(pfnUsage);
            dealDeductionOneLMM(detail, mixer);
        }
        if (labor.isPending && uses(getLaborResCode())(detail))
            dealDeductionOneLMM(detail, labor);
        if (!labor.isPending && !mixer.isPending)
            break;
    }
    // With the default of 2 for each m3, 1.5 m3 of mortar add 3 units of electricity. Nothing is
    // added for zero or less.
    if (const double electricity = getElectricAdd() * usage; electricity > 0)
        addElectricResource(electricity);
}

QString KPFDorva06MortarConvHandler_CZ::getLaborResCode() const
{
    return kLabor2006Code;
}

QString KPFDorva06MortarConvHandler_CZ::getMixerResCode() const
{
    return kMixer2006Code;
}

// Raises the usage if the item already has electricity, otherwise inserts the resource. Either way
// a conversion record is written that tells what was done.
void KPFDorva06MortarConvHandler_CZ::addElectricResource(double amount)
{
    const QString code = getElectricResCode();
    KPFNormConvStrBuilder builder;
    WLXRecord resource;
    if (const WLXRecord detail = findDetail(code)) {
        // Kept before the change, since the record needs the old usage beside the new one.
        const double old = detail.asFloat(pfnUsage);
        setUsage(detail, old + amount);
        resource = detail.masterRecord(pfnResID);
        builder.addModResUsgConv(resource.asString(pfnCode), kElectricity, getPrecisionUsage(old + amount), old);
    } else {
        resource = m_job.service<IKPFResourceService>().resourceByCode(m_job.mainNormDB(), code);
        // A main norm database without this code leaves the item without electricity, and no
        // record claims otherwise.
        if (!resource)
            return;
        releaseDetails();
        m_conversions.insertResource(m_item, resource, amount);
        builder.addInsResConv(code, kElectricity, amount);
    }
    applyPowerFare(resource);
    m_conversions.addConvInfo(m_item, builder.toInfo());
}

void KPFDorva06MortarConvHandler_CZ::applyPowerFare(const WLXRecord& resource) const
{
    // A null option leaves the price alone, whereas a stored 0 is written. The price goes to the
    // resource, not to this item's detail, and the tax method decides which rate field takes it.
    if (const WLXValue fare = m_job.option().value(kPowerFare); !fare.isNull())
        resource.setValue(KPFDorvaUtils::isAVTTaxMethod(&m_job) ? pfn_MarketPreTaxRate : pfn_MarketRate, fare);
}

void KPFDorva09MortarConvHandler::dealDeductionCLConv(double usage, const QString& destCode)
{
    // The Chuzhou rule adds the electricity itself; going on from here would add it twice.
    if (m_factors.isCZ)
        return KPFDorva06MortarConvHandler_CZ::dealDeductionCLConv(usage, destCode);
    // The qualified call passes over the Chuzhou override, yet the getters inside it remain
    // virtual and still return the user's factors.
    KPFDorva06MortarConvHandler::dealDeductionCLConv(usage, destCode);
    if (!sameFloat(0, m_factors.electricAdd))
        addElectricResource(m_factors.electricAdd * usage);
}

QString KPFDorva09MortarConvHandler::getLaborResCode() const
{
    return kLabor2009Code;
}

QString KPFDorva09MortarConvHandler::getMixerResCode() const
{
    return kMixer2009Code;
}

// The factors are the same for all databases; only the codes that count as labour and mixer
// differ. For 2 m3, 0.618 of labour and 0.334 of the mixer go.
void KPFDorva00NormMortarConvHandler::dealDeductionCLConv(double usage, const QString&)
{
    if (usage > 0)
        deductLaborAndMachine(isLaborRes, {usage * 0.309}, isMixerRes, {usage * 0.167});
}
