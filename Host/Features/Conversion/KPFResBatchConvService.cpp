/*
 * Batch conversion runs in three steps over one set of rows. listResources() builds the rows from
 * a template model, importResource() puts another resource into a row, and execute() carries the
 * rows into the project. The rows are a working copy, tied to the project by OriginalResID alone;
 * a code that differs from that resource's code is what asks for a replacement. The region's hooks
 * may change the template path, refuse an import and set the prices.
 */
#include "Host/Features/Conversion/KPFResBatchConvService.h"

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"

namespace {

void showResource(const WLXRecord& row, const WLXRecord& resource)
{
    KPFShareWLXUtils::assignRecordOnlyValue(resource, row);
    // These fields are set after the copy, which could otherwise overwrite them.
    row.setIsNull(pfn_MarketPreTaxRate);
    row.setValue(pfnBaseQuantity, resource.asBoolean(pfnIsPercentRes) ? WLXValue(1) : WLXValue());
    row.setValue(pfnOriginalMarketRate, resource.value(pfnMarketRate));
    row.setValue("OriginalTaxRatio", resource.value(pfnTaxRatio));
    row.setValue("OriginalPreTaxRate", resource.value(pfnMarketPreTaxRate));
}

} // namespace

WLXTable IKPFResBatchConvService::listResources(const WLXRecordList& normItems) const
{
    QString fileName = m_job.context().installationPath() + "Templates\\ResBatchConv.WLX";
    plugin().call(&IKPFBatchConvRegionWLXFilePlugin::getBatchConvRegionWLXFile, fileName);
    const WLXModel model = KPFShareWLXUtils::loadWLXModel(fileName);
    KPFShareWLXUtils::assignRecordOnlyValue(m_job.option().record(), model.table(ptnOption).first());

    const WLXTable rows = model.table(ptnResource);
    for (const WLXRecord& item : normItems) {
        for (const WLXRecord& detail : IKPFNormConvService::liveDetails(item)) {
            // Rows are found by resource, so one that ten details share is listed once.
            if (!rows.locate(pfnOriginalResID, detail.value(pfnResID)))
                showResource(rows.appendNew({{pfnOriginalResID, detail.value(pfnResID)}}),
                             detail.masterRecord(pfnResID));
        }
    }
    return rows;
}

bool IKPFResBatchConvService::importResource(const WLXRecord& row, const QString& code) const
{
    // Never committed: a resource from the norm database joins the project only when the conversion is confirmed.
    const WLXUpdateGuard trial(m_job.model());
    const WLXRecord resource = m_job.service<IKPFResourceService>().resourceByCode(m_job.mainNormDB(), code);
    if (!resource)
        throw KPFException(QString("找不到人材机“%1”。").arg(code));

    // The candidate is never appended to the table. It shows the hook what the row would become,
    // while the row itself still holds its former resource.
    const WLXRecord candidate = row.table().newRecord();
    showResource(candidate, resource);
    bool allow = true;
    plugin().call(&IKPFBeforeImportResInResBatchConvPlugin::doBeforeImportRes, row, candidate, allow);
    if (allow)
        showResource(row, resource);
    return allow;
}

void IKPFResBatchConvService::execute(const WLXTable& rows, const WLXRecordList& normItems)
{
    WLXUpdateGuard update(m_job.model());
    QHash<WLXRecord, WLXRecord> replacements;
    for (const WLXRecord& row : rows.records()) {
        // Found by ID, as an import has overwritten the row's code.
        const WLXRecord old = m_job.model().table(ptnResource).findByID(row.asInteger(pfnOriginalResID));
        WLXRecord resource = old;
        if (row.value(pfnCode) != old.value(pfnCode))
            replacements[old] = resource =
                m_job.service<IKPFResourceService>().resourceByCode(m_job.mainNormDB(), row.asString(pfnCode));
        // Where the row names a replacement, that gets the prices and the old resource keeps its
        // own.
        if (row.asBoolean("IsRepriced"))
            reprice(resource, row);
    }

    auto& conversions = m_job.service<IKPFNormConvService>();
    for (const WLXRecord& item : normItems) {
        bool isChanged = false;
        for (const WLXRecord& detail : IKPFNormConvService::liveDetails(item)) {
            // Each detail is looked up once, by the resource it has now, so rows that swap A and B
            // do not undo each other. A resource without a replacement gives an empty record and
            // is passed over.
            if (const WLXRecord resource = replacements.value(detail.masterRecord(pfnResID))) {
                detail.setAsInteger(pfnResID, resource.id());
                isChanged = true;
            }
        }
        // Recorded once for the item, after its last detail has changed, so that a re-run of its
        // conversions keeps the replacements.
        if (isChanged)
            conversions.recordManualChanges(item);
    }
    update.commit();
}

bool IKPFResBatchConvService::taxRatioIsAdjustFactor() const
{
    const INormDB* normDB = m_job.mainNormDB();
    return normDB && WLXPropTable(normDB->model().findTable(ptnOption)).asBoolean("TaxRatioIsAdjustFactor");
}

void IKPFResBatchConvService::reprice(const WLXRecord& resource, const WLXRecord& row) const
{
    const KPFResBatchConvInfo batch{row.asFloat(pfnMarketPreTaxRate), row.asFloat(pfnTaxRatio),
                                    row.asFloat(pfnMarketRate)};
    // By default the typed market rate stands and there is no pre-tax price; the hook may change
    // both.
    KPFResourceInfo info{batch.marketRate, {}};
    plugin().call(&IKPFAssignResInfoFromResBatchConvInfoPlugin::doAssignResInfo, info, batch, row);
    resource.setAsFloat(pfnTaxRatio, batch.taxRatio);
    resource.setAsFloat(pfn_MarketRate,
                        fRound(info.marketRate, KPFSharePrecisionUtils::getPrecision(m_job.model(), pfnResRate)));
    // Unless a hook gave a pre-tax price, the field is cleared, so that no earlier price stays
    // beside the new rate.
    resource.setValue(pfn_MarketPreTaxRate, info.preTaxRate ? WLXValue(*info.preTaxRate) : WLXValue());
}
