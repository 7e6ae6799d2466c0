#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestFrames.h"

// The window's tests with fontconfig seeing the DejaVu family alone, condensed
// faces included, and no Gothic face: the fonts of a machine where nothing was
// installed for the window. fontconfig reads its configuration once, so it is
// set before QApplication loads any font.
int main(int argc, char* argv[])
{
    const testframes::TempDir configFolder;
    const auto config = configFolder.Path() / "dejavu-only.conf";
    std::ofstream(config) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
)";
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
