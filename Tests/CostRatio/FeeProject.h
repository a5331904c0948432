/*
 * Provides the project that the fee tests share, small enough to check by hand: 100 + 400 + 50 =
 * 550 a unit before overhead and profit. The constructor fills it, the grid helpers act through
 * the screens as a user would, and the remaining helpers read results straight from the tables.
 */
#pragma once

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Tests/Support/TestProject.h"

/// Ten units of one item: labour 100, material 400 and machine 50 for each.
struct FeeProject : TestProject
{
    explicit FeeProject(const Options& options = Options(NormDB::Building2018),
                        const QString& installation = KPFBuildTree::installationPath())
        : TestProject(options, installation)
    {
        // The resources come first because the details further down name them by code.
        add.resource("1002", CostType::Labor, 100, CGRDesc);
        add.resource("C", CostType::Material, 400);
        add.resource("J", CostType::Machine, 50);
        // Only bill pricing has a bill item above the norm item; in norm pricing the norm item
        // stands alone.
        if (job.pricingMode() == PricingMode::BQ)
            add.bqItem("010401001001", 10, "砖'基础%1");
        item = add.customNormItem("1", 10);
        for (const char* code : {"1002", "C", "J"})
            add.detail(code, 1);
    }

    KPFGridDriver conditions() { return grid(KPFJobFrameURLUtils::jobCostConditionGridFrameURL()); }
    KPFGridDriver ratios() { return grid(KPFJobFrameURLUtils::jobCostRatioGridFrameURL()); }
    KPFGridDriver summary() { return grid(KPFJobFrameURLUtils::summaryGridFrameURL()); }
    void choose(const QString& condition, const QString& choice)
    {
        conditions().choose(conditions().row(condition), "内容", choice);
    }
    /// Gives the messages that the user saw.
    QStringList switchTo(const QString& standard, KPFAnswer answer = kAnswerYes)
    {
        // The answer must be queued before the choice, which may ask at once.
        prompt.willAnswer(answer);
        choose("取费标准", standard);
        // Taking the messages also clears them, so each call returns just its own.
        return prompt.takeMessages();
    }

    IKPFTemplateService& templates() { return job.service<IKPFTemplateService>(); }
    void loadMeasures() { templates().loadMeasureTemplate(templates().templatePath("民用建筑", CSX)); }
    QStringList amounts() const { return valuesOf(table(ptnSummary).records(), pfnAmount); }
    WLXRecord line(int type) const { return table(ptnSummary).locate(pfnGrossRateTypeID, type); }
    QString mainRatios() const { return table(ptnTradeCostRatios).locateEx("IsMajorTrade").asString(pfnCostRatios); }

    WLXRecord item;
};
