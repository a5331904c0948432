#include "Host/Base/KPFFiles.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFText.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <list>

namespace {

QString entryIgnoringCase(const QString& folder, const QString& entry)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (dir.exists(entry))
        return entry;
    for (const QString& candidate : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (sameText(candidate, entry))
            return candidate;
    }
    return entry;
}

int lastSeparator(const QString& name)
{
    return std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
}

} // namespace

QString resolvePath(const QString& name)
{
    // A file that the user saved under a name with a backslash is found as it was written.
    if (name.contains('\\') && QFileInfo::exists(name))
        return name;
    const QString path = QDir::cleanPath(QString(name).replace('\\', '/'));
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    QString resolved = path.startsWith('/') ? QStringLiteral("/") : QString();
    for (const QString& entry : path.split('/', Qt::SkipEmptyParts))
        resolved += entryIgnoringCase(resolved, entry) + '/';
    return resolved.chopped(1);
}

bool fileExists(const QString& name)
{
    return QFileInfo(resolvePath(name)).isFile();
}

bool directoryExists(const QString& name)
{
    return QFileInfo(resolvePath(name)).isDir();
}

QString extractFileName(const QString& name)
{
    return name.mid(lastSeparator(name) + 1);
}

QString extractFilePath(const QString& name)
{
    return name.left(lastSeparator(name) + 1);
}

QString extractFileExt(const QString& name)
{
    const int dot = name.lastIndexOf('.');
    return dot > lastSeparator(name) ? name.mid(dot) : QString();
}

namespace {

QSet<QString>& installationFolders()
{
    static QSet<QString> folders;
    return folders;
}

bool isWithin(const QString& path, const QString& folder)
{
    return path.startsWith(folder + '/');
}

} // namespace

void addInstallationFolder(const QString& folder)
{
    installationFolders().insert(QFileInfo(resolvePath(folder)).absoluteFilePath());
}

QString extendedFile(const QString& holder, const QString& entry)
{
    const QString holderPath = QFileInfo(resolvePath(holder)).absoluteFilePath();
    const QString base = extractFilePath(holder) + entry;
    const QString basePath = QFileInfo(resolvePath(base)).absoluteFilePath();
    const auto refuse = [&](const QString& reason) {
        throw KPFException(QString("文件“%1”扩展的“%2”%3。").arg(holderPath, entry, reason));
    };
    for (const QString& folder : std::as_const(installationFolders())) {
        if (isWithin(holderPath, folder) && !isWithin(basePath, folder))
            refuse("不在安装目录之内");
    }
    if (extractFileName(entry).contains('*'))
        return base;
    if (directoryExists(base))
        refuse("是一个文件夹，不是文件");
    if (!fileExists(base))
        refuse("不存在");
    return base;
}

QByteArray readFile(const QString& name)
{
    QFile file(resolvePath(name));
    if (!fileExists(name))
        throw KPFException(QString("找不到文件“%1”。").arg(file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw KPFException(QString("无法读取文件“%1”：%2").arg(file.fileName(), file.errorString()));
    return file.readAll();
}

QJsonObject readJsonFile(const QString& name, const QString& format)
{
    const QByteArray content = readFile(name);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = content.left(error.offset).count('\n') + 1;
        throw KPFException(QString("文件“%1”已损坏或不是 %2 文件（第 %3 行）。")
                               .arg(resolvePath(name), format, QString::number(line)));
    }
    if (document.object().value("format").toString() != format)
        throw KPFException(QString("文件“%1”不是 %2 文件。").arg(resolvePath(name), format));
    return document.object();
}

void writeFile(const QString& name, const QByteArray& content)
{
    writeFiles({{name, content}});
}

namespace {

/// Each path as the system takes it.
void writeAt(const std::map<QString, QByteArray>& contents)
{
    const auto require = [](bool isDone, const QSaveFile& file) {
        if (isDone)
            return;
        // A write cut short sets no error of its own: the disk or the space allowed is full. Qt's text for that
        // may be translated.
        const bool isShort =
            file.error() == QFileDevice::NoError || file.errorString() == QIODevice::tr("Unknown error");
        throw KPFException(
            QString("无法写入文件“%1”：%2")
                .arg(file.fileName(), isShort ? QString("磁盘已满，文件没有写完。") : file.errorString()));
    };
    std::list<QSaveFile> files;
    for (const auto& [name, content] : contents) {
        // The commit alone would overlook a short write on a full disk, and a failure of the last buffer.
        QSaveFile& file = files.emplace_back(name);
        require(file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush(), file);
    }
    for (QSaveFile& file : files)
        require(file.commit(), file);
}

} // namespace

void writeFiles(const std::map<QString, QByteArray>& contents)
{
    std::map<QString, QByteArray> resolved;
    for (const auto& [name, content] : contents)
        resolved[resolvePath(name)] = content;
    writeAt(resolved);
}

void writeLocalFile(const QString& path, const QByteArray& content)
{
    writeAt({{path, content}});
}
