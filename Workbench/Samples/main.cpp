// dorva-samples RECIPES BIDS: builds a sample bid from each recipe, by entering its items from the norm library.

#include "Host/Features/Application/KPFApplication.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Job/KPFBidProjectService.h"
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Host/Project/KPFProjectFactory.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Kit/KPFJobBuilder.h"
#include "Workbench/Kit/KPFScriptedPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <iostream>

namespace {

KPFProjectOptions optionsOf(const QJsonObject& recipe, const QJsonValue& unit)
{
    return KPFProjectOptions(unit["normDB"].toInt())
        .with(TaxMethod(recipe["taxMethod"].toInt()))
        .with(PricingMode(recipe["pricingMode"].toInt()))
        .with(ProductRole(recipe["role"].toInt()))
        .inCity(recipe["city"].toString())
        .fromTemplate(recipe["template"].toString())
        .underStandard(recipe["standard"].toString());
}

void addNorms(KPFJobBuilder& builder, const QJsonValue& parent)
{
    for (const QJsonValue& norm : parent["norms"].toArray())
        builder.normItem(norm[0].toString(), norm[1].toString());
}

void addItems(KPFJobBuilder& builder, const QJsonValue& items, decltype(&KPFJobBuilder::bqItem) add)
{
    for (const QJsonValue& item : items.toArray()) {
        const WLXRecord row = (builder.*add)(item["code"].toString(), item["quantity"].toString(),
                                             item["name"].toString(), item["unit"].toString());
        row.setAsString(pfnSpec, item["features"].toString());
        addNorms(builder, item);
    }
}

/// A bid's fees carry the trade type that they belong to.
void addDustControl(const WLXModel& model, const QJsonValue& fees)
{
    const WLXTable rows = model.table(ptnDustControl);
    for (const QJsonValue& fee : fees.toArray()) {
        const WLXRecord row = rows.appendNew({{pfnDescription, fee["name"].toString()},
                                              {"BaseQuantityRemark", fee["remark"].toString()},
                                              {"CanModifyBaseQuantity", fee["modifiable"].toBool()},
                                              {"CalculationType", fee["calculation"].toInt()},
                                              {pfnCostRatio, fee["ratio"].toDouble()},
                                              {pfnUnit, fee["unit"].toString()}});
        row.setExpression("BaseQuantity", fee["base"].toString());
        if (fee["tradeType"].isDouble())
            row.setAsInteger(pfnTradeType, fee["tradeType"].toInt());
    }
}

void fill(IKPFJobService& job, const QJsonValue& unit)
{
    KPFJobBuilder builder(job);
    int section = 0;
    for (const QJsonValue& title : unit["works"].toArray()) {
        // Sections are numbered as the compliance check's own adjustment numbers them.
        builder.title(title["title"].toString()).setAsString(pfnCode, QString::number(++section));
        addNorms(builder, title);
        addItems(builder, title["items"], &KPFJobBuilder::bqItem);
    }
    addItems(builder, unit["measures"], &KPFJobBuilder::measure);

    // The kind of templates that the new-project wizard would have set the unit up with.
    if (const QJsonValue kind = unit["templateType"]; kind.isDouble())
        job.option().setAsInteger(pfnJobTplTypeID, kind.toInt());
    auto& templates = job.service<IKPFTemplateService>();
    if (const QString name = unit["measureTemplate"].toString(); !name.isEmpty())
        templates.loadMeasureTemplate(templates.templatePath(name, CSX));
    // An item with a ratio is priced on its base; the others carry their amount.
    for (const QJsonValue& item : unit["otherItems"].toArray()) {
        const WLXRecord row =
            job.model()
                .table(ptnOtherItem)
                .appendNew({{pfnDescription, item["name"].toString()}, {pfnOtherItemTypeID, item["type"].toInt()}});
        if (item["ratio"].isDouble()) {
            row.setAsFloat(pfnBaseAmount, item["base"].toDouble());
            row.setAsFloat(pfnCostRatio, item["ratio"].toDouble());
        } else {
            row.setAsFloat(pfnAmount, item["amount"].toDouble());
        }
    }
    for (const QJsonValue& row : unit["dayWork"].toArray())
        job.model()
            .table(ptnDayWork)
            .appendNew({{pfnDescription, row["name"].toString()},
                        {pfnDayWorkTypeID, row["type"].toInt()},
                        {pfnUnit, row["unit"].toString()},
                        {pfnQuantity, row["quantity"].toDouble()},
                        {pfnRate, row["rate"].toDouble()}});

    addDustControl(job.model(), unit["dustControl"]);

    // The owner evaluates the tenders on these materials; each stands for the resources that it names.
    auto& lists = job.service<IKPFMaterialListService>();
    for (const QJsonValue& material : unit["evaluationMaterials"].toArray()) {
        const WLXRecord row =
            job.model().table(ptnMaterialForEvaluation).appendNew({{pfnCode, material["code"].toString()}});
        WLXRecordList resources;
        for (const QJsonValue& code : material["resources"].toArray())
            resources.add(job.model().table(ptnResource).locate(pfnCode, code.toString()));
        lists.link(row, resources);
    }

    const QJsonObject prices = unit["marketPrices"].toObject();
    for (auto price = prices.begin(); price != prices.end(); ++price)
        job.model().table(ptnResource).locate(pfnCode, price.key()).setAsFloat(pfn_MarketRate, price->toDouble());
}

void buildSample(KPFApplication& application, const QString& recipePath, const QString& bidPath)
{
    const QJsonObject recipe = readJsonFile(recipePath, "SampleBid");
    const auto bid =
        KPFProjectFactory::newBid(application, recipe["name"].toString(), optionsOf(recipe, recipe["units"][0]));
    announceNewBid(*bid);
    addDustControl(bid->model(), recipe["dustControl"]);
    bid->rootNode().setAsString("YCZLCostRatios", recipe["dustBaseQuantities"].toString());
    // A unit project may name a building of its own; the others stand in the recipe's building.
    std::map<QString, WLXRecord> buildings;
    const auto buildingOf = [&](const QJsonValue& unit) {
        const QString name = unit["building"].toString(recipe["building"].toString());
        WLXRecord& building = buildings[name];
        if (!building)
            building = bid->addBuilding(name);
        return building;
    };
    buildingOf(recipe);
    // Each unit project joins the bid whole, as one copied or imported from another bid does: it takes the bid's
    // options, and the bid takes what it shows of it (its node's figures and its trades' ratio rows).
    auto& structure = bid->service<IKPFBidStructureService>();
    for (const QJsonValue& unit : recipe["units"].toArray()) {
        const WLXModel model = KPFProjectFactory::newJobModel(application, optionsOf(recipe, unit));
        IKPFJobService& job = bid->addUnitProject(buildingOf(unit), unit["name"].toString(), model);
        fill(job, unit);
        structure.syncBidOptionsToUnitProject(job);
        structure.syncUnitProjectToBid(job);
    }
    bid->total();
    bid->save(bidPath);
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication program(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: dorva-samples RECIPES BIDS\n";
        return 2;
    }
    // The samples come out the same whatever the user has set.
    const QTemporaryDir settings;
    KPFBuildTree::useSettingsFolder(settings.path());
    try {
        const KPFScriptedPrompt prompt;
        KPFApplication application(KPFBuildTree::libraryPath(), KPFBuildTree::installationPath());
        const QDir bids(argv[2]);
        bids.mkpath(".");
        for (const QFileInfo& recipe : QDir(argv[1]).entryInfoList({"*.json"}))
            buildSample(application, recipe.filePath(), bids.filePath(recipe.completeBaseName() + ".kpf"));
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
}
