/*
 * Runs the registered chapters and does the work behind their steps. Chapter objects register
 * their functions during static initialisation; run() then walks them in order, each with its own
 * tour, and a failure ends that chapter but not the others. Within a chapter, answers are prepared
 * on the scripted prompt before the action that asks for them. step() then checks that nothing was
 * left over and saves the picture. The chosen job index decides which unit project job(),
 * jobWindow() and grid() work on.
 */
#include "Workbench/Tour/KPFTour.h"

#include "Host/UI/KPFDesktop.h"
#include "Workbench/Kit/KPFBuildTree.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>

#include <iostream>

namespace {

// A local static is built on first use, so it is ready whichever source file's chapter registers
// first. A multimap keeps chapters that share a number.
std::multimap<int, void (*)(KPFTour&)>& chapters()
{
    static std::multimap<int, void (*)(KPFTour&)> all;
    return all;
}

} // namespace

KPFTour::Chapter::Chapter(int number, void (*walk)(KPFTour&))
{
    chapters().emplace(number, walk);
}

// The step counter is a reference to the one in run(), so step and picture numbers go on from
// chapter to chapter.
KPFTour::KPFTour(KPFApplication& application, const QString& pictureFolder, int& stepNumber)
    : m_folder(pictureFolder), m_window(application), m_stepNumber(stepNumber)
{
    // Every bid the tour makes goes into its own scratch folder, never into the user's documents.
    m_window.setProjectFolder(scratchPath("计价工程"));
    m_window.show();
}

int KPFTour::run(KPFApplication& application, const QString& pictureFolder)
{
    QDir folder(pictureFolder);
    require(folder.mkpath("."), "the folder " + pictureFolder + " can be made");

    int stepNumber = 0;
    int failures = 0;
    for (const auto& [number, walk] : chapters()) {
        try {
            KPFTour tour(application, pictureFolder, stepNumber);
            walk(tour);
        } catch (const std::exception& failure) {
            std::cout << "FAILED in step " << stepNumber << ": " << failure.what() << std::endl;
            ++failures;
        }
    }
    return failures;
}

void KPFTour::openSample(const QString& name)
{
    // The No is prepared only if there are changes to ask about; an answer nobody asks for would
    // make step() fail.
    if (m_window.bid() && bid().isModified())
        m_prompt.willAnswer(kAnswerNo);
    const bool opened = m_window.openCopyOf(KPFBuildTree::samplePath(name));
    require(opened, "the sample opens: " + m_prompt.takeMessages().join(' '));
    showJob(0);
}

void KPFTour::showJob(int index)
{
    // Set first, because jobWindow() finds the unit project through this index.
    m_jobIndex = index;
    jobWindow();
    settle();
}

void KPFTour::step(const QString& title, const std::function<void()>& work)
{
    // Counted before the work, so that a failure is reported under its own step; 7 becomes "07".
    const QString number = QString("%1").arg(++m_stepNumber, 2, 10, QChar('0'));
    const double before = total();
    // Cleared so that a picture from an earlier step is not saved again.
    m_picture = {};
    work();
    settle();

    const QStringList unexpected = m_prompt.takeSurprises() + m_prompt.takeMessages();
    require(unexpected.isEmpty(), "nothing else comes up, but: " + unexpected.join(" | "));
    require(m_prompt.isUsedUp(), "every prepared answer is asked for");
    require((m_picture.isNull() ? m_window.grab() : m_picture).save(outputPath(number + ".png")),
            "the picture is saved");
    const QString totals = QString("%1 -> %2").arg(before, 12, 'f', 2).arg(total(), 12, 'f', 2);
    std::cout << qUtf8Printable(number + "  " + totals + "  " + title) << std::endl;
}

void KPFTour::photographMessages()
{
    prompt().onMessage = [this](const KPFMessage& message) {
        // The box is shown without waiting for an answer, just long enough to be grabbed. With
        // several messages the last one gives the picture.
        const std::unique_ptr<QMessageBox> box = createMessageBox(message);
        box->show();
        photograph(*box);
    };
}

void KPFTour::photograph(QWidget& dialog)
{
    settle();
    m_picture = m_window.grab();
    QRect place(QPoint(), dialog.size());
    place.moveCenter(m_picture.rect().center());

    QPainter painter(&m_picture);
    painter.fillRect(m_picture.rect(), QColor(0, 0, 0, 50));
    painter.drawPixmap(place, dialog.grab());
    painter.setPen(Qt::darkGray);
    // Puts the frame just outside the dialog: drawRect with a one-pixel pen covers one pixel more
    // than the rectangle's width and height.
    painter.drawRect(place.adjusted(-1, -1, 0, 0));
}

void KPFTour::enterBQItem(const QString& code, const QString& quantity, const QString& normCode)
{
    press("插入 清单");
    const int row = grid().view().currentIndex().row();
    grid().type(row, cidCode, code);
    grid().type(row, cidQuantity, quantity);
    press("插入 子目");
    // The current row is read again, since inserting the norm item moves it.
    grid().type(grid().view().currentIndex().row(), cidCode, normCode);
}

void KPFTour::fillRequiredBidInformation(QDialog& dialog)
{
    const QMap<QString, QString> entries{{"Owner", "城市建设投资公司"},
                                         {"Bidder", "第一建筑公司"},
                                         {"BidderDuration", "360"},
                                         {"BidderDeposit", "20000"}};
    // Lines with text are left alone. An empty line whose object name is not in the map gets the
    // default name.
    for (QLineEdit* line : dialog.findChildren<QLineEdit*>()) {
        if (line->text().isEmpty())
            line->setText(entries.value(line->objectName(), "王明"));
    }
}

void KPFTour::require(bool condition, const QString& expectation)
{
    if (!condition)
        throw KPFException("expected that " + expectation);
}
