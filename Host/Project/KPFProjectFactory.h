#pragma once

#include "Host/Project/KPFService.h"

/// The choices with which a bid and its unit projects are made.
struct KPFProjectOptions
{
    explicit KPFProjectOptions(int normDBID = 0) : normDBID(normDBID) {}

    KPFProjectOptions& with(TaxMethod value) { return set(taxMethod, value); }
    KPFProjectOptions& with(PricingMode value) { return set(pricingMode, value); }
    KPFProjectOptions& with(BQEstiStyle value) { return set(estiStyle, value); }
    KPFProjectOptions& with(NormDBSelection value) { return set(normDBSelection, value); }
    KPFProjectOptions& with(ProductRole value) { return set(productRole, value); }
    KPFProjectOptions& with(JobMode value) { return set(jobMode, value); }
    KPFProjectOptions& inCity(const QString& value) { return set(city, value); }
    KPFProjectOptions& fromTemplate(const QString& value) { return set(jobTplName, value); }
    KPFProjectOptions& underStandard(const QString& value) { return set(interfaceStandard, value); }

    int normDBID;
    TaxMethod taxMethod = TaxMethod::GeneralVat;
    PricingMode pricingMode = PricingMode::BQ;
    BQEstiStyle estiStyle = BQEstiStyle::Standard;
    NormDBSelection normDBSelection = NormDBSelection::Revised;
    ProductRole productRole = ProductRole::None;
    JobMode jobMode = JobMode::Edit;
    QString city;
    QString jobTplName;
    QString interfaceStandard;

private:
    template<class Value>
    KPFProjectOptions& set(Value& member, const Value& value)
    {
        member = value;
        return *this;
    }
};

/// Makes new projects from the installation's schemas and templates.
class KPFProjectFactory
{
public:
    static std::unique_ptr<IKPFBidService> newBid(IKPFContextService& context, const QString& name,
                                                  const KPFProjectOptions& options);
    /// The model of an empty unit project, with its root title. It gets its fee templates when its service starts.
    static WLXModel newJobModel(IKPFContextService& context, const KPFProjectOptions& options);
};
