/*
 * Checks the evidence picture, which joins the frame, its two count plots, the outlines of the
 * stored and detected circles, and their numbers. A DetectorRun supplies the pictures that the
 * matching areas of EvidenceImage are compared with, and exact colour searches tell whether an
 * outline or text was drawn. The last test compares a file written by kalun-frame with the image
 * built directly.
 */
#include "EvidenceCommand.h"

#include <gtest/gtest.h>

#include <QImage>

#include "Circle.h"
#include "EvidenceImage.h"
#include "ImageOutput.h"
#include "TestFrames.h"
#include "ToolRunner.h"

namespace {

using testframes::BallWithStoredCircle;
using testframes::Bytes;
using testframes::TempDir;
using toolrunner::RunKalunFrame;

// Both ends of the loops are included because bottom() and right() of a QRect name the last row
// and column inside it. The match is exact, so blended edge pixels do not count.
bool AreaHolds(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Position and size are scaled, not the right and bottom edges. An area 5 wide starting at 10 ends
// at 14; at scale 4 it starts at 40 and ends at 59, whereas 14 x 4 = 56 would lose three columns.
QRect Scaled(const QRect& area, int scale)
{
    return QRect(area.topLeft() * scale, area.size() * scale);
}

TEST(EvidenceCommand, ShowsThePicturesOfTheWindowAfterCog)
{
    // The stored circle is placed far from the ball, so the two outlines do not cover each other.
    const DetectorRun run(BallWithStoredCircle(Circle{60, 20, 8}));
    const QImage image = EvidenceImage(run, 1);
    ASSERT_EQ(image.size(), QSize(EvidenceWidth, EvidenceHeight));
    // The plots are copied whole; the frame's area too, but for the two outlines.
    EXPECT_EQ(image.copy(EvidenceRowPlotArea), PictureImage(run.PictureSumY()));
    EXPECT_EQ(image.copy(EvidenceColumnPlotArea), PictureImage(run.PictureSumX()));
    const QImage picture = PictureImage(run.PictureCog());
    const QImage frameArea = image.copy(EvidenceFrameArea);
    int differing = 0;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const QRgb shown = frameArea.pixel(x, y);
            if (shown != picture.pixel(x, y)) {
                ++differing;
                EXPECT_TRUE(shown == StoredCircleColour || shown == DetectedCircleColour) << x << "," << y;
            }
        }
    }
    // Without this, a picture with no outlines at all would pass.
    EXPECT_GT(differing, 0);
}

TEST(EvidenceCommand, DrawsBothCirclesWhereTheyAreAndTheNumbers)
{
    constexpr int Scale = 4;
    const DetectorRun run(BallWithStoredCircle(Circle{60, 20, 8}));
    const QImage image = EvidenceImage(run, Scale);
    ASSERT_EQ(image.size(), QSize(EvidenceWidth * Scale, EvidenceHeight * Scale));
    // Stored circle around (60, 20) radius 8, the detected one around (25, 34) radius 5:
    // each outline crosses the row through its centre one radius to the right.
    const auto rightOfCentre = [&](int x, int y, int r) {
        const QPoint centre = (EvidenceFrameArea.topLeft() + QPoint(x, y)) * Scale;
        // The strip reaches one frame pixel to either side of the expected crossing. For the
        // circle at X 60 with radius 8 that is frame columns 67 to 69, or 12 picture columns at
        // scale 4, and one frame row high.
        return QRect(centre.x() + r * Scale - Scale, centre.y(), 3 * Scale, Scale);
    };
    EXPECT_TRUE(AreaHolds(image, rightOfCentre(60, 20, 8), StoredCircleColour));
    EXPECT_TRUE(AreaHolds(image, rightOfCentre(25, 34, 5), DetectedCircleColour));
    EXPECT_TRUE(AreaHolds(image, Scaled(EvidenceTextArea, Scale), StoredCircleColour));
    EXPECT_TRUE(AreaHolds(image, Scaled(EvidenceTextArea, Scale), DetectedCircleColour));
    // Outlines stay inside the frame's area.
    EXPECT_FALSE(AreaHolds(image, Scaled(EvidenceColumnPlotArea, Scale), StoredCircleColour));
}

TEST(EvidenceCommand, NoBlobDrawsNoDetectedCircle)
{
    // The stored circle of an all-zero frame is 0, 0, 0, so that outline has to be absent as well.
    const DetectorRun run(FrameData{});
    const QImage image = EvidenceImage(run, 1);
    EXPECT_FALSE(AreaHolds(image, EvidenceFrameArea, DetectedCircleColour));
    EXPECT_FALSE(AreaHolds(image, EvidenceFrameArea, StoredCircleColour));
}

TEST(EvidenceCommand, WritesThePictureWithoutADisplay)
{
    const TempDir dir;
    dir.Write("scene.bin", Bytes(BallWithStoredCircle(Circle{60, 20, 8})));
    const auto run = RunKalunFrame({"evidence", "scene.bin", "evidence.png", "--scale", "2"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage written(QString::fromStdString((dir.Path() / "evidence.png").string()));
    // The loaded file is brought to the 32-bit format first, since QImage treats images of
    // different formats as unequal.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), EvidenceImage(DetectorRun(BallWithStoredCircle(Circle{60, 20, 8})), 2));
}

}  // namespace
