/*
 * Checks the picture widget from outside, by rendering it into images and sending it mouse events.
 * The tests fill the stored image through SetPictureBits or PlotPoint, then compare what the
 * widget paints with what PixelAt reports, shifted by the border. Pointer positions take the
 * opposite shift, from widget to drawing area.
 */
#include "QtPictureSurface.h"

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "ApiBitmap.h"

namespace {

constexpr int Border = QtPictureSurface::BorderWidth;

// Every pixel different from its neighbours in all three colours.
std::vector<PixelQuad> PatternPixels(int width, int height)
{
    // The casts keep the low 8 bits, so values wrap: pixel 300 gets blue 300 - 256 = 44, green
    // 2103 - 2048 = 55 and red 100.
    std::vector<PixelQuad> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = PixelQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7 + 3),
                              static_cast<std::uint8_t>(i / 3), 0};
    return pixels;
}

// Takes the colour from the stored image, so a comparison with it shows whether painting is
// faithful to what the surface holds.
QRgb Expected(const PictureSurface& surface, int x, int y)
{
    const Rgb colour = surface.PixelAt(x, y);
    return qRgb(colour.Red, colour.Green, colour.Blue);
}

TEST(QtPictureSurface, SurroundsTheDrawingAreaWithASunkenBorder)
{
    // The constructor takes the size of the drawing area; the border adds 2 pixels on each side,
    // so 96 x 40 becomes 100 x 44.
    const QtPictureSurface surface(96, 40);
    EXPECT_EQ(surface.size(), QSize(100, 44));
    EXPECT_EQ(surface.contentsRect(), QRect(Border, Border, 96, 40));
    EXPECT_EQ(surface.frameShape(), QFrame::Panel);
    EXPECT_EQ(surface.frameShadow(), QFrame::Sunken);
    EXPECT_EQ(surface.frameWidth(), 2);
    EXPECT_TRUE(surface.hasMouseTracking());
}

TEST(QtPictureSurface, ShowsExactlyThePersistentImage)
{
    QtPictureSurface surface(96, 72);
    // A surface that was never drawn on must be white up to its far corner. RGB32 makes each pixel
    // opaque, so it compares equal to a qRgb value.
    const QImage blank = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(blank.pixel(Border, Border), qRgb(255, 255, 255));
    EXPECT_EQ(blank.pixel(Border + 95, Border + 71), qRgb(255, 255, 255));

    const std::vector<PixelQuad> pixels = PatternPixels(96, 72);
    ASSERT_EQ(SetPictureBits(surface, pixels), 0);
    // Fractions are dropped: (5.5, 6.5) marks pixel (5, 6), as checked below.
    surface.PlotPoint(5.5, 6.5, MarkColour);
    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(shown.pixel(x + Border, y + Border), Expected(surface, x, y)) << x << ", " << y;
    EXPECT_EQ(shown.pixel(5 + Border, 6 + Border), qRgb(255, 0, 255));

    std::vector<PixelQuad> readBack;
    EXPECT_EQ(GetPictureBits(surface, readBack), 96 * 72);
    EXPECT_EQ(readBack[0], (PixelQuad{pixels[0].Blue, pixels[0].Green, pixels[0].Red, 0}));
}

// On a display with scale factor 2 each image pixel becomes a 2 x 2 block of
// its own colour: no smoothing blends neighbours.
TEST(QtPictureSurface, EnlargesPixelsWithoutSmoothingOnScaledDisplays)
{
    constexpr int Scale = 2;
    QtPictureSurface surface(40, 72);
    ASSERT_EQ(SetPictureBits(surface, PatternPixels(40, 72)), 0);
    QImage shown(surface.size() * Scale, QImage::Format_RGB32);
    // Makes the painter work in widget units, each covering 2 x 2 image pixels. Without it the
    // widget would fill only the top left quarter. The border doubles too: pixel (1, 0) lands on
    // columns 6 and 7, rows 4 and 5.
    shown.setDevicePixelRatio(Scale);
    surface.render(&shown);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 40; ++x)
            for (int dy = 0; dy < Scale; ++dy)
                for (int dx = 0; dx < Scale; ++dx)
                    ASSERT_EQ(shown.pixel((x + Border) * Scale + dx, (y + Border) * Scale + dy),
                              Expected(surface, x, y))
                        << x << ", " << y;
}

TEST(QtPictureSurface, ReportsThePointerInDrawingAreaPixels)
{
    struct MoveCase {
        QPointF widgetPosition;
        QPointF reported;
    };
    // Reported positions keep their fractions and are not clamped: a point on the border gives
    // negative values, and one past the right edge gives 97 in an area 96 wide.
    const MoveCase cases[] = {
        {{2.0, 2.0}, {0.0, 0.0}},
        {{12.75, 7.5}, {10.75, 5.5}},
        {{0.0, 1.0}, {-2.0, -1.0}},
        {{99.0, 75.5}, {97.0, 73.5}},
    };
    QtPictureSurface surface(96, 72);
    QSignalSpy moved(&surface, &QtPictureSurface::MouseMoved);
    for (const MoveCase& c : cases) {
        QMouseEvent move(QEvent::MouseMove, c.widgetPosition, surface.mapToGlobal(c.widgetPosition), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface, &move);
        ASSERT_FALSE(moved.isEmpty());
        // takeLast empties the spy again, so the check above fails if the next move sends no
        // signal.
        EXPECT_EQ(moved.takeLast().at(0).toPointF(), c.reported);
    }
}

}  // namespace
