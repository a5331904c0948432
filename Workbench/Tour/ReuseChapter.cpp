// Everyday editing across unit projects: BQ items copied into a project of another series and tax method, a norm item
// moved under another BQ item, a negative standard conversion, and a resource replaced across the project.

#include "Host/Features/Items/KPFJobClipboard.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Workbench/Tour/KPFTour.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Looks in the norm item table that belongs to the same part of the project as the BQ item.
// Without a match the record is empty, so callers test it before use.
WLXRecord firstNormItemUnder(const WLXRecord& bqItem)
{
    return bqItem.table().sibling(ptnNormItem).locate(pfnBQItemID, bqItem.id());
}

// Carries the clipboard from the 2018 sample into the 2006 one, then goes on in a freshly opened
// 2018 sample for the move, the conversion and the replacement. These last three share that
// project, so each starts from what the step before has left.
void walk(KPFTour& tour)
{
    // The clipboard is one shared instance that outlives the open project, which is what lets
    // items pass between samples. It is emptied here and at the end so that no chapter sees
    // another's items.
    auto& clipboard = KPFJobClipboard::instance();
    clipboard.clear();
    // Kept outside the step because the handles to the records belong to the 2018 sample.
    QStringList copiedCodes;
    tour.step("Copy two BQ items of the 2018 sample, with their norm items", [&] {
        tour.openSample("2018");
        const WLXTable items = tour.job().model().table(ptnFBFXBQItem);
        KPFTour::require(items.recordCount() >= 2, "the sample has two BQ items");
        copiedCodes << items[0].asString(pfnCode) << items[1].asString(pfnCode);
        KPFGridDriver grid = tour.grid();
        // The range runs from the first BQ item's row to the second's, so the norm items lying
        // between them are selected too.
        grid.selectRange(grid.row(copiedCodes[0]), grid.row(copiedCodes[1]), "编码");
        tour.press("复制");
        KPFTour::require(!clipboard.isEmpty(), "the clipboard holds the items");
    });

    tour.step("Paste them into the 2006 sample, and see its total follow", [&] {
        tour.openSample("2006");
        const double before = tour.total();
        const WLXTable items = tour.job().model().table(ptnFBFXBQItem);
        // The count is taken before the paste; the same table handle is asked again afterwards and
        // must show two more.
        const int count = items.recordCount();
        KPFGridDriver grid = tour.grid();
        grid.select(grid.row(items[0].asString(pfnCode)));
        tour.press("粘贴");
        KPFTour::require(items.recordCount() == count + 2, "two BQ items come in");
        KPFTour::require(tour.total() > before, "the total rises");
    });

    tour.step("Paste onto a title: refused with a message", [&] {
        const WLXRecord title = tour.job().model().table(ptnFBFXBQItemTitle).first();
        try {
            // Called on the clipboard directly, not through the button, so that the refusal
            // arrives here as an exception whose message can be read.
            clipboard.paste(tour.job(), title);
            KPFTour::require(false, "a title takes no pasted BQ items");
        } catch (const KPFException& refusal) {
            KPFTour::require(refusal.message().contains("清单"), "the message names what to choose");
        }
    });

    tour.step("Move a norm item to another BQ item: its quantity stays at 12345.678", [&] {
        tour.openSample("2018");
        const WLXTable items = tour.job().model().table(ptnFBFXBQItem);
        // Three decimals on a large number show up a quantity that is rounded or cut to fewer
        // digits on its way.
        items[0].setExpression(pfnQuantityExpr, "12345.678");
        const WLXRecord normItem = firstNormItemUnder(items[0]);
        KPFTour::require(bool(normItem), "the first BQ item has a norm item");
        // QDL ties the norm's quantity to the BQ item above it. Moved as it stands, it would pick
        // up the quantity of the new BQ item, so the move has to put the number 12345.678 in its
        // place.
        normItem.setExpression(pfnQuantityExpr, "QDL");
        // The record returned by the move is the one to go on with; the checks below do not touch
        // the old handle.
        const WLXRecord moved = tour.job().service<IKPFNormItemService>().moveToBQItem(normItem, items[1]);
        KPFTour::require(moved.expression(pfnQuantityExpr) == "12345.678", "the quantity keeps full precision");
        tour.grid().select(tour.grid().row(moved.asString(pfnCode)));
    });

    tour.step("Apply the standard conversion *-2 on its screen: the norm code keeps its own hyphen", [&] {
        // The code must itself contain the text of the conversion, as 4-21 contains -2. With such
        // a code, a conversion that cut or replaced text by searching for -2 would damage it.
        const WLXRecord normItem = tour.job().model().table(ptnFBFXNormItem).locateEx("pos('-2', Code) > 0");
        KPFTour::require(bool(normItem), "a norm item whose code holds -2");
        const QString code = normItem.asString(pfnCode);
        tour.grid().select(tour.grid().row(code));
        // Apply is pressed before the photograph so that the picture shows the converted item, and
        // the dialog is then closed with its own button.
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText("*-2");
            press(dialog, "应用");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        // The action is found by its name in the BQ grid's frame and triggered there, without
        // going by a button caption.
        tour.jobWindow()
            .getFrameByURL(KPFJobFrameURLUtils::bqGridFrameURL())
            ->getActionContainer()
            ->find("NormStdConv")
            ->trigger();
        KPFTour::require(normItem.asString(pfnCode) == code, "the code is " + code);
        KPFTour::require(normItem.asFloat(pfnQuantity) < 0, "the quantity carries the sign");
    });

    tour.step("Batch-replace a material across the project, and see the total follow", [&] {
        const WLXModel model = tour.job().model();
        // A material in use and a dearer one that is measured alike, as an estimator would swap them.
        WLXRecord used, dearer;
        // The filter follows ResID from the detail row to its resource and compares the cost type
        // there, so the loop sees rows whose resource is a material.
        for (const WLXRecord& detail :
             model.table(ptnFBFXLMMDetail).createRecordList(wlxFilter("~ResID.CostTypeID = %1", CostType::Material))) {
            const WLXRecord resource = detail.masterRecord(pfnResID);
            for (const WLXRecord& other : model.table(ptnResource).records()) {
                // The strict comparison of prices also keeps a resource from being paired with
                // itself. An equal unit lets the quantity stand, so a higher price is enough to
                // raise the total.
                if (other.as<CostType>(pfnCostTypeID) == CostType::Material &&
                    other.asString(pfnUnit) == resource.asString(pfnUnit) &&
                    other.asFloat(pfnMarketRate) > resource.asFloat(pfnMarketRate)) {
                    used = detail;
                    dearer = other;
                    break;
                }
            }
            // The break above leaves just the inner loop; this one ends the search at the first
            // pair found.
            if (dearer)
                break;
        }
        KPFTour::require(bool(dearer), "a material in use and a dearer one of its unit");
        // Read before the replacement, because the detail row points to the dearer material
        // afterwards.
        const WLXRecord old = used.masterRecord(pfnResID);
        const double before = tour.total();
        KPFGridDriver summary = tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        summary.select(summary.row(old));
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* by = dialog.findChild<QComboBox*>();
            by->setCurrentIndex(by->findText(dearer.asString(pfnCode), Qt::MatchStartsWith));
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("批量替换");
        const QStringList said = tour.prompt().takeMessages();
        // Exactly one message is expected, so a second notice or a warning beside it fails the
        // step.
        KPFTour::require(said.size() == 1 && said[0].startsWith("已在"), "the count of changed norm items is told");
        KPFTour::require(tour.total() > before, "the total rises");
        // Goes from the detail up to its norm item, to leave the grid on an item that the
        // replacement changed.
        tour.grid().select(tour.grid().row(used.masterRecord(pfnNormItemID).asString(pfnCode)));
    });
    clipboard.clear();
}

const KPFTour::Chapter chapter(15, walk);

} // namespace
