/*
 * Links rows of the material lists to the project's resources and carries values both ways between
 * them. Linking checks the whole choice first, then writes the links, pulls resource values into
 * the row and pushes the region's chosen fields back out. Unlinking restores what the link kept
 * and refreshes the row from the resources that remain. Both work inside a WLXUpdateGuard and
 * write the user-action log only after its commit. Apart from that, a trigger passes a price
 * edited on a provisional row on to its resources.
 */
#include "Host/Features/Materials/KPFMaterialListService.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/Resources/KPFProvisionalUtils.h"
#include "Host/Features/Resources/KPFResourceHooks.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The link field that holds a JSON object of the resource's values from before linking, keyed by
// field name. link writes it and unlink reads it.
constexpr char kBackup[] = "Backup";
/// The entry of a log line that names the list.
constexpr char kLogList[] = "List";

// Each entry gives the list's table, its link table and the link field that holds the row's id. A
// row whose table is not named here cannot be linked.
const KPFMaterialList kLists[] = {
    {ptnProvisionalResource, ptnRelatedResDetail, pfnProvisionalResourceID},
    {ptnOSMRes, ptnRelatedOSMResDetail, pfnOSMResID},
    {ptnMaterialForEvaluation, ptnEvaluationDetailResource, pfnMaterialForEvaluationID},
};

/// What the user-action log calls linking to a list and taking a link off, by the list's name in the later series.
struct LinkLogTexts
{
    const char* table;
    const char* link;
    const char* unlink;
    // Used for linking only; an unlink entry takes its command as the message.
    const char* message;
    /// The list the entry is about, which the region may name in its own words or leave out.
    const char* list;
};

const LinkLogTexts kLogTexts[] = {
    {ptnProvisionalResource, "从人材机汇总中选择暂估材料", "取消关联暂估材料", "关联暂估材料", "暂估材料"},
    {ptnOSMRes, "从人材机汇总中选择发包人供应材料和设备", "取消关联发包人供应材料和设备", "关联发包人供应材料和设备",
     "发包人供应材料和设备"},
    {ptnMaterialForEvaluation, "从人材机汇总中选择评标材料", "取消关联评标材料", "关联评标材料", "评标材料"},
};

// A record handle can be set although its record is gone, so the record number is tested as well.
bool isLive(const WLXRecord& record)
{
    return record && record.recNo() >= 0;
}

void copyFields(const WLXRecord& from, const WLXRecord& to, const QStringList& fields)
{
    // Fields that either side lacks are passed over, so a region's hook may name a field that only
    // some tables have.
    for (const QString& field : fields) {
        if (from.hasField(field) && to.hasField(field))
            to.setValue(field, from.value(field));
    }
}

/// The resources linked to a provisional material take its price, without tax where the project has value-added tax.
class ProvisionalPriceTrigger : public WLXAfterUpdateFieldImpl
{
public:
    explicit ProvisionalPriceTrigger(IKPFJobService& job) : m_job(job) {}

    void afterUpdateField(WLXField& field, bool) override
    {
        const WLXRecord material = field.record();
        // The trigger is registered for two price fields but acts on the one that counts for the
        // job. With VAT, an edit of the pre-tax price compares true with true and goes on; an edit
        // of the other price compares false with true and stops.
        if (material.model().doCommandMode() || field.isSelfName(pfnMarketPreTaxRate) != m_job.isVat())
            return;
        const double price = material.asFloat(m_job.isVat() ? pfnMarketPreTaxRate : pfnRate);
        for (const WLXRecord& resource : m_job.service<IKPFMaterialListService>().linkedResources(material))
            KPFResourceUtils::modifyMarketPreTaxRate(resource, price, false, &m_job);
    }

private:
    // Held by reference, so the job must outlive the trigger.
    IKPFJobService& m_job;
};

} // namespace

IKPFMaterialForEvaluationServicePlugin::IKPFMaterialForEvaluationServicePlugin(IKPFJobService& job)
    : m_triggers(job.model())
{
    // One trigger object serves both fields and tells them apart when it runs.
    auto& price = m_triggers.make<ProvisionalPriceTrigger>(job);
    m_triggers.afterUpdate(ptnProvisionalResource, pfn_Rate, price);
    m_triggers.afterUpdate(ptnProvisionalResource, pfnMarketPreTaxRate, price);
}

KPFMaterialList KPFMaterialList::of(const WLXRecord& listRow)
{
    for (const KPFMaterialList& list : kLists) {
        if (listRow && listRow.isSelfName(list.table))
            return list;
    }
    // An unknown or empty row gives a list whose isValid() is false; callers test that before
    // using its table names.
    return {};
}

IKPFMaterialForEvaluationServicePlugin& IKPFMaterialListService::hooks()
{
    return m_job.plugin<IKPFMaterialForEvaluationServicePlugin>();
}

QStringList IKPFMaterialListService::refreshedFields(const WLXRecord& listRow)
{
    QStringList fields{pfnDescription, pfnSpec, pfnUnit};
    hooks().call(&IKPFQueryRefreshMFEFromResourcePlugin::doQueryRefreshMFEFromResource, listRow, fields);
    return fields;
}

QStringList IKPFMaterialListService::writtenBackFields(const WLXRecord& listRow)
{
    // The host names no field itself, so nothing is written back unless a hook adds one.
    QStringList fields;
    hooks().call(&IKPFQueryRefreshResourceFromMFEPlugin::doQueryRefreshResourceFromMFE, listRow, fields);
    return fields;
}

QStringList IKPFMaterialListService::backedUpFields(const WLXRecord& listRow)
{
    // Fields that a region adds to the write-back should be added here too, or unlink has no
    // earlier value to restore.
    QStringList fields{pfnDescription};
    hooks().call(&IKPFQueryBackupMFEFieldsPlugin::doQueryBackupMFEFields, listRow, fields);
    return fields;
}

QString IKPFMaterialListService::osmPriceField(const WLXRecord& listRow)
{
    QString field = pfn_MarketRate;
    hooks().call(&IKPFFillOSMRateFromResourcePlugin::doFillOSMRateFromResource, listRow, field);
    return field;
}

QString IKPFMaterialListService::partyEvalCaption()
{
    QString caption = "甲方评标主要材料表";
    hooks().call(&IKPFGetPartyEvalCaptionPlugin::doGetPartyEvalCaption, caption);
    return caption;
}

bool IKPFMaterialListService::replacesMaterialOnLink()
{
    auto& hooks = m_job.plugin<IKPFOtherFunctionServicePlugin>();
    // The loop walks a copy of the hook list. The first hook that says yes settles the answer, and
    // with no hook the answer is no.
    for (IKPFNeedReplaceMaterialAfterRelatePlugin* hook :
         std::vector(hooks.hooks<IKPFNeedReplaceMaterialAfterRelatePlugin>())) {
        if (hook->doNeedReplaceMaterialAfterRelate())
            return true;
    }
    return false;
}

void IKPFMaterialListService::logLinks(const KPFMaterialList& list, const WLXRecordList& resources, bool linked)
{
    const auto texts = std::find_if(std::begin(kLogTexts), std::end(kLogTexts),
                                    [&](const LinkLogTexts& t) { return list.table == t.table; });
    // A list without texts is not logged.
    if (texts == std::end(kLogTexts))
        return;
    const WLXTable links = m_job.model().table(list.links);
    auto& resourceHooks = m_job.plugin<IKPFResourceServicePlugin>();
    QString command = linked ? texts->link : texts->unlink;
    resourceHooks.call(&IKPFCustomOSMResouceLogInfo::doCustomOSMResouceLogInfo, links, command);
    // Taken after the hook has had its turn, so an unlink message carries the region's wording of
    // the command.
    QString message = linked ? texts->message : command;
    // Only the owner-supplied list names its links in words of its own.
    if (linked && list.table == ptnOSMRes) {
        bool done = false;
        resourceHooks.call(&IKPFCustomLogMessageInfo::doCustomLogMessageInfo, links, done, message);
    }
    QString listName = texts->list;
    resourceHooks.call(&IKPFQueryMFEExtraLogCommandInfo::doQueryMFEExtraLogCommandInfo, listName, list.table);
    QStringList codes;
    for (const WLXRecord& resource : resources)
        codes << resource.asString(pfnCode);
    QJsonObject content{{"Message", message}, {pfnCode, codes.join(",")}};
    // A hook leaves the list out of the entry by emptying the name.
    if (!listName.isEmpty())
        content.insert(kLogList, listName);
    const QDateTime now = QDateTime::currentDateTime();
    KPFUserActionLogUtils::dologAction(now, now, "Job|" + list.table + "-" + command, content);
}

bool IKPFMaterialListService::isLinkedElsewhere(const WLXRecordList& resources)
{
    // A resource that the owner supplies, or that another list holds, cannot also be provisional; the region words
    // the refusal and shows it itself.
    bool refused = false;
    bool told = false;
    m_job.plugin<IKPFResourceServicePlugin>().call(&IKPFQueryExistRelationPlugin::doQueryExistRelation, refused, told,
                                                   resources, m_job.model().findTable(ptnRelatedOSMResDetail));
    // A refusal that no hook has explained becomes an exception here. A return value of true
    // therefore means that the user has already been told, and the caller can stop quietly.
    if (refused && !told)
        throw KPFException("所选人材机已关联到其他材料表，请先取消关联，再设置暂估材料。");
    return refused;
}

WLXRecordList IKPFMaterialListService::linkedResources(const WLXRecord& listRow) const
{
    WLXRecordList resources;
    const KPFMaterialList list = KPFMaterialList::of(listRow);
    const WLXTable links = list.isValid() ? m_job.model().findTable(list.links) : WLXTable();
    if (!links)
        return resources;
    for (const WLXRecord& link : links.locateAll(list.rowField, listRow.id())) {
        // The link of a deleted resource stays in its table and is only passed over here.
        if (const WLXRecord resource = link.masterRecord(pfnResID); isLive(resource))
            resources.add(resource);
    }
    return resources;
}

void IKPFMaterialListService::refreshFromResources(const WLXRecord& listRow)
{
    // With no live resource left the row keeps its present values; nothing is cleared.
    const WLXRecordList resources = linkedResources(listRow);
    if (resources.isEmpty())
        return;
    const WLXRecord first = resources.first();
    // link and unlink call this while their own guard is open, so the guards nest.
    WLXUpdateGuard update(m_job.model());
    if (replacesMaterialOnLink())
        copyFields(first, listRow, refreshedFields(listRow));
    listRow.setAsString(pfnRelatedResCode, first.asString(pfnCode));
    if (listRow.isSelfName(ptnOSMRes)) {
        // The price comes from the first resource alone, while the quantity is the sum over all of
        // them: quantities of 2.5 and 4 give 6.5.
        listRow.setAsFloat(pfnOSMMarketRate, first.asFloat(osmPriceField(listRow)));
        double quantity = 0;
        for (const WLXRecord& resource : resources)
            quantity += resource.asFloat(pfnQuantity);
        listRow.setAsFloat(pfnOSMQuantity, quantity);
    } else if (listRow.isSelfName(ptnProvisionalResource)) {
        double quantity = 0;
        for (const WLXRecord& resource : resources)
            quantity += resource.asFloat(pfnQuantity);
        // No price is taken here, because a provisional row's price runs the other way, through
        // ProvisionalPriceTrigger.
        listRow.setAsFloat(pfnQuantity, quantity);
    }
    update.commit();
}

void IKPFMaterialListService::writeBackToResources(const WLXRecord& listRow)
{
    const QStringList fields = writtenBackFields(listRow);
    if (fields.isEmpty())
        return;
    WLXUpdateGuard update(m_job.model());
    // Reaches every resource of the row, including those linked by earlier calls.
    for (const WLXRecord& resource : linkedResources(listRow))
        copyFields(listRow, resource, fields);
    update.commit();
}

void IKPFMaterialListService::link(const WLXRecord& listRow, const WLXRecordList& chosen)
{
    const KPFMaterialList list = KPFMaterialList::of(listRow);
    if (!list.isValid())
        throw KPFException("这一行不属于任何材料表。");
    // Projects of the older series keep some lists without links.
    if (!m_job.model().findTable(list.links))
        throw KPFException("这张材料表不能关联人材机。");
    WLXRecordList resources;
    // All checks come before the update guard is opened, so a refusal leaves no half-made links.
    // One deleted resource refuses the whole choice.
    for (const WLXRecord& resource : chosen) {
        if (!isLive(resource))
            throw KPFException(QString("人材机“%1”已被删除，无法关联。").arg(resource.asString(pfnCode)));
        // The search is by resource only, so a resource linked to another row of the same list is
        // skipped as well.
        if (!m_job.model().table(list.links).locate(pfnResID, resource.id()))
            resources.add(resource);
    }
    if (resources.isEmpty())
        return;

    auto& resourceHooks = m_job.plugin<IKPFResourceServicePlugin>();
    bool allowed = true;
    QString message;
    resourceHooks.call(&IKPFQueryBeforeRelationExecute::doQueryBeforeRelationExecute, allowed, listRow, resources,
                       message);
    for (const WLXRecord& resource : resources) {
        QVariant on = true;
        resourceHooks.call(&IKPFCustomMaterailMutexTip::doCustomMaterailMutexTip, listRow, resource, message, on);
        // Any text in the message refuses the choice, whether it was written here or by the hook
        // before the loop.
        if (!message.isEmpty())
            allowed = false;
    }
    if (!allowed)
        throw KPFException(message.isEmpty() ? QString("所选人材机不能关联到这一行。") : message);
    // Returns without an exception, since the user has been told by then.
    if (list.table == ptnProvisionalResource && isLinkedElsewhere(resources))
        return;

    WLXUpdateGuard update(m_job.model());
    if (list.table == ptnProvisionalResource) {
        // A row without a price of its own takes the first resource's, so that linking does not price its
        // resources at nothing.
        const QString own = m_job.isVat() ? pfnMarketPreTaxRate : pfnRate;
        // Must run before the links are made, since an empty result here means that the row has
        // had no resources yet. For the same reason a price trigger set off by these writes finds
        // nothing to change. In a VAT job, a row without a pre-tax price whose first resource
        // costs 88.5 before tax starts at 88.5.
        if (listRow.isNull(own) && linkedResources(listRow).isEmpty()) {
            listRow.setValue(pfnRate, resources.first().value(pfnMarketRate));
            listRow.setValue(pfnMarketPreTaxRate, resources.first().value(pfnMarketPreTaxRate));
        }
        for (const WLXRecord& resource : resources)
            KPFShareProvisionalUtils::connectProvisionalRelated(m_job, resource, listRow);
    } else {
        const QStringList backedUp = backedUpFields(listRow);
        for (const WLXRecord& resource : resources) {
            // The values have to be kept before writeBackToResources runs, or unlink would restore
            // the row's values instead of the resource's own. A resource described as "Cement"
            // keeps that text on its link, whatever description is written into it later.
            QJsonObject kept;
            for (const QString& field : backedUp) {
                if (resource.hasField(field))
                    kept.insert(field, QJsonValue::fromVariant(resource.value(field).toVariant()));
            }
            m_job.model()
                .table(list.links)
                .appendNew({{list.rowField, listRow.id()},
                            {pfnResID, resource.id()},
                            {kBackup, QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact))}});
            if (list.table == ptnOSMRes)
                resource.setValue(pfnSupplyTypeID, int(SupplyType::Owner));
        }
    }
    // Refreshing comes first so that the values written back are the row's new ones; the other way
    // round, the resources would receive stale values.
    refreshFromResources(listRow);
    writeBackToResources(listRow);
    update.commit();
    // An exception before the commit also skips this, so the log holds no link that was not made.
    logLinks(list, resources, true);
}

void IKPFMaterialListService::unlink(const WLXRecord& listRow, const WLXRecord& resource)
{
    const KPFMaterialList list = KPFMaterialList::of(listRow);
    const WLXTable links = list.isValid() ? m_job.model().findTable(list.links) : WLXTable();
    const WLXRecord link =
        links ? links.locate({{list.rowField, listRow.id()}, {pfnResID, resource.id()}}) : WLXRecord();
    // A resource that is not linked to this very row is left alone, without an error.
    if (!link)
        return;
    WLXUpdateGuard update(m_job.model());
    // Restoring needs the link record, so it comes before the deletion.
    if (link.hasField(kBackup)) {
        const QJsonObject kept = QJsonDocument::fromJson(link.asString(kBackup).toUtf8()).object();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            resource.setValue(it.key(), WLXValue::fromVariant(it.value().toVariant()));
    }
    // Undoes the Owner setting made by link. It follows the restore, so Contractor stands even if
    // the kept values include a supply type.
    if (list.table == ptnOSMRes)
        resource.setValue(pfnSupplyTypeID, int(SupplyType::Contractor));
    // Deleted before the resources are read again, so that the row's new code and quantity no
    // longer count this one.
    link.Delete();
    if (linkedResources(listRow).isEmpty())
        listRow.setIsNull(pfnRelatedResCode);
    else
        refreshFromResources(listRow);
    update.commit();
    logLinks(list, {resource}, false);
}
