// The settings that a new unit project takes from its series and tax method, once the wizard has made it.
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Surcharges/KPFSurcharges.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaNewJobWizardPlugin.h"

using Utils = KPFDorvaUtils;

namespace {

// Copied from the trade summary ID in doAfterFillJobService, where the option table has both
// fields.
constexpr char pfnOriginalTradeSummaryID[] = "OriginalTradeSummaryID";
constexpr char pfnIsBeforeVersion5928[] = "IsBeforeVersion5928";
// The Hefei step in doAfterFillJobService compares the stored name with this whole text, so a name
// with a prefix, an extension or a backslash does not match and stays as it is.
constexpr char kHefeiSummaryFrom[] = "2013人工费调整/Dorva省建筑、装饰装修、安装工程";
constexpr char kHefeiSummaryTo[] = "2013人工费调整/合造价【2013】14号-合肥市建筑、装饰装修、安装工程";
/// Huangshan's labour adjustment resources, which its projects price at the city's own rate.
constexpr char kHuangshanLaborFilter[] = "Code in ['AZRGFTZ_DV2000', 'AZRGFTZ_DV2006', 'AZRGFTZ_DV2009']";
constexpr double kHuangshanLaborRate = 31;

/// The concrete-link locations: formwork beside its concrete item, or in the measures.
enum class ConcreteLinkLocation { InMeasures = 1, BesideConcrete = 2, UnderChosenBQItem = 4 };

// A field that the option table lacks is skipped silently, so callers can pass settings that some
// option tables do not carry.
void setWhereField(const WLXPropTable& option, const char* field, const WLXValue& value)
{
    if (option.hasField(field))
        option.setValue(field, value);
}

/// Whether the new unit project prices its installation and height costs at market prices depends on its series.
void setSeriesOptions(IKPFJobService* job, const WLXPropTable& option)
{
    if (Utils::is2006SeriesID(job)) {
        // The BT method switches three options on; the AVT method switches two off and leaves
        // pfnEstiByMarketRate as it was. Other combinations in the 2006 series keep their values.
        if (Utils::is06SeriesBQEstiBTMethod(job)) {
            for (const char* field : {pfnEstiByMarketRate, pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate})
                setWhereField(option, field, true);
        } else if (Utils::is06SeriesBQEstiAVTTaxMethod(job)) {
            for (const char* field : {pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate})
                setWhereField(option, field, false);
        }
        // Set for the whole 2006 series, whichever branch above applied.
        setWhereField(option, pfnGrossRateCalcStyle, int(GrossRateCalcStyle::ByBQItem));
    } else if (Utils::is2009SeriesID(job)) {
        if (!job->isVat())
            option.setAsBoolean(pfnEstiByMarketRate, false);
        // Cleared when it reads true, so a project that already has it off gets no write.
        if (option.asBoolean(pfnMultiTradeCalcCost))
            option.setAsBoolean(pfnMultiTradeCalcCost, false);
    } else if (Utils::isOnly2018SeriesID(job)) {
        for (const char* field : {pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate})
            setWhereField(option, field, true);
    }
}

void setConcreteLinkLocation(IKPFJobService* job, const WLXPropTable& option)
{
    // A 2018-series or 2019 BQ project gets 4 when its estimate type is BQ and 2 otherwise; a
    // 2006-series project gets 1. Other series keep the location they came with.
    if (Utils::is2018SeriesIDOr2019BQEsti(job))
        option.setValue(pfnConcreteLinkLocationTypeID, option.asInteger(pfnEstiType) == int(KPFEstiType::BQ)
                                                           ? ConcreteLinkLocation::UnderChosenBQItem
                                                           : ConcreteLinkLocation::BesideConcrete);
    else if (Utils::is2006SeriesID(job))
        option.setValue(pfnConcreteLinkLocationTypeID, ConcreteLinkLocation::InMeasures);
}

/// Norm items and top titles of the revised 2018 databases count towards vertical transport from the start; lower
/// titles and BQ items take what stands above them.
void setCZYSStatTypes(const WLXModel& model)
{
    for (const char* name : {ptnFBFXBQItemTitle, ptnFBFXNormItemTitle, ptnFBFXBQItem, ptnFBFXNormItem}) {
        const WLXTable table = model.findTable(name);
        // A database without the table or the field, or with an empty table, is passed over, so
        // the same loop serves different layouts.
        if (!table || !table.hasField(pfnCZYSStatType) || !table.first())
            continue;
        const bool isTitle = table.isSelfName(ptnFBFXBQItemTitle) || table.isSelfName(ptnFBFXNormItemTitle);
        for (const WLXRecord& record : table.records()) {
            // The field is emptied first so that no value from the template survives on the rows
            // that must inherit; null and 0 mean different things here.
            record.setIsNull(pfnCZYSStatType);
            // A title whose pfnPID is null is a top title and gets 0, while a title under it, with
            // a parent ID of say 7, stays null. Norm items get 0 at whatever depth they stand, and
            // BQ items stay null.
            if ((isTitle && record.hasField(pfnPID) && record.isNull(pfnPID)) || table.isSelfName(ptnFBFXNormItem))
                record.setAsInteger(pfnCZYSStatType, 0);
        }
    }
}

// Reads the norm database selection from the existing job's options when there is one, otherwise
// from the wizard's hash. The result means something only when found comes back true, because a
// missing entry and a stored 0 can look alike.
int selectionOf(const IKPFNewJobWizardService* wizard, bool& found)
{
    found = false;
    if (const IKPFJobService* existing = wizard->existingJob()) {
        const WLXPropTable option = existing->model().findTable(ptnOption);
        found = option.hasField(pfnNormDBSelectID);
        return option.asInteger(pfnNormDBSelectID);
    }
    const QVariantHash& hash = wizard->getNewJobWizardInfo()->getNewWizardInfoHash();
    found = hash.contains(pfnNormDBSelectID);
    return hash.value(pfnNormDBSelectID).toInt();
}

} // namespace

// Fills the options of a job that the wizard has just made. The series options go first; the dust
// table comes last and needs a main norm database, so a job without one skips that step and keeps
// the other settings.
void KPFDorvaExecuteNewJobEvent::doExecuteNewJob(IKPFJobService* job)
{
    if (!job)
        return;
    const WLXModel model = job->model();
    const WLXPropTable option = model.findTable(ptnOption);
    setSeriesOptions(job, option);
    if (Utils::isNeedAdvancePayment(job))
        Utils::dealAdvancePayment(Utils::getSeriesLocation(job), model, job->mainNormDB());
    setWhereField(option, pfnBQUnitHasFactor, true);
    setConcreteLinkLocation(job, option);
    if (const INormDBInfo* normDB = job->mainNormDB())
        Utils::getDBDustTbl(normDB->series().location, model, false, KPFWizardGuide::normTradeID(*job), normDB);
}

// The new-job flag is ignored, so the same adjustments run whether or not the job is new.
void KPFDorvaAfterFillJobServicePlugin::doAfterFillJobService(IKPFJobService* job, bool /*isNewJob*/)
{
    if (!job)
        return;
    const WLXModel model = job->model();
    const WLXPropTable option = model.findTable(ptnOption);
    const QString templateType = option.asString(pfnJobTplName);
    // The replacement needs the 2009 series, the Hefei template type and business tax together; a
    // Hefei project under another tax method keeps its summary name.
    if (Utils::is2009SeriesID(job) && templateType == "合肥市" && job->taxMethod() == TaxMethod::BusinessTax) {
        const WLXPropTable names = model.findTable(ptnOptionEx);
        if (names.hasField(pfnSummaryTplFileName) && names.asString(pfnSummaryTplFileName) == kHefeiSummaryFrom)
            names.setAsString(pfnSummaryTplFileName, kHefeiSummaryTo);
    }
    if (isOneOf(job->mainNormDBID(), {NormDB::Building2018, NormDB::Decoration2018, NormDB::Installation2018,
                                      NormDB::RepairBuilding2021, NormDB::RepairInstallation2021}))
        setCZYSStatTypes(model);
    // Keeps a copy of the trade summary the job starts with. An empty ID is not copied, so the
    // original field is not overwritten with a meaningless number.
    if (option.hasField(pfnTradeSummaryID) && !option.isNull(pfnTradeSummaryID) &&
        option.hasField(pfnOriginalTradeSummaryID))
        option.setAsInteger(pfnOriginalTradeSummaryID, option.asInteger(pfnTradeSummaryID));
    // templateType was read before this call, so the Huangshan test below works on the earlier
    // name, whatever happens to it here.
    KPFDorvaTemplateTransUtils::updateTeplateName(job);
    // Unlike the Hefei test, this one accepts a name that merely contains the city. A job flagged
    // pfnIsBeforeVersion5928 keeps its labour prices.
    if (Utils::is2006SeriesID(job) && templateType.contains("黄山") && !option.asBoolean(pfnIsBeforeVersion5928)) {
        for (const WLXRecord& labor : model.table(ptnResource).createRecordList(kHuangshanLaborFilter))
            labor.setAsFloat(pfn_MarketRate, kHuangshanLaborRate);
    }
}

void KPFDorvaAfterfillSummaryPlugin::doAfterfillSummary(const WLXModel& model)
{
    if (!m_wizard)
        return;
    const IKPFNewJobWizardInfo& wizard = info();
    constexpr int kSiblingBQDBs[] = {2731, 3012, 3128};
    // A BQ estimate on one of these three databases also receives the trade summaries of the other
    // two: with 3012 chosen, the rows of 2731 and 3128 are filled in.
    if (wizard.getEstiType() == int(KPFEstiType::BQ) && isOneOf(wizard.getBQDBID(), kSiblingBQDBs)) {
        const INormDBInfo* normDB = m_wizard->normDBList().findNormDB(wizard.getNormDBID());
        const QString folder = normDB ? normDB->series().location + "清单计价\\" : QString();
        for (const int sibling : kSiblingBQDBs) {
            const IKPFBQDBInfo* bqDB = m_wizard->bqDBList().findBQDB(sibling);
            // The chosen database is skipped, as is a sibling that the wizard's list does not
            // have.
            if (sibling == wizard.getBQDBID() || !bqDB)
                continue;
            KPFFillTemplateHelper(m_wizard->templateRecord(), nullptr, folder)
                .fillTradeSummaryTable(bqDB->model.findTable(ptnBQTradeSummary), model.findTable(ptnBQTradeSummary));
        }
    }
    // Independent of the block above: a full-cost project gets these rows for other estimate types
    // too, after the sibling summaries.
    if (wizard.getRateTypeID() == int(RateType::FullCost))
        KPFDorvaTemplateTransUtils::fillTradeSummary(model, RateType::FullCost, m_wizard->templateRecord());
}

// Carries the selection into the new job's options, in the field that selectionOf reads from an
// existing job. An existing job takes precedence, and if it lacks the field the wizard's hash is
// not consulted.
void KPFDorvaAfterFillJobOptionPlugin::doFillJobOption(const WLXRecord& option)
{
    if (!option || !m_wizard)
        return;
    if (const IKPFJobService* existing = m_wizard->existingJob()) {
        const WLXPropTable old = existing->model().findTable(ptnOption);
        if (old.hasField(pfnNormDBSelectID))
            option.setAsInteger(pfnNormDBSelectID, old.asInteger(pfnNormDBSelectID));
    } else if (const QVariantHash& hash = info().getNewWizardInfoHash(); hash.contains(pfnNormDBSelectID)) {
        option.setAsInteger(pfnNormDBSelectID, hash.value(pfnNormDBSelectID).toInt());
    }
}

void KPFDorvaBeforeOpenNormDBPlugin::doBeforeOpenNormDB(int /*normDBID*/)
{
    if (!m_wizard)
        return;
    bool found = false;
    // selectionOf must run before found is tested, and the left-to-right order of the condition
    // ensures it. Without found, an absent entry, which toInt turns into 0, could pass for a real
    // choice.
    if (selectionOf(m_wizard, found) != int(NormDBSelection::BeforeRevision) || !found)
        return;
    KPFNormDBList& registry =
        m_wizard->existingJob() ? m_wizard->existingJob()->context().normDBList() : m_wizard->normDBList();
    // The whole list is relocated, not just the database about to be opened, whose ID is ignored.
    for (INormDBInfo& normDB : registry.normDBs())
        Utils::reSetNormDBLocation(&normDB);
}
