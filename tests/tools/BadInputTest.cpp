#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Circle.h"
#include "FrameData.h"
#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::TempDir;
using toolrunner::RunKalunFrame;

FrameData FrameWithCircle(std::uint8_t x, std::uint8_t y, std::uint8_t r)
{
    FrameData frame = testframes::CountingFrame();
    SetStoredCircle(frame, Circle{x, y, r});
    return frame;
}

// What `kalun-frame info NAME` does with one odd input: `shown` is the start
// of stdout on success, of the one stderr line otherwise.
struct BadInputCase {
    const char* what;
    std::string name;
    int exitCode;
    std::string shown;
};

// The tool's folder is "frames" below the test's folder; its files are made
// by the test. A NUL cannot be among the cases: an argument ends at its first NUL.
const BadInputCase BadInputCases[] = {
    {"empty file", "kalun10.bin", ExitSuccess,
     "file    kalun10.bin\nsize    0 bytes (short: the missing 13827 bytes read as 0)\ncircle  X 0 Y 0 R 0\n"},
    {"1 byte", "kalun11.bin", ExitSuccess,
     "file    kalun11.bin\nsize    1 byte (short: the missing 13826 bytes read as 0)\ncircle  X 0 Y 0 R 0\n"},
    {"13826 bytes", "kalun12.bin", ExitSuccess,
     "file    kalun12.bin\nsize    13826 bytes (short: the missing 1 byte read as 0)\ncircle  X 40 Y 30 R 0\n"},
    {"/dev/zero under a frame's name", "kalun9.bin", ExitSuccess, "file    kalun9.bin\nsize    13827 bytes"},
    {"blank inside the name", "kaluna b.bin", ExitSuccess, "file    kaluna b.bin\nsize    13827 bytes (complete)\n"},
    {"non-ASCII name", "kalun\xc3\xa9t\xc3\xa9.bin", ExitSuccess,
     "file    kalun\xc3\xa9t\xc3\xa9.bin\nsize    13827 bytes (complete)\ncircle  X 4 Y 5 R 6\n"},
    {"path outside the folder", "../outside/f.bin", ExitSuccess,
     "file    ../outside/f.bin\nsize    13827 bytes (complete)\ncircle  X 7 Y 8 R 9\n"},
    {"blanks around a missing name", "kalun 7 .bin", ExitFailure,
     "kalun-frame: cannot read frame kalun 7 .bin: No such file or directory\n"},
    {"non-ASCII name, missing", "kalun\xe6\x97\xa5.bin", ExitFailure,
     "kalun-frame: cannot read frame kalun\xe6\x97\xa5.bin: No such file or directory\n"},
};

TEST(BadInput, OddFramesLoadAsTheFormatSaysAndMissingOnesAreOneLine)
{
    const TempDir dir;
    const auto frames = dir.Path() / "frames";
    std::filesystem::create_directories(frames);
    std::filesystem::create_directories(dir.Path() / "outside");
    dir.Write("frames/kalun10.bin", {});
    dir.Write("frames/kalun11.bin", {0x5A});
    dir.Write("frames/kalun12.bin", Bytes(FrameWithCircle(40, 30, 9), FrameBytes - 1));
    dir.Write("frames/kaluna b.bin", Bytes(FrameWithCircle(1, 2, 3)));
    dir.Write("frames/kalun\xc3\xa9t\xc3\xa9.bin", Bytes(FrameWithCircle(4, 5, 6)));
    dir.Write("outside/f.bin", Bytes(FrameWithCircle(7, 8, 9)));
    std::filesystem::create_symlink("/dev/zero", frames / "kalun9.bin");

    for (const BadInputCase& c : BadInputCases) {
        SCOPED_TRACE(c.what);
        const auto run = RunKalunFrame({"info", c.name}, frames);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ((c.exitCode == ExitSuccess ? run.out : run.err).rfind(c.shown, 0), 0U) << run.out << run.err;
        EXPECT_EQ(run.ErrorLines(), c.exitCode == ExitSuccess ? 0 : 1);
    }
    // The device gave one all-zero frame: the circle, and the readout beside it.
    const auto run = RunKalunFrame({"info", "kalun9.bin", "--at", "95,71"}, frames);
    EXPECT_NE(run.out.find("circle  X 0 Y 0 R 0\npixel   95,71: Y 0 U 0 V 0\n"), std::string::npos) << run.out;
}

// A sparse 4 GiB file: only its first frame is read, and its length is told.
TEST(BadInput, HugeFileGivesItsFirstFrame)
{
    const TempDir dir;
    const auto path = dir.Write("huge.bin", Bytes(FrameWithCircle(11, 12, 13)));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const bool grown = ::ftruncate(fd, off_t{4} << 30) == 0;
    ::close(fd);
    if (!grown)
        GTEST_SKIP() << "the temporary folder's file system holds no sparse 4 GiB file";

    const auto run = RunKalunFrame({"info", "huge.bin"}, dir.Path());
    EXPECT_EQ(run.exitCode, ExitSuccess) << run.err;
    EXPECT_EQ(run.out, "file    huge.bin\n"
                       "size    4294967296 bytes (long: the bytes past 13827 are ignored)\n"
                       "circle  X 11 Y 12 R 13\n");
}

// An output that is a folder is refused, and the folder is left as it was.
TEST(BadInput, OutputThatIsAFolderIsNotWritten)
{
    const TempDir dir;
    dir.Write("f.bin", Bytes(FrameWithCircle(1, 2, 3)));
    std::filesystem::create_directory(dir.Path() / "d.png");
    for (const char* command : {"convert", "evidence"}) {
        SCOPED_TRACE(command);
        const auto run = RunKalunFrame({command, "f.bin", "d.png"}, dir.Path());
        EXPECT_EQ(run.exitCode, ExitFailure);
        EXPECT_EQ(run.err.rfind("kalun-frame: cannot write d.png: ", 0), 0U) << run.err;
        EXPECT_EQ(run.ErrorLines(), 1);
        EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "d.png"));
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "d.png"));
    }
}

// A save replaces the file a name resolves to. A pipe, or a link to one, stands
// here for any device the name may lead to: it is refused and left in place.
TEST(BadInput, OutputThatIsNoRegularFileIsNotReplaced)
{
    const TempDir dir;
    dir.Write("f.bin", Bytes(FrameWithCircle(1, 2, 3)));
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.Path() / "pipe.png", dir.Path() / "link.png");
    for (const char* output : {"pipe.png", "link.png"}) {
        SCOPED_TRACE(output);
        const auto run = RunKalunFrame({"convert", "f.bin", output}, dir.Path());
        EXPECT_EQ(run.exitCode, ExitFailure);
        EXPECT_EQ(run.err, std::string("kalun-frame: cannot write ") + output + ": it is a pipe\n");
        EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "pipe.png"));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.png"));
    }
}

}  // namespace
