/*
 * Tests the tuning window as a viewer: opening it, zooming, drawing pixels and overlays,
 * inspecting a pixel, and what it shows without a frame. The tests write frames into the fixture's
 * folder, call Load where a frame is wanted, and open the window with OpenTuning before using its
 * controls. Picture checks grab the widget as an image and compare colours; ShownColour gives the
 * expected colour from the frame's bytes, and HideOverlays first clears what would be drawn over
 * it.
 */
#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QWheelEvent>

#include "ConvertFrame.h"
#include "TuningWindowFixture.h"
#include "QtPictureSurface.h"

namespace {

// Overlays off, so the large view shows the frame's own colours.
void HideOverlays(QWidget* tuning)
{
    // The names must match the check boxes' object names exactly, as the result of findChild is
    // used without a null check.
    for (const char* name : {"CheckMatched", "CheckStored", "CheckDetected", "CheckRuns"})
        tuning->findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(false);
}

// The expected colour goes through ConvertPixel, so the view is held to that conversion and not to
// colours written into the tests.
QColor ShownColour(const FrameData& frame, int x, int y)
{
    const PixelQuad pixel = ConvertPixel(frame[LumaOffset(x, y)], frame[UOffset(x, y)], frame[VOffset(x, y)]);
    return QColor(pixel.Red, pixel.Green, pixel.Blue);
}

// Qt counts 120 units of angle to one wheel notch, so 2 notches send 240; a negative count turns
// the wheel the other way. sendEvent delivers before it returns, so the new zoom can be read
// straight after.
void Wheel(QWidget* widget, int notches)
{
    const QPointF at(10, 10);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

TEST_F(TuningWindowTest, OpensFromF2AndTheContextMenusAndFollowsEveryLoad)
{
    // With ActionsContextMenu, Qt builds the menu from the widget's own actions, so checking the
    // single action checks the menu without opening it.
    for (const char* name : {"PictureKalun", "PictureCog"}) {
        auto* picture = m_form.findChild<QtPictureSurface*>(QString::fromLatin1(name));
        EXPECT_EQ(picture->contextMenuPolicy(), Qt::ActionsContextMenu) << name;
        ASSERT_EQ(picture->actions().size(), 1) << name;
        EXPECT_EQ(picture->actions().front()->text(), QStringLiteral("Inspect and tune…"));
    }
    WriteFrame(1, LitBlobFrame());
    WriteFrame(2, FrameData{});
    Load(1);
    ASSERT_TRUE(OpenTuning());
    EXPECT_EQ(m_tuning->accessibleName(), QStringLiteral("TuningWindow"));
    // Picks out the controls that follow the naming scheme, since findChildren also returns
    // widgets Qt creates for itself, such as a scroll area's viewport.
    static const QRegularExpression convention(
        QStringLiteral("^(Picture|Plot|Text|Command|Label|List|Check|Progress)"));
    int named = 0;
    for (const QWidget* control : m_tuning->findChildren<QWidget*>()) {
        if (!convention.match(control->objectName()).hasMatch())
            continue;
        ++named;
        EXPECT_EQ(control->accessibleName(), control->objectName());
    }
    // Guards the loop above, which would pass without checking anything if no name matched.
    EXPECT_GT(named, 0);
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("25"));
    EXPECT_EQ(Text("TextCogX"), QStringLiteral("25"));
    EXPECT_EQ(Text("TextDeviceCogR"), QStringLiteral("5"));

    // The window stays open over this load, so the zeros and the reason below show that it follows
    // the main window.
    Load(2);
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("0"));
    EXPECT_EQ(Text("TextCogR"), QStringLiteral("0"));
    EXPECT_FALSE(Text("TextReason").isEmpty());
    // The main window itself is unchanged: still its own fields.
    EXPECT_EQ(MainText("TextCircleX")->text(), QStringLiteral("0"));
}

TEST_F(TuningWindowTest, LargeViewZoomsByWheelAndKeysWithinItsRange)
{
    ASSERT_TRUE(OpenTuning());
    auto* zoom = Find<PictureZoom>("PictureZoom");
    // Steps are measured from the opening zoom, whatever it is; it only has to leave room for two
    // steps up.
    const int start = zoom->Zoom();
    Wheel(zoom, 2);
    EXPECT_EQ(zoom->Zoom(), start + 2);
    EXPECT_EQ(zoom->size(), QSize(FrameWidth, FrameHeight) * zoom->Zoom());
    QTest::keyClick(zoom, Qt::Key_Minus);
    EXPECT_EQ(zoom->Zoom(), start + 1);
    QTest::keyClick(zoom, Qt::Key_Plus);
    EXPECT_EQ(zoom->Zoom(), start + 2);
    // 40 notches are meant to overshoot the range in either direction, so the zoom must stop at
    // its limits.
    Wheel(zoom, 40);
    EXPECT_EQ(zoom->Zoom(), PictureZoom::LargestZoom);
    Wheel(zoom, -40);
    EXPECT_EQ(zoom->Zoom(), PictureZoom::SmallestZoom);
    EXPECT_EQ(Find<QLabel>("LabelZoom")->text(), QStringLiteral("2×"));
}

// Every screen pixel of a frame pixel's square has that pixel's colour: no
// smoothing; from 6x a grid line runs along the square's edges.
TEST_F(TuningWindowTest, LargeViewIsNearestNeighbourWithAGridFromSixTimes)
{
    const FrameData frame = testframes::CountingFrame();
    WriteFrame(1, frame);
    Load(1);
    ASSERT_TRUE(OpenTuning());
    HideOverlays(m_tuning);
    auto* zoom = Find<PictureZoom>("PictureZoom");
    // 5 is the last zoom without a grid. Pixel (17, 40) then covers screen columns 85 to 89 and
    // rows 200 to 204, and the loops check all 25 points of such a square.
    zoom->SetZoom(5);
    QImage shown = zoom->grab().toImage();
    for (const QPoint pixel : {QPoint(0, 0), QPoint(17, 40), QPoint(95, 71)})
        for (int dy = 0; dy < 5; ++dy)
            for (int dx = 0; dx < 5; ++dx)
                ASSERT_EQ(shown.pixelColor(pixel * 5 + QPoint(dx, dy)), ShownColour(frame, pixel.x(), pixel.y()));

    zoom->SetZoom(6);
    shown = zoom->grab().toImage();
    // At 6x the square of pixel (17, 40) starts at (102, 240). The point 3 in from both edges
    // keeps the pixel's colour, while the one on the left edge, at x 102, lies on the grid line.
    EXPECT_EQ(shown.pixelColor(17 * 6 + 3, 40 * 6 + 3), ShownColour(frame, 17, 40));
    EXPECT_NE(shown.pixelColor(17 * 6, 40 * 6 + 3), ShownColour(frame, 17, 40));
}

TEST_F(TuningWindowTest, OverlaysShowTheMatchesAndSwitchOff)
{
    WriteFrame(1, LitBlobFrame());
    Load(1);
    ASSERT_TRUE(OpenTuning());
    HideOverlays(m_tuning);
    auto* zoom = Find<PictureZoom>("PictureZoom");
    const QPoint inBlob(25 * zoom->Zoom() + 2, 34 * zoom->Zoom() + 2);
    // Taken with the overlays off, so the only difference in the next grab is the matched overlay.
    const QColor plain = zoom->grab().toImage().pixelColor(inBlob);
    Find<QCheckBox>("CheckMatched")->setChecked(true);
    EXPECT_NE(zoom->grab().toImage().pixelColor(inBlob), plain);
    // The matches are stored row by row, so row 34, column 25 is at 34 * FrameWidth + 25. The busy
    // columns 20 and 30 below are the centre 25 less and plus the radius 5.
    EXPECT_EQ(zoom->Overlays().matched.at(34 * FrameWidth + 25), 1);
    EXPECT_EQ(zoom->Overlays().detected.r, 5);
    EXPECT_EQ(zoom->Overlays().columns.start, 20);
    EXPECT_EQ(zoom->Overlays().columns.end, 30);
}

// An empty frame has no busy run: the runs' check draws nothing.
TEST_F(TuningWindowTest, NoBusyRunOverlayWithoutARun)
{
    WriteFrame(1, FrameData{});
    Load(1);
    ASSERT_TRUE(OpenTuning());
    HideOverlays(m_tuning);
    auto* zoom = Find<PictureZoom>("PictureZoom");
    const QImage plain = zoom->grab().toImage();
    Find<QCheckBox>("CheckRuns")->setChecked(true);
    // The whole image is compared, so a stray line anywhere in the view would fail.
    EXPECT_EQ(zoom->grab().toImage(), plain);
}

// Pixel 21 is odd: its luma is read from pixel 20; U and V lie in the blob's
// bytes, so box 1 holds it. Pixel 0 matches nothing.
TEST_F(TuningWindowTest, InspectorNamesBytesOffsetsBorrowedLumaAndBoxes)
{
    WriteFrame(1, LitBlobFrame());
    Load(1);
    ASSERT_TRUE(OpenTuning());
    auto* zoom = Find<PictureZoom>("PictureZoom");
    const int scale = zoom->Zoom();
    // Pixel times scale gives the square's top left corner, and the added 1 moves the point off
    // its edge.
    Hover(zoom, QPoint(21 * scale + 1, 30 * scale + 1));
    const QString odd = Inspector();
    EXPECT_TRUE(odd.contains(QStringLiteral("x 21, y 30"))) << odd.toStdString();
    EXPECT_TRUE(odd.contains(QStringLiteral("U 80 at offset %1").arg(UOffset(21, 30)))) << odd.toStdString();
    EXPECT_TRUE(odd.contains(QStringLiteral("V 110 at offset %1").arg(VOffset(21, 30)))) << odd.toStdString();
    EXPECT_TRUE(odd.contains(QStringLiteral("luma borrowed from x 20 at offset %1").arg(LumaOffset(20, 30))))
        << odd.toStdString();
    EXPECT_TRUE(odd.contains(QStringLiteral("held by box 1"))) << odd.toStdString();

    // The click at (1, 1) falls in pixel (0, 0) and keeps the inspector there; the hover that
    // follows must not move it back to pixel 21.
    QTest::mouseClick(zoom, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    Hover(zoom, QPoint(21 * scale + 1, 30 * scale + 1));
    const QString kept = Inspector();
    EXPECT_TRUE(kept.contains(QStringLiteral("x 0, y 0 (kept)"))) << kept.toStdString();
    // Pixel 0 is even and has its own luma, so nothing is borrowed. That luma is 0, below the low
    // bounds 50 and 140, and the inspector gives this as the reason for each box.
    EXPECT_FALSE(kept.contains(QStringLiteral("borrowed")));
    EXPECT_TRUE(kept.contains(QStringLiteral("box 1: luma 0 < 50"))) << kept.toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("box 2: luma 0 < 140"))) << kept.toStdString();
}

// Opened before any Load, even on a folder of frames, the window shows no
// frame, no result and no reason, and one line says why.
TEST_F(TuningWindowTest, WithNoFrameLoadedNothingIsShownAndOneLineSaysSo)
{
    WriteFrame(1, LitBlobFrame());
    ASSERT_TRUE(OpenTuning());
    EXPECT_TRUE(Text("TextReason").startsWith(QStringLiteral("No frame loaded"))) << Text("TextReason").toStdString();
    for (const char* empty : {"TextDeviceReason", "TextCircleX", "TextCogX", "TextDeviceCogX"})
        EXPECT_TRUE(Text(empty).isEmpty()) << empty;
    EXPECT_TRUE(Inspector().isEmpty());
    // In RGB32 the pixels read back with full alpha, as qRgb makes them, so the comparison with
    // white is exact. Checking every seventh point in both directions keeps the loop short.
    const QImage view = Find<PictureZoom>("PictureZoom")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < view.height(); y += 7)
        for (int x = 0; x < view.width(); x += 7)
            ASSERT_EQ(view.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;

    // The first load with the window already open must fill the fields and take the notice away.
    Load(1);
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("25"));
    EXPECT_FALSE(Text("TextReason").startsWith(QStringLiteral("No frame loaded")));
}

// An empty folder lists nothing and says so; no frame, no bar.
TEST_F(TuningWindowTest, AnEmptyFolderShowsNothingButWhyNot)
{
    ASSERT_TRUE(OpenTuning());
    // The folder is listed in the background, so the text has to arrive before the row count and
    // the hidden bar mean anything.
    ASSERT_TRUE(WaitForText("TextListing"));
    const QString listing = Text("TextListing");
    EXPECT_TRUE(listing.contains(QStringLiteral("no kalun<N>.bin frames"))) << listing.toStdString();
    EXPECT_EQ(Find<QTableView>("ListRecording")->model()->rowCount(), 0);
    EXPECT_FALSE(Find<QProgressBar>("ProgressRecording")->isVisible());
    EXPECT_TRUE(Text("TextReason").startsWith(QStringLiteral("No frame loaded")));
}

}  // namespace
