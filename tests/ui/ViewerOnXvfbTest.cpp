// The real kalun-cog on a real X server: Xvfb, the xcb platform, and clicks
// given through the X server as a person's would be. The window is grabbed
// from the screen and its pictures compared pixel for pixel with what the
// conversion and the detector draw.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ApiBitmap.h"
#include "Cog06.h"
#include "ConvertFrame.h"
#include "FormMainLayout.h"
#include "QtPictureSurface.h"
#include "TestFrames.h"
#include "XvfbSession.h"

namespace {

using namespace xvfb;

// The window's client area as the X server shows it, read by ImageMagick's
// import as raw 8-bit RGB; a null image when that fails.
QImage GrabWindow(const QString& display, const QString& window)
{
    const auto rgb =
        RunClient(display, QStringLiteral("import"), {"-silent", "-window", window, "-depth", "8", "rgb:-"});
    const qsizetype lineBytes = 3 * ClientSize.width();
    if (!rgb.ok || rgb.output.size() != lineBytes * ClientSize.height())
        return {};
    return QImage(reinterpret_cast<const uchar*>(rgb.output.constData()), ClientSize.width(), ClientSize.height(),
                  lineBytes, QImage::Format_RGB888)
        .copy();
}

const ControlDefinition& Control(std::string_view name)
{
    for (const ControlDefinition& control : FormMainControls)
        if (control.name == name)
            return control;
    throw std::invalid_argument("no such control");
}

QPoint Centre(std::string_view button)
{
    return Control(button).PixelRect().center();
}

QRect DrawingArea(std::string_view picture)
{
    const int border = QtPictureSurface::BorderWidth;
    return Control(picture).PixelRect().adjusted(border, border, -border, -border);
}

// A click on a button's centre, through the X server as a mouse would give it.
void Click(const QString& display, const QString& window, std::string_view button)
{
    const QPoint at = Centre(button);
    const ClientRun run = Xdotool(
        display, {"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()), "click", "1"});
    EXPECT_TRUE(run.ok) << "clicking " << button << ": " << run.error.toStdString();
}

// A picture's pixels as GetPictureBits gives them, from a grab of the window;
// none when the grab failed.
std::vector<PixelQuad> GrabbedPicture(const QImage& window, std::string_view picture)
{
    const QRect area = DrawingArea(picture);
    std::vector<PixelQuad> pixels;
    if (window.size() != ClientSize)
        return pixels;
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb rgb = window.pixel(x, y);
            pixels.push_back(PixelQuad{static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                                       static_cast<std::uint8_t>(qRed(rgb)), 0});
        }
    return pixels;
}

// What the window's pictures must show after Load and then Cog.
struct ExpectedPictures {
    std::vector<PixelQuad> loaded, cog, sumX, sumY;
};

ExpectedPictures Expect(const FrameData& frame)
{
    PixelData converted{};
    ConvertFrame(frame, converted);
    PictureSurface cog(FrameWidth, FrameHeight), sumX(96, 40), sumY(40, 72);
    SetPictureBits(cog, converted);
    ExpectedPictures expected;
    GetPictureBits(cog, expected.loaded);
    std::uint8_t x = 0, y = 0, r = 0;
    Cog06().FindCog(frame, FrameWidth, FrameHeight, x, y, r, cog, sumX, sumY);
    EXPECT_GT(r, 0) << "the test frame must hold a blob the detector accepts";
    GetPictureBits(cog, expected.cog);
    GetPictureBits(sumX, expected.sumX);
    GetPictureBits(sumY, expected.sumY);
    return expected;
}

// A frame with colour everywhere and the target-coloured ball.
FrameData TestFrame()
{
    FrameData frame = testframes::CountingFrame();
    testframes::FillGroups(frame, 30, 39, 10, 15, testframes::LitGroup);
    return frame;
}

TEST(ViewerOnXvfb, LoadAndCogShowTheFrameAndTheDetectorsDrawing)
{
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is missing: the test packages provide it";
    const XvfbServer server;
    const QString& display = server.Display();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";

    const testframes::TempDir folder;
    const FrameData frame = TestFrame();
    folder.Write("kalun001.bin", testframes::Bytes(frame));
    const ExpectedPictures expected = Expect(frame);

    QProcess viewer;
    viewer.setProcessEnvironment(XcbEnvironment(display));
    viewer.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    viewer.start(QStringLiteral(KALUN_COG_PATH), {});
    ASSERT_TRUE(viewer.waitForStarted(5000));

    const QString window = WaitForWindow(display, QString::fromUtf8(FormMainCaption.data()), viewer);
    if (window.isEmpty()) {
        Stop(viewer);
        FAIL() << "kalun-cog showed no window: " << viewer.readAllStandardError().toStdString();
    }
    const auto click = [&](std::string_view button) { Click(display, window, button); };
    const auto picture = [&](std::string_view name) { return GrabbedPicture(GrabWindow(display, window), name); };

    click("CommandLoad");
    EXPECT_TRUE(WaitFor([&] { return picture("PictureKalun") == expected.loaded; }))
        << "PictureKalun does not show the converted frame";
    EXPECT_EQ(picture("PictureCog"), expected.loaded);

    click("CommandCog");
    EXPECT_TRUE(WaitFor([&] { return picture("PictureCog") == expected.cog; }))
        << "PictureCog does not show the frame with the detector's marks";
    const QImage afterCog = GrabWindow(display, window);
    EXPECT_EQ(GrabbedPicture(afterCog, "PictureKalun"), expected.loaded);
    EXPECT_EQ(GrabbedPicture(afterCog, "PictureSumX"), expected.sumX);
    EXPECT_EQ(GrabbedPicture(afterCog, "PictureSumY"), expected.sumY);

    click("CommandExit");
    EXPECT_TRUE(viewer.waitForFinished(5000)) << "Exit did not end the program";
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().toStdString();
    Stop(viewer);
}

}  // namespace
