// The bid's preface, written with macros and previewed as it is printed, with the bid's own values.
#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Workbench/Tour/KPFTour.h"

#include <QPlainTextEdit>

namespace {

// Gives the sample an owner, writes a preface of two lines with four macros and reads the preview
// beside it to see them replaced by the bid's values.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("Write the preface of the 2018 sample with its macros: the preview fills them in", [&] {
        // Stored before the text is set, so that the macro {招标人} has a value to show.
        tour.bid().model().table(ptnProjectInfo).locate(pfnCode, "Owner").setAsString(pfnContent, "城市建设投资公司");
        QWidget* summary = tour.window().bidWindow()->showSummary().rootFrame();
        auto* text = summary->findChild<QPlainTextEdit*>("prefaceText");
        auto* preview = summary->findChild<QPlainTextEdit*>("prefacePreview");
        KPFTour::require(text && preview, "the summary has the preface and its preview");
        text->setPlainText("一、工程概况：{工程名称}，招标人为{招标人}。\n"
                           "二、投标报价：{工程总造价}元，大写{工程总造价（大写）}。");
        const QString shown = preview->toPlainText();
        // The total is looked for with two decimals. The amount in words is not compared; that no
        // brace remains shows its macro was replaced too.
        KPFTour::require(shown.contains("城市建设投资公司") && shown.contains(QString::number(tour.total(), 'f', 2)) &&
                             !shown.contains('{'),
                         "every macro is filled in: " + shown);
    });
}

const KPFTour::Chapter chapter(87, walk);

} // namespace
