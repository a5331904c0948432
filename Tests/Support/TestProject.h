#pragma once

#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Tests/Support/Checks.h"
#include "Workbench/Kit/KPFSandbox.h"

#include <QTemporaryDir>

using Options = KPFProjectOptions;

/// A sandbox that fails the test when the user meets what the test did not prepare or take.
class TestProject : public KPFSandbox
{
public:
    using KPFSandbox::KPFSandbox;
    ~TestProject();
};

/// A copy of the installation that a test may damage. Names are relative to it.
class TestInstallation
{
public:
    TestInstallation();

    QString path() const { return m_folder.path() + '/'; }
    void remove(const QString& name) const;
    /// Makes the folders that the name needs.
    void write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir m_folder;
};
