// After the host's work on one norm item: import, standard conversion, transfer, a replaced or edited resource, a move.

#include "Source/ProjectHooks/Norm/KPFDorvaNormPlugins.h"

namespace {

using Utils = KPFDorvaUtils;

/// The site-mix balance records replacements of one site-mixed material by another.
constexpr char kResConvBalance[] = "FBFX:ResConvBalance";
constexpr char kConvResID[] = "ConvResID";

class KPFDorvaAfterImportSingleNormItemPlugin : public KPFDorvaJobHook<IKPFAfterImportSingleNormItemPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doAfterImportSingleNormItem(const WLXRecord& normItem) override
    {
        Utils::changeRecordTradeSummaryID(normItem, m_job->model());
    }
};

/// A standard conversion that multiplies by a negative number is carried by a negative quantity, so that usages and
/// the texts that show the conversion stay positive.
class KPFDorvaCustomNormStandardDepthConvPlugin : public KPFDorvaJobHook<IKPFCustomNormStandardDepthConvPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomNormStandardDepthConv(const WLXRecord&, const QString&, const WLXRecord& normItem, bool) override
    {
        if (!normItem)
            return;
        Utils::changeRecordTradeSummaryID(normItem, m_job->model());
        const WLXRecord conversion = normItem.table().sibling(ptnConvInfo).locate(pfnNormItemID, normItem.id());
        if (!conversion)
            return;
        const QString text = conversion.asString(pfnConvString);
        if (!text.startsWith("*-"))
            return;
        const QString signedFactor = text.mid(1);
        const QString factor = text.mid(2);
        conversion.setAsString(pfnConvString, conversion.asString(pfnConvString).replace(signedFactor, factor));
        conversion.setAsString(pfnRemark, conversion.asString(pfnRemark).replace(signedFactor, factor));
        for (const WLXRecord& detail :
             normItem.table().sibling(ptnLMMDetail).createRecordList(wlxFilter("NormItemID = %1", normItem.id()))) {
            // Every detail turns over against the item's negative quantity, so that its amount keeps its sign. A usage
            // that the conversion multiplied is stored, and a replay rebuilds it from the positive factor: only the
            // stored figure turns. Any other usage is worked out from the detail's own usage and factor, and one of
            // them takes the sign. A detail without a factor of its own counts its own usage once.
            const double ownFactor = detail.isNull(pfnFactor1) ? 1.0 : detail.asFloat(pfnFactor1);
            if (const WLXField usage = detail.field(pfnUsage); !usage.dataIsNull())
                usage.setAsFloat(-usage.asFloat());
            else if (!sameValue(ownFactor, 1, 1e-12))
                detail.setAsFloat(pfnFactor1, -ownFactor);
            else if (!detail.isNull(pfnOriginalUsage))
                detail.setAsFloat(pfnOriginalUsage, -detail.asFloat(pfnOriginalUsage));
        }
        const WLXField quantity = normItem.field(pfnQuantityExpr);
        quantity.setExpression(quantity.dataIsNull() ? QString("-1*0") : QString("-1*(%1)").arg(quantity.expression()));
        // The norm's own number may hold the same digits after a hyphen ("J1-25" under "*-2"): only the factor's
        // minus sign, where it follows the star, goes.
        normItem.setAsString(pfn_Code, normItem.asString(pfn_Code).replace("*" + signedFactor, "*" + factor));
    }
};

class KPFDorvaQueryTransKPFToHJXQuantityExprPlugin : public KPFDorvaJobHook<IKPFQueryTransKPFToHJXQuantityExprPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The other product has no steel or formwork quantity of its own: it takes the figure.
    void doQueryTransKPFToHJXQuantityExpr(const WLXRecord& source, const WLXRecord& target, bool&) override
    {
        if (!source || !target || source.isNull(pfnQuantityExpr))
            return;
        const QString expression = source.expression(pfnQuantityExpr);
        if (sameText(expression, "GJGCL") || sameText(expression, "MBGCL"))
            target.setExpression(pfnQuantityExpr, floatToStr(source.asFloat(pfnQuantityExpr)));
    }
};

class KPFDorvaAfterReplaceLMMPlugin : public KPFDorvaJobHook<IKPFAfterReplaceLMMPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterReplaceLMM(const WLXRecord& oldDetail, const WLXRecord& newDetail, const WLXRecord&, const WLXRecord&,
                           const WLXRecord&) override
    {
        if (!newDetail)
            return;
        const WLXModel model = m_job->model();
        const WLXTable resources = model.table(ptnResource);
        const int newResID = newDetail.asInteger(pfnResID);
        if (oldDetail) {
            const int oldResID = oldDetail.asInteger(pfnResID);
            const WLXTable balance = model.findTable(kResConvBalance);
            if (balance && Utils::isSiteMixType(resources, oldResID) && Utils::isSiteMixType(resources, newResID) &&
                isOneOf(m_job->mainNormDBID(), {453, 452}))
                balance.appendNew({{pfnLMMDetailID, newDetail.value(pfnLMMDetailID)},
                                   {pfnOriginalResID, oldResID},
                                   {kConvResID, newResID}});
        }
        if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
            return;
        // Money, labour days and percentages carry no input tax.
        const WLXRecord resource = newDetail.masterRecord(pfnResID);
        if (resource && isOneOf(resource.asString(pfnUnit).toLower(), {"元", "工日", "%"}))
            resource.setAsFloat(pfnTaxRatio, 1);
    }
};

class KPFDorvaDealDefVATResFactorPlugin : public KPFDorvaJobHook<IKPFDealDefVATResFactorPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doDealDefVATResFactor(WLXRecord& resource) override
    {
        if (!m_job->isVat() || !Utils::is2006SeriesID(m_job) || !resource)
            return;
        const WLXField price = resource.findField(pfnMarketPreTaxRate);
        if (price && price.fieldKind() == WLXFieldKind::CalculatedUnlessSet)
            price.setIsNull();
    }
};

/// A norm item that leaves its BQ item keeps the quantity that it had, instead of following its new parent's.
class KPFDorvaAfterMoveNormPlugin : public KPFDorvaJobHook<IKPFAfterMoveNormPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterMoveNorm(int parentKind, const WLXRecord& moved, const WLXRecord& rewritten, const WLXRecord&) override
    {
        if (!rewritten || !rewritten.hasField(pfnQuantityExpr))
            return;
        enum { ToBQItem = 0, ToMeasureItem = 1 };
        WLXRecord parent;
        if (moved && parentKind == ToMeasureItem)
            parent = moved.masterRecord(pfnMeasureItemID);
        else if (moved && parentKind == ToBQItem)
            parent = moved.masterRecord(pfnBQItemID);
        const double quantity = parent ? parent.asFloat(pfnQuantity) : 0;
        const QString expression = rewritten.expression(pfnQuantityExpr).toUpper();
        if (!expression.contains("QDL"))
            return;
        // At full precision, in plain digits: the quantity must stay the one that the item had.
        rewritten.setExpression(
            pfnQuantityExpr,
            QString(expression).replace("QDL", QString::number(quantity, 'f', QLocale::FloatingPointShortest)));
    }
};

class KPFDorvaAfterModifyLMMResInfoPlugin : public KPFDorvaJobHook<IKPFAfterModifyLMMResInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterModifyLMMResInfo(const WLXRecord& detail, const QString& fieldName, const WLXRecord&) override
    {
        if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_job) && !Utils::is09SeriesAVTTaxMethod(m_job))
            return;
        if (!detail || !detail.hasField(pfnResID))
            return;
        const WLXRecord resource = detail.masterRecord(pfnResID);
        if (!resource)
            return;
        const bool edited = sameText(fieldName, pfnUnit) || sameText(fieldName, pfnCostTypeID);
        const bool fixed = (edited && Utils::isTaxRatioColReadOnly(resource, true, resource.asString(pfnUnit),
                                                                   resource.asInteger(pfnCostTypeID))) ||
                           Utils::isTaxRatioColReadOnly(resource, false, {}, -1);
        if (fixed)
            resource.setAsFloat(pfnTaxRatio, 1);
    }
};

} // namespace

void KPFDorvaNormServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterImportSingleNormItemPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomNormStandardDepthConvPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryTransKPFToHJXQuantityExprPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterReplaceLMMPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaDealDefVATResFactorPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterMoveNormPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterModifyLMMResInfoPlugin>(*m_host, m_job);
}
