// What the material lists accept, and how a price typed in a list reaches the resources linked to it.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Resource/KPFDorvaPriceRules.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"

namespace {

using Utils = KPFDorvaUtils;
using Columns = KPFBaseGridSettingUtils;

constexpr double kTight = 1e-12;
constexpr char kCostTypeName[] = "~CostTypeID.Description";

bool isDataField(const WLXRecord& record, const QString& name)
{
    const WLXField field = record.findField(name);
    return field && field.fieldSchema().fieldKind() == WLXFieldKind::Data;
}

/// The typed text as a number; false for text that is not empty and not a number.
bool typedNumber(const QVariant& value, double& number)
{
    const QString text = trim(value.toString());
    if (!text.isEmpty() && !isNumeric(text))
        return false;
    number = text.isEmpty() ? 0 : strToFloat(text);
    return true;
}

void addListColumn(WLXGridSetting* setting, const QString& identity, const QString& caption, const QString& table,
                   const QString& field, const QString& anchor)
{
    if (!setting->findColSetting(identity))
        Columns::addColSetting(setting, identity, "True", caption, {table}, {field}, {field},
                               Columns::indexOfCol(setting, anchor));
}

// The refresh of the owner-supplied and evaluation lists -------------------------------------------------------------

class KPFDorvaQueryRefreshMFEFromResourcePlugin : public KPFDorvaJobHook<IKPFQueryRefreshMFEFromResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryRefreshMFEFromResource(const WLXRecord& row, QStringList& fields) override
    {
        if (row.isSelfName(ptnOSMRes))
            fields = QStringList{pfnDescription, pfnSpec,        pfn_MarketRate,     pfn_MarketPreTaxRate,
                                 pfnQuantity,    "DeliveryMode", "ServiceLocations", "QualityGrade",
                                 "SupplyTime",   pfnRemark};
        else if (row.isSelfName(ptnPartyEvaluationMaterial))
            fields = QStringList{pfn_MarketRate};
    }
};

class KPFDorvaQueryRefreshResourceFromMFEPlugin : public KPFDorvaJobHook<IKPFQueryRefreshResourceFromMFEPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryRefreshResourceFromMFE(const WLXRecord& row, QStringList& fields) override
    {
        if (row.isSelfName(ptnPartyEvaluationMaterial))
            fields = QStringList{pfnDescription, pfnSpec};
    }
};

class KPFDorvaQueryBackupMFEFieldsPlugin : public IKPFQueryBackupMFEFieldsPlugin
{
public:
    void doQueryBackupMFEFields(const WLXRecord& row, QStringList& fields) override
    {
        if (row.isSelfName(ptnPartyEvaluationMaterial))
            fields = QStringList{pfnDescription, pfnSpec};
        else if (row.isSelfName(ptnOSMRes))
            fields << pfn_MarketPreTaxRate;
    }
};

class KPFDorvaFillOSMRateFromResourcePlugin : public KPFDorvaJobHook<IKPFFillOSMRateFromResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doFillOSMRateFromResource(const WLXRecord& row, QString& priceField) override
    {
        if (row && sameText(row.table().name(), ptnOSMRes))
            priceField = m_job->taxMethod() == TaxMethod::GeneralVat ? pfn_MarketPreTaxRate : pfn_MarketRate;
    }
};

class KPFDorvaGetPartyEvalCaptionPlugin : public IKPFGetPartyEvalCaptionPlugin
{
public:
    void doGetPartyEvalCaption(QString& caption) override { caption = "需评审材料"; }
};

// Provisional materials ---------------------------------------------------------------------------------------------

class KPFDorvaProvisionalMaterialEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaProvisionalMaterialEventHandler(IKPFJobService* job) : m_job(job) {}

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
        dataSource->editHideListeners().moveToFront(this);
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        if (cell.field && cell.record && cell.record.hasField(pfnRelatedResCode) &&
            !cell.record.isNull(pfnRelatedResCode) && cell.isField(pfnRemark)) {
            editable = false;
            handled = true;
        }
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        if (!cell.field || !cell.record)
            return;
        if (Utils::is2006SeriesID(m_job) && cell.isField(pfnMarketPreTaxRate) &&
            !carryOverPreTaxPrice(cell, value, accept, handled))
            return;
        if (handled)
            return;
        if (!Utils::isValidResourceInput(cell.field, value)) {
            handled = true;
        } else if (cell.isField(pfnRate) && !trim(value.toString()).isEmpty() && isNumeric(trim(value.toString()))) {
            value = fRound(strToFloat(trim(value.toString())),
                           KPFSharePrecisionUtils::getPrecision(cell.record.model(), pfnResRate), kTight);
        }
    }

private:
    /// False when the edit ends here.
    bool carryOverPreTaxPrice(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled)
    {
        const WLXRecord& row = cell.record;
        const WLXModel model = m_job->model();
        const int digits = KPFSharePrecisionUtils::getPrecision(
            model, Utils::isAVTTaxMethod(m_job) ? QString("PreTaxResRate") : QString(pfnResRate));
        const WLXRecordList links = model.table(ptnRelatedResDetail).locateAll(pfnProvisionalResourceID, row.id());

        value = KPFStrUtils::getEnglishString(value.toString());
        const QString text = trim(value.toString());
        if (!text.isEmpty() && !isNumeric(text)) {
            TXRBMessageBox::tip("输入不合法，请输入数字！");
            accept = false;
            handled = true;
            return false;
        }
        const double typed = fRound(text.isEmpty() ? 0 : strToFloat(text),
                                    KPFSharePrecisionUtils::getPrecision(model, "PreTaxResRate"), kTight);
        value = floatToStr(typed);
        if (sameValue(typed, row.asFloat(pfnMarketPreTaxRate), kTight)) {
            handled = true;
            return false;
        }
        if (!m_job->option().asBoolean("IsNeedEditMarketPreTaxRate"))
            return true;

        const double preTax = fRound(typed, digits, kTight);
        row.setAsFloat(pfnRate, fRound(taxInclusive(preTax, row.asFloat(pfnTaxRatio)), digits, kTight));
        row.setAsFloat(pfnMarketPreTaxRate, preTax);
        const WLXPropTable option = m_job->option();
        for (const WLXRecord& link : links) {
            const WLXRecord resource = link.masterRecord(pfnResID);
            // A resource deleted meanwhile is passed over; the others still take the price.
            if (!resource || resource.recNo() < 0)
                continue;
            const double price =
                fRound(fRound(typed, KPFSharePrecisionUtils::getPrecision(model, pfnMarketPreTaxRate), kTight), digits,
                       kTight);
            resource.setAsFloat(pfn_MarketRate, fRound(taxInclusive(price, row.asFloat(pfnTaxRatio)), digits, kTight));
            resource.setAsFloat(pfn_MarketPreTaxRate, price);
            if (option.asInteger(pfnTaxMethod) == int(TaxMethod::GeneralVat) &&
                !option.asBoolean("IsProvisionalResHoldBalance") && isDataField(resource, pfnBudgetRate))
                resource.setAsFloat(pfnBudgetRate, price);
        }
        handled = true;
        return false;
    }

    /// Outside value-added tax there is no ratio to divide by: the price is the same with and without tax.
    double taxInclusive(double preTax, double rowRatio) const
    {
        double ratio = 1;
        if (m_job->isVat() && m_job->option().asBoolean("IsProvisionalResHoldBalance"))
            ratio = rowRatio;
        return sameValue(ratio, 0, kTight) ? preTax : fRound(preTax / ratio, 2, kTight);
    }

    IKPFJobService* const m_job;
};

// Owner-supplied materials ------------------------------------------------------------------------------------------

class KPFDorvaOSMGridFrameExtensionHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaOSMGridFrameExtensionHandler(IKPFJobService* job)
        : m_job(job), m_isOwner(!job->bid() || Utils::isOwner(job)), m_is2009(Utils::is2009SeriesID(job))
    {
    }

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
        dataSource->editorModeListeners().moveToFront(this);
        dataSource->editHideListeners().moveToFront(this);
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        if (!cell.field || !cell.record)
            return;
        if (cell.isField(pfnOSMQuantity)) {
            editable = cell.record.asInteger(pfnResID) == 0 && links(cell.record).empty();
        } else if (cell.isField(pfnUnit)) {
            editable = bool(m_job->model().findTable(ptnRelatedOSMResDetail)) && links(cell.record).empty();
        } else if (cell.isField("DeliveryMode") || cell.isField("ServiceLocations") || cell.isField("SupplyTime") ||
                   cell.isField("QualityGrade") || cell.isField(pfnRemark)) {
            editable = m_isOwner;
        } else if (m_is2009 && (cell.isColumn("类别") || cell.isColumn("编码"))) {
            editable = false;
        } else {
            return;
        }
        handled = true;
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        if (!cell.field || !cell.record)
            return;
        const QString text = trim(value.toString());
        if (sameText(text, cell.field.asString()))
            return;
        if (!Utils::isValidResourceInput(cell.field, value)) {
            handled = true;
            return;
        }
        if (cell.isField(pfnOSMMarketRate))
            editPrice(cell.record, value, text, accept, handled);
        else if (cell.isField(pfnOSMQuantity))
            store(cell.record, pfnOSMQuantity, text, pfnUsage, accept, handled);
    }

private:
    /// Links whose resource has been deleted count as none.
    std::vector<WLXRecord> links(const WLXRecord& row) const
    {
        std::vector<WLXRecord> resources;
        if (const WLXTable table = m_job->model().findTable(ptnRelatedOSMResDetail)) {
            for (const WLXRecord& link : table.locateAll(pfnOSMResID, row.id())) {
                if (const WLXRecord resource = link.masterRecord(pfnResID); resource && resource.recNo() >= 0)
                    resources.push_back(resource);
            }
        }
        return resources;
    }

    void editPrice(const WLXRecord& row, QVariant& value, const QString& text, bool& accept, bool& handled)
    {
        const std::vector<WLXRecord> resources = links(row);
        if (std::any_of(resources.begin(), resources.end(),
                        [](const WLXRecord& resource) { return resource.asBoolean(pfnMarketRateLocked); })) {
            TXRBMessageBox::tip("当前材料的市场价已被锁定，如果想修改请先返回人材机汇总界面解除锁定！");
            handled = true;
            return;
        }
        if (!store(row, pfnOSMMarketRate, text, pfnResRate, accept, handled))
            return;
        const double price = row.asFloat(pfnOSMMarketRate);
        value = price;
        for (const WLXRecord& resource : resources) {
            resource.setAsFloat(pfn_MarketRate, price);
            KPFResourceUtils::setPriceSource(resource.asFloat(pfnBudgetRate), price, resource);
        }
    }

    bool store(const WLXRecord& row, const QString& field, const QString& text, const QString& precisionKey,
               bool& accept, bool& handled)
    {
        double number = 0;
        handled = true;
        if (!typedNumber(text, number)) {
            TXRBMessageBox::tip("输入不合法，请输入数字!");
            accept = false;
            return false;
        }
        row.setAsFloat(field,
                       fRound(number, KPFSharePrecisionUtils::getPrecision(m_job->model(), precisionKey), kTight));
        accept = true;
        return true;
    }

    IKPFJobService* const m_job;
    const bool m_isOwner;
    const bool m_is2009;
};

class KPFDorvaMaterialForEvaluationEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
        dataSource->editHideListeners().moveToFront(this);
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        if (!cell.field || !cell.record)
            return;
        if (cell.record.hasField(pfnRelatedResCode) && !cell.record.isNull(pfnRelatedResCode) &&
            cell.isField("_Quantity")) {
            editable = false;
            handled = true;
        } else if (cell.isField(ResField::BasicRate)) {
            editable = true;
            handled = true;
        }
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        if (cell.field && cell.record && !Utils::isValidResourceInput(cell.field, value))
            handled = true;
    }
};

/// Refuses an over-long description or specification, but not one typed again unchanged.
class KPFDorvaMainMaterialGridFrameExtensionHandler : public KPFBaseCommonGridEventHandler
{
public:
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        if (cell.field && cell.record && !sameText(trim(value.toString()), cell.field.asString()) &&
            !Utils::isValidResourceInput(cell.field, value))
            handled = true;
    }
};

struct CloseColumn
{
    const char* identity;
    const char* field;
    const char* anchor;
};

constexpr CloseColumn kCloseColumns[] = {
    {cidCloseRate, "CloseRate", cidBalanceAmount},
    {cidCloseBalance, "CloseBalance", cidCloseRate},
    {cidCloseBalanceAmount, "CloseBalanceAmount", cidCloseBalance},
};

} // namespace

void KPFDorvaMaterialForEvaluationGridFrameExtension::changeColCaption(WLXGridSetting* setting)
{
    if (Utils::is2009SeriesID(getJobService()) && Utils::isAVTTaxMethod(getJobService()) &&
        !setting->findColSetting("综合系数"))
        Columns::changeCaption(setting, cidTaxRatio, "综合系数");
}

void KPFDorvaMaterialForEvaluationGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);
}

void KPFDorvaMaterialForEvaluationGridFrameExtension::updateActionState(IZKRActionContainer* actions)
{
    if (ZKRAction* costInfo = actions->find("VDQ_CostInfo"); costInfo && !Utils::is2009SeriesID(getJobService()))
        costInfo->setVisible(false);
}

void KPFDorvaPartyAEvalMaterialGridExtension::customizePopupMenu(IZKRMenuBar* menu)
{
    ZKRAction* reset = menu->getActionContainer()->find(actResetSequenceNo);
    if (!reset)
        return;
    reset->setCaption("重置材料号");
    menu->removeAction(actResetSequenceNo);
    menu->insertAction(actResetSequenceNo, "导出到Excel");
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaMaterialForEvaluationGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaMaterialForEvaluationEventHandler>();
}

void KPFDorvaMainMaterialGridFrameExtension::addColumns(WLXGridSetting* setting)
{
    const IKPFJobService* job = getJobService();
    const auto add = [&](const QString& identity, const QString& field, int position) {
        Columns::addColSetting(setting, identity, "True", identity, {ptnResource}, {field}, {field}, position);
    };
    if (Utils::is2000SeriesID(job) && Utils::isBTMethod(job)) {
        for (const CloseColumn& column : kCloseColumns)
            add(column.identity, column.field, Columns::indexAfterCol(setting, column.anchor));
    } else if (Utils::is2009SeriesID(job)) {
        if (!setting->findColSetting("甲供材料分类"))
            add("甲供材料分类", "~OSMKindID.Description", Columns::indexOfCol(setting, c_sOutPutKind));
        if (Utils::isBTMethod(job)) {
            // Placed at, not after, the column that they follow in the 2000 series.
            for (const CloseColumn& column : kCloseColumns) {
                if (!setting->findColSetting(column.identity))
                    add(column.identity, column.field, Columns::indexOfCol(setting, column.anchor));
            }
        }
    }
}

void KPFDorvaMainMaterialGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaMainMaterialGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaMainMaterialGridFrameExtensionHandler>();
}

void KPFDorvaMaterialForEvaluationServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaQueryRefreshMFEFromResourcePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryRefreshResourceFromMFEPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryBackupMFEFieldsPlugin>(*m_host);
    m_hooks.add<KPFDorvaFillOSMRateFromResourcePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaGetPartyEvalCaptionPlugin>(*m_host);
}

void KPFDorvaProvisionalMaterialGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    addColumns(setting);
    deleteColumns(setting);
}

void KPFDorvaProvisionalMaterialGridFrameExtension::addColumns(WLXGridSetting* setting)
{
    if (!Utils::is2009SeriesID(getJobService()))
        return;
    addListColumn(setting, cidCostType, cidCostType, ptnProvisionalResource, kCostTypeName, "材料号");
    addListColumn(setting, cidSequenceNo, cidSequenceNo, ptnProvisionalResource, pfnSequenceNo, "关联");
    addListColumn(setting, c_sBidRelatedResCode, c_sBidRelatedResCode, ptnProvisionalResource, pfnRelatedResCode,
                  "备注");
}

void KPFDorvaProvisionalMaterialGridFrameExtension::deleteColumns(WLXGridSetting* setting)
{
    if (Utils::is2009SeriesID(getJobService()))
        Columns::deleteColSettings(setting, {"关联", "费用类别"});
}

void KPFDorvaProvisionalMaterialGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaProvisionalMaterialGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaProvisionalMaterialEventHandler>(getJobService());
}

void KPFDorvaOSMGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(getJobService())) {
        Columns::changeCaption(setting, c_sPartACode, "甲供材料号");
        Columns::deleteColSetting(setting, cidDeliveryMode);
    }
    addColumns(setting);
    deleteColumns(setting);
}

void KPFDorvaOSMGridFrameExtension::addColumns(WLXGridSetting* setting)
{
    if (!Utils::is2009SeriesID(getJobService()))
        return;
    addListColumn(setting, "编码", "编码", ptnOSMRes, pfnCode, "关联");
    addListColumn(setting, cidType, cidType, ptnOSMRes, kCostTypeName, "编码");
    addListColumn(setting, "甲供材料分类", "甲供材料分类", ptnOSMRes, "~OSMKindID.Description", cidTotal);
}

void KPFDorvaOSMGridFrameExtension::deleteColumns(WLXGridSetting* setting)
{
    if (Utils::is2009SeriesID(getJobService()))
        Columns::deleteColSettings(setting, {"关联", "甲方材料号", cidRemark});
}

void KPFDorvaOSMGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);
}

void KPFDorvaOSMGridFrameExtension::customizePopupMenu(IZKRMenuBar* menu)
{
    if (!Utils::is2006SeriesID(getJobService()))
        return;
    if (ZKRAction* reset = menu->getActionContainer()->find(actResetSequenceNo))
        reset->setCaption("重置甲供材料号");
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaOSMGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaOSMGridFrameExtensionHandler>(getJobService());
}

void KPFDorvaOSMRelationResGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    if (Utils::is2006SeriesID(getJobService()))
        Columns::deleteColSetting(setting, cidDeliveryMode);
}

void KPFDorvaNewResourceTempResourceFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    if (Utils::is06SeriesBQEstiAVTTaxMethod(getJobService()))
        Utils::deleteColByCaption(setting, QStringList{cidTaxRatio, cidMarketTaxRate});
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaNewResourceTempResourceFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaNewResourceTempResourceFrameEventHandler>(getJobService());
}

void KPFDorvaTempResourceGridFrameExtension::customizeGridSetting(WLXGridSetting* setting)
{
    const IKPFJobService* job = getJobService();
    if (Utils::is06SeriesBQEstiAVTTaxMethod(job) || Utils::is2000SeriesID(job) || Utils::is2009SeriesID(job))
        Utils::deleteColByCaption(setting, QStringList{cidTaxRatio, cidMarketTaxRate});
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaTempResourceGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaTempResourceFrameEventHandler>(getJobService());
}

void KPFDorvaNewResourceTempResourceFrameEventHandler::attachGridEvent(IZKRUIService* uiService,
                                                                       WLXGridDataSource* dataSource)
{
    KPFGridEventHandler::attachGridEvent(uiService, dataSource);
    dataSource->editHideListeners().moveToFront(this);
}

void KPFDorvaNewResourceTempResourceFrameEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&,
                                                                       bool& handled)
{
    if (!cell.record || !cell.field)
        return;
    if (!Utils::isValidResourceInput(cell.field, value)) {
        handled = true;
        return;
    }
    const bool isOldVat = (Utils::is2006SeriesID(m_job) || Utils::is2009SeriesID(m_job)) && m_job->isVat();
    if (!isOldVat)
        return;
    const WLXRecord& row = cell.record;
    const bool hasRatio = row.hasField(pfnTaxRatio);
    // Read as the grid will store it: digits typed full-width count, and an emptied cell holds no number.
    const QString typed = KPFStrUtils::getEnglishString(value.toString()).trimmed();
    // A ratio of 100 is a percentage typed by habit, already stored or being typed.
    if (hasRatio && sameValue(row.asFloat(pfnTaxRatio), 100, kTight))
        row.setAsFloat(pfnTaxRatio, 1);
    if (cell.isField(pfnTaxRatio) && sameValue(typed.toDouble(), 100, kTight))
        value = 1;
    if (cell.isField(pfnMarketPreTaxRate) && hasRatio &&
        cell.field.fieldSchema().fieldKind() == WLXFieldKind::CalculatedUnlessSet) {
        // An erased price without tax takes the price with tax along, so that both follow the budget price again.
        if (typed.isEmpty()) {
            row.setIsNull(pfn_MarketRate);
            return;
        }
        const double ratio = sameValue(row.asFloat(pfnTaxRatio), 0, kTight) ? 1 : row.asFloat(pfnTaxRatio);
        // Unrounded here, unlike the derivation of the resource summary.
        row.setAsFloat(pfn_MarketRate, typed.toDouble() / ratio);
    }
}

// The material lists of the merged bid editor ------------------------------------------------------------------------

namespace {

/// In the 2019 BQ estimate the typed list price replaces the supply price of each linked resource whose market price
/// is stored as it stands. The grid stores the typed price itself.
void releaseSupplyPrices(IKPFBidService* bid, const WLXGridCell& cell, const char* priceField, const char* links,
                         const char* listField)
{
    if (!bid || !cell.field || !cell.record || !Utils::is2019BQEsti(bid) || !cell.isField(priceField))
        return;
    const WLXTable detail = cell.record.model().findTable(links);
    if (!detail)
        return;
    const WLXRecordList linked = detail.locateAll(listField, cell.record.id());
    for (int i = linked.count() - 1; i >= 0; --i) {
        const WLXRecord resource = linked[i].masterRecord(pfnResID);
        // A resource deleted meanwhile is passed over.
        if (!resource || resource.recNo() < 0 || !isDataField(resource, pfnMarketRate))
            continue;
        resource.setIsNull(ResField::EnteredSupplyRate);
        resource.setIsNull(pfnSupplyRate);
    }
}

IKPFBidService* bidOf(const KPFGridFrameExtension& extension)
{
    if (IKPFBidService* bid = extension.getBidService())
        return bid;
    IZKRService* service = extension.getService();
    return service ? dynamic_cast<IKPFBidService*>(service->parentService()) : nullptr;
}

} // namespace

KPFDorvaBidMaterialListGridFrameExtension::KPFDorvaBidMaterialListGridFrameExtension(IZKRUIService* uiService)
    : KPFGridFrameExtension(uiService), m_bid(bidOf(*this))
{
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidMFEGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaBidMFEGridFrameExtensionEventHandler>(bid());
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidProvisionalMaterialGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaBidProvisionalMaterialGridFrameExtensionEventHandler>(bid());
}

void KPFDorvaBidMFEGridFrameExtensionEventHandler::attachGridEvent(IZKRUIService* uiService,
                                                                   WLXGridDataSource* dataSource)
{
    KPFBaseCommonGridEventHandler::attachGridEvent(uiService, dataSource);
    dataSource->editorModeListeners().moveToFront(this);
}

void KPFDorvaBidMFEGridFrameExtensionEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant&, bool&, bool&)
{
    releaseSupplyPrices(m_bid, cell, pfn_Rate, ptnEvaluationDetailResource, pfnMaterialForEvaluationID);
}

void KPFDorvaBidProvisionalMaterialGridFrameExtensionEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant&,
                                                                                   bool&, bool&)
{
    releaseSupplyPrices(m_bid, cell, pfnRate, ptnRelatedResDetail, pfnProvisionalResourceID);
}
