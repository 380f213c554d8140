// The main of the Qt tests: a QApplication on the offscreen platform, or,
// given "--scenario NAME", one scenario of AsUser.h.

#include "Application.h"
#include "AsUser.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const int scenario = RunScenarioFromArgs(argc, argv);
    if (scenario >= 0)
        return scenario;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
