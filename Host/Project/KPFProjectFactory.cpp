#include "Host/Project/KPFProjectFactory.h"

#include "Host/Project/KPFProject.h"

namespace {

void setValues(const WLXPropTable& table, const WLXFieldValues& values)
{
    for (const auto& [field, value] : values)
        table.setValue(field, value);
}

FileKind fileKindOf(const KPFProjectOptions& options)
{
    if (options.pricingMode != PricingMode::BQ)
        return FileKind::NormBudget;
    return options.estiStyle == BQEstiStyle::Estimate2019 ? FileKind::Estimate2019 : FileKind::BillOfQuantities;
}

WLXModel newModel(IKPFContextService& context, const QString& schema, const KPFProjectOptions& options)
{
    const INormDBInfo* normDB = context.normDBList().findNormDB(options.normDBID);
    if (!normDB)
        throw KPFException(QString("没有安装编号为 %1 的定额库。").arg(options.normDBID));

    const bool isBQ = options.pricingMode == PricingMode::BQ;
    const KPFEstiType estiType = isBQ ? KPFEstiType::BQ : KPFEstiType::Norm;
    const WLXModel model = KPFShareWLXUtils::loadWLXModel(context.installationPath() + "Schema\\" + schema);
    setValues(model.table(ptnOption), {{pfnNormDBSeriesID, normDB->series().id},
                                       {pfnNormDBID, options.normDBID},
                                       {pfnNormDBSelectID, options.normDBSelection},
                                       {pfnEstiType, estiType},
                                       {pfnBQEstiStyle, isBQ ? options.estiStyle : BQEstiStyle::None},
                                       {pfnTaxMethod, options.taxMethod},
                                       {pfnJobTplName, options.jobTplName},
                                       {pfnIsOwner, options.productRole == ProductRole::Owner}});
    setValues(model.table(ptnProjectValues), {{pfnEstiType, estiType}, {pfnPricingMode, options.pricingMode}});
    return model;
}

} // namespace

std::unique_ptr<IKPFBidService> KPFProjectFactory::newBid(IKPFContextService& context, const QString& name,
                                                          const KPFProjectOptions& options)
{
    const WLXModel model = newModel(context, "Bid.WLX", options);
    setValues(model.table(ptnProjectValues),
              {{pfnProductRole, options.productRole}, {pfnInterfaceStandard, options.interfaceStandard}});
    setValues(model.table(ptnBidOption),
              {{pfnCityName, options.city}, {pfnBidClassificationID, options.interfaceStandard}});
    model.table(ptnBidNode).appendNew({{pfnNodeType, NodeType::Bid}, {pfnNodeName, name}});

    auto bid = std::make_unique<IKPFBidService>(context, model);
    context.startService(*bid);
    return bid;
}

WLXModel KPFProjectFactory::newJobModel(IKPFContextService& context, const KPFProjectOptions& options)
{
    const WLXModel model =
        newModel(context, options.pricingMode == PricingMode::BQ ? "BQJob.WLX" : "NormJob.WLX", options);
    setValues(model.table(ptnProjectValues),
              {{pfnFileKind, fileKindOf(options)}, {pfnJobMode, options.jobMode}, {pfnLocation, options.city}});
    return model;
}
