// A bid on its way to an e-bid file, and two that the checks stop.
#include "Host/Base/KPFFiles.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QXmlStreamReader>

namespace {

// Exports a bid to an e-bid file and compares the file's total with the project's, then breaks the
// data in two ways and checks that the export stops without leaving a file. The steps share the
// sample opened by the first, which also fills in the required information. Dialog answers are
// queued in the order in which the export asks for them.
QStringList filesIn(const QString& folder)
{
    QStringList files;
    for (QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories); entries.hasNext();)
        files << entries.next();
    return files;
}

void willFillRequiredInformation(KPFTour& tour)
{
    tour.prompt().willRun([](QDialog& dialog) {
        KPFTour::fillRequiredBidInformation(dialog);
        press(dialog, "确定");
    });
}

/// The sample passes the compliance check, so the export asks no question of it.
void willExportTo(KPFTour& tour, const QString& folder, bool photographs)
{
    // Queued ahead of the dialog's handler, for the folder chooser that the "..." button opens
    // from within the export dialog.
    tour.prompt().willChooseFile(folder);
    tour.prompt().willRun([&tour, photographs](QDialog& dialog) {
        press(dialog, "...");
        if (photographs)
            tour.photograph(dialog);
        press(dialog, "确定");
    });
}

/// The schema refuses what the step broke, and the file is not left behind.
void exportAndMeet(KPFTour& tour, const QString& complaint, const QString& button)
{
    const QString folder = tour.scratchPath("refused");
    willExportTo(tour, folder, false);
    // Queued after the export dialog's answer, because the box comes up only once the export is
    // under way.
    tour.prompt().willRun([&](QDialog& box) {
        KPFTour::require(box.findChild<QLabel*>("tipLabel")->text().contains(complaint), "the box names the place");
        tour.photograph(box);
        // The caller names the button, as the two refusals are closed with different ones.
        press(box, button);
    });
    tour.press("导出标书");
    // Drops what the refused export reported, so that it does not count towards a later check.
    tour.prompt().takeMessages();
    // A folder that was not even created gives an empty list too.
    KPFTour::require(filesIn(folder).isEmpty(), "no file is left");
}

void walk(KPFTour& tour)
{
    tour.step("Export the 2018 sample as an e-bid file", [&] {
        tour.openSample("2018");
        willFillRequiredInformation(tour);
        willExportTo(tour, tour.scratchPath("bid"), true);
        tour.press("导出标书");
        const QStringList told = tour.prompt().takeMessages();
        KPFTour::require(told.size() == 1 && told[0].startsWith("标书已导出到"),
                         "the sample passes its own checks: " + told.join('|'));

        const QByteArray content = readFile(filesIn(tour.scratchPath("bid")).value(0));
        writeFile(tour.outputPath("ebid.xml"), content);
        // The schema is looked up through the bid's own interface standard, so the two files kept
        // belong together.
        writeFile(tour.outputPath("ebid.xsd"),
                  readFile(KPFInterfaceStandard::of(tour.bid().context(), tour.bid().interfaceStandard()).xsdFile));
        QXmlStreamReader file(content);
        // Moves to the root element, whose attribute Je holds the total. A missing or unreadable
        // value becomes 0 and fails the comparison with a priced bid.
        file.readNextStartElement();
        KPFTour::require(qAbs(file.attributes().value("Je").toDouble() - tour.total()) < 0.005,
                         "the file's total is the project's");
    });
    tour.step("A BQ item without a unit stops the export", [&] {
        const WLXRecord item = tour.job().model().table(ptnFBFXBQItem).first();
        // Kept so that the unit can be put back after the refusal: the next step exports the same
        // bid and has to be stopped by its titles alone.
        const QString unit = item.asString(pfnUnit);
        item.setIsNull(pfnUnit);
        exportAndMeet(tour, "单位工程信息\\分部分项清单计价表\\分部分项标题", "否");
        item.setAsString(pfnUnit, unit);
    });
    tour.step("Two titles of one name are refused in a control price", [&] {
        tour.bid().model().table(ptnProjectValues).first().setValue(pfnProductRole, ProductRole::ControlPrice);
        const WLXTable titles = tour.job().model().table(ptnFBFXBQItemTitle);
        // The third title takes the name of the second. Nothing is restored, as no further step
        // uses this bid.
        titles[2].setAsString(pfnDescription, titles[1].asString(pfnDescription));
        exportAndMeet(tour, "分部分项标题的属性名称的值不合法", "确定");
    });
}

const KPFTour::Chapter chapter(110, walk);

} // namespace
