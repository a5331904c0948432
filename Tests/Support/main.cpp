#include "Host/UI/KPFDesktop.h"
#include "Workbench/Kit/KPFBuildTree.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    KPFBuildTree::useOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    applyHostStyle(application);
    return RUN_ALL_TESTS();
}
