#include <QApplication>

#include <gtest/gtest.h>

// The widget tests run on the offscreen platform: no display needed, and the
// pictures are read back from their persistent images.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
