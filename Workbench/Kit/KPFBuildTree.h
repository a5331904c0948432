#pragma once

#include <QString>

/// Where the build has put things, as seen from the running program.
namespace KPFBuildTree {

QString libraryPath();
QString installationPath();
/// "2018", "2021", "2009", "2006" or "2000".
QString samplePath(const QString& name);
/// Where the sample bids are, that a user may open.
QString sampleFolder();

/// A workbook of Data/Workbooks, by its file name.
QString workbookPath(const QString& fileName);

/// To be called before the application object is made, by a program that needs no display.
void useOffscreenPlatform();
/// Keeps a scripted run away from the user's own settings: they are read from and written to this folder instead.
void useSettingsFolder(const QString& folder);

} // namespace KPFBuildTree
