/*
 * Opens one path of each kind through InputFile and checks the error text, the descriptor that
 * Release hands over and the size. The cases share one temporary folder, which has to be filled
 * before the table runs. An empty error text marks a path expected to open, and only those paths
 * go on to be read.
 */
#include "InputFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestFrames.h"

namespace {

using testframes::TempDir;

// Every kind of file but a regular one is refused before a byte is read; a
// pipe nobody writes to is refused at once rather than waited on.
TEST(InputFile, OpensRegularFilesAndRefusesEveryOtherKind)
{
    const TempDir dir;
    dir.Write("five.bin", {1, 2, 3, 4, 5});
    std::filesystem::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.Path() / "pipe", dir.Path() / "link-to-pipe");
    std::filesystem::create_symlink(dir.Path() / "five.bin", dir.Path() / "link-to-file");
    struct Case {
        std::string path;
        std::string error;
    };
    // The explicit length 9 keeps the NUL inside the last name; without it the string would end at
    // "five".
    const Case cases[] = {
        {(dir.Path() / "five.bin").string(), ""},
        {(dir.Path() / "link-to-file").string(), ""},
        {(dir.Path() / "folder").string(), "it is a folder"},
        {(dir.Path() / "pipe").string(), "it is a pipe"},
        {(dir.Path() / "link-to-pipe").string(), "it is a pipe"},
        {"/dev/zero", "it is a device"},
        {(dir.Path() / "missing").string(), "No such file or directory"},
        {std::string("five\0.bin", 9), "the name holds a NUL character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        InputFile input(c.path);
        EXPECT_EQ(input.Error(), c.error);
        // The test closes this descriptor itself once Release has handed it over.
        const int fd = input.Release();
        EXPECT_EQ(fd >= 0, c.error.empty());
        if (fd < 0)
            continue;
        EXPECT_EQ(input.Size(), 5U);
        char bytes[8] = {};
        EXPECT_EQ(::read(fd, bytes, sizeof bytes), 5);
        ::close(fd);
    }
}

}  // namespace
