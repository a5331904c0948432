#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

/// Points the process's temporary files into a folder of its own while it lives, so that what other programs put in
/// the shared one cannot be taken for what an export left behind.
class KPFOwnTemporaryFolder
{
public:
    KPFOwnTemporaryFolder() : m_before(qgetenv("TMPDIR")), m_hadOne(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }
    ~KPFOwnTemporaryFolder()
    {
        if (m_hadOne)
            qputenv("TMPDIR", m_before);
        else
            qunsetenv("TMPDIR");
    }
    Q_DISABLE_COPY_MOVE(KPFOwnTemporaryFolder)

private:
    QTemporaryDir m_folder;
    QByteArray m_before;
    bool m_hadOne;
};
