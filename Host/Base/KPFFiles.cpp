#include "Host/Base/KPFFiles.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFText.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>

#include <cerrno>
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

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

/// The system's own texts are English and often say no more than "Unknown error", so the cause is looked for in the
/// place itself first, and in the system's error number last.
QString causeOfFailure(const QString& path, bool isWriting, int systemError)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QString("文件夹“%1”不存在。").arg(native(folder));
    if (file.isDir())
        return "这是一个文件夹，不是文件。";
    if (isWriting) {
        if (const QStorageInfo disk(folder); disk.isValid() && disk.isReadOnly())
            return QString("所在的磁盘“%1”是只读的。").arg(native(disk.rootPath()));
        if (file.exists() && !file.isWritable())
            return "文件是只读的。";
        if (!QFileInfo(folder).isWritable())
            return QString("没有在文件夹“%1”中写入的权限。").arg(native(folder));
    } else if (file.exists() && !file.isReadable()) {
        return "没有读取这个文件的权限。";
    }
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "磁盘已满，文件没有写完。";
    case EROFS:
        return "所在的磁盘是只读的。";
    case EACCES:
    case EPERM:
        return "没有访问这个文件的权限。";
    case ENAMETOOLONG:
        return "文件名太长。";
    case EMFILE:
    case ENFILE:
        return "同时打开的文件太多，请关闭其他程序后重试。";
    case EIO:
        return "磁盘读写出错，请检查磁盘。";
    default:
        return isWriting ? "磁盘已满或设备出错，文件没有写完。" : "文件无法打开。";
    }
}

} // namespace

QByteArray readFile(const QString& name)
{
    QFile file(resolvePath(name));
    if (!fileExists(name))
        throw KPFException(QString("找不到文件“%1”。").arg(file.fileName()));
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int systemError = errno;
        throw KPFException(
            QString("无法读取文件“%1”：%2").arg(file.fileName(), causeOfFailure(file.fileName(), false, systemError)));
    }
    return file.readAll();
}

void makeFolder(const QString& name)
{
    const QString path = resolvePath(name);
    if (QDir().mkpath(path))
        return;
    // The nearest folder or file that is there tells why nothing could be made below it.
    QFileInfo existing(path);
    while (!existing.exists() && existing.absolutePath() != existing.absoluteFilePath())
        existing = QFileInfo(existing.absolutePath());
    QString cause = "磁盘已满或设备出错。";
    if (!existing.isDir())
        cause = QString("“%1”是一个文件，不是文件夹。").arg(native(existing.absoluteFilePath()));
    else if (const QStorageInfo disk(existing.absoluteFilePath()); disk.isValid() && disk.isReadOnly())
        cause = QString("所在的磁盘“%1”是只读的。").arg(native(disk.rootPath()));
    else if (!existing.isWritable())
        cause = QString("没有在文件夹“%1”中建立文件夹的权限。").arg(native(existing.absoluteFilePath()));
    throw KPFException(QString("无法建立文件夹“%1”：%2").arg(native(path), cause));
}

namespace {

/// What a user calls a file of each format.
QString formatCaption(const QString& format)
{
    static const std::map<QString, QString> captions = {
        {"KPFBid", "工程文件"},           {"WLX", "数据文件"},
        {"WLF", "表格设置文件"},          {"EBidTransfer", "标书接口配置文件"},
        {"Installation", "安装配置文件"}, {"SampleBid", "示例工程配方文件"}};
    const auto found = captions.find(format);
    return found == captions.end() ? format + " 文件" : found->second;
}

} // namespace

QJsonObject readJsonFile(const QString& name, const QString& format)
{
    const QByteArray content = readFile(name);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = content.left(error.offset).count('\n') + 1;
        throw KPFException(QString("文件“%1”已损坏或不是%2（第 %3 行）。")
                               .arg(resolvePath(name), formatCaption(format), QString::number(line)));
    }
    if (document.object().value("format").toString() != format)
        throw KPFException(QString("文件“%1”不是%2。").arg(resolvePath(name), formatCaption(format)));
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
        // A write cut short sets no error number of its own: the disk or the space allowed is full.
        const int systemError = errno;
        throw KPFException(
            QString("无法写入文件“%1”：%2").arg(file.fileName(), causeOfFailure(file.fileName(), true, systemError)));
    };
    std::list<QSaveFile> files;
    errno = 0;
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
