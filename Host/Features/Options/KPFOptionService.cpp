#include "Host/Features/Options/KPFOptionService.h"

bool queryJobOption(const IKPFJobService& job, const QString& key, bool fallback, const QString& argument)
{
    bool value = fallback;
    bool handled = false;
    job.plugin<IKPFJobOptionPlugin>().call(&IQueryJobOptionPlugin::doQueryJobOption, key, argument, value, handled);
    return handled ? value : fallback;
}

bool queryBidOption(const IKPFBidService& bid, const QString& key, bool fallback, const QString& argument)
{
    bool value = fallback;
    bool handled = false;
    bid.plugin<IKPFBidOptionPlugin>().call(&IKPFQueryOptionPlugin::doQueryOption, key, argument, value, handled);
    return handled ? value : fallback;
}

void syncBidOptionsToJobs(const IKPFBidService& bid)
{
    QStringList fields{pfnAmountCalcStyle, pfnGrossRateCalcStyle};
    bid.plugin<IKPFSysOptionServicePlugin>().call(&IKPFSyncBidToJobOptionFieldsPlugin::doSyncBidToJobOptionFields,
                                                  fields);
    for (const IKPFJobService* job : bid.jobs()) {
        for (const QString& name : std::as_const(fields)) {
            if (const WLXField field = job->option().findField(name))
                field.setValue(bid.option().value(name));
        }
    }
}
