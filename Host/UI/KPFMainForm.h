#pragma once

#include <QString>

/// The application's main window, as far as a feature needs it: whether it has a file open, and opening one. The
/// window that is made last is the current one while it lives; a test or a script may run without any.
class IKPFMainForm
{
public:
    IKPFMainForm();
    virtual ~IKPFMainForm();
    IKPFMainForm(const IKPFMainForm&) = delete;
    IKPFMainForm& operator=(const IKPFMainForm&) = delete;

    /// Null while the application shows no main window.
    static IKPFMainForm* current();
    /// Whether any project of the application has the file open, with or without a main window. The kind is that of
    /// the host's call and says nothing here.
    static bool isFileOpened(const QString& path, int kind = 0);

    /// Opens the project file in the window; false when it could not, which the window has told the user.
    virtual bool openFile(const QString& path) = 0;

private:
    IKPFMainForm* m_previous;
};

/// Where a bid file keeps what is made of it: a folder of its own name beside it, with the working folder and the
/// standard-interface data inside. The e-bid folders ("电子招标书" and the like) stand beside the working folder.
class IKPFFileObject
{
public:
    explicit IKPFFileObject(const QString& bidPath) : m_bidPath(bidPath) {}

    QString workingFolder() const;
    QString bdsFolder() const;

private:
    QString m_bidPath;
};

/// The standard-interface data of a unit project, by its node's id.
inline constexpr char CBDSFileName[] = "Job_BDS_%1.WLX";
inline constexpr char CBidBDSFileName[] = "Bid_BDS.WLX";
