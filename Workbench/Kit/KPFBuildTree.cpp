/*
 * Finds the build's files from the folder above the one the program runs in, and sets Qt up for
 * runs without a display or apart from the user's settings. The path functions ask Qt where the
 * program is, so they need the application object, whereas the off-screen setup must come before
 * it.
 */
#include "Workbench/Kit/KPFBuildTree.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>

namespace {

QString inBuildTree(const QString& path)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../" + path);
}

QtMessageHandler usualHandler = nullptr;

void withoutOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith("This plugin does not support") && !text.contains("XDG_RUNTIME_DIR"))
        usualHandler(type, context, text);
}

/// Qt never frees the off-screen platform's screen. Held from here, it is not mistaken for a leak of ours.
QScreen* volatile offscreenScreen = nullptr;

} // namespace

QString KPFBuildTree::libraryPath()
{
    return inBuildTree("lib/libKPFDorva.so");
}

QString KPFBuildTree::installationPath()
{
    // The slash is added after the call because cleanPath() drops one at the end.
    return inBuildTree("share/dorva/Installation") + '/';
}

QString KPFBuildTree::samplePath(const QString& name)
{
    return sampleFolder() + '/' + name + ".kpf";
}

QString KPFBuildTree::sampleFolder()
{
    return inBuildTree("share/dorva/Samples");
}

QString KPFBuildTree::workbookPath(const QString& fileName)
{
    return inBuildTree("share/dorva/Workbooks/" + fileName);
}

void KPFBuildTree::useSettingsFolder(const QString& folder)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

void KPFBuildTree::useOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    usualHandler = qInstallMessageHandler(withoutOffscreenNoise);
    // Put off until the application object is being made, since there is no primary screen before
    // that.
    qAddPreRoutine([] { offscreenScreen = QGuiApplication::primaryScreen(); });
}
