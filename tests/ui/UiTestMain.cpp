#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
