// The unit project's further functions: market-price sync, the tax-adjustment list, and the clean-up of material
// links before a partial resource summary.

#include "Host/Features/Items/KPFStandardBQService.h"
#include "Source/ProjectHooks/Job/KPFDorvaJobProjectPlugins.h"

#include <QSet>

namespace {

using Utils = KPFDorvaUtils;

/// Writes only where the record and its field exist.
void setIfPresent(const WLXRecord& record, const QString& fieldName, const WLXValue& value)
{
    // The null test comes first, which lets callers pass the result of a lookup straight in.
    if (record && record.hasField(fieldName))
        record.setValue(fieldName, value);
}

/// Deletes the links that are not to be kept, from the last to the first, and then lets each one's material go.
template<class Keep, class MaterialOf, class Release>
void dropLinks(const WLXTable& links, Keep keep, MaterialOf materialOf, Release release)
{
    const WLXRecordList all = links.records();
    // Going backwards keeps the remaining indexes valid even if the list shrinks as links are
    // deleted.
    for (int index = all.count() - 1; index >= 0; --index) {
        const WLXRecord link = all[index];
        if (keep(link))
            continue;
        // The material is found through the link's own fields, so it must be fetched before the
        // link is deleted. Release comes after the deletion so that it can look at the links still
        // left. It runs once for each dropped link, so a material that loses three links is
        // released three times, and release must bear being repeated.
        const WLXRecord material = materialOf(link);
        link.Delete();
        release(material);
    }
}

class KPFDorvaQueryLMMMarketPriceSyncToProj : public KPFDorvaJobHook<IKPFQueryLMMMarketPriceSyncToProjPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryLMMMarketPriceSyncToProj(bool& sync) override
    {
        // For other series the caller's value of sync is left as it came.
        if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
            sync = false;
    }
};

class KPFDorvaJobQueryAndSaveFeeWatchXMLPathPlugin : public KPFDorvaJobHook<IKPFJobQueryAndSaveFeeWatchXMLPathPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // The empty body leaves the caller's path unchanged.
    void doQueryAndSaveFeeWatchXMLPath(QString&, bool) override {}
};

class KPFDorvaNeedReplaceMaterialAfterRelatePlugin : public IKPFNeedReplaceMaterialAfterRelatePlugin
{
public:
    bool doNeedReplaceMaterialAfterRelate() override { return true; }
};

class KPFDorvaJobCustomTaxAdjustFilterPlugin : public KPFDorvaJobHook<IKPFJobCustomTaxAdjustFilterPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The old series list the adjustments of their own kind of job template.
    void doCustomTaxAdjustFilter(QString& filter, int taxMethod) override
    {
        // Both conditions must hold, an old series and the VAT tax method. Otherwise the incoming
        // filter stays as it is.
        if (!(Utils::is2006SeriesID(m_job) || Utils::is2000SeriesID(m_job)) || !Utils::isAVTTaxMethod(m_job))
            return;
        // The incoming filter is replaced, not extended. Type 1 is listed in both cases, joined by
        // type 2 for a job template that isHeFeiJobTplName accepts and by type 3 for the rest.
        filter = wlxFilter("(%1 = %2) and (%3 in [1, %4])", WLXName{pfnTaxMethod}, taxMethod, WLXName{"JobTplType"},
                           Utils::isHeFeiJobTplName(m_job) ? 2 : 3);
    }
};

/// A partial summary lists only the resources that the project uses, so links to others go first.
class KPFDorvaBeforeBuildPartialSummedPlugin : public IKPFBeforeBuildPartialSummedPlugin
{
public:
    void doBeforeBuildPartialSummed(const WLXModel& model) override
    {
        if (!model)
            return;
        // The set is built once, before any link is deleted. Owner-supplied and party evaluation
        // links are judged by it, while provisional and evaluation links are judged by the
        // resource's own pfnIsRefered flag.
        const QSet<int> used = usedResources(model);
        clearOwnerSupplied(model, used);
        clearProvisional(model);
        clearEvaluation(model);
        clearPartyEvaluation(model, used);
    }
    void doBeforeBuildPartialSummedModel(const WLXModel&) override {}

private:
    /// The resources of the details, and the components of every mix among them, however deep.
    static QSet<int> usedResources(const WLXModel& model)
    {
        QSet<int> used;
        // Either detail table may be absent, in which case it adds nothing. With both absent the
        // set stays empty, and every link judged by it is dropped.
        for (const char* name : {ptnFBFXLMMDetail, ptnCSXMLMMDetail}) {
            if (const WLXTable details = model.findTable(name)) {
                for (const WLXRecord& detail : details.records())
                    used.insert(detail.asInteger(pfnResID));
            }
        }
        const WLXTable components = model.findTable(ptnMixResLMMDetail);
        if (!components)
            return used;
        // A mix inside a mix may stand later in the table than its own components: go again until nothing is added.
        for (bool added = true; added;) {
            // Take used = {5} and the rows (master 7, resource 9), (master 5, resource 7). The
            // first pass adds 7 from the second row, the second pass adds 9, and the third adds
            // nothing and ends the loop.
            added = false;
            for (const WLXRecord& component : components.records()) {
                // Only a new ID sets added, so the loop ends even if two mixes contain each other.
                if (used.contains(component.asInteger(pfnMasterResID)) &&
                    !used.contains(component.asInteger(pfnResID))) {
                    used.insert(component.asInteger(pfnResID));
                    added = true;
                }
            }
        }
        return used;
    }

    static void clearOwnerSupplied(const WLXModel& model, const QSet<int>& used)
    {
        const WLXTable links = model.findTable(ptnRelatedOSMResDetail);
        const WLXTable materials = model.findTable(ptnOSMRes);
        if (!links || !materials)
            return;
        // A link whose material is not found is still deleted, and setIfPresent then skips the
        // null material.
        dropLinks(
            links, [&](const WLXRecord& link) { return used.contains(link.asInteger(pfnResID)); },
            [&](const WLXRecord& link) { return materials.findByID(link.asInteger(pfnOSMResID)); },
            [](const WLXRecord& material) {
                // Even when other links remain, the material starts again unrelated.
                setIfPresent(material, pfnRelatedResCode, {});
                setIfPresent(material, pfnRelationshipType, 0);
                setIfPresent(material, pfnResID, {});
            });
    }

    /// A link whose resource is gone counts as one to a resource that nothing refers to.
    static bool isReferred(const WLXRecord& link)
    {
        const WLXRecord resource = link.masterRecord(pfnResID);
        // A missing resource gives false, so its link is dropped along with those of unreferred
        // resources.
        return resource && resource.asBoolean(pfnIsRefered);
    }

    static void clearProvisional(const WLXModel& model)
    {
        const WLXTable materials = model.findTable(ptnProvisionalResource);
        const WLXTable links = model.findTable(ptnRelatedResDetail);
        // With no materials there is nothing to walk through, so an empty table ends the step as a
        // missing one does.
        if (!materials || !materials.first() || !links)
            return;
        for (const WLXRecord& material : materials.records()) {
            // Links are taken material by material, so a link whose ProvisionalResourceID matches
            // no material is not touched here. This step does not use dropLinks because it resets
            // the resource as well as the material.
            const WLXRecordList own = links.createRecordList(wlxFilter("ProvisionalResourceID = %1", material.id()));
            for (int index = own.count() - 1; index >= 0; --index) {
                const WLXRecord link = own[index];
                if (isReferred(link))
                    continue;
                // The resource is reached through the link, so it is fetched before the link is
                // deleted. It is null when the resource is gone, and the two resets below then do
                // nothing.
                const WLXRecord resource = link.masterRecord(pfnResID);
                link.Delete();
                setIfPresent(resource, pfnIsProvisional, false);
                setIfPresent(resource, pfnMarketRateLocked, false);
                // The material is changed only when it loses a link. One whose links are all
                // referred keeps its state.
                setIfPresent(material, pfnAutoDelState, false);
            }
        }
    }

    static void clearEvaluation(const WLXModel& model)
    {
        const WLXTable links = model.findTable(ptnEvaluationDetailResource);
        const WLXTable materials = model.findTable(ptnMaterialForEvaluation);
        if (!links || !materials)
            return;
        dropLinks(
            links, isReferred,
            [&](const WLXRecord& link) { return materials.findByID(link.asInteger(pfnMaterialForEvaluationID)); },
            [](const WLXRecord& material) {
                // A material without the related-code field is left wholly alone, the other fields
                // included.
                if (!material || !material.hasField(pfnRelatedResCode))
                    return;
                material.setIsNull(pfnRelatedResCode);
                setIfPresent(material, pfnRelationshipType, 0);
                // The rate goes back to 0 but the price below becomes null, so "no price" stays
                // distinct from a price of zero.
                setIfPresent(material, pfn_Rate, 0);
                // A price that is already null is not written again.
                if (const WLXField price = material.findField(pfnMarketPreTaxRate); price && !price.dataIsNull())
                    price.setIsNull();
                setIfPresent(material, pfnAutoDelState, false);
            });
    }

    static void clearPartyEvaluation(const WLXModel& model, const QSet<int>& used)
    {
        const WLXTable links = model.findTable(ptnPartyEvaluationResource);
        const WLXTable materials = model.findTable(ptnPartyEvaluationMaterial);
        if (!links || !materials)
            return;
        dropLinks(
            links, [&](const WLXRecord& link) { return used.contains(link.asInteger(pfnResID)); },
            [](const WLXRecord& link) { return link.masterRecord(pfnPartyEvaluationMaterialID); },
            [&](const WLXRecord& material) {
                if (!material)
                    return;
                // This relies on the link having been deleted already, so that only the surviving
                // links are found.
                const WLXRecordList remaining = links.locateAll(pfnPartyEvaluationMaterialID, material.id());
                // The code is rebuilt from what is left. If a material is linked to resources 4
                // and 9 and only 4 is used, the link to 9 goes and the code is rebuilt from the
                // link to 4, while the relationship and rate stay.
                KPFMaterialForEvaluationUtils::rebuildCode(remaining, material);
                // The full reset waits until the last link is gone. When both of two links are
                // dropped, the first release finds one remaining and only rebuilds, and the second
                // finds none and resets.
                if (remaining.isEmpty()) {
                    setIfPresent(material, pfnRelatedResCode, {});
                    setIfPresent(material, pfnRelationshipType, 0);
                    setIfPresent(material, pfn_Rate, 0);
                    setIfPresent(material, pfnAutoDelState, false);
                }
            });
    }
};

class KPFDorvaChangeProjectInfoViewFilterPlugin : public KPFDorvaJobHook<IKPFChangeProjectInfoViewFilterPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The date of compilation belongs to the bid; a unit project on its own does not show it under its title.
    void doChangeProjectInfoViewFilter(QString& filter) override
    {
        // Without a parent, only the entry under title 1 is hidden, and the same description under
        // another title still shows. With a parent in the 2018 series, the view keeps just the
        // rows that belong to the bid, less that date. In other cases the filter is not changed.
        if (!m_job->parentService())
            filter = wlxFilter("!((ProjectInfoTitleID = 1) and (Description = %1))", "编制时间");
        else if (Utils::is2018SeriesID(m_job))
            filter = wlxFilter("(IsBelongToBid = True) and !(Description = %1)", "编制时间");
    }
};

class KPFDorvaQueryInputMFEResLblRateNamePlugin : public KPFDorvaJobHook<IKPFQueryInputMFEResLblRateNamePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryInputMFEResLblRateName(QString& label) override
    {
        // The wording asks for a price without tax, so it replaces the label only under this tax
        // method; otherwise the caller's label stands.
        if (Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
            label = "请输入关联后的不含税单价:";
    }
};

class KPFDorvaQueryDefaultTemplateInfoPlugin : public KPFDorvaJobHook<IKPFQueryDefaultTemplateInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doQueryDefaultTemplateInfo(int& fileKind, const QString&, const QString&, int, bool) override
    {
        // The job's own kind replaces whatever the caller put in, and the other arguments play no
        // part.
        fileKind = int(m_job->fileKind());
    }
};

class KPFDorvaQueryQueryDefTokenPlugin : public KPFDorvaJobHook<IKPFQueryDefTokenPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryDefToken(const QString&, QString& tokens) override
    {
        if (m_job->taxMethod() != TaxMethod::GeneralVat)
            return;
        // Tokens are appended as name=value pairs, each closed by a semicolon, so text already in
        // the string is kept. A template T with norm database 12 adds "JobTplName=T;NormDBID=12;".
        tokens += QString("JobTplName=%1;").arg(m_job->option().asString(pfnJobTplName));
        tokens += QString("NormDBID=%1;").arg(m_job->mainNormDBID());
    }
};

} // namespace

void KPFDorvaJobOtherFunctionServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaQueryLMMMarketPriceSyncToProj>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobQueryAndSaveFeeWatchXMLPathPlugin>(*m_host, m_job);
    // This hook and the partial-summary one below do not derive from KPFDorvaJobHook and hold no
    // job, so they are added without m_job.
    m_hooks.add<KPFDorvaNeedReplaceMaterialAfterRelatePlugin>(*m_host);
    m_hooks.add<KPFDorvaJobCustomTaxAdjustFilterPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaBeforeBuildPartialSummedPlugin>(*m_host);
}

void KPFDorvaJobAbandonServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaChangeProjectInfoViewFilterPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryInputMFEResLblRateNamePlugin>(*m_host, m_job);
}

void KPFDorvaJobContextProxyPlugin::doRegister()
{
    m_hooks.add<KPFDorvaQueryDefaultTemplateInfoPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryQueryDefTokenPlugin>(*m_host, m_job);
}
