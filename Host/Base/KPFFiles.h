#pragma once

#include <QJsonObject>
#include <QString>
#include <map>

/// The path that a stored file name means on this machine. Projects and data files hold names with backslashes, ".."
/// and any letter case, so a name stays as it is until the moment of access. What does not exist keeps its spelling.
QString resolvePath(const QString& name);

bool fileExists(const QString& name);
bool directoryExists(const QString& name);

/// What follows the last separator of either kind.
QString extractFileName(const QString& name);
/// What precedes the file name, with its separator.
QString extractFilePath(const QString& name);
/// The extension with its dot, or an empty text.
QString extractFileExt(const QString& name);

/// Makes a folder one of the installations, whose files may extend only files within the same installation.
void addInstallationFolder(const QString& folder);
/// The file that an "extends" entry of another file names, relative to that file. A folder, a file that is missing and
/// a base outside the installation of the file are refused with a KPFException that names the file and its entry.
/// A pattern with "*" is left for the caller to match.
QString extendedFile(const QString& holder, const QString& entry);

// The functions below throw a KPFException that names the file.

QByteArray readFile(const QString& name);
/// Makes the folder and those above it that are missing.
void makeFolder(const QString& name);
/// Reads a JSON object whose "format" member is the given one.
QJsonObject readJsonFile(const QString& name, const QString& format);
/// Replaces the file in one step: when writing fails, the old file stays whole.
void writeFile(const QString& name, const QByteArray& content);
/// The same for files that belong together: all are written before any takes its name.
void writeFiles(const std::map<QString, QByteArray>& contents);
/// Writes as writeFile does, at a path of this machine as the user chose it, which is no stored name: a backslash in it
/// is a character of the name.
void writeLocalFile(const QString& path, const QByteArray& content);
