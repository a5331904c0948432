#pragma once

#include "Host/Project/KPFProject.h"

#include <optional>

inline constexpr char c_sAdjustFactorCanNotBeNegativeNumber[] = "综合系数不能为负数，请重新输入。";
inline constexpr char c_sAdjustFactorMustBeNumeric[] = "综合系数必须是数字，请重新输入。";
inline constexpr char c_sTaxRatioCanNotBeNegativeNumber[] = "税率不能为负数，请重新输入。";
inline constexpr char c_sTaxRatioMustBeNumeric[] = "税率必须是数字，请重新输入。";

/// The resources that make up a difference in money, always at a price of 1.
inline constexpr std::array c_MakeupCodes{"RGFBC", "CLFBC", "JXFBC"};

/// A row's prices as the batch grid shows them.
struct KPFResBatchConvInfo
{
    double preTaxRate = 0;
    double taxRatio = 1;
    double marketRate = 0;
};

/// The prices that the converted resource gets. Without a pre-tax price of its own, that follows from the other.
struct KPFResourceInfo
{
    double marketRate = 0;
    std::optional<double> preTaxRate;
};

KPF_HOOK(IKPFBeforeImportResInResBatchConvPlugin,
         doBeforeImportRes(const WLXRecord& row, const WLXRecord& candidate, bool& allow));
KPF_HOOK(IKPFAssignResInfoFromResBatchConvInfoPlugin,
         doAssignResInfo(KPFResourceInfo& resource, const KPFResBatchConvInfo& batch, const WLXRecord& row));
KPF_HOOK(IKPFBatchConvRegionWLXFilePlugin, getBatchConvRegionWLXFile(QString& fileName));

class IKPFResBatchConvServicePlugin
    : public KPFHookLists<IKPFBeforeImportResInResBatchConvPlugin, IKPFAssignResInfoFromResBatchConvInfoPlugin,
                          IKPFBatchConvRegionWLXFilePlugin>
{};

/// Replaces and reprices the resources of many norm items in one pass.
class IKPFResBatchConvService
{
public:
    explicit IKPFResBatchConvService(IKPFJobService& job) : m_job(job) {}

    /// One row for each resource that the items use, in a model of its own.
    WLXTable listResources(const WLXRecordList& normItems) const;
    /// Puts another resource into the row, unless the region refuses it. An unknown code throws.
    bool importResource(const WLXRecord& row, const QString& code) const;
    /// All or nothing.
    void execute(const WLXTable& rows, const WLXRecordList& normItems);

    /// Whether the main norm database calls the tax ratio an adjustment factor.
    bool taxRatioIsAdjustFactor() const;

private:
    IKPFResBatchConvServicePlugin& plugin() const { return m_job.plugin<IKPFResBatchConvServicePlugin>(); }
    void reprice(const WLXRecord& resource, const WLXRecord& row) const;

    IKPFJobService& m_job;
};
