#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Workbench/App/KPFWorkbenchWindow.h"
#include "Workbench/Kit/KPFDrivers.h"
#include "Workbench/Kit/KPFScriptedPrompt.h"

#include <QDir>
#include <QTemporaryDir>

/// A walk through the sample bids on the real screens, with one line of text and one picture for each step.
class KPFTour
{
public:
    /// Defined at file level, it adds a chapter. Chapters run by their numbers, each in a window of its own.
    struct Chapter
    {
        Chapter(int number, void (*walk)(KPFTour&));
    };

    /// Gives the number of chapters that failed.
    static int run(KPFApplication& application, const QString& pictureFolder);

    /// Opens a copy of a sample bid, dropping the changes to the one before.
    void openSample(const QString& name);
    /// Brings a unit project to the front; the first one is there after opening.
    void showJob(int index);

    /// Runs the work, prints the totals before and after, and saves the window's picture unless the work took one.
    /// The step fails when the work throws, leaves a prepared answer unused, or meets a message that it does not take.
    void step(const QString& title, const std::function<void()>& work);
    /// Takes the step's picture now, with the dialog over the window.
    void photograph(QWidget& dialog);
    /// Shows each message as the desktop would, for the step's picture, until prompt().onMessage is reset.
    void photographMessages();
    static void require(bool condition, const QString& expectation);

    KPFWorkbenchWindow& window() { return m_window; }
    IKPFBidService& bid() const { return *m_window.bid(); }
    IKPFJobService& job() const { return *bid().jobs().at(size_t(m_jobIndex)); }
    KPFJobWindow& jobWindow() const { return m_window.bidWindow()->showJob(job()); }
    KPFGridDriver grid(const QString& frameURL = KPFJobFrameURLUtils::bqGridFrameURL()) const
    {
        return KPFGridDriver::at(jobWindow(), frameURL);
    }
    void press(const QString& caption) { ::press(m_window, caption); }
    /// Inserts a BQ item after the current row by typing its code and quantity, and gives it a norm item.
    void enterBQItem(const QString& code, const QString& quantity, const QString& normCode);
    /// Fills the e-bid information form's empty lines as the sample's owner and bidder would.
    static void fillRequiredBidInformation(QDialog& dialog);
    KPFScriptedPrompt& prompt() { return m_prompt; }
    double total() const { return m_window.bid() ? bid().total() : 0; }
    /// For files that the tour leaves beside its pictures, and for those that it does not.
    QString outputPath(const QString& name) const { return m_folder.filePath(name); }
    QString scratchPath(const QString& name) const { return m_scratch.filePath(name); }

private:
    KPFTour(KPFApplication& application, const QString& pictureFolder, int& stepNumber);

    KPFScriptedPrompt m_prompt;
    QDir m_folder;
    QTemporaryDir m_scratch;
    KPFWorkbenchWindow m_window;
    int& m_stepNumber;
    int m_jobIndex = 0;
    QPixmap m_picture;
};
