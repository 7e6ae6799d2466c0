/*
 * Reads frames from files, a device and a pipe into a FrameData and checks both the reported
 * counts and every byte of the frame. Most tests start from a frame that already holds other
 * bytes, so anything the read failed to overwrite or clear shows. On success the frame holds what
 * was read followed by zeros; on failure it keeps its old content.
 */
#include "FrameFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "TestFrames.h"

namespace {

using testframes::Bytes;
using testframes::CountingFrame;
using testframes::TempDir;

// A file no longer than a frame is read whole, so the two numbers agree in each case; the longer
// file is tested apart.
struct SizeCase {
    std::size_t fileBytes;
    std::size_t expectRead;
};

TEST(ReadFrame, TakesWhatTheFileHasAndZeroesTheRest)
{
    const TempDir dir;
    const FrameData source = CountingFrame();
    std::vector<std::uint8_t> longer = Bytes(source);
    // The 500 extra bytes make the file longer than a frame, so bytesRead has to stop at
    // FrameBytes while fileBytes still gives the full length.
    longer.insert(longer.end(), 500, 0xEE);

    const SizeCase cases[] = {{0, 0}, {1, 1}, {ImageBytes, ImageBytes}, {FrameBytes - 1, FrameBytes - 1},
                              {FrameBytes, FrameBytes}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileBytes << " bytes");
        const auto path = dir.Write("kalun1.bin", Bytes(source, c.fileBytes));
        FrameData frame;
        frame.fill(0xAB);  // what an earlier, longer frame left
        const FrameReadResult result = ReadFrameInto(path.string(), frame);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.bytesRead, c.expectRead);
        EXPECT_EQ(result.fileBytes, c.fileBytes);
        // With a one-byte file, byte 0 comes from the source and all later bytes must be 0, not
        // the 0xAB set before.
        for (std::size_t i = 0; i < FrameBytes; ++i)
            ASSERT_EQ(frame[i], i < c.fileBytes ? source[i] : 0) << "byte " << i;
    }

    const auto path = dir.Write("kalun2.bin", longer);
    FrameData frame{};
    const FrameReadResult result = ReadFrameInto(path.string(), frame);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytesRead, FrameBytes);
    EXPECT_EQ(result.fileBytes, longer.size());
    EXPECT_EQ(frame, source);
}

TEST(ReadFrame, ImageOnlyFileHasAnEmptyCircle)
{
    const TempDir dir;
    const auto path = dir.Write("kalun3.bin", Bytes(CountingFrame(), ImageBytes));
    // The counting frame starts with a circle X of 13824 mod 251, which is 19, so the zero
    // expected below has to come from the read.
    FrameData frame = CountingFrame();
    ASSERT_TRUE(ReadFrameInto(path.string(), frame).ok);
    EXPECT_EQ(frame[CircleXOffset], 0);
    EXPECT_EQ(frame[CircleYOffset], 0);
    EXPECT_EQ(frame[CircleROffset], 0);
}

TEST(ReadFrame, EndlessDeviceCostsOneFrame)
{
    FrameData frame = CountingFrame();
    const FrameReadResult result = ReadFrameInto("/dev/zero", frame);
    // The device never reaches an end, so the call returns only because the read stops once the
    // frame is full.
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytesRead, FrameBytes);
    EXPECT_FALSE(result.fileBytes);  // a device has no length
    EXPECT_EQ(frame, FrameData{});
}

TEST(ReadFrame, NamedPipeWithoutWriterReadsAsEmptyAndDoesNotHang)
{
    const TempDir dir;
    const std::string pipe = (dir.Path() / "kalun5.bin").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    FrameData frame = CountingFrame();
    const FrameReadResult result = ReadFrameInto(pipe, frame);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.bytesRead, 0u);
    EXPECT_EQ(frame, FrameData{});
}

TEST(ReadFrame, FailureNamesFileAndReasonAndKeepsTheFrame)
{
    const TempDir dir;
    const std::string folder = (dir.Path() / "kalun5.bin").string();
    std::filesystem::create_directory(folder);
    const std::string missing = (dir.Path() / "kalun7.bin").string();

    // The third name is 11 bytes with a NUL after "kalun1". The message is expected to show that
    // NUL as a backslash and a 0, so the text stays printable.
    const std::pair<std::string, std::string> cases[] = {
        {missing, missing + ": No such file or directory"},
        {folder, folder + ": Is a directory"},
        {std::string("kalun1\0.bin", 11), "kalun1\\0.bin: the name holds a NUL character"},
    };
    for (const auto& [path, message] : cases) {
        // Each case compares with its own untouched copy, so even a partly cleared frame would
        // fail.
        const FrameData before = CountingFrame();
        FrameData frame = before;
        const FrameReadResult result = ReadFrameInto(path, frame);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, message);
        EXPECT_EQ(frame, before);
    }
}

}  // namespace
