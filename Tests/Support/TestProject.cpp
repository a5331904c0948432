/*
 * Checks at the end of a test that its sandbox has nothing left over, and gives tests an
 * installation folder of their own, filled by a recursive copy into a temporary folder that goes
 * away with the object.
 */
#include "Tests/Support/TestProject.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

TestProject::~TestProject()
{
    // These are non-fatal checks, so each leftover is reported. A test must take the messages it
    // expects before the project goes out of scope.
    EXPECT_EQ(prompt.takeSurprises(), QStringList());
    EXPECT_EQ(prompt.takeMessages(), QStringList()) << "messages that the test did not take";
    EXPECT_TRUE(prompt.isUsedUp()) << "a prepared answer or dialog script was never asked for";
    EXPECT_FALSE(prompt.isProgressOpen());
}

TestInstallation::TestInstallation()
{
    std::filesystem::copy(KPFBuildTree::installationPath().toStdString(), m_folder.path().toStdString(),
                          std::filesystem::copy_options::recursive);
}

void TestInstallation::write(const QString& name, const QByteArray& content) const
{
    QDir().mkpath(QFileInfo(path() + name).path());
    writeFile(path() + name, content);
}

void TestInstallation::remove(const QString& name) const
{
    EXPECT_TRUE(QFile::remove(resolvePath(path() + name))) << name.toStdString();
}
