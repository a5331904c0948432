/*
 * Declares the points where a region can step into the pricing and linking of resources, and the
 * plugin through which the host calls them. Arguments passed by non-const reference carry the
 * region's answer back; where the host has work of its own to do, as in modifyMarketPreTaxRate, it
 * does it only if handled is still false. Records come as const references but are handles, so a
 * hook can still write to them. A hook is declared with KPF_HOOK and also named in the base list
 * of IKPFResourceServicePlugin, so a new one needs both entries.
 */
#pragma once

#include "Host/Engine/WLXTriggerSet.h"
#include "Host/Features/Resources/KPFResourceNames.h"

#include <QJsonObject>

#include <array>

/// The prices by which two resources are told apart.
struct KPFResourcePrices
{
    // The price without tax divided by the price with tax: 180 against 200 is 0.9. At 1 the two
    // prices are equal.
    double taxRatio = 1;
    double budgetRate = 0;
    double marketRate = 0;
    double marketPreTaxRate = 0;
    double derivedPreTaxRate = 0;
};

/// A resource's price on its way to another project.
struct KPFTransferredPrice
{
    double price = 0;
    // Starts at 1, so that a price whose ratio nobody sets counts the same with and without tax.
    double taxRatio = 1;
};

/// The nine switches of a price adjustment, numbered from 1.
struct KPFAdjustResParam
{
    // Changes only the switches that are named and leaves the others as they were: set({1, 3},
    // true) turns on flags[0] and flags[2].
    void set(std::initializer_list<size_t> numbers, bool on)
    {
        // A number above 9 makes at() throw std::out_of_range, and so does 0, because 0 - 1 wraps
        // round to the largest size_t. Numbers earlier in the list have taken effect by then.
        for (const size_t number : numbers)
            flags.at(number - 1) = on;
    }

    // The braces start all nine switches off.
    std::array<bool, 9> flags{};
};

// Prices
KPF_HOOK(IKPFSetMarketPreTaxRatePlugin, doSetMarketPreTaxRate(const WLXRecord& resource, double value, bool& handled));
KPF_HOOK(IKPFCustomModifyMarketPreTaxRatePlugin,
         doCustomModifyMarketPreTaxRate(const WLXRecord& material, double value, bool& handled));
KPF_HOOK(IKPFBeforeSetMarketRatePlugin, doBeforeSetMarketRate(const WLXRecord& resource, QJsonObject& values));
KPF_HOOK(IKPFAfterSetMarketRatePlugin, doAfterSetMarketRate(const WLXRecord& resource));
// Takes handled as its first argument, where the other price hooks that have one take it last.
KPF_HOOK(IKPFRegionModifyMarketPriceValuePlugin,
         doRegionModifyMarketPriceValue(bool& handled, const WLXField& field, double factor));
KPF_HOOK(IKPFSetMarketPreTaxRateAfterNewResourcePlugin,
         doSetMarketPreTaxRateAfterNewResource(const WLXRecord& resource, const WLXRecord& source));
KPF_HOOK(IKPFAfterNewNormItemQueryResourcePlugin,
         doAfterNewNormItemQueryResource(const WLXRecord& resource, const WLXRecord& queried, bool useTaxPrice));
// Sent by ReportTrigger once the new unit is in the record, in doCommandMode too. The old unit is
// not passed.
KPF_HOOK(IKPFAfterChangeResourceUnitPlugin, doAfterChangeResourceUnit(const WLXRecord& resource));
KPF_HOOK(IKPFCustomExtInfoFieldsPlugin, doCustomExtInfoFields(KPFResourcePrices& info, const WLXRecord& resource));
// Takes the same arguments as doCustomExtInfoFields. Both can change the figures in info, and with
// them whether two resources count as the same.
KPF_HOOK(IKPFSetResourceInfoBeforeReplicatePlugin,
         doSetResourceInfoBeforeReplicate(KPFResourcePrices& info, const WLXRecord& resource));
KPF_HOOK(IKPFAfterInitTempDataPlugin, doAfterInitTempData(const WLXModel& tempModel));
KPF_HOOK(IKPFQueryUnPriceableResMarketTaxRateExprPlugin, doQueryUnPriceableResMarketTaxRateExpr(QString& expression));
KPF_HOOK(IKPFGetOSMMarketRatePlugin, doGetOSMMarketRate(double& price, const WLXRecord& resource, bool& handled));
KPF_HOOK(IKPFdoAfterCollectResInfoPlugin, doAfterCollectResInfo(KPFTransferredPrice& info, const WLXRecord& resource));
KPF_HOOK(IKPFAfterGetMixResLMMFromRecordPlugin,
         doAfterGetMixResLMMFromRecord(const WLXRecord& component, QString& text));
KPF_HOOK(IKPFdoQueryModifyFieldNamePlugin, doQueryModifyFieldName(QString& fieldName));
// A region changes the switches through KPFAdjustResParam::set, whose numbers start at 1.
KPF_HOOK(IKPFdoQueryAdjustResParamPlugin, doQueryAdjustResParam(KPFAdjustResParam& param));
KPF_HOOK(IKPFQueryIsNeedJobServiceModePlugin, doQueryIsNeedJobServiceMode(OperationState mode, bool& need));
KPF_HOOK(IKPFdoQueryNeedHandleResourcePlugin, doQueryNeedHandleResource(const WLXRecord& resource, bool& need));

// Keeping dependent values in step
KPF_HOOK(IKPFJobResMarketRateOrTaxRatioAfterUpdatePlugin,
         doJobResMarketRateOrTaxRatioAfterUpdate(const WLXField& field, bool& handled));
// Called once for each list row that relatedRows finds: field is the edited field of the resource,
// related the row linked to it. A resource linked to rows of two lists gives two calls for one
// edit.
KPF_HOOK(IKPFAfterRelationResFieldUpdatePlugin,
         doAfterRelationResFieldUpdate(const WLXField& field, const WLXRecord& related));
// Both maps are read-only, so a region can compare them but has to make its changes on the
// resource.
KPF_HOOK(IKPFAfterAssignResPlugin,
         doAfterAssignRes(const QVariantMap& before, const WLXRecord& resource, const QVariantMap& after));
KPF_HOOK(IKPFAfterReplicatedResourcePlugin, doAfterReplicatedResource(const WLXRecord& resource));

// Resources from other projects
KPF_HOOK(IKPFBeforeImportResourceTablePlugin,
         doBeforeImportResourceTable(const WLXModel& source, const WLXModel& target));
KPF_HOOK(IKPFDeleteFieldsPlugin,
         doDeleteFields(QStringList& fields, TaxMethod otherTaxMethod, const WLXModel& otherModel));
KPF_HOOK(IKPFJobdoCustomTransferResourcePlugin,
         doCustomTransferResource(const WLXRecord& resource, KPFTransferredPrice& info, bool& allow, int taxAdjustID));
// The target is the resource and the source is the provisional material. By the time of the call
// the link has stored the old values and the resource is marked provisional. Setting handled keeps
// the host from copying the name, but the market price is still set after the hook.
KPF_HOOK(IKPFCustomAssignProvisionalResPlugin,
         doCustomAssignProvisionalRes(const WLXRecord& target, const WLXRecord& source, bool& handled));

// Material lists, their log texts, and filters
KPF_HOOK(IKPFCustomMaterailMutexTip, doCustomMaterailMutexTip(const WLXRecord& listRow, const WLXRecord& resource,
                                                              QString& message, QVariant& value));
KPF_HOOK(IKPFQueryBeforeRelationExecute, doQueryBeforeRelationExecute(bool& allowed, const WLXRecord& listRow,
                                                                      const WLXRecordList& selected, QString& message));
KPF_HOOK(IKPFQueryExistRelationPlugin,
         doQueryExistRelation(bool& refused, bool& told, const WLXRecordList& selected, const WLXTable& relationTable));
KPF_HOOK(IKPFCustomLogMessageInfo, doCustomLogMessageInfo(const WLXTable& table, bool& done, QString& text));
KPF_HOOK(IKPFCustomOSMResouceLogInfo, doCustomOSMResouceLogInfo(const WLXTable& table, QString& text));
KPF_HOOK(IKPFQueryMFEExtraLogCommandInfo, doQueryMFEExtraLogCommandInfo(QString& text, const QString& tableName));
// The text arrives with the host's conditions and a trailing space, so a region can append a
// further "and (...)" or replace the whole.
KPF_HOOK(IKPFDoCustomMainMaterialFilter, doCustomMainMaterialFilter(QString& filter));
KPF_HOOK(IKPFLMMDetailGridViewFilterPlugin, doLMMDetailGridViewFilter(QString& filter));
KPF_HOOK(IKPFJudgeStringPlugin, doJudgeString(QString& text, const QString& fieldName, QString& message,
                                              const WLXField& field, int col, bool& answer));
KPF_HOOK(IKPFBatchModifyResouresFormPlugin,
         doBatchModifyResouresForm(const WLXRecord& resource, bool& isSupplyTypeFixed));

/// The filter of the unit project's main-material list: the materials and main materials that it uses, less those that
/// the region keeps off the list. A bid asks no region.
QString mainMaterialFilter(IKPFJobService* job);

/// Keeps the prices without tax in step with those with tax, and reports edits of resources to the hooks.
class IKPFResourceServicePlugin
    : public KPFHookLists<
          IKPFSetMarketPreTaxRatePlugin, IKPFCustomModifyMarketPreTaxRatePlugin, IKPFBeforeSetMarketRatePlugin,
          IKPFAfterSetMarketRatePlugin, IKPFRegionModifyMarketPriceValuePlugin,
          IKPFSetMarketPreTaxRateAfterNewResourcePlugin, IKPFAfterNewNormItemQueryResourcePlugin,
          IKPFAfterChangeResourceUnitPlugin, IKPFCustomExtInfoFieldsPlugin, IKPFSetResourceInfoBeforeReplicatePlugin,
          IKPFAfterInitTempDataPlugin, IKPFQueryUnPriceableResMarketTaxRateExprPlugin, IKPFGetOSMMarketRatePlugin,
          IKPFdoAfterCollectResInfoPlugin, IKPFAfterGetMixResLMMFromRecordPlugin, IKPFdoQueryModifyFieldNamePlugin,
          IKPFdoQueryAdjustResParamPlugin, IKPFQueryIsNeedJobServiceModePlugin, IKPFdoQueryNeedHandleResourcePlugin,
          IKPFJobResMarketRateOrTaxRatioAfterUpdatePlugin, IKPFAfterRelationResFieldUpdatePlugin,
          IKPFAfterAssignResPlugin, IKPFAfterReplicatedResourcePlugin, IKPFBeforeImportResourceTablePlugin,
          IKPFDeleteFieldsPlugin, IKPFJobdoCustomTransferResourcePlugin, IKPFCustomAssignProvisionalResPlugin,
          IKPFCustomMaterailMutexTip, IKPFQueryBeforeRelationExecute, IKPFQueryExistRelationPlugin,
          IKPFCustomLogMessageInfo, IKPFCustomOSMResouceLogInfo, IKPFQueryMFEExtraLogCommandInfo,
          IKPFDoCustomMainMaterialFilter, IKPFLMMDetailGridViewFilterPlugin, IKPFJudgeStringPlugin,
          IKPFBatchModifyResouresFormPlugin>
{
public:
    // Attaches the triggers that release prices and undo links at once, while the reporting of
    // edits waits for startReportingEdits.
    explicit IKPFResourceServicePlugin(IKPFJobService& job);

    /// Called once the region has attached its triggers, so that its hooks run after them.
    void startReportingEdits();

private:
    // Holds the triggers made with make(). ReportTrigger refers back to this plugin and calls its
    // hooks, so the set must not outlive it.
    WLXTriggerSet m_triggers;
};
