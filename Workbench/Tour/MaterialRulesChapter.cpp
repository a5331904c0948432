// What the series say of material lists: a material the owner supplies is not also provisional, and the 2009 series
// prices a provisional row with tax from its own ratio.

#include "Host/Screens/Resources/KPFMaterialPages.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QListWidget>

namespace {

QString pageURL(const char* page)
{
    return KPFURLUtils::connectURL({KPFJobFrameURLUtils::resSumPageURL(page), fnMaster});
}

/// The first material that the project uses and prices from the norm database.
WLXRecord usedMaterial(const KPFTour& tour)
{
    const WLXRecordList materials =
        tour.job()
            .model()
            .table(ptnResource)
            .createRecordList(
                "(CostTypeID = 2) and IsRefered and (not RateBySum) and (DBID <> NULL) and (not IsProvisional)");
    KPFTour::require(!materials.isEmpty(), "the sample uses a material of its norm database");
    return materials.first();
}

/// The row that the user inserted last.
WLXRecord lastRow(const KPFTour& tour, const char* table)
{
    const WLXRecordList rows = tour.job().model().table(table).records();
    KPFTour::require(!rows.isEmpty(), QString("the list %1 has a row").arg(table));
    return rows[rows.count() - 1];
}

/// Inserts a row into the list of the page and links the resource to it, as the user would.
void linkOnPage(KPFTour& tour, const char* page, const QString& name, const WLXRecord& resource)
{
    KPFGridDriver grid = tour.grid(pageURL(page));
    tour.press("插入");
    grid.type(grid.rowCount() - 1, "名称", name);
    const QString code = resource.asString(pfnCode);
    tour.prompt().willRun([code](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().section("  ", 0, 0) == code)
                list->item(i)->setCheckState(Qt::Checked);
        }
        press(dialog, "确定");
    });
    tour.press("关联人材机");
}

void walk(KPFTour& tour)
{
    tour.step("关联暂估材料: a material that the owner supplies is refused, with the reason", [&] {
        tour.openSample("2018");
        const WLXRecord material = usedMaterial(tour);
        linkOnPage(tour, fnOSMModuleFrame, "甲供" + material.asString(pfnDescription), material);
        KPFTour::require(material.as<SupplyType>(pfnSupplyTypeID) == SupplyType::Owner, "the owner supplies it");
        tour.photographMessages();
        linkOnPage(tour, fnProvisionalMaterialModuleFrame, "暂估" + material.asString(pfnDescription), material);
        KPFTour::require(tour.prompt().takeMessages().join("").contains("已被关联发包人供应材料"),
                         "the reason is told");
        KPFTour::require(!material.asBoolean(pfnIsProvisional), "the material is not made provisional");
        tour.prompt().onMessage = nullptr;
    });

    tour.step("不含税市场价 of a 2009 provisional row: its price with tax follows from its own ratio", [&] {
        tour.openSample("2009");
        KPFTour::require(tour.job().isVat(), "the 2009 sample is priced with value-added tax");
        const WLXRecord material = usedMaterial(tour);
        linkOnPage(tour, fnProvisionalMaterialModuleFrame, "暂估" + material.asString(pfnDescription), material);
        const WLXRecord row = lastRow(tour, ptnProvisionalResource);
        KPFGridDriver grid = tour.grid(pageURL(fnProvisionalMaterialModuleFrame));
        grid.type(grid.rowCount() - 1, "税率", "0.885");
        grid.type(grid.rowCount() - 1, "不含税市场价", "88.5");
        KPFTour::require(row.asFloat(pfnRate) == 100, "88.5 / 0.885 = 100 with tax");
        KPFTour::require(material.asFloat(pfnMarketPreTaxRate) == 88.5, "the linked material takes 88.5");
    });
}

const KPFTour::Chapter chapter(94, walk);

} // namespace
