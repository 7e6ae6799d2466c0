// "Inspect and tune" on the offscreen platform: one step of a drag on the U-V
// plot (the detector re-run and the window repainted); the recording list of
// the folder of 10,000 frames filled in the background while a 1 ms timer
// measures the longest time the event loop went without running it, with the
// device rules and with edited ones, beside the same scan run directly, as
// kalun-frame scan runs it; what a Load costs
// the window's thread; a change of the large view's light; a rules change while the background work is stuck in
// reads of 200 ms each; and a fit started and cancelled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "BackgroundTask.h"
#include "FrameFolder.h"
#include "PlotUV.h"
#include "SampleFrame.h"
#include "ScanFrames.h"
#include "TuningWindow.h"

namespace {

// The window as laid out on a common laptop screen.
const QSize LaptopScreen(1366, 768);

class DiscardingSink : public ScanSink {
public:
    void Row(std::size_t, const ScanRow& row) override { benchmark::DoNotOptimize(row.cog.R); }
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
    tuning.resize(LaptopScreen);
    tuning.show();
    tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
    QCoreApplication::processEvents();
    auto* plot = tuning.findChild<PlotUV*>(QStringLiteral("PlotUV"));
    const int edgeY = plot->HighCorner(0, 110).y();
    SendMouse(plot, QEvent::MouseButtonPress, QPoint(plot->HighCorner(103, 0).x(), edgeY), Qt::LeftButton);
    PaintCounter plotPaints;
    PaintCounter zoomPaints;
    plot->installEventFilter(&plotPaints);
    tuning.findChild<QWidget*>(QStringLiteral("PictureZoom"))->installEventFilter(&zoomPaints);
    int high = 103;
    for (auto _ : state) {
        high = high == 103 ? 102 : 103;
        SendMouse(plot, QEvent::MouseMove, QPoint(plot->HighCorner(high, 0).x(), edgeY), Qt::LeftButton);
        QCoreApplication::processEvents();  // paints what the step made out of date
    }
    SendMouse(plot, QEvent::MouseButtonRelease, QPoint(plot->HighCorner(high, 0).x(), edgeY), Qt::NoButton);
    // Both must be 1: every step painted the plot and the large view.
    const auto steps = static_cast<double>(state.iterations());
    state.counters["PlotPaintsPerStep"] = plotPaints.Count() / steps;
    state.counters["ZoomPaintsPerStep"] = zoomPaints.Count() / steps;
}
BENCHMARK(BM_TuningPlotDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

double CpuMs(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    constexpr double MsPerSecond = 1000;
    constexpr double NsPerMs = 1e6;
    return static_cast<double>(now.tv_sec) * MsPerSecond + static_cast<double>(now.tv_nsec) / NsPerMs;
}

// Processor time of the calling thread.
double ThreadCpuMs()
{
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// Processor time of every thread of the process: the work done, whatever
// else the machine runs meanwhile.
double ProcessCpuMs()
{
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

void CountProcessCpu(benchmark::State& state, double startMs)
{
    state.counters["ProcessCpuMs"] = (ProcessCpuMs() - startMs) / static_cast<double>(state.iterations());
}

bool Shown(const TuningWindow& tuning, const char* field)
{
    return !tuning.findChild<QLineEdit*>(QString::fromLatin1(field))->text().isEmpty();
}

// The first window of a process loads its fonts and styles once; that is
// the program starting, not the list, so it is paid before the timing, in
// a folder with nothing to list.
void OpenFirstWindow()
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    {
        TuningWindow first;
        first.show();
        QCoreApplication::processEvents();
    }
    QDir::setCurrent(previous);
}

// From the window's first sight of the folder until both agreements show;
// ListMs counts from the window shown, the listing and the scan alone.
void BM_TuningRecordingList(benchmark::State& state)
{
    OpenFirstWindow();
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(std::filesystem::path(folder.FramePath(0)).parent_path().string()));
    qint64 longestGap = 0;
    double threadCpuInLongestGap = 0;
    qint64 showFrameMs = 0;
    double listMs = 0;
    const double cpuAtStart = ProcessCpuMs();
    for (auto _ : state) {
        QElapsedTimer listing;
        TuningWindow tuning;
        tuning.show();  // a hidden window starts no work
        listing.start();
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
        listMs += static_cast<double>(listing.nsecsElapsed()) / 1e6;
    }
    QDir::setCurrent(previous);
    state.counters["ListMs"] = listMs / static_cast<double>(state.iterations());
    // The window's own thread's processor time within that gap: near the gap
    // itself when the window was busy, near 0 when it was merely not scheduled.
    state.counters["LongestGapMs"] = static_cast<double>(longestGap);
    state.counters["WindowCpuInGapMs"] = threadCpuInLongestGap;
    state.counters["ShowFrameMs"] = static_cast<double>(showFrameMs);
    CountProcessCpu(state, cpuAtStart);
    state.SetItemsProcessed(state.iterations() * benchframes::FolderFrames);
}
BENCHMARK(BM_TuningRecordingList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Measures the longest time the event loop went without running a 1 ms timer.
class GapWatch {
public:
    GapWatch()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_tick.start();
    }
    qint64 LongestMs() const { return m_longest; }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

void EnterFolder(QString& previous)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(std::filesystem::path(folder.FramePath(0)).parent_path().string()));
}

// The same with the rules edited (box 1's luma from 10): the device rules'
// agreement then needs the device rules run too, on the same read of each frame.
void BM_TuningRecordingListEditedRules(benchmark::State& state)
{
    QString previous;
    EnterFolder(previous);
    const double cpuAtStart = ProcessCpuMs();
    for (auto _ : state) {
        TuningWindow tuning;
        tuning.show();
        tuning.findChild<QSpinBox*>(QStringLiteral("TextLumaLow"))->setValue(10);
        tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
        const auto* progress = tuning.findChild<QProgressBar*>(QStringLiteral("ProgressRecording"));
        while (progress->value() != benchframes::FolderFrames || !Shown(tuning, "TextAgreement") ||
               !Shown(tuning, "TextDeviceAgreement"))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    CountProcessCpu(state, cpuAtStart);
    QDir::setCurrent(previous);
    state.SetItemsProcessed(state.iterations() * benchframes::FolderFrames);
}
BENCHMARK(BM_TuningRecordingListEditedRules)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a Load costs the window's thread once the folder of 10,000 frames is
// listed: the frame shown, the detector run, the list's row found.
void BM_TuningLoad(benchmark::State& state)
{
    QString previous;
    EnterFolder(previous);
    TuningWindow tuning;
    tuning.show();
    tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
    while (!Shown(tuning, "TextAgreement"))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    int number = 0;
    for (auto _ : state) {
        number = (number + 997) % benchframes::FolderFrames;
        tuning.ShowFrame(benchframes::SampleFrame(), QString::number(number));
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_TuningLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The large view's light changed on a loaded frame, back and forth by one
// step: the frame re-lit, converted, judged by the rules being edited and
// drawn, all on the window's thread, painted before the next change.
void BM_TuningRelightGain(benchmark::State& state)
{
    TuningWindow tuning;
    tuning.resize(LaptopScreen);
    tuning.show();
    tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
    QCoreApplication::processEvents();
    auto* gain = tuning.findChild<QDoubleSpinBox*>(QStringLiteral("SpinRelightGain"));
    double value = 0.5;
    for (auto _ : state) {
        value = value == 0.5 ? 0.55 : 0.5;
        gain->setValue(value);
        QCoreApplication::processEvents();  // paints the view re-lit
    }
}
BENCHMARK(BM_TuningRelightGain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The background work stuck in a read of 200 ms, as on a slow network folder,
// that looks at its stop request only between reads: stopping it and
// starting the next, as a rules change does, must not wait for the read.
void BM_TuningRestartWhileReadBlocks(benchmark::State& state)
{
    using namespace std::chrono_literals;
    BackgroundTask task;
    const auto blockingReads = [](std::stop_token stop, const BackgroundTask::Post&) {
        while (!stop.stop_requested())
            std::this_thread::sleep_for(200ms);
    };
    task.Start(blockingReads);
    for (auto _ : state) {
        task.Stop();
        task.Start(blockingReads);
    }
    state.counters["StuckWork"] = static_cast<double>(task.Unfinished());
}
BENCHMARK(BM_TuningRestartWhileReadBlocks)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20);

// A rules change (the luma spin box) while the recording of 10,000 frames is
// being scanned: the scan is stopped and, after a pause, started again.
void BM_TuningRulesChangeDuringScan(benchmark::State& state)
{
    QString previous;
    EnterFolder(previous);
    TuningWindow tuning;
    tuning.show();
    tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
    auto* luma = tuning.findChild<QSpinBox*>(QStringLiteral("TextLumaLow"));
    int low = luma->value();
    for (auto _ : state) {
        low = low == 50 ? 51 : 50;
        luma->setValue(low);
        state.PauseTiming();
        QTest::qWait(200);  // the rescan starts after a pause of 150 ms
        state.ResumeTiming();
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_TuningRulesChangeDuringScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A fit of the 10,000 frames started, then cancelled after half a second:
// the longest event-loop gap over both, and what Cancel costs.
void BM_TuningFitAndCancel(benchmark::State& state)
{
    QString previous;
    EnterFolder(previous);
    qint64 longestGap = 0;
    double cancelMs = 0;
    for (auto _ : state) {
        TuningWindow tuning;
        tuning.show();
        tuning.ShowFrame(benchframes::SampleFrame(), QStringLiteral("0"));
        while (!Shown(tuning, "TextAgreement"))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const GapWatch watch;
        tuning.findChild<QPushButton*>(QStringLiteral("CommandFit"))->click();
        QTest::qWait(500);
        QElapsedTimer cancelling;
        cancelling.start();
        tuning.findChild<QPushButton*>(QStringLiteral("CommandCancelFit"))->click();
        cancelMs = std::max(cancelMs, static_cast<double>(cancelling.nsecsElapsed()) / 1e6);
        QTest::qWait(200);
        longestGap = std::max(longestGap, watch.LongestMs());
    }
    state.counters["LongestGapMs"] = static_cast<double>(longestGap);
    state.counters["CancelMs"] = cancelMs;
    QDir::setCurrent(previous);
}
BENCHMARK(BM_TuningFitAndCancel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
    const double cpuAtStart = ProcessCpuMs();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanFrames(sources, ScanOptions{}, sink).frames);
    CountProcessCpu(state, cpuAtStart);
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
