// The job project's hooks on what the user sees: resource grids' column menus, the captions of a market-price
// workbook, and report pages that open a dialog.

#include "Host/Features/Excel/TVNExcelModel.h"
#include "Source/CostRatio/Summary/KPFDorvaDustControlForm.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Source/ProjectHooks/Job/KPFDorvaJobHooks.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"

namespace {

using Utils = KPFDorvaUtils;

// The caller passes gridKind as a plain int, so changing one of these numbers would send a grid to
// another branch or to none.
enum GridKind { ResourceSummaryGrid = 6, MarketPriceGrid = 14, OwnerSuppliedGrid = 15 };
enum SheetKind { MarketPriceSheet = 14, OwnerSuppliedSheet = 15 };

// A field name with no entry in the menu is skipped, and each name takes out at most one entry.
void removeColumns(KPFColMenuEntries& entries, QSet<QString>& hiddenCaptions, const QStringList& fieldNames)
{
    for (const QString& fieldName : fieldNames)
        removeMenuColumn(entries, hiddenCaptions, fieldName);
}

} // namespace

void removeMenuColumn(KPFColMenuEntries& entries, QSet<QString>& hiddenCaptions, const QString& fieldName)
{
    // The search stops at the first hit from the end. With fields A, B, A, removing A deletes
    // index 2 and keeps index 0, yet A's caption still goes into the hidden set. An empty menu
    // starts at -1 and does nothing.
    for (int index = entries.size() - 1; index >= 0; --index) {
        if (sameText(entries[index]->fieldName, fieldName)) {
            // The caption has to be read before the entry is deleted. The list holds raw pointers,
            // so taking one out does not free it, and delete does.
            hiddenCaptions.insert(entries[index]->caption);
            delete entries.takeAt(index);
            return;
        }
    }
}

void KPFDorvaDealAfterInitColMenuByRegionPlugin::doDealAfterInitColMenu(int gridKind, KPFColMenuEntries& entries,
                                                                        QSet<QString>& hiddenCaptions)
{
    // The set is purely a result: whatever the caller had in it is dropped, even for a grid that
    // matches no branch below.
    hiddenCaptions.clear();
    const bool is2006 = Utils::is2006SeriesID(m_job);
    if (gridKind == ResourceSummaryGrid && is2006) {
        removeColumns(entries, hiddenCaptions, {pfnMarketTaxRate, pfnTaxRatio, pfnCostTypeID});
    } else if (gridKind == MarketPriceGrid && is2006) {
        removeColumns(entries, hiddenCaptions, {pfnMarketTaxRate, pfnTaxRatio});
    } else if (gridKind == OwnerSuppliedGrid) {
        // The owner's material number goes with its maker, origin and quantity.
        for (const KPFColMenuEntry* entry : std::as_const(entries)) {
            // The first entry that meets either test decides. If the PartACode entry comes first
            // under some other caption, the loop ends and hides nothing, but a PartACode entry
            // that carries one of these two captions does hide them, since the caption is tested
            // before the field.
            if (sameText(entry->caption, "发包人材料号") || sameText(entry->caption, "甲供材料号")) {
                // Which number caption is hidden depends on the series, not on the caption that
                // was found. The captions only join the set here, and no menu entry is deleted.
                hiddenCaptions.unite({"厂家", "产地", "数量", is2006 ? "发包人材料号" : "甲供材料号"});
                break;
            }
            if (sameText(entry->fieldName, "PartACode"))
                break;
        }
        if (is2006) {
            removeColumns(entries, hiddenCaptions, {pfnMarketTaxRate, pfnLimitingRate});
            if (m_job->isVat())
                removeMenuColumn(entries, hiddenCaptions, pfn_Rate);
            removeMenuColumn(entries, hiddenCaptions, pfnTaxRatio);
            // Only the caption of the last matching entry changes. Its field name stays, so
            // lookups by field still find it.
            for (int index = entries.size() - 1; index >= 0; --index) {
                if (sameText(entries[index]->caption, "不含税市场价")) {
                    entries[index]->caption = "不含税单价";
                    break;
                }
            }
        } else if (Utils::is2009SeriesID(m_job)) {
            // For the 2009 series the entries stay in the menu and only their captions are
            // reported as hidden.
            hiddenCaptions.unite({"不含税基准单价", "不含税投标单价"});
        }
    }
}

void KPFDorvaJobCustomMarketExcelMatchColPlugin::doCustomMarketExcelMatchCol(TVNExcelModel& sheet, int col,
                                                                             int rowCount, bool& matched, int sheetKind)
{
    // An identity that the sheet has no rule for is ignored. Since matched is only ever set to
    // true, the caller's value stands when nothing in the column fits.
    const auto take = [&](const QString& identity) {
        if (sheet.findColRule(identity)) {
            sheet.addColIdentity(col, identity);
            matched = true;
        }
    };
    const bool is2006 = Utils::is2006SeriesID(m_job);
    const bool isOld = is2006 || Utils::is2000SeriesID(m_job) || Utils::is2009SeriesID(m_job);
    // The scan does not stop at a hit, so one column can be given several identities from
    // different rows.
    for (int row = 0; row < rowCount; ++row) {
        // Headers are often spaced out, so "单 价" is compared as "单价". Only the ordinary space is
        // removed, not the full-width one.
        QString text = sheet.cellText(row, col).remove(' ');
        if ((Utils::is2018SeriesIDOr2019BQEsti(m_job) || is2006) && m_job->pricingMode() == PricingMode::BQ &&
            sheetKind == OwnerSuppliedSheet &&
            (isOneOf(text, {"送达地点", "供应时间", "质量等级", "交货方式", "甲供数量"}) || text.contains("数量"))) {
            // Any quantity header, such as "供应数量", becomes the single name that is looked up as a
            // rule.
            if (text.contains("数量"))
                text = "甲供数量";
            take(text);
        }
        // The same header leads to different identities: "单价(元)" becomes "不含税市场价" under VAT and
        // "单价" otherwise. Both bracket widths are listed because the comparison is by whole text.
        if (sheetKind == MarketPriceSheet && isOld) {
            if (m_job->isVat() && isOneOf(text, {"单价", "不含税市场价", "单价(元)", "单价（元）"})) {
                text = "不含税市场价";
                take(text);
            } else if (!m_job->isVat() && isOneOf(text, {"单价（元）", "单价(元)", "市场价", "单价"})) {
                text = "单价";
                take(text);
            }
        }
        if (sheetKind == OwnerSuppliedSheet && is2006) {
            if (m_job->isVat() && isOneOf(text, {"甲供材料号", "不含税单价"}))
                take(text);
            else if (!m_job->isVat() && text == "单价")
                take(text);
        }
    }
}

void KPFDorvaAfterGetCurrRecordPlugin::doAfterGetCurrRecord(const WLXRecord& report, IZKRUIService* ui,
                                                            KPFReportPreviewFrame* frame,
                                                            KPFReportPreviewNavigator* navigator)
{
    if (!report || !frame || !navigator)
        return;
    // The node is part of the key, so the same report under another node counts as another page. A
    // report lacking either field gets an empty key, which equals the initial m_lastKey and so is
    // no arrival at the start.
    const QString key = report.hasField(pfnDescription) && report.hasField(pfnReportFolderID)
                            ? QString("%1_%2_%3")
                                  .arg(report.asString(pfnDescription), report.asString(pfnReportFolderID))
                                  .arg(navigator->getNodeID())
                            : QString();
    // Only the full product takes part in e-bidding, so only there do the sheets ask for their data.
    const bool arrived = !sameText(key, m_lastKey) && navigator->viewHasFocus() &&
                         m_job->context().productEdition() == ProductEdition::Full &&
                         m_job->pricingMode() == PricingMode::BQ;
    // The key is stored after the comparison but before any dialog, and also when another
    // condition failed. A page first seen without focus therefore does not open its dialog when
    // focus comes later, only after a visit to another page.
    m_lastKey = key;
    if (!arrived)
        return;
    // The dust-control sheet is where a bidder sets its base quantities, so it asks for them on arrival.
    if (sameText(report.asString(pfnDescription), "建设工程施工扬尘治理措施费用计算表")) {
        KPFDorvaDustControlForm form(frame->widget(), ui, m_job, -1, {});
        if (KPFCustomTitleDialog::run(form, frame->widget())) {
            // The cache goes first, so that the refresh builds the page from the newly entered
            // data. A cancelled dialog leaves the page as it is.
            frame->clearCache();
            frame->refreshReport(report);
        }
    }
    // The owner's list of materials open to price adjustment is chosen by the rules when its sheet is looked at, so
    // that the sheet never shows a stale choice.
    const IKPFBidService* bid = m_job->bid();
    // A unit project may have no bid, so the pointer is tested before the standard and the role
    // are asked for.
    if (sameText(report.asString(pfnDescription), "可调整价差人工和主要材料一览表") && bid &&
        sameText(bid->interfaceStandard(), c_s18NewInterface2021) && bid->productRole() == ProductRole::Owner) {
        const WLXModel model = m_job->model();
        autoSetAdjustableEvaluationMaterials(m_job, model, model.findTable("AdjustableEvaluationMaterialParam"));
    }
}
