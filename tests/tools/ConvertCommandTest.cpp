/*
 * Checks that convert shows a frame with the colours ConvertFrame computes, in the right place and
 * at each tested scale. ConvertedImage and Enlarge are called directly for colours, marks and
 * enlarging, while files are written by kalun-frame runs and loaded again for a comparison pixel
 * by pixel.
 */
#include "ConvertCommand.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "ConvertFrame.h"
#include "ImageOutput.h"
#include "LoadFrameOrThrow.h"
#include "TestFrames.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::CountingFrame;
using testframes::FrameWithGroups;
using testframes::TempDir;
using toolrunner::RunKalunFrame;

// A file that cannot be loaded gives a null image of width 0, which the size check in
// ExpectShowsPixelData then reports.
QImage LoadImage(const std::filesystem::path& path)
{
    return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
}

// Pixel (x, y) of `image`, blocks of `scale` pixels being one frame pixel, against PixelData.
void ExpectShowsPixelData(const QImage& image, const PixelData& pixels, int scale)
{
    ASSERT_EQ(image.width(), FrameWidth * scale);
    ASSERT_EQ(image.height(), FrameHeight * scale);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Whole-number division maps a block back to its pixel: at scale 3, picture columns 3
            // to 5 all give frame column 1.
            const PixelQuad quad = pixels[PixelIndex(x / scale, y / scale)];
            ASSERT_EQ(image.pixel(x, y), qRgb(quad.Red, quad.Green, quad.Blue)) << "at " << x << "," << y;
        }
    }
}

TEST(ConvertCommand, AllZeroFrameIsDarkGreenEverywhere)
{
    // With Y, U and V at 0, green is 0.75 x 128 + 0.336 x 128 = 139.008, floored to 139, while red
    // and blue come out negative and are held at 0.
    const QImage image = ConvertedImage(FrameData{}, false);
    ASSERT_EQ(image.size(), QSize(FrameWidth, FrameHeight));
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(0, 139, 0));
    }
}

TEST(ConvertCommand, WritesPixelDataTopRowFirstInEveryFormatAndScale)
{
    const TempDir dir;
    const FrameData frame = CountingFrame();
    dir.Write("counting.bin", Bytes(frame));
    PixelData pixels;
    ConvertFrame(frame, pixels);

    struct Case {
        std::string output;
        int scale;
    };
    // BIG.PNG also shows that the picture type is recognised in capital letters.
    for (const Case& c : {Case{"out.png", 1}, Case{"out.ppm", 1}, Case{"BIG.PNG", 3}, Case{"big.ppm", 2}}) {
        SCOPED_TRACE(c.output);
        const auto run = RunKalunFrame({"convert", "counting.bin", c.output, "--scale", std::to_string(c.scale)},
                                       dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        ExpectShowsPixelData(LoadImage(dir.Path() / c.output), pixels, c.scale);
    }
}

TEST(ConvertCommand, MarksAreMagentaOnTheMatchingPixelsOnly)
{
    // Groups 10 to 15 are pixels 20 to 31, yet column 31 does not match: as the odd pixel of its
    // group it takes U from group 16, which lies outside the coloured area.
    const FrameData frame = FrameWithGroups(30, 39, 10, 15);
    const QImage plain = ConvertedImage(frame, false);
    const QImage marked = ConvertedImage(frame, true);
    const QRgb magenta = qRgb(MarkColour.Red, MarkColour.Green, MarkColour.Blue);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            // Columns 20 to 30 of rows 30 to 39 match the target colour.
            const bool matches = y >= 30 && y <= 39 && x >= 20 && x <= 30;
            ASSERT_EQ(marked.pixel(x, y), matches ? magenta : plain.pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

TEST(ConvertCommand, EnlargeRepeatsEachPixelWithoutSmoothing)
{
    // The two colours differ in each channel, so any blending at their border would change a
    // pixel.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(10, 20, 30));
    image.setPixel(1, 0, qRgb(200, 100, 0));
    const QImage enlarged = Enlarge(image, 3);
    ASSERT_EQ(enlarged.size(), QSize(6, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(enlarged.pixel(x, y), image.pixel(x / 3, 0));
    }
}

}  // namespace
