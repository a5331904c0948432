/*
 * Finds the edition's feature plug-in for a given host feature plug-in, by means of two tables,
 * one for unit projects and one for bids. Each row pairs a test on the host plug-in's type with a
 * function that makes the edition's plug-in. The facades run createFirst over their own table and
 * pass along the project they were built with. The same tables feed rowsServing, which counts
 * matches so that overlapping rows can be noticed. To add a feature, include its header and add
 * one row to the table of its project kind.
 */
#include "Source/Entry/Facades/KPFDorvaServiceFacades.h"

#include "Source/Bid/Accordance/KPFDorvaBidAccordanceCheckServicePlugin.h"
#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingPlugins.h"
#include "Source/Bid/TenderUpdate/KPFDorvaTenderUpdate.h"
#include "Source/Conversion/Batch/KPFDorvaResBatchConv.h"
#include "Source/Conversion/Formwork/KPFDorvaConcreteLinkServicePlugin.h"
#include "Source/Conversion/Hooks/KPFDorvaNormConvPlugins.h"
#include "Source/CostRatio/Catalog/KPFDorvaCostRatioPlugins.h"
#include "Source/CostRatio/KPFDorvaFeePlugins.h"
#include "Source/Entry/Options/KPFDorvaOptionPlugins.h"
#include "Source/Import/Calculation/KPFDorvaCalculationImportServicePlugin.h"
#include "Source/Import/Excel/KPFDorvaJobImportExcelServicePlugin.h"
#include "Source/Import/KPFDorvaBidBDSBuildServicePlugin.h"
#include "Source/Import/ProjectFile/KPFDorvaTransKPFFileToHJXFileServicePlugin.h"
#include "Source/ProjectHooks/AddiCost/KPFDorvaAddiCostServicePlugin.h"
#include "Source/ProjectHooks/BQCodes/KPFDorvaBQItemServicePlugin.h"
#include "Source/ProjectHooks/Bid/KPFDorvaBidProjectPlugins.h"
#include "Source/ProjectHooks/Job/KPFDorvaJobProjectPlugins.h"
#include "Source/ProjectHooks/Norm/KPFDorvaNormPlugins.h"
#include "Source/ProjectHooks/Reuse/KPFDorvaReusePlugins.h"
#include "Source/ProjectHooks/StandardBQ/KPFDorvaStandardBQServicePlugin.h"
#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"
#include "Source/VerticalTransport/KPFDorvaSurchargePlugins.h"

#include <algorithm>

namespace {

// Plain function pointers let plug-ins of unrelated types sit in one vector, with no object made
// until a row is chosen.
struct Row
{
    // Looks at the host plug-in's type and creates nothing, so it can be asked freely.
    bool (*serves)(IZKRServicePlugin* hostPlugin);
    // Makes a new plug-in on each call and keeps no hold on it; it goes to the caller with the
    // returned pointer.
    IZKRRegionServicePlugin* (*create)(IZKRServicePlugin* hostPlugin, IZKRService* service);
};

/// A feature plug-in names the host plug-in that it serves, as the argument of its base.
template<class Plugin>
constexpr Row row{
    // The cast also succeeds for classes derived from Plugin::Host. Two rows whose hosts are base
    // and derived would therefore both serve the derived one, which breaks the rule of one row at
    // most. A null host plug-in fails the test in each row.
    [](IZKRServicePlugin* hostPlugin) { return dynamic_cast<typename Plugin::Host*>(hostPlugin) != nullptr; },
    [](IZKRServicePlugin* hostPlugin, IZKRService* service) -> IZKRRegionServicePlugin* {
        // Each plug-in listed in a table must have a constructor that takes the host plug-in and
        // then the service. One that lacks it, or lacks the Host type, fails to compile at its
        // row.
        return new Plugin(hostPlugin, service);
    }};

// At most one row serves a host plug-in (a test asks each host plug-in of a project). Every row is unconditional: a
// plug-in looks at the kind of project when it registers.

// clang-format off
const std::vector<Row> kJobFeatures = {
    row<KPFDorvaJobOptionPlugin>,
    row<KPFDorvaAddiCostServicePlugin>,
    row<KPFDorvaOverHighServicePlugin>,
    row<KPFDorvaNormSmartInputServicePlugin>,
    row<KPFDorvaBQItemServicePlugin>,
    row<KPFDorvaTitleServicePlugin>,
    row<KPFDorvaMeasureServicePlugin>,
    row<KPFDorvaSummaryServicePlugin>,
    row<KPFDorvaCostRatioServicePlugin>,
    row<KPFDorvaCostRatioSettingServicePlugin>,
    row<KPFDorvaGrossRateServicePlugin>,
    row<KPFDorvaRatioFilesServicePlugin>,
    row<KPFDorvaJobMarketPriceServicePlugin>,
    row<KPFDorvaResourceServicePlugin>,
    row<KPFDorvaAdjustCostServicePlugin>,
    row<KPFDorvaMaterialForEvaluationServicePlugin>,
    row<KPFDorvaResBatchConvServicePlugin>,
    row<KPFDorvaNormStdConvServicePlugin>,
    row<KPFDorvaConcreteLinkServicePlugin>,
    row<KPFDorvaJobCostCodeServicePlugin>,
    row<KPFDorvaNormConvServicePlugin>,
    row<KPFDorvaJobProjectServicePlugin>,
    row<KPFDorvaJobOtherFunctionServicePlugin>,
    row<KPFDorvaJobAbandonServicePlugin>,
    row<KPFDorvaJobContextProxyPlugin>,
    row<KPFDorvaNormServicePlugin>,
    row<KPFDorvaItemsFillerServicePlugin>,
    row<KPFDorvaBatchReplaceServicePlugin>,
    row<KPFDorvaQueryFormServicePlugin>,
    row<KPFDorvaReuseClipboardServicePlugin>,
    row<KPFDorvaReuseHistoryDataServicePlugin>,
    row<KPFDorvaJobImportExcelServicePlugin>,
    row<KPFDorvaCalculationImportServicePlugin>,
    row<KPFDorvaJobImportFileServicePlugin>,
    row<KPFDorvaTransKPFFileToHJXFileServicePlugin>,
};

// Kept apart from the unit project's table because the service handed to these plug-ins is the
// bid. A plug-in entered in the wrong table would be given the wrong kind of service, and the
// compiler would not notice, as both tables have the same row type.
const std::vector<Row> kBidFeatures = {
    row<KPFDorvaBidOptionPlugin>,
    row<KPFDorvaStandardBQServicePlugin>,
    row<KPFDorvaBidMarketPriceServicePlugin>,
    row<KPFDorvaBidResourceServicePlugin>,
    row<KPFDorvaBidCostServicePlugin>,
    row<KPFDorvaBidRatioFilesServicePlugin>,
    row<KPFDorvaBidCostRatioServicePlugin>,
    row<KPFDorvaEBiddingServicePlugin>,
    row<KPFDorvaUpdateOwnerEBiddingFileServicePlugin>,
    row<KPFDorvaEBiddingFileGenerateServicePlugin>,
    row<KPFDorvaBidBDSBuildServicePlugin>,
    row<KPFDorvaBidAccordanceCheckServicePlugin>,
    row<KPFDorvaBidSysOptionServicePlugin>,
    row<KPFDorvaBidProjectServicePlugin>,
    row<KPFDorvaBidOtherFunctionServicePlugin>,
    row<KPFDorvaBidAbandonServicePlugin>,
    row<KPFDorvaProjectInfoServicePlugin>,
};
// clang-format on

IZKRRegionServicePlugin* createFirst(const std::vector<Row>& rows, IZKRServicePlugin* hostPlugin, IZKRService* service)
{
    // The search stops at the first match. As long as one row at most serves a host plug-in, the
    // order of the rows has no effect on the result.
    for (const Row& candidate : rows) {
        if (candidate.serves(hostPlugin))
            return candidate.create(hostPlugin, service);
    }
    // No row matched, so the edition has no plug-in of its own for this host plug-in.
    return nullptr;
}

// Goes through the whole table instead of stopping at the first match. If two rows served the same
// host plug-in, createFirst would quietly use the earlier one, while this returns 2.
int countServing(const std::vector<Row>& rows, IZKRServicePlugin* hostPlugin)
{
    // The lambda's parameter hides the template named row inside its body. The count is cast
    // because the algorithm returns a wider signed type.
    return int(std::count_if(rows.begin(), rows.end(), [&](const Row& row) { return row.serves(hostPlugin); }));
}

} // namespace

IZKRRegionServicePlugin* KPFDorvaJobServiceFacade::createServicePlugin(IZKRServicePlugin* hostPlugin)
{
    // The stored pointer is passed on unchecked, so the service must outlive the facade's use.
    return createFirst(kJobFeatures, hostPlugin, m_job);
}

IZKRRegionServicePlugin* KPFDorvaBidServiceFacade::createServicePlugin(IZKRServicePlugin* hostPlugin)
{
    return createFirst(kBidFeatures, hostPlugin, m_bid);
}

int KPFDorvaJobServiceFacade::rowsServing(IZKRServicePlugin* hostPlugin)
{
    // Static, and it reads just the table, so a test can call it without a project or a facade.
    return countServing(kJobFeatures, hostPlugin);
}

int KPFDorvaBidServiceFacade::rowsServing(IZKRServicePlugin* hostPlugin)
{
    return countServing(kBidFeatures, hostPlugin);
}
