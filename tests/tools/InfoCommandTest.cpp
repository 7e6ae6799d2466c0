/*
 * Checks the pixel readout and the size, circle and pixel lines that the info command gives for a
 * frame file. The tests share a counting frame whose neighbouring bytes differ, so a value taken
 * from the wrong offset shows up as a wrong number. Some tests call the functions directly on a
 * frame in memory or loaded from a temporary folder; others run the tool on the same bytes, which
 * also covers its arguments and its text and JSON output.
 */
#include "InfoCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameFile.h"
#include "LoadFrameOrThrow.h"
#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::CountingFrame;
using testframes::TempDir;
using toolrunner::RunKalunFrame;

std::uint8_t ByteAt(const FrameData& frame, std::size_t offset)
{
    return frame[offset];
}

TEST(InfoCommand, ReadoutShowsTheWindowsYUVBytes)
{
    // Under the captions: "V" is the chroma byte at a row offset divisible by 4.
    const FrameData frame = CountingFrame();
    struct Case {
        PixelPosition at;
        std::size_t y, u, v;
    };
    // Y sits at 2 * (96 * y + x) + 1, so 1,0 gives 3 and 95,71 gives 13823, which is ImageBytes -
    // 1. At 95,71 the V offset within the row is 192, one past the row's 192 bytes; as this is the
    // last row, it lands on the first byte of the trailer.
    const Case cases[] = {
        {{0, 0}, 1, 2, 0},
        {{1, 0}, 3, 2, 4},
        {{95, 71}, ImageBytes - 1, ImageBytes - 2, CircleXOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const PixelReadout readout = ReadoutAt(frame, c.at);
        EXPECT_EQ(readout.Y, ByteAt(frame, c.y));
        EXPECT_EQ(readout.U, ByteAt(frame, c.u));
        EXPECT_EQ(readout.V, ByteAt(frame, c.v));
    }
}

TEST(InfoCommand, PositionMustBeTwoWholeNumbersInsideTheImage)
{
    EXPECT_EQ(ParsePixelPosition("95,71").x, 95);
    EXPECT_EQ(ParsePixelPosition("0,71").y, 71);
    // 96 and 72 are one past the last column and row. The other strings cover a wrong count, empty
    // parts, a sign, letters, a fraction, spaces at either end and a number that does not fit in
    // 32 bits.
    for (const std::string bad : {"", "96,0", "0,72", "-1,0", "1", "1,2,3", "1,", ",1", "a,b", "1.5,2", " 1,2",
                                  "1,2 ", "99999999999,0"}) {
        SCOPED_TRACE("\"" + bad + "\"");
        try {
            ParsePixelPosition(bad);
            // Reached only if the parser returns instead of throwing. The failure is not fatal, so
            // the remaining strings are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& error) {
            EXPECT_EQ(error.ExitCode(), ExitBadArguments);
            EXPECT_NE(std::string(error.what()).find("--at"), std::string::npos);
        }
    }
}

TEST(InfoCommand, TellsShortCompleteAndLongFilesApart)
{
    const TempDir dir;
    FrameData frame = CountingFrame();
    struct Case {
        std::size_t length;
        std::string sizeLine;
    };
    // The short case misses 13827 - 100 = 13727 bytes.
    const Case cases[] = {
        {100, "size    100 bytes (short: the missing 13727 bytes read as 0)\n"},
        {FrameBytes, "size    13827 bytes (complete)\n"},
    };
    for (const Case& c : cases) {
        const auto path = dir.Write("f.bin", Bytes(frame, c.length)).string();
        const std::string text = InfoText(path, LoadFrameOrThrow(path), std::nullopt);
        EXPECT_NE(text.find(c.sizeLine), std::string::npos) << text;
    }
    std::vector<std::uint8_t> longer = Bytes(frame);
    // Five bytes of 7 follow a whole frame: the size line must count them (13832), while the
    // loaded frame must still equal the original.
    longer.resize(FrameBytes + 5, 7);
    const auto path = dir.Write("long.bin", longer).string();
    const LoadedFrame loaded = LoadFrameOrThrow(path);
    EXPECT_EQ(loaded.frame, frame);
    EXPECT_EQ(InfoText(path, loaded, PixelPosition{1, 0}),
              "file    " + path + "\n" +
                  "size    13832 bytes (long: the bytes past 13827 are ignored)\n"
                  "circle  X 19 Y 20 R 21\n"
                  "pixel   1,0: Y 3 U 2 V 4\n");
}

TEST(InfoCommand, PrintsTheReadoutFromTheCommandLine)
{
    const TempDir dir;
    dir.Write("f.bin", Bytes(CountingFrame()));
    const auto run = RunKalunFrame({"info", "f.bin", "--at", "95,71"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("pixel   95,71: Y 18 U 17 V 19\n"), std::string::npos) << run.out;
}

// The readout keeps the window's captions; --json names the bytes as rules
// files do, so its "u" is the readout's V (at 95,71 the trailer's circle X).
TEST(InfoCommand, JsonNamesThePixelsBytesByTheirRoleInTheFile)
{
    const TempDir dir;
    dir.Write("f.bin", Bytes(CountingFrame()));
    const auto run = RunKalunFrame({"info", "f.bin", "--at", "95,71", "--json"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Compared as one string, so the order of the keys and the closing newline are fixed too.
    EXPECT_EQ(run.out, "{\"file\":\"f.bin\",\"size\":13827,\"length\":\"complete\",\"circle\":{\"x\":19,\"y\":20,"
                       "\"r\":21},\"pixel\":{\"x\":95,\"y\":71,\"luma\":18,\"u\":19,\"v\":17}}\n");

    const FrameData frame = CountingFrame();
    const LoadedFrame loaded{frame, FrameBytes, FrameLength::Complete, {}};
    for (const PixelPosition at : {PixelPosition{0, 0}, PixelPosition{1, 0}, PixelPosition{50, 33}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        const auto pixel = InfoJson("f.bin", loaded, at).at("pixel");
        const PixelReadout readout = ReadoutAt(frame, at);
        EXPECT_EQ(pixel.at("luma"), readout.Y);
        EXPECT_EQ(pixel.at("u"), readout.V);
        EXPECT_EQ(pixel.at("v"), readout.U);
        EXPECT_EQ(pixel.at("u"), frame[UOffset(at.x, at.y)]);
    }
    // Without a position the key is absent, not null.
    EXPECT_FALSE(InfoJson("f.bin", loaded, std::nullopt).contains("pixel"));
}

}  // namespace
