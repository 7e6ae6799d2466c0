/*
 * Copies pixel arrays onto a picture surface and back, checking orientation, return values and
 * what happens to earlier drawing. Arrays run from the bottom line up while surface coordinates
 * run from the top down, so tests that name single pixels have to turn the rows over.
 */
#include "ApiBitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "ConvertFrame.h"
#include "TestFrames.h"

namespace {

PixelData Converted(const FrameData& frame)
{
    PixelData pixels;
    ConvertFrame(frame, pixels);
    return pixels;
}

// Zero bytes are not black: with U and V at 0, red and blue fall below 0 and are clamped, while
// green comes to about 139.008.
TEST(SetPictureBits, AllZeroFrameTurnsThePictureDarkGreen)
{
    PictureSurface surface(FrameWidth, FrameHeight);
    EXPECT_EQ(SetPictureBits(surface, Converted(FrameData{})), 0);
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x)
            ASSERT_EQ(surface.PixelAt(x, y), (Rgb{0, 139, 0}));
}

TEST(SetPictureBits, ArrayRowZeroIsTheBottomLine)
{
    PictureSurface surface(3, 2);
    // Blue is the first member, so it serves as a label from 1 to 6. Pixel (x, y) is at index (1 -
    // y) * 3 + x, which puts (0, 0) at index 3, label 4.
    const std::vector<PixelQuad> pixels = {{1, 0, 0, 9}, {2, 0, 0, 9}, {3, 0, 0, 9},
                                           {4, 0, 0, 9}, {5, 0, 0, 9}, {6, 0, 0, 9}};
    ASSERT_EQ(SetPictureBits(surface, pixels), 0);
    EXPECT_EQ(surface.PixelAt(0, 1).Blue, 1);  // index 0: bottom-left
    EXPECT_EQ(surface.PixelAt(2, 0).Blue, 6);  // last entry: top-right
    EXPECT_EQ(surface.PixelAt(0, 0).Blue, 4);
}

TEST(SetPictureBits, ReplacesEverythingDrawnBefore)
{
    PictureSurface surface(FrameWidth, FrameHeight);
    surface.PlotPoint(10, 10, MarkColour);
    const PixelData pixels = Converted(testframes::CountingFrame());
    ASSERT_EQ(SetPictureBits(surface, pixels), 0);
    std::vector<PixelQuad> back;
    ASSERT_EQ(GetPictureBits(surface, back), 6912);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), pixels.begin(), pixels.end()));
}

TEST(SetPictureBits, ShortArrayFailsAndWritesNothing)
{
    PictureSurface surface(FrameWidth, FrameHeight);
    surface.PlotPoint(5, 5, MarkColour);
    const PixelData pixels = Converted(FrameData{});
    // One pixel too few must be noticed before any copying: the mark and the untouched corner both
    // have to survive.
    EXPECT_EQ(SetPictureBits(surface, std::span(pixels).first(PixelCount - 1)), -1);
    EXPECT_EQ(surface.PixelAt(5, 5), MarkColour);
    EXPECT_EQ(surface.PixelAt(0, 0), BackgroundColour);
}

TEST(GetPictureBits, ResizesToTheWholeImage)
{
    PictureSurface surface(40, 72);
    // Starts with the wrong size on purpose, as the call has to resize the vector to 40 * 72 =
    // 2880 itself.
    std::vector<PixelQuad> pixels(3);
    EXPECT_EQ(GetPictureBits(surface, pixels), 40 * 72);
    ASSERT_EQ(pixels.size(), 40u * 72u);
    EXPECT_EQ(pixels.front(), (PixelQuad{255, 255, 255, 0}));
}

}  // namespace
