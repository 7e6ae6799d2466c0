// "Inspect and tune" in the real kalun-cog on a real X server: F2 pressed and
// a box edge dragged on the U-V plot through the X server, and the window
// read back from the screen. Where the controls lie is taken from the same
// window laid out offscreen in this process at the size the real one took,
// checked against the screen by the plot's place.

#include <QImage>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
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
#include "CountCog.h"
#include "DrawCog.h"
#include "ConvertFrame.h"
#include "TuningWindow.h"
#include "FormMainLayout.h"
#include "PictureZoom.h"
#include "PlotUV.h"
#include "QtPictureSurface.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "XvfbSession.h"

namespace {

using namespace xvfb;

const QSize Laptop(1366, 768);
const QSize FullHd(1920, 1080);
const QString TuningCaption = QStringLiteral("Inspect and tune");
constexpr auto BackgroundTimeout = 60s;
// The plot's empty background, where the dark square starts.
const QColor PlotBackground(24, 24, 24);

QString ScreenArgument(QSize screen)
{
    return QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
}

// What the window shows at one size, laid out offscreen in this process:
// where its controls lie, in window pixels, and what they can show.
struct WindowLayout {
    std::map<std::string, QRect> places;
    QRect plotArea;      // the plot's square, in window pixels
    int zoom = 0;        // the large view's zoom
    int listRows = 0;    // whole rows the recording list shows at once
    bool allInside = false;  // every named control lies wholly in the window
};

WindowLayout OffscreenLayout(QSize size)
{
    TuningWindow form;
    form.resize(size);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), size);
    WindowLayout layout;
    for (const char* name : {"PlotUV", "PictureCog", "TextCogX", "TextCogR", "TextDeviceReason", "TextAgreement",
                             "TextDeviceAgreement", "CommandFit", "CommandApplyFit", "TextProposalAgreement", "ListRecording", "TextInspector"}) {
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(name));
        layout.places[name] = QRect(control->mapTo(&form, QPoint(0, 0)), control->size());
    }
    auto* plot = form.findChild<PlotUV*>(QStringLiteral("PlotUV"));
    layout.plotArea = plot->PlotArea().translated(layout.places["PlotUV"].topLeft());
    layout.zoom = form.findChild<PictureZoom*>(QStringLiteral("PictureZoom"))->Zoom();
    auto* list = form.findChild<QTableView*>(QStringLiteral("ListRecording"));
    layout.listRows = list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
    layout.allInside = true;
    for (const QWidget* control : form.findChildren<QWidget*>())
        if (!control->objectName().isEmpty() && control->isVisibleTo(&form) &&
            !form.rect().contains(QRect(control->mapTo(&form, QPoint(0, 0)), control->size())))
            layout.allInside = false;
    return layout;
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

// The plot's square, empty at its top corners, where the layout puts it.
bool PlotShownAt(const QImage& shown, QRect area)
{
    const QPoint probes[] = {area.topLeft() + QPoint(1, 1), area.topRight() + QPoint(-1, 1),
                             QPoint(area.center().x() - area.width() / 4, area.top() + 1)};
    return std::all_of(std::begin(probes), std::end(probes),
                       [&](QPoint probe) { return shown.pixelColor(probe) == PlotBackground; });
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

// The viewer on its own X server of `screen`'s size, started in `folder`, with
// "Inspect and tune" opened by F2 after a Load. It keeps its settings in the
// folder, so it opens as on a first run.
class TuningOnXvfb {
public:
    TuningOnXvfb(const testframes::TempDir& folder, QSize screen) : m_server(ScreenArgument(screen))
    {
        if (Display().isEmpty())
            return;
        QProcessEnvironment environment = XcbEnvironment(Display());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((folder.Path() / "config").string()));
        m_viewer.setProcessEnvironment(environment);
        m_viewer.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
        m_viewer.start(QStringLiteral(KALUN_COG_PATH), {});
        if (!m_viewer.waitForStarted(5000))
            return;
        m_main = WaitForWindow(Display(), QString::fromUtf8(FormMainCaption.data()), m_viewer);
    }
    ~TuningOnXvfb() { Stop(m_viewer); }
    TuningOnXvfb(const TuningOnXvfb&) = delete;
    TuningOnXvfb& operator=(const TuningOnXvfb&) = delete;

    const QString& Display() const { return m_server.Display(); }
    bool MainShown() const { return !m_main.isEmpty(); }
    // What the viewer wrote on stderr so far, to tell why a window did not show.
    std::string ViewerErrors() { return m_viewer.readAllStandardError().toStdString(); }

    void ClickMain(std::string_view button)
    {
        QPoint at;
        for (const ControlDefinition& control : FormMainControls)
            if (control.name == button)
                at = control.PixelRect().center();
        // With no window manager the windows overlap at the top left.
        EXPECT_TRUE(Xdotool(Display(), {"windowraise", m_main}).ok);
        EXPECT_TRUE(MoveTo(m_main, at) && Xdotool(Display(), {"click", "1"}).ok) << button;
    }

    // Presses F2 in the main window and finds the window it opens.
    bool OpenTuning()
    {
        EXPECT_TRUE(Xdotool(Display(), {"windowfocus", "--sync", m_main}).ok);
        EXPECT_TRUE(Xdotool(Display(), {"key", "F2"}).ok);
        m_tuning = WaitForWindow(Display(), TuningCaption, m_viewer);
        if (m_tuning.isEmpty())
            return false;
        // With no window manager both windows open at the top left; the main
        // window is lowered, so that clicks reach this one.
        EXPECT_TRUE(Xdotool(Display(), {"windowraise", m_tuning}).ok);
        m_size = WindowSize();
        m_layout = OffscreenLayout(m_size);
        // The plot where the window laid out here at the same size has it.
        return WaitFor([&] { return PlotShownAt(Shown(), m_layout.plotArea); });
    }

    QSize WindowSize() const
    {
        const ClientRun geometry = Xdotool(Display(), {"getwindowgeometry", "--shell", m_tuning});
        const QString text = QString::fromLatin1(geometry.output);
        QSize size;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("WIDTH=")))
                size.setWidth(line.mid(6).toInt());
            if (line.startsWith(QStringLiteral("HEIGHT=")))
                size.setHeight(line.mid(7).toInt());
        }
        return size;
    }

    const WindowLayout& Layout() const { return m_layout; }

    // Where the boundaries before U `u` and before V `v` cross on the plot,
    // whose square holds a whole number of pixels per value.
    QPoint Boundary(int u, int v) const
    {
        const QRect area = m_layout.plotArea;
        return {area.left() + u * area.width() / PlotUV::ValueCount,
                area.top() + area.height() - v * area.height() / PlotUV::ValueCount};
    }

    void Key(const char* keys)
    {
        EXPECT_TRUE(Xdotool(Display(), {"windowfocus", "--sync", m_tuning}).ok);
        EXPECT_TRUE(Xdotool(Display(), {"key", keys}).ok) << keys;
    }
    QSize Size() const { return m_size; }

    QImage Shown() const { return Grab(Display(), m_tuning, m_size); }
    QRect Place(const std::string& name) const { return m_layout.places.at(name); }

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
    WindowLayout m_layout;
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

    TuningOnXvfb viewer(folder, Laptop);
    ASSERT_TRUE(viewer.MainShown()) << "kalun-cog showed no window; its stderr:\n" << viewer.ViewerErrors();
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
    const int edgeY = viewer.Boundary(0, 110).y();
    viewer.Drag(QPoint(viewer.Boundary(104, 0).x(), edgeY), QPoint(viewer.Boundary(76, 0).x(), edgeY));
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
    // The whole drag is one step: one Ctrl+Z, and quitting asks nothing.
    viewer.Key("ctrl+z");
    EXPECT_TRUE(WaitFor([&] { return PictureIn(viewer.Shown(), pictureCog) == ExpectedCog(found, DeviceColourRules()); }))
        << "Ctrl+Z did not undo the drag";
    EXPECT_TRUE(viewer.Exit()) << "Exit did not end the program";
}

// On a 1366 x 768 screen the window opens within it, with the large view at
// 4x or more, the plot, the results and at least 10 rows of the list at once.
TEST(TuningOnXvfb, FitsALaptopScreen)
{
    ASSERT_TRUE(ToolsPresent()) << "Xvfb, xdotool and import come with the test packages";
    const testframes::TempDir folder;
    folder.Write("kalun001.bin", testframes::Bytes(FrameData{}));
    TuningOnXvfb viewer(folder, Laptop);
    ASSERT_TRUE(viewer.MainShown()) << "kalun-cog showed no window; its stderr:\n" << viewer.ViewerErrors();
    viewer.ClickMain("CommandLoad");
    ASSERT_TRUE(viewer.OpenTuning()) << "F2 opened no window, or its plot is not where the layout puts it";
    const QSize size = viewer.Size();
    EXPECT_LE(size.width(), Laptop.width());
    EXPECT_LE(size.height(), Laptop.height());
    const WindowLayout& layout = viewer.Layout();
    EXPECT_TRUE(layout.allInside);
    EXPECT_GE(layout.zoom, 4);
    EXPECT_GE(layout.plotArea.width(), PlotUV::ValueCount);
    EXPECT_GE(layout.listRows, 10);
    for (const auto& [name, place] : layout.places)
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(place)) << name;
    EXPECT_TRUE(viewer.Exit()) << "Exit did not end the program";
}

// Synthetic balls of a colour the device rules never take, with decoys: Fit
// proposes rules that find them, Apply takes them, Ctrl+Z takes them back.
// With KALUN_SCREENSHOT_DIR set, the window before the fit, with the
// proposal and with it applied is saved there.
void FitFindsATargetTheDeviceRulesMiss(QSize screen)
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

    TuningOnXvfb viewer(folder, screen);
    ASSERT_TRUE(viewer.MainShown()) << "kalun-cog showed no window; its stderr:\n" << viewer.ViewerErrors();
    viewer.ClickMain("CommandLoad");
    ASSERT_TRUE(viewer.OpenTuning()) << "F2 opened no window";
    const auto field = [&](const char* name) { return FieldText(viewer.Shown(), viewer.Place(name)); };
    ASSERT_TRUE(WaitFor([&] { return !Blank(field("TextAgreement")) && !Blank(field("TextDeviceAgreement")); },
                        BackgroundTimeout));
    const QImage before = viewer.Shown();
    const QRect pictureCog = viewer.Place("PictureCog");
    const std::vector<PixelQuad> unmarked = PictureIn(before, pictureCog);
    EXPECT_EQ(unmarked, ExpectedCog(first, DeviceColourRules()));

    viewer.ClickTuning(viewer.Place("CommandFit").center());
    ASSERT_TRUE(WaitFor([&] { return !Blank(field("TextProposalAgreement")); }, BackgroundTimeout))
        << "no proposal shown";
    const QImage proposal = viewer.Shown();
    EXPECT_EQ(PictureIn(proposal, pictureCog), unmarked) << "the proposal replaced the rules unasked";
    viewer.ClickTuning(viewer.Place("CommandApplyFit").center());
    EXPECT_TRUE(WaitFor([&] { return PictureIn(viewer.Shown(), pictureCog) != unmarked; }, BackgroundTimeout))
        << "the fitted rules found nothing in the frame";
    EXPECT_TRUE(WaitFor(
        [&] {
            const QImage now = field("TextAgreement");
            return !Blank(now) && now != FieldText(before, viewer.Place("TextAgreement"));
        },
        BackgroundTimeout));
    const QImage applied = viewer.Shown();
    if (const QByteArray folderForShots = qgetenv("KALUN_SCREENSHOT_DIR"); !folderForShots.isEmpty()) {
        const QString prefix = QString::fromLocal8Bit(folderForShots) +
                               QStringLiteral("/tuning-%1x%2-").arg(screen.width()).arg(screen.height());
        before.save(prefix + QStringLiteral("before-fit.png"));
        proposal.save(prefix + QStringLiteral("proposal.png"));
        applied.save(prefix + QStringLiteral("applied.png"));
    }
    // Undone, the rules are the device's again and quitting asks nothing.
    viewer.Key("ctrl+z");
    EXPECT_TRUE(WaitFor([&] { return PictureIn(viewer.Shown(), pictureCog) == unmarked; }))
        << "Ctrl+Z did not take the fitted rules back";
    EXPECT_TRUE(viewer.Exit()) << "Exit did not end the program";
}

TEST(TuningOnXvfb, FitFindsATargetTheDeviceRulesMissOnALaptopScreen)
{
    FitFindsATargetTheDeviceRulesMiss(Laptop);
}

TEST(TuningOnXvfb, FitFindsATargetTheDeviceRulesMissOnAFullHdScreen)
{
    FitFindsATargetTheDeviceRulesMiss(FullHd);
}

// The size the window first takes on a full-HD screen has room for the plot
// at two screen pixels per value; a middle column a few pixels short of it
// would show the plot at half that.
TEST(TuningOnXvfb, AFullHdScreenShowsThePlotAtFullSize)
{
    const WindowLayout layout = OffscreenLayout(QSize(1800, 1000));
    EXPECT_EQ(layout.plotArea.width(), PlotUV::LargestSide);
    EXPECT_TRUE(layout.allInside);
}

}  // namespace
