// "Inspect and tune" on the offscreen platform: one step of a drag on the U-V
// plot (the detector re-run and the window repainted), and the recording list
// of the folder of 10,000 frames filled in the background while a 1 ms timer
// measures the longest time the event loop went without running it. Beside
// them, the same scan run directly, as kalun-frame scan runs it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <vector>

#include "TuningWindow.h"
#include "FrameFolder.h"
#include "PlotUV.h"
#include "SampleFrame.h"
#include "ScanFrames.h"

namespace {

class DiscardingSink : public ScanSink {
public:
    void Row(const ScanRow& row) override { benchmark::DoNotOptimize(row.cog.R); }
};

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Box 1's right edge moved by one U at each step, back and forth, each step
// re-running the detector and painting what changed before the next.
void BM_TuningPlotDragStep(benchmark::State& state)
{
    TuningWindow tuning;
    tuning.show();
    tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
    QCoreApplication::processEvents();
    auto* plot = tuning.findChild<PlotUV*>(QStringLiteral("PlotUV"));
    const int edgeY = PlotUV::HighCorner(0, 110).y();
    SendMouse(plot, QEvent::MouseButtonPress, QPoint(PlotUV::HighCorner(103, 0).x(), edgeY), Qt::LeftButton);
    PaintCounter plotPaints;
    PaintCounter zoomPaints;
    plot->installEventFilter(&plotPaints);
    tuning.findChild<QWidget*>(QStringLiteral("PictureZoom"))->installEventFilter(&zoomPaints);
    int high = 103;
    for (auto _ : state) {
        high = high == 103 ? 102 : 103;
        SendMouse(plot, QEvent::MouseMove, QPoint(PlotUV::HighCorner(high, 0).x(), edgeY), Qt::LeftButton);
        QCoreApplication::processEvents();  // paints what the step made out of date
    }
    SendMouse(plot, QEvent::MouseButtonRelease, QPoint(PlotUV::HighCorner(high, 0).x(), edgeY), Qt::NoButton);
    // Both must be 1: every step painted the plot and the large view.
    const auto steps = static_cast<double>(state.iterations());
    state.counters["PlotPaintsPerStep"] = plotPaints.Count() / steps;
    state.counters["ZoomPaintsPerStep"] = zoomPaints.Count() / steps;
}
BENCHMARK(BM_TuningPlotDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// Processor time of the calling thread.
double ThreadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    constexpr double MsPerSecond = 1000;
    constexpr double NsPerMs = 1e6;
    return static_cast<double>(now.tv_sec) * MsPerSecond + static_cast<double>(now.tv_nsec) / NsPerMs;
}

bool Shown(const TuningWindow& tuning, const char* field)
{
    return !tuning.findChild<QLineEdit*>(QString::fromLatin1(field))->text().isEmpty();
}

// From the window's first sight of the folder until both agreements show.
void BM_TuningRecordingList(benchmark::State& state)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(std::filesystem::path(folder.FramePath(0)).parent_path().string()));
    qint64 longestGap = 0;
    double threadCpuInLongestGap = 0;
    qint64 showFrameMs = 0;
    for (auto _ : state) {
        TuningWindow tuning;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        double cpuAtTick = ThreadCpuMs();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 gap = sinceTick.restart();
            const double cpu = ThreadCpuMs();
            if (gap > longestGap) {
                longestGap = gap;
                threadCpuInLongestGap = cpu - cpuAtTick;
            }
            cpuAtTick = cpu;
        });
        sinceTick.start();
        tick.start();
        QElapsedTimer showing;
        showing.start();
        tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
        showFrameMs = std::max(showFrameMs, showing.elapsed());
        while (!Shown(tuning, "TextAgreement") || !Shown(tuning, "TextDeviceAgreement"))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QDir::setCurrent(previous);
    // The window's own thread's processor time within that gap: near the gap
    // itself when the window was busy, near 0 when it was merely not scheduled.
    state.counters["LongestGapMs"] = static_cast<double>(longestGap);
    state.counters["WindowCpuInGapMs"] = threadCpuInLongestGap;
    state.counters["ShowFrameMs"] = static_cast<double>(showFrameMs);
    state.SetItemsProcessed(state.iterations() * benchframes::FolderFrames);
}
BENCHMARK(BM_TuningRecordingList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Listing the folder's frames, which the window does at every Load.
void BM_ListFolder(benchmark::State& state)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    const std::string path = std::filesystem::path(folder.FramePath(0)).parent_path().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(ListFrameSources({path}).size());
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames scanned once by ScanFrames alone, as kalun-frame scan does.
void BM_ScanFramesAlone(benchmark::State& state)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    std::vector<FrameSource> sources;
    for (int number = 0; number < benchframes::FolderFrames; ++number)
        sources.push_back(FrameSource{folder.FramePath(number), number, {}});
    DiscardingSink sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanFrames(sources, ScanOptions{}, sink).frames);
    state.SetItemsProcessed(state.iterations() * benchframes::FolderFrames);
}
BENCHMARK(BM_ScanFramesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The window needs an application; the offscreen platform needs no display.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
