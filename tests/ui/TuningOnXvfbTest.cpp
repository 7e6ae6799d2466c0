// "Inspect and tune" in the real kalun-cog on a real X server: F2 pressed and
// a box edge dragged on the U-V plot through the X server, and the window
// read back from the screen. Where the controls lie is taken from the same
// window laid out offscreen in this process, checked against the screen by
// the plot's place.

#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ApiBitmap.h"
#include "Circle.h"
#include "CogPlots.h"
#include "CogResult.h"
#include "ConvertFrame.h"
#include "TuningWindow.h"
#include "FormMainLayout.h"
#include "PlotUV.h"
#include "QtPictureSurface.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "XvfbSession.h"

namespace {

using namespace xvfb;

const QString ScreenSize = QStringLiteral("1920x1200x24");
const QString TuningCaption = QStringLiteral("Inspect and tune");
constexpr auto BackgroundTimeout = 60s;
// The plot's empty background, where the dark square starts.
const QColor PlotBackground(24, 24, 24);
constexpr int TuningTop = 300;  // below the main window, on the screen

// Where the window's controls lie, in window pixels.
using ControlPlaces = std::map<std::string, QRect>;

ControlPlaces OffscreenPlaces(QSize& size)
{
    TuningWindow form;
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    size = form.size();
    ControlPlaces places;
    for (const char* name :
         {"PlotUV", "PictureCog", "TextCogX", "TextAgreement", "TextDeviceAgreement", "CommandFit"}) {
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(name));
        places[name] = QRect(control->mapTo(&form, QPoint(0, 0)), control->size());
    }
    return places;
}

QString FindWindow(const QString& display, const QString& caption, const QProcess& viewer)
{
    QString window;
    WaitFor([&] {
        const ClientRun found = Xdotool(display, {"search", "--onlyvisible", "--name", caption});
        if (found.ok)
            window = QString::fromLatin1(found.output).section(QLatin1Char('\n'), 0, 0).trimmed();
        return !window.isEmpty() || viewer.state() == QProcess::NotRunning;
    });
    return window;
}

QImage Grab(const QString& display, const QString& window, QSize size)
{
    const ClientRun rgb =
        RunClient(display, QStringLiteral("import"), {"-silent", "-window", window, "-depth", "8", "rgb:-"});
    const qsizetype lineBytes = 3 * size.width();
    if (!rgb.ok || rgb.output.size() != lineBytes * size.height())
        return {};
    return QImage(reinterpret_cast<const uchar*>(rgb.output.constData()), size.width(), size.height(), lineBytes,
                  QImage::Format_RGB888)
        .copy();
}

// The top left of the first square of plot background PlotSide wide and high.
std::optional<QPoint> FindPlot(const QImage& shown)
{
    // Corners and points well away from the axes and from where dots of an
    // all-zero frame land (U 0, V 0: the lower left corner).
    const int last = PlotUV::PlotSide - 1;
    const QPoint probes[] = {{0, 0}, {last, 0}, {last / 4, 0}, {3 * last / 4, 0}, {0, last / 4}, {last, last / 4}};
    for (int y = 0; y + last < shown.height(); ++y)
        for (int x = 0; x + last < shown.width(); ++x)
            if (std::all_of(std::begin(probes), std::end(probes), [&](QPoint probe) {
                    return shown.pixelColor(QPoint(x, y) + probe) == PlotBackground;
                }))
                return QPoint(x, y);
    return std::nullopt;
}

// A picture's drawing area as GetPictureBits gives it, bottom row first.
std::vector<PixelQuad> PictureIn(const QImage& shown, QRect picture)
{
    const int border = QtPictureSurface::BorderWidth;
    const QRect area = picture.adjusted(border, border, -border, -border);
    std::vector<PixelQuad> pixels;
    if (!shown.rect().contains(area))
        return pixels;
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb rgb = shown.pixel(x, y);
            pixels.push_back(PixelQuad{static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                                       static_cast<std::uint8_t>(qRed(rgb)), 0});
        }
    return pixels;
}

// PictureCog as the window draws it: the frame with the marks of `rules`.
std::vector<PixelQuad> ExpectedCog(const FrameData& frame, const ColourRules& rules)
{
    PixelData converted{};
    ConvertFrame(frame, converted);
    PictureSurface cog(FrameWidth, FrameHeight), sumX(ColumnPlotWidth, ColumnPlotHeight),
        sumY(RowPlotWidth, RowPlotHeight);
    SetPictureBits(cog, converted);
    DrawCog(CountCog(frame, FrameWidth, FrameHeight, rules), cog, sumX, sumY);
    std::vector<PixelQuad> pixels;
    GetPictureBits(cog, pixels);
    return pixels;
}

// A text field's inside: one colour when it is empty.
QImage FieldText(const QImage& shown, QRect field)
{
    return shown.copy(field.adjusted(3, 3, -3, -3));
}

bool Blank(const QImage& field)
{
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            if (field.pixel(x, y) != field.pixel(0, 0))
                return false;
    return true;
}

// The viewer on its own X server, started in `folder`, with "Inspect and tune"
// opened by F2 after a Load; `places` are its controls' places on the screen.
class TuningOnXvfb {
public:
    explicit TuningOnXvfb(const testframes::TempDir& folder) : m_server(ScreenSize)
    {
        m_places = OffscreenPlaces(m_size);
        if (Display().isEmpty())
            return;
        m_viewer.setProcessEnvironment(XcbEnvironment(Display()));
        m_viewer.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
        m_viewer.start(QStringLiteral(KALUN_COG_PATH), {});
        if (!m_viewer.waitForStarted(5000))
            return;
        m_main = FindWindow(Display(), QString::fromUtf8(FormMainCaption.data()), m_viewer);
    }
    ~TuningOnXvfb() { Stop(m_viewer); }
    TuningOnXvfb(const TuningOnXvfb&) = delete;
    TuningOnXvfb& operator=(const TuningOnXvfb&) = delete;

    const QString& Display() const { return m_server.Display(); }
    bool MainShown() const { return !m_main.isEmpty(); }

    void ClickMain(std::string_view button)
    {
        QPoint at;
        for (const ControlDefinition& control : FormMainControls)
            if (control.name == button)
                at = control.PixelRect().center();
        EXPECT_TRUE(MoveTo(m_main, at) && Xdotool(Display(), {"click", "1"}).ok) << button;
    }

    // Presses F2 in the main window and finds the window it opens.
    bool OpenTuning()
    {
        EXPECT_TRUE(Xdotool(Display(), {"windowfocus", "--sync", m_main}).ok);
        EXPECT_TRUE(Xdotool(Display(), {"key", "F2"}).ok);
        m_tuning = FindWindow(Display(), TuningCaption, m_viewer);
        if (m_tuning.isEmpty())
            return false;
        // With no window manager both windows open at the top left; this one
        // moves below the main window, so that clicks there reach it.
        EXPECT_TRUE(Xdotool(Display(), {"windowmove", "--sync", m_tuning, "0", QString::number(TuningTop)}).ok);
        // The same size as the window laid out here, and the plot where it lies there.
        const ClientRun geometry = Xdotool(Display(), {"getwindowgeometry", "--shell", m_tuning});
        const QString text = QString::fromLatin1(geometry.output);
        EXPECT_TRUE(text.contains(QStringLiteral("WIDTH=%1\n").arg(m_size.width()))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("HEIGHT=%1\n").arg(m_size.height()))) << text.toStdString();
        std::optional<QPoint> plot;
        WaitFor([&] { return (plot = FindPlot(Shown())).has_value(); });
        EXPECT_EQ(plot, std::optional<QPoint>(Place("PlotUV").topLeft()));
        return plot.has_value();
    }

    QImage Shown() const { return Grab(Display(), m_tuning, m_size); }
    QRect Place(const std::string& name) const { return m_places.at(name); }

    // A left-button drag on the tuning window, in steps, through the X server.
    void Drag(QPoint from, QPoint to)
    {
        constexpr int Steps = 6;
        EXPECT_TRUE(MoveTo(m_tuning, from));
        EXPECT_TRUE(Xdotool(Display(), {"mousedown", "1"}).ok);
        for (int step = 1; step <= Steps; ++step)
            EXPECT_TRUE(MoveTo(m_tuning, from + (to - from) * step / Steps));
        EXPECT_TRUE(Xdotool(Display(), {"mouseup", "1"}).ok);
    }

    void ClickTuning(QPoint at) { EXPECT_TRUE(MoveTo(m_tuning, at) && Xdotool(Display(), {"click", "1"}).ok); }

    // Exit in the main window ends the program, "Inspect and tune" included.
    bool Exit()
    {
        ClickMain("CommandExit");
        return m_viewer.waitForFinished(5000) && m_viewer.exitCode() == 0;
    }

private:
    bool MoveTo(const QString& window, QPoint at)
    {
        return Xdotool(Display(),
                       {"mousemove", "--sync", "--window", window, QString::number(at.x()), QString::number(at.y())})
            .ok;
    }

    XvfbServer m_server;
    QProcess m_viewer;
    QSize m_size;
    ControlPlaces m_places;
    QString m_main;
    QString m_tuning;
};

bool ToolsPresent()
{
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

TEST(TuningOnXvfb, DraggingABoxEdgeChangesTheLiveResultAndTheAgreement)
{
    ASSERT_TRUE(ToolsPresent()) << "Xvfb, xdotool and import come with the test packages";
    const testframes::TempDir folder;
    FrameData found = testframes::FrameWithGroups(30, 39, 10, 15);
    SetStoredCircle(found, {25, 34, 5});
    FrameData elsewhere = found;
    SetStoredCircle(elsewhere, {60, 20, 5});
    FrameData missed{};
    SetStoredCircle(missed, {40, 40, 6});
    folder.Write("kalun001.bin", testframes::Bytes(found));
    folder.Write("kalun002.bin", testframes::Bytes(FrameData{}));
    folder.Write("kalun003.bin", testframes::Bytes(elsewhere));
    folder.Write("kalun004.bin", testframes::Bytes(missed));

    TuningOnXvfb viewer(folder);
    ASSERT_TRUE(viewer.MainShown()) << "kalun-cog showed no window";
    viewer.ClickMain("CommandLoad");
    ASSERT_TRUE(viewer.OpenTuning()) << "F2 opened no window";
    const QRect pictureCog = viewer.Place("PictureCog");
    const auto agreement = [&] { return FieldText(viewer.Shown(), viewer.Place("TextAgreement")); };
    ASSERT_TRUE(WaitFor([&] {
        return PictureIn(viewer.Shown(), pictureCog) == ExpectedCog(found, DeviceColourRules());
    })) << "PictureCog does not show the device rules' marks";
    ASSERT_TRUE(WaitFor([&] { return !Blank(agreement()); }, BackgroundTimeout)) << "no agreement shown";
    const QImage before = viewer.Shown();

    // Box 1's right edge, U 103, pulled left to U 75: the blob's U 80 falls out.
    const QPoint plot = viewer.Place("PlotUV").topLeft();
    const int edgeY = PlotUV::HighCorner(0, 110).y();
    viewer.Drag(plot + QPoint(PlotUV::HighCorner(103, 0).x(), edgeY),
                plot + QPoint(PlotUV::HighCorner(75, 0).x(), edgeY));
    ColourRules edited = DeviceColourRules();
    edited.Boxes[0].U.High = 75;
    EXPECT_TRUE(WaitFor([&] { return PictureIn(viewer.Shown(), pictureCog) == ExpectedCog(found, edited); }))
        << "PictureCog does not show the edited rules' result";
    EXPECT_TRUE(WaitFor(
        [&] {
            const QImage now = agreement();
            return !Blank(now) && now != FieldText(before, viewer.Place("TextAgreement"));
        },
        BackgroundTimeout))
        << "the agreement did not change";
    const QImage after = viewer.Shown();
    EXPECT_NE(FieldText(after, viewer.Place("TextCogX")), FieldText(before, viewer.Place("TextCogX")));
    EXPECT_EQ(FieldText(after, viewer.Place("TextDeviceAgreement")),
              FieldText(before, viewer.Place("TextDeviceAgreement")));
    EXPECT_TRUE(viewer.Exit()) << "Exit did not end the program";
}

// Synthetic balls of a colour the device rules never take, with decoys: the
// window before and after Fit. With KALUN_SCREENSHOT_DIR set, both are saved there.
TEST(TuningOnXvfb, FitFindsATargetTheDeviceRulesMiss)
{
    ASSERT_TRUE(ToolsPresent()) << "Xvfb, xdotool and import come with the test packages";
    const testframes::TempDir folder;
    SynthOptions options;
    options.targetU = 150;
    options.targetV = 150;
    options.decoys = true;
    options.kinds = {SceneKind::Ball, SceneKind::NoBall};
    constexpr int Frames = 40;
    constexpr std::uint64_t Seed = 7;
    for (int number = 1; number <= Frames; ++number)
        folder.Write(SynthFileName(number), testframes::Bytes(MakeScene(Seed, number, options).frame));
    const FrameData first = MakeScene(Seed, 1, options).frame;
    ASSERT_FALSE(CountCog(first, FrameWidth, FrameHeight, DeviceColourRules()).Found());

    TuningOnXvfb viewer(folder);
    ASSERT_TRUE(viewer.MainShown()) << "kalun-cog showed no window";
    viewer.ClickMain("CommandLoad");
    ASSERT_TRUE(viewer.OpenTuning()) << "F2 opened no window";
    const auto field = [&](const char* name) { return FieldText(viewer.Shown(), viewer.Place(name)); };
    ASSERT_TRUE(WaitFor([&] { return !Blank(field("TextAgreement")) && !Blank(field("TextDeviceAgreement")); },
                        BackgroundTimeout));
    const QImage before = viewer.Shown();
    const QRect pictureCog = viewer.Place("PictureCog");
    EXPECT_EQ(PictureIn(before, pictureCog), ExpectedCog(first, DeviceColourRules()));

    viewer.ClickTuning(viewer.Place("CommandFit").center());
    const std::vector<PixelQuad> unmarked = PictureIn(before, pictureCog);
    EXPECT_TRUE(WaitFor([&] { return PictureIn(viewer.Shown(), pictureCog) != unmarked; }, BackgroundTimeout))
        << "the fitted rules found nothing in the frame";
    EXPECT_TRUE(WaitFor(
        [&] {
            const QImage now = field("TextAgreement");
            return !Blank(now) && now != FieldText(before, viewer.Place("TextAgreement"));
        },
        BackgroundTimeout));
    const QImage after = viewer.Shown();
    if (const QByteArray folderForShots = qgetenv("KALUN_SCREENSHOT_DIR"); !folderForShots.isEmpty()) {
        before.save(QString::fromLocal8Bit(folderForShots) + QStringLiteral("/tuning-before-fit.png"));
        after.save(QString::fromLocal8Bit(folderForShots) + QStringLiteral("/tuning-after-fit.png"));
    }
    EXPECT_TRUE(viewer.Exit()) << "Exit did not end the program";
}

}  // namespace
