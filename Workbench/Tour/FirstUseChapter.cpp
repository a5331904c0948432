// What a new user meets first: the file dialog in Chinese, the e-bid interface that a new bid gets, a number too large
// refused, the bid's e-bid information checked and edited again, and an import that says beforehand what it cannot
// bring.
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/UI/KPFDesktop.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Tour/KPFTour.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

namespace {

// Checks that exactly one message came up and gives its text. Resetting onMessage ends the
// photographing that photographMessages() began, and taking the messages empties the list, which
// step() would otherwise report as unexpected.
QString onlyMessage(KPFTour& tour)
{
    tour.prompt().onMessage = nullptr;
    const QStringList messages = tour.prompt().takeMessages();
    KPFTour::require(messages.size() == 1, "one message comes up, not: " + messages.join(" | "));
    return messages.first();
}

// Finds the line by its object name, which is the record's code. A missing line throws here,
// before the pointer is used.
void type(QDialog& form, const char* code, const QString& text)
{
    auto* line = form.findChild<QLineEdit*>(code);
    KPFTour::require(line, QString("the form has a line for ") + code);
    line->setText(text);
}

// The sample is opened once, outside the steps, and they all work on it. The information edited in
// the fourth step leaves the bid modified, so the last step has to answer the question about
// saving.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("The file dialog speaks Chinese", [&] {
        QFileDialog dialog(&tour.window(), "打开工程", KPFBuildTree::sampleFolder(), "计价工程(*.kpf);;标书文件(*)");
        // A native dialog has no Qt child widgets, so the searches below for the tree and the
        // labels need Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.resize(780, 460);
        dialog.show();
        settle();
        if (auto* files = dialog.findChild<QTreeView*>("treeView"))
            files->header()->resizeSections(QHeaderView::ResizeToContents);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        KPFTour::require(labels.contains("查找范围："), "the dialog's labels are Chinese: " + labels.join(' '));
        tour.photograph(dialog);
        dialog.reject();
    });
    tour.step("The new-project wizard shows the e-bid interface that the BQ specification brings", [&] {
        QString shown;
        // The work on the wizard is prepared before the press that opens it. It fills shown by
        // reference, which is checked once the press has returned.
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* specs = dialog.findChild<QComboBox*>("spec");
            KPFTour::require(specs, "the wizard offers BQ specifications");
            specs->setCurrentIndex(specs->findText("Dorva省建设工程工程量清单(2018，新接口)"));
            // Read after the specification is chosen, since the label has to show the interface
            // belonging to that choice.
            shown = dialog.findChild<QLabel*>("interface")->text();
            tour.photograph(dialog);
            press(dialog, "取消");
        });
        tour.press("新建项目");
        KPFTour::require(shown.endsWith("（带组价）"), "the new interface carries the price composition: " + shown);
    });
    tour.step("A quantity of 1e20 is refused, and the norm item keeps its own", [&] {
        KPFGridDriver grid = tour.grid();
        const int row = grid.row("J2-1");
        const QString before = grid.text(row, cidQuantity);
        // Set before typing, so that the refusal is in the step's picture; onlyMessage() switches
        // it off again.
        tour.photographMessages();
        grid.type(row, cidQuantity, "1e20");
        KPFTour::require(onlyMessage(tour).contains("无法精确到分"), "the message says why");
        KPFTour::require(grid.text(row, cidQuantity) == before, "the quantity stays " + before);
    });
    tour.step("The bid's e-bid information refuses a period in months, and takes days", [&] {
        QString refusal;
        // One handler presses the confirm button twice: the first press is refused and leaves the
        // form open, the second comes after the period is corrected to 180. The refusal is taken
        // in between, so step() finds no message left over.
        tour.prompt().willRun([&](QDialog& form) {
            type(form, "Owner", "城市建设投资公司");
            type(form, "Bidder", "第一建筑公司");
            type(form, "BidderDuration", "三个月");
            type(form, "BidderDeposit", "20000");
            press(form, "确定");
            refusal = tour.prompt().takeMessages().join(' ');
            type(form, "BidderDuration", "180");
            tour.photograph(form);
            press(form, "确定");
        });
        tour.press("标书信息");
        KPFTour::require(refusal.contains("不是天数"), "a period in months is refused: " + refusal);
        const WLXRecord duration = tour.bid().model().table(ptnBidderCostView).locate(pfnCode, "BidderDuration");
        KPFTour::require(duration.asString(pfnContent) == "180", "the period is kept in days");
    });
    tour.step("An e-bid whose interface carries no price composition is imported only when the user agrees", [&] {
        // Kept to compare addresses at the end: the same address means that declining did not put
        // another bid in place of this one.
        const IKPFBidService& open = tour.bid();
        KPFEBiddingGenerateExecutor executor(tour.bid());
        // The result is empty when no file could be made, so it is checked before it is
        // dereferenced for writing.
        const std::optional<QByteArray> content = executor.generate(executor.convert(), KPFBidType::Bidder);
        KPFTour::require(content.has_value(), "the bid makes an e-bid file");
        const QString path = tour.scratchPath("bid.DV18TB");
        writeFile(path, *content);

        tour.prompt().willChooseFile(path);
        tour.prompt().willAnswer(kAnswerNo); // the edited information need not be saved
        tour.prompt().willAnswer(kAnswerNo); // nor the file imported without its composition
        tour.photographMessages();
        tour.press("打开");
        tour.prompt().onMessage = nullptr;
        const QStringList messages = tour.prompt().takeMessages();
        // The first message is about saving and the second about the import. The size is tested
        // first, so messages[1] is not read from a shorter list. Two messages are expected here,
        // which is why onlyMessage() does not serve.
        KPFTour::require(messages.size() == 2 && messages[1].contains("不带组价"),
                         "the import says what it cannot bring: " + messages.join(" | "));
        KPFTour::require(&tour.bid() == &open, "declining keeps the open bid");
    });
}

// Registers the walk during static initialisation. With 125 it runs after the import chapter,
// which has 120.
const KPFTour::Chapter chapter(125, walk);

} // namespace
