// Both windows following a folder a camera records into, on the offscreen
// platform: a camera at 30 frames a second (bench/LiveCamera.h) and the time
// from each frame's last byte to its showing in the main window; and a burst
// of frames written as fast as the disk takes them, the recording list
// growing by one row each. Both watch the event loop with a 1 ms timer (the
// longest time it went without running it) and the peak resident memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "CaptureWrite.h"
#include "FormMain.h"
#include "FrameFolder.h"
#include "LiveCamera.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "TuningWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
const QSize LaptopSize(1366, 768);

// The longest time the event loop went without running a 1 ms timer.
class LoopGaps {
public:
    LoopGaps()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }

private:
    QTimer m_timer;
    Clock::time_point m_last = Clock::now();
    Clock::duration m_longest{};
};

// The main window working in `folder` with "Inspect and tune" open, F2 and F5
// pressed as a person would.
class FollowingWindows {
public:
    explicit FollowingWindows(const std::filesystem::path& folder)
    {
        QDir::setCurrent(QString::fromStdString(folder.string()));
        m_form.show();
        m_exposed = QTest::qWaitForWindowExposed(&m_form);
        QTest::keyClick(&m_form, Qt::Key_F2);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* tuning = qobject_cast<TuningWindow*>(window))
                tuning->resize(LaptopSize);
        QTest::keyClick(&m_form, Qt::Key_F5);
        m_shown = m_form.findChild<QLineEdit*>(QStringLiteral("TextFileName"));
    }
    ~FollowingWindows() { QTest::keyClick(&m_form, Qt::Key_F5); }

    bool Exposed() const { return m_exposed; }
    // Until the light map of the recording as it is now is made.
    void WaitForIdleLightMap() const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* cancel = window->findChild<QPushButton*>(QStringLiteral("CommandCancelLightMap")))
                static_cast<void>(QTest::qWaitFor([cancel] { return !cancel->isEnabled(); }, 30000));
    }
    QLineEdit* Shown() const { return m_shown; }
    int Rows() const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* list = window->findChild<QTableView*>(QStringLiteral("ListRecording")))
                return list->model()->rowCount();
        return 0;
    }

private:
    FormMain m_form;
    bool m_exposed = false;
    QLineEdit* m_shown = nullptr;
};

// The bytes the heap holds for the program now, every arena counted.
std::size_t HeapInUse()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// Runs the event loop as the application does until `done` holds or
// `timeoutMs` passed; true when `done` held. (QTest::qWaitFor sleeps between
// turns, which would add to every latency measured.)
bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// Frames 1..N at 30 a second, each in four pieces; the latency of a frame is
// from the earliest moment its last byte can have been written to the moment
// the main window's name field shows its number. A frame the window skipped
// for a newer one is counted apart.
void BM_FollowWindowLatency(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const testframes::TempDir folder;
        const long peakBefore = benchframes::PeakResidentKiB();
        FollowingWindows windows(folder.Path());
        LoopGaps gaps;
        std::vector<Clock::time_point> shown(static_cast<std::size_t>(frames) + 1);
        QObject::connect(windows.Shown(), &QLineEdit::textChanged, [&](const QString& text) {
            const int number = text.toInt();
            if (number > 0 && number <= frames)
                shown[static_cast<std::size_t>(number)] = Clock::now();
        });
        std::vector<Clock::time_point> lastByte;
        bool written = false;
        std::jthread camera([&] {
            lastByte = benchframes::RunCamera(folder.Path(), frames, [](int) {});
            written = true;
        });
        const bool lastShown = RunUntil([&] { return shown.back() != Clock::time_point{}; }, 60000);
        camera.join();
        if (!windows.Exposed() || !lastShown || !written) {
            state.SkipWithError("the last frame was not shown");
            return;
        }
        std::vector<double> latencies;
        for (std::size_t number = 1; number < shown.size() && number < lastByte.size(); ++number)
            if (shown[number] != Clock::time_point{})
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(shown[number] - lastByte[number]).count());
        state.counters["MedianMs"] = Percentile(latencies, 0.5);
        state.counters["P99Ms"] = Percentile(latencies, 0.99);
        state.counters["Skipped"] = frames - static_cast<double>(latencies.size());
        state.counters["LongestLoopGapMs"] = gaps.LongestMs();
        state.counters["PeakGrowthKiB"] = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
    }
}
BENCHMARK(BM_FollowWindowLatency)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Frames written whole one after another with no pause, the windows following:
// the rows of the list, the longest stall of the event loop, how much the
// peak resident memory grew per row, and the heap the windows kept per row
// once the burst was over and the light map idle (what an hour of following
// costs, without the burst's passing peaks: the difference between two runs'
// figures, over the rows between them, is what one more row costs).
void BM_FollowWindowBurst(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const testframes::TempDir folder;
        const long peakBefore = benchframes::PeakResidentKiB();
        const std::size_t heapBefore = HeapInUse();
        FollowingWindows windows(folder.Path());
        LoopGaps gaps;
        std::jthread writer([&] {
            for (int number = 1; number <= frames; ++number)
                WriteAsCaptured((folder.Path() / SynthFileName(number)).string(), MakeScene(1, number).frame, 1,
                                std::chrono::nanoseconds(0));
        });
        const bool listed = RunUntil([&] { return windows.Rows() >= frames; }, 600000);
        writer.join();
        if (!windows.Exposed() || !listed) {
            state.SkipWithError("not every frame was listed");
            return;
        }
        const double grownKiB = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
        windows.WaitForIdleLightMap();
        state.counters["KeptBytesPerRow"] = static_cast<double>(HeapInUse() - heapBefore) / frames;
        state.counters["Rows"] = windows.Rows();
        state.counters["LongestLoopGapMs"] = gaps.LongestMs();
        state.counters["PeakGrowthKiB"] = grownKiB;
        state.counters["BytesPerRow"] = grownKiB * 1024 / frames;
    }
}
BENCHMARK(BM_FollowWindowBurst)->Arg(6000)->Arg(18000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
