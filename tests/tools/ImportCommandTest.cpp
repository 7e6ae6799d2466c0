#include "ImportCommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "ColourInverse.h"
#include "ConvertCommand.h"
#include "ConvertFrame.h"
#include "FrameFile.h"
#include "PictureImport.h"
#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::TempDir;
using toolrunner::RunKalunFrame;

// The last pixel of a row takes its U from the first byte of the next row (on
// the last row from the trailer's circle X), not from anything import wrote
// for it, so the comparisons leave that column out.
constexpr int ComparedColumns = FrameWidth - 1;

// Largest and mean absolute difference over all channels of the compared pixels.
struct Difference {
    int largest = 0;
    double mean = 0.0;
};

Difference Compare(const QImage& expected, const QImage& actual)
{
    Difference difference;
    long total = 0;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < ComparedColumns; ++x) {
            const QRgb a = expected.pixel(x, y);
            const QRgb b = actual.pixel(x, y);
            for (const int channel : {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))}) {
                difference.largest = std::max(difference.largest, channel);
                total += channel;
            }
        }
    }
    difference.mean = static_cast<double>(total) / (3.0 * ComparedColumns * FrameHeight);
    return difference;
}

QImage RoundTrip(const QImage& picture)
{
    return ConvertedImage(ImportPicture(picture, Circle{}), false);
}

QImage Filled(QRgb colour, int width = FrameWidth, int height = FrameHeight)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture of noise, which compresses badly, so that its file is large
// enough to cut short.
QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525U + 1013904223U;
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}

std::vector<std::uint8_t> Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return {bytes.begin(), bytes.end()};
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xffffffffU;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// A small PNG whose header claims `width` x `height` pixels. The header chunk
// follows the 8-byte signature: length, "IHDR" at 12, width at 16 and height
// at 20 (big-endian), and the check sum of type and data at 29.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png = Encoded(Filled(qRgb(1, 2, 3), 1, 1), "png");
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(Crc32(std::span(png).subspan(12, 17)), png.data() + 29);
    return png;
}

std::vector<std::uint8_t> FirstBytes(std::vector<std::uint8_t> bytes, std::size_t count)
{
    bytes.resize(count);
    return bytes;
}

// Whether the exact Y, U, V of a colour lie inside the bytes, i.e. a frame can hold it.
bool FrameCanHold(int red, int green, int blue)
{
    const Yuv yuv = InverseColour(red, green, blue);
    const auto inside = [](double value) { return value >= 0.0 && value <= 255.0; };
    return inside(yuv.Y) && inside(yuv.U) && inside(yuv.V);
}

TEST(ImportCommand, InverseColourUndoesTheConversionFormula)
{
    const Yuv yuv = InverseColour(0, 139, 0);
    // The all-zero frame's colour comes from Y 0, U 0, V 0 only up to the floor.
    const PixelQuad back = ConvertPixel(static_cast<std::uint8_t>(std::nearbyint(std::max(yuv.Y, 0.0))),
                                        static_cast<std::uint8_t>(std::nearbyint(std::max(yuv.U, 0.0))),
                                        static_cast<std::uint8_t>(std::nearbyint(std::max(yuv.V, 0.0))));
    EXPECT_EQ(back.Green, 139);
    // Exactness of the solved system: forward again without rounding.
    for (const auto& [r, g, b] : {std::array{255, 0, 0}, std::array{10, 200, 30}, std::array{90, 90, 240}}) {
        const Yuv c = InverseColour(r, g, b);
        const double u = c.U - 128.0;
        const double v = c.V - 128.0;
        EXPECT_NEAR(1.4 * v + c.Y, r, 1e-9);
        EXPECT_NEAR(1.02 * c.Y - 0.75 * v - 0.336 * u, g, 1e-9);
        EXPECT_NEAR(1.77 * u + c.Y, b, 1e-9);
    }
}

// A flat colour loses only to rounding Y, U, V (half a level each, so at most
// 1.02 x 0.5 + 0.75 x 0.5 + 0.336 x 0.5 < 1.1 in green, 1.2 in red, 1.4 in
// blue) and to the conversion's floor (up to one level more): 2 at most.
TEST(ImportCommand, FlatColoursComeBackWithinTwoLevels)
{
    constexpr int Step = 34;
    int tried = 0;
    for (int r = 0; r <= 255; r += Step) {
        for (int g = 0; g <= 255; g += Step) {
            for (int b = 0; b <= 255; b += Step) {
                if (!FrameCanHold(r, g, b))
                    continue;
                const QImage picture = Filled(qRgb(r, g, b));
                ASSERT_LE(Compare(picture, RoundTrip(picture)).largest, 2) << r << "," << g << "," << b;
                ++tried;
            }
        }
    }
    EXPECT_GT(tried, 100);
}

// Smooth pictures add what chroma sharing costs: a group's two pixels share
// one U and V, and the odd pixel reads U from the next group, so its chroma
// comes from up to a pixel and a half away; with slopes of at most 2 levels a
// pixel that adds up to about 2 levels (measured: largest 3, mean 0.75).
TEST(ImportCommand, SmoothPicturesComeBackClose)
{
    QImage picture(FrameWidth, FrameHeight, QImage::Format_RGB32);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x)
            picture.setPixel(x, y, qRgb(60 + x, 70 + 2 * y, 180 - x / 2 - y / 2));
    }
    const Difference difference = Compare(picture, RoundTrip(picture));
    EXPECT_LE(difference.largest, 4);
    EXPECT_LE(difference.mean, 1.0);
}

TEST(ImportCommand, PngAndJpegBecomeFramesWithTheGivenCircle)
{
    const TempDir dir;
    // Twice the frame's size: import scales it down to 96 x 72.
    const QImage picture = Filled(qRgb(200, 120, 40), 2 * FrameWidth, 2 * FrameHeight);
    ASSERT_TRUE(picture.save(QString::fromStdString((dir.Path() / "in.png").string())));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir.Path() / "in.jpg").string()), "jpeg", 100));
    struct Case {
        std::vector<std::string> arguments;
        Circle circle;
    };
    const Case cases[] = {
        {{"import", "in.png", "out.bin", "--circle", "48,36,10"}, {48, 36, 10}},
        {{"import", "in.jpg", "out.bin"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const auto run = RunKalunFrame(c.arguments, dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        FrameData frame{};
        const FrameReadResult read = ReadFrameInto((dir.Path() / "out.bin").string(), frame);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.bytesRead, FrameBytes);
        EXPECT_EQ(StoredCircle(frame), c.circle);
        EXPECT_LE(Compare(Filled(qRgb(200, 120, 40)), ConvertedImage(frame, false)).largest, 2);
    }
}

// Whatever is wrong with the picture, the user sees one line, kalun-frame's
// own (a library's message quoted inside it), and no frame is written. A
// picture that decodes with a warning (a JPEG cut short comes back with its
// bottom grey) is refused too.
TEST(ImportCommand, BadPicturesAreRefusedInOneLineAndWriteNothing)
{
    const TempDir dir;
    const std::vector<std::uint8_t> png = Encoded(Noise(192, 144), "png");
    const std::vector<std::uint8_t> jpeg = Encoded(Noise(192, 144), "jpeg");
    ASSERT_GT(jpeg.size(), 2000U);
    dir.Write("cut.png", FirstBytes(png, png.size() / 2));
    dir.Write("cut.jpg", FirstBytes(jpeg, 2000));
    dir.Write("huge.png", PngClaiming(30000, 30000));
    dir.Write("text.png", {'h', 'e', 'l', 'l', 'o'});
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "frames");
    const std::string limit = std::to_string(QImageReader::allocationLimit());
    struct Case {
        const char* picture;
        std::string reason;
    };
    const Case cases[] = {
        {"pipe.png", "it is a pipe"},
        {"frames", "it is a folder"},
        {"nope.png", "No such file or directory"},
        {"/dev/zero", "it is a device"},
        {"text.png", "Unsupported image format"},
        {"cut.png", "Unable to read image data (libpng error: Read Error)"},
        {"huge.png", "the picture is too large, 30000 x 30000 pixels (at most " + limit + " MB at 4 bytes a pixel)"},
        // libjpeg's words for the cut vary with its version.
        {"cut.jpg", "the picture does not decode whole ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto run = RunKalunFrame({"import", c.picture, "out.bin"}, dir.Path());
        EXPECT_EQ(run.exitCode, ExitFailure);
        EXPECT_EQ(run.err.rfind("kalun-frame: cannot read picture " + std::string(c.picture) + ": " + c.reason, 0), 0U)
            << run.err;
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.bin"));
    }
}

}  // namespace
