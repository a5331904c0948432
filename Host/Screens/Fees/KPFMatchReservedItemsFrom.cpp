/*
 * Carries norm items over the load of a measure template. The constructor gathers the project's
 * measures outside the quantifiable bill that have norm items passing the filter, and gives each
 * typed one a row in a small model of its own, its target preset to the template measure of the
 * same name. The grid shows these rows for the user to change. After the load,
 * matchReservedItemsOfProject reads the targets back and moves the norm items.
 */
#include "Host/Screens/Fees/KPFMatchReservedItemsFrom.h"

#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"

#include <QBoxLayout>

namespace {

constexpr char kTargetID[] = "TargetID";

} // namespace

KPFMatchReservedItemsFrom::KPFMatchReservedItemsFrom(IZKRUIService* uiService, const QString& templatePath,
                                                     const QString& normItemFilter)
    : ZKRDialog(nullptr, uiService)
{
    const WLXTable targets = m_matches.addTable(ptnMeasureItem, {"Description: text"});
    const WLXTable matches = m_matches.addTable("Match", {"Description: text", "TargetID: ref MeasureItem"});
    targets.appendFrom(KPFShareWLXUtils::loadWLXModel(templatePath).findTable(ptnCSXMMeasureItem).records());

    const IKPFService& job = *uiService->getService();
    const WLXTable normItems = job.model().table(ptnCSXMNormItem);
    for (const WLXRecord& measure : job.model().table(ptnCSXMMeasureItem).records()) {
        if (KPFMeasureItemUtils::isQuantifiableBill(measure))
            continue;
        Reserved reserved{
            measure,
            normItems.createRecordList(
                normItemFilter, [&](const WLXRecord& item) { return item.masterRecord(pfnMeasureItemID) == measure; }),
            {}};
        if (reserved.normItems.isEmpty())
            continue;
        if (!measure.isNull(pfnMeasureItemTypeID)) {
            // Without a namesake the reference starts null for the user to fill in, and one such
            // row is enough to make m_isAllMatched false.
            const WLXRecord namesake = targets.locate(pfnDescription, measure.value(pfnDescription));
            reserved.match = matches.appendNew({{pfnDescription, measure.value(pfnDescription)},
                                                {kTargetID, namesake ? WLXValue(namesake.id()) : WLXValue()}});
            m_isAllMatched &= bool(namesake);
        }
        m_reserved.push_back(reserved);
    }

    auto* grid = new KPFModelGridFrame(matches.createView(),
                                       KPFInstallPathUtils::getHostWLFPath(job.context()) + "ReservedItems.WLF");
    grid->init(this, uiService, {}, "KPFMatchReservedItemsGridFrame");
    mainLayout()->addWidget(grid);
    setWindowTitle("匹配保留的措施项目");
    resize(560, 360);
}

void KPFMatchReservedItemsFrom::matchReservedItemsOfProject(const QHash<int, int>& ids)
{
    for (const auto& [measure, normItems, match] : m_reserved) {
        const WLXTable measures = measure.table();
        // The row holds an id of the template, which ids turns into the id after the load: with
        // ids {7: 52}, target 7 finds measure 52. An id that ids lacks becomes -1, and when no
        // measure is found a new one is made in the quantifiable bill from the old one's
        // expressions.
        WLXRecord target = match ? measures.findByID(ids.value(match.asInteger(kTargetID), -1)) : measure;
        if (!target) {
            target = measures.appendNew({{pfnIsQuantifiableBill, true}});
            for (const char* field : {pfnCode, pfnDescription, pfnUnit, pfnQuantityExpr})
                target.setValue(field, measure.expression(field));
        }
        // The norm items may take their quantity from the measure.
        target.setExpression(pfnQuantityExpr, measure.expression(pfnQuantityExpr));
        for (const WLXRecord& item : normItems)
            item.setAsInteger(pfnMeasureItemID, target.id());
    }
}
