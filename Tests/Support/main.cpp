/*
 * Runs the tests without a display and with settings kept in a temporary folder. The platform and
 * that folder are chosen before the QApplication is made, which reads the platform as it starts.
 */
#include "Host/Project/KPFContext.h"
#include "Host/UI/KPFDesktop.h"
#include "Workbench/Kit/KPFBuildTree.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// Every test begins with a user who has set nothing.
struct FreshSettings : testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { KPFSettings().clear(); }
};

} // namespace

int main(int argc, char** argv)
{
    KPFBuildTree::useOffscreenPlatform();
    const QTemporaryDir settings;
    KPFBuildTree::useSettingsFolder(settings.path());
    testing::InitGoogleTest(&argc, argv);
    // The listener list takes ownership and deletes the object, hence the bare new.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
    QApplication application(argc, argv);
    applyHostStyle(application);
    applyHostLanguage(application);
    return RUN_ALL_TESTS();
}
