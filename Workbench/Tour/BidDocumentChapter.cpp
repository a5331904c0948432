// A bidder starts a new bid from the owner's control-price document: the wizard takes the document's specification
// and tax method, the document's kind says the city, and the bid comes in priced as the owner priced it.

#include "Host/Engine/WLXGuards.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Wizard/KPFNewProjectForm.h"
#include "Workbench/Tour/KPFTour.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    const int itemCount = tour.job().model().table(ptnFBFXBQItem).recordCount();
    const double total = tour.bid().total();
    // The owner's control price under the interface that keeps the norm items, written as a document of Hefei's kind.
    const QString path = tour.scratchPath("城南学校控制价.HF21ZB");
    {
        const WLXTransactionGuard owner(tour.bid().model());
        tour.bid().bidOption().setAsString(pfnBidClassificationID, "Dorva18清单计价规范-建标[2021]42号新接口");
        const KPFEBiddingGenerateExecutor executor(tour.bid());
        const std::optional<QByteArray> document = executor.generate(executor.convert(), KPFBidType::ControlPrice);
        KPFTour::require(bool(document), "the owner's control price is written");
        writeFile(path, *document);
    }
    tour.window().setProjectFolder(tour.scratchPath("投标"));
    tour.step("New bid from the owner's document: the wizard shows the tax method that the document states", [&] {
        tour.prompt().willChooseFile(path);
        tour.prompt().willRun([&](QDialog& dialog) {
            press(dialog, "浏览...");
            auto* document = dialog.findChild<QLineEdit*>("bidDocument");
            KPFTour::require(document && document->text() == path, "the document is chosen");
            press(dialog, "下一步");
            auto* tax = dialog.findChild<QComboBox*>("taxMethod");
            KPFTour::require(tax && tax->currentData().toInt() == int(TaxMethod::GeneralVat),
                             "the document's tax method is chosen: " + tax->currentText());
            tour.photograph(dialog);
            press(dialog, "下一步");
            dialog.findChild<QLineEdit*>("name")->setText("城南学校投标");
            press(dialog, "完成");
        });
        tour.press("新建项目");
        KPFTour::require(tour.window().bid() != nullptr, "the wizard makes the bid");
        KPFTour::require(tour.bid().bidOption().asString(pfnCityName) == "合肥市", "the document's kind says Hefei");
        KPFTour::require(tour.job().model().table(ptnFBFXBQItem).recordCount() == itemCount,
                         "every BQ item of the document comes in");
        KPFTour::require(qAbs(tour.bid().total() - total) < 0.005,
                         QString("the bid comes in at the owner's %1, not %2").arg(total).arg(tour.bid().total()));
    });
    tour.step("The new bid holds the document's BQ items with their norm items, at the owner's total",
              [&] { tour.showJob(0); });
}

const KPFTour::Chapter chapter(133, walk);

} // namespace
