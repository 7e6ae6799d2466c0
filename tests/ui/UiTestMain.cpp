#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BackgroundTask.h"

namespace {

// Work a test left running (a light map, a stopped follower) ends well
// within this; the program waits for it as the viewer does at its end.
constexpr std::chrono::seconds EndWait{10};

}  // namespace

// The widget tests run on the offscreen platform: no display needed, and the
// pictures are read back from their persistent images. The windows keep
// their settings in a folder of the run's own, never the user's.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int status = RUN_ALL_TESTS();
    // No background work may run on while the statics are destroyed.
    if (!BackgroundTask::WaitForAllWork(EndWait)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
