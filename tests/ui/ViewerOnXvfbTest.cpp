// The real kalun-cog on a real X server: Xvfb, the xcb platform, and clicks
// given through the X server as a person's would be. The window is grabbed
// from the screen and its pictures compared pixel for pixel with what the
// conversion and the detector draw.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ApiBitmap.h"
#include "Cog06.h"
#include "ConvertFrame.h"
#include "FormMainLayout.h"
#include "QtPictureSurface.h"
#include "TestFrames.h"

namespace {

using namespace std::chrono_literals;

constexpr auto StepTimeout = 10s;
constexpr auto PollInterval = 50ms;

// Waits until `done` holds or the timeout passes; true when it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = StepTimeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(static_cast<unsigned long>(PollInterval.count()));
    }
    return true;
}

void Stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// An X server of its own on the first free display, 24 bits deep at 96 dpi so
// that one logical pixel is one screen pixel.
class XvfbServer {
public:
    XvfbServer()
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0", "640x480x24", "-dpi", "96", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000) || !m_server.waitForReadyRead(10000))
            return;
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~XvfbServer() { Stop(m_server); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Empty when the server did not come up.
    const QString& Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

QProcessEnvironment XcbEnvironment(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* name : {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Runs xdotool with `arguments` and gives its output, or nothing on failure.
std::optional<QString> Xdotool(const QString& display, const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(XcbEnvironment(display));
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(5000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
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

// A picture's pixels as GetPictureBits gives them, from a grab of the window.
std::vector<PixelQuad> GrabbedPicture(const QImage& window, std::string_view picture)
{
    const QRect area = DrawingArea(picture);
    std::vector<PixelQuad> pixels;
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
    for (const char* tool : {"Xvfb", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is missing: the test packages provide it";
    const XvfbServer server;
    ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb did not start";

    const testframes::TempDir folder;
    const FrameData frame = TestFrame();
    folder.Write("kalun001.bin", testframes::Bytes(frame));
    const ExpectedPictures expected = Expect(frame);

    QProcess viewer;
    viewer.setProcessEnvironment(XcbEnvironment(server.Display()));
    viewer.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    viewer.start(QStringLiteral(KALUN_COG_PATH), {});
    ASSERT_TRUE(viewer.waitForStarted(5000));

    QString window;
    const QStringList search{"search", "--onlyvisible", "--name", QString::fromUtf8(FormMainCaption.data())};
    ASSERT_TRUE(WaitFor([&] {
        const auto found = Xdotool(server.Display(), search);
        window = found ? found->section(QLatin1Char('\n'), 0, 0) : QString();
        return !window.isEmpty();
    })) << "kalun-cog showed no window";

    // This process reads the screen through the same X server.
    qputenv("DISPLAY", server.Display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "ui_xvfb_tests";
    char* argv[] = {name, nullptr};
    {
        const QGuiApplication screenReader(argc, argv);
        const auto grab = [&] {
            return QGuiApplication::primaryScreen()
                ->grabWindow(window.toULongLong())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto click = [&](std::string_view button) {
            const QPoint at = Centre(button);
            ASSERT_TRUE(Xdotool(server.Display(), {"mousemove", "--window", window, QString::number(at.x()),
                                                   QString::number(at.y()), "click", "1"}));
        };
        ASSERT_EQ(grab().size(), ClientSize);

        click("CommandLoad");
        EXPECT_TRUE(WaitFor([&] { return GrabbedPicture(grab(), "PictureKalun") == expected.loaded; }))
            << "PictureKalun does not show the converted frame";
        EXPECT_EQ(GrabbedPicture(grab(), "PictureCog"), expected.loaded);

        click("CommandCog");
        EXPECT_TRUE(WaitFor([&] { return GrabbedPicture(grab(), "PictureCog") == expected.cog; }))
            << "PictureCog does not show the frame with the detector's marks";
        const QImage shown = grab();
        EXPECT_EQ(GrabbedPicture(shown, "PictureKalun"), expected.loaded);
        EXPECT_EQ(GrabbedPicture(shown, "PictureSumX"), expected.sumX);
        EXPECT_EQ(GrabbedPicture(shown, "PictureSumY"), expected.sumY);

        click("CommandExit");
    }
    EXPECT_TRUE(viewer.waitForFinished(5000)) << "Exit did not end the program";
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0);
    Stop(viewer);
}

}  // namespace
