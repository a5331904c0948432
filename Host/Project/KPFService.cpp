/*
 * Backs an open project with its model: the typed getters look up the option and project value
 * tables on each call, so they follow edits without a refresh. A unit project adds its node and
 * has its bid as parent service. Teardown goes through stop(), which the derived destructor calls
 * while the object is still whole.
 */
#include "Host/Project/KPFProject.h"

namespace {

constexpr char kPropertyGroup[] = "Group";

} // namespace

IKPFService::IKPFService(IKPFContextService& context, WLXModel model, IZKRService* parent)
    : IZKRService(parent), m_context(context), m_model(std::move(model))
{
}

WLXPropTable IKPFService::option() const
{
    return m_model.findTable(ptnOption);
}

WLXPropTable IKPFService::values() const
{
    return m_model.findTable(ptnProjectValues);
}

KPFEstiType IKPFService::estiType() const
{
    return values().as<KPFEstiType>(pfnEstiType);
}

PricingMode IKPFService::pricingMode() const
{
    return values().as<PricingMode>(pfnPricingMode);
}

ProjectType IKPFService::projectType() const
{
    return values().as<ProjectType>(pfnProjectType);
}

int IKPFService::mainNormDBID() const
{
    return option().asInteger(pfnNormDBID);
}

TaxMethod IKPFService::taxMethod() const
{
    return option().as<TaxMethod>(pfnTaxMethod);
}

int IKPFService::property(const QString& group, const QString& key) const
{
    const WLXRecord row = m_model.findTable(ptnProperty).locate({{kPropertyGroup, group}, {pfnName, key}});
    return row ? row.asInteger(pfnValue) : 0;
}

void IKPFService::setProperty(const QString& group, const QString& key, int value)
{
    const WLXTable properties = m_model.table(ptnProperty);
    // A pair that is already stored is overwritten, so setting the same group and name twice
    // through here leaves one row.
    if (const WLXRecord row = properties.locate({{kPropertyGroup, group}, {pfnName, key}}))
        row.setAsInteger(pfnValue, value);
    else
        properties.appendNew({{kPropertyGroup, group}, {pfnName, key}, {pfnValue, value}});
}

// Features hold a reference to their owner, so they are dropped here, after the region is
// unregistered and before the members of the derived class are destroyed.
void IKPFService::stop()
{
    unregisterRegion();
    m_features.clear();
}

IKPFJobService::IKPFJobService(IKPFContextService& context, WLXModel model, IKPFBidService* bid, WLXRecord node)
    : IKPFService(context, std::move(model), bid), m_node(std::move(node))
{
    // The parameter model has been moved from by now and hides the member function, hence the
    // explicit this.
    registerPricingFunctions(this->model());
}

IKPFJobService::~IKPFJobService()
{
    stop();
}

IKPFBidService* IKPFJobService::bid() const
{
    // The constructor takes nothing but a bid as parent, which makes the downcast hold.
    return static_cast<IKPFBidService*>(parentService());
}

FileKind IKPFJobService::fileKind() const
{
    return values().as<FileKind>(pfnFileKind);
}

JobMode IKPFJobService::jobMode() const
{
    return values().as<JobMode>(pfnJobMode);
}

int IKPFJobService::jobVersion() const
{
    return values().asInteger(pfnJobVersion);
}

QString IKPFJobService::location() const
{
    return values().asString(pfnLocation);
}

double IKPFJobService::total() const
{
    return values().asFloat(pfnAmount);
}
