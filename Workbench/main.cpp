/*
 * Starts the workbench in one of two ways: a window showing a bid, or a tour off screen that saves
 * pictures into a folder. The arguments are looked at twice, first raw to choose the platform
 * before Qt starts, then by the parser once the application object exists. Both ways take the
 * edition's library and the installation folder, build a KPFApplication from them and return the
 * exit code of the process.
 */
#include "Host/UI/KPFDesktop.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Tour/KPFTour.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include <iostream>

namespace {

// Works on the raw arguments because QCommandLineParser::process needs the application object,
// which is too late for choosing a platform. The prefix also matches the form --tour=<dir>.
bool needsNoDisplay(int argc, char** argv)
{
    return std::any_of(argv + 1, argv + argc, [](const QString& argument) {
        return argument.startsWith("--tour") || argument.startsWith("--help") || argument == "-h";
    });
}

int runWindow(const QString& library, const QString& installation, const QStringList& files)
{
    const KPFDesktopPrompt prompt;
    // Stays 1 if loading or opening throws before the event loop has returned a code.
    int exitCode = 1;
    runShowingErrors([&] {
        KPFApplication application(library, installation);
        KPFWorkbenchWindow window(application);
        window.show();
        // Without a file a copy of the sample is opened, which keeps edits away from the sample
        // itself. Of several files the first is taken.
        if (files.isEmpty())
            window.openCopyOf(KPFBuildTree::samplePath("2018"));
        else
            window.open(files.first());
        exitCode = QApplication::exec();
    });
    return exitCode;
}

int runTour(const QString& library, const QString& installation, const QString& folder)
{
    // The walk starts from nothing that the user has set, and leaves nothing behind.
    const QTemporaryDir settings;
    // Set before the application is built, so that it starts on the empty folder. The folder is
    // declared outside the try block and so outlives the application; QTemporaryDir removes it on
    // return.
    KPFBuildTree::useSettingsFolder(settings.path());
    try {
        KPFApplication application(library, installation);
        // Any result other than 0 becomes exit code 1.
        return KPFTour::run(application, folder) == 0 ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The platform has to be chosen before QApplication is constructed, since its constructor
    // loads the platform plugin.
    if (needsNoDisplay(argc, argv))
        KPFBuildTree::useOffscreenPlatform();
    QApplication program(argc, argv);
    applyHostStyle(program);
    if (!applyHostLanguage(program))
        std::cerr << "未找到 Qt 的中文翻译，文件对话框将显示英文。\n";

    const QCommandLineOption tour(
        "tour", "Walk through the sample bids off screen, saving a picture of each step into <dir>.", "dir");
    const QCommandLineOption library("library", "Load the edition from <file>.", "file", KPFBuildTree::libraryPath());
    const QCommandLineOption installation("installation", "Take the data files from <dir>.", "dir",
                                          KPFBuildTree::installationPath());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Stands in for the pricing application: loads the regional edition and shows a bid.");
    parser.addHelpOption();
    parser.addOptions({tour, library, installation});
    parser.addPositionalArgument("file", "The bid to open; by default a copy of the 2018 sample.", "[file]");
    // Prints the help or an error and ends the process itself for --help or an unknown option, so
    // the lines below see valid options.
    parser.process(program);

    if (parser.isSet(tour))
        return runTour(parser.value(library), parser.value(installation), parser.value(tour));
    return runWindow(parser.value(library), parser.value(installation), parser.positionalArguments());
}
