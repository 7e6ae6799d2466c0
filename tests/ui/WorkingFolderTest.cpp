/*
 * Checks that EnterWorkingFolder returns an empty string and changes the current folder on
 * success, but returns a text and changes nothing on failure. ShowFolderFailure is checked through
 * the message box it leaves under its parent window.
 */
#include "WorkingFolder.h"

#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestFrames.h"

namespace {

QString Native(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(WorkingFolder, EntersAFolderAndLeavesTheCurrentOneForAnythingElse)
{
    const QString before = QDir::currentPath();
    const testframes::TempDir dir;
    dir.Write("file", {1});
    for (const char* name : {"missing", "file"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(EnterWorkingFolder(Native(dir.Path() / name)).isEmpty());
        EXPECT_EQ(QDir::currentPath(), before);
    }
    EXPECT_EQ(EnterWorkingFolder(Native(dir.Path())), QString());
    // The current path comes back with symbolic links resolved, so the expected path is resolved
    // too.
    EXPECT_EQ(QDir::currentPath(), QDir(Native(dir.Path())).canonicalPath());
    // The current folder belongs to the whole process, so later tests would otherwise start in
    // this one.
    QDir::setCurrent(before);
}

TEST(WorkingFolder, AFailureIsShownInAMessageBoxNamingTheFolder)
{
    QWidget window;
    window.show();
    ShowFolderFailure(&window, QStringLiteral("/no/such/recording"), QStringLiteral("The folder does not exist."));
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("FolderFailure"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("/no/such/recording")));
    EXPECT_EQ(box->informativeText(), QStringLiteral("The folder does not exist."));
    box->close();
}

}  // namespace
