// Following a folder while a camera writes into it (FollowFrames): how long
// at most from a frame's last byte to its row handed on, at 30 frames a second, each
// frame written in four pieces as synth --live writes it; how memory grows
// over the session; and what a follower costs while nothing arrives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CaptureWrite.h"
#include "FollowFrames.h"
#include "FrameFolder.h"
#include "LiveCamera.h"
#include "SynthScene.h"
#include "TestFrames.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// When each frame's row came, by frame number.
class RowTimes : public FollowSink {
public:
    explicit RowTimes(int frames) : m_times(static_cast<std::size_t>(frames) + 1) {}

    void Row(const ScanRow& row, const ScanSummary&) override
    {
        const std::lock_guard lock(m_mutex);
        if (row.number > 0 && static_cast<std::size_t>(row.number) < m_times.size())
            m_times[static_cast<std::size_t>(row.number)] = Clock::now();
        ++m_rows;
        m_arrived.notify_all();
    }

    int WaitFor(int rows)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait_for(lock, 5s, [&] { return m_rows >= rows; });
        return m_rows;
    }

    Clock::time_point At(int number) const { return m_times[static_cast<std::size_t>(number)]; }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Clock::time_point> m_times;
    int m_rows = 0;
};

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[rank];
}

// Argument: frames written (at 30 a second).
void BM_FollowLatency(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    std::vector<double> latencyMs;
    long residentAt100 = 0;
    long residentAtEnd = 0;
    int rows = 0;
    for (auto _ : state) {
        const testframes::TempDir folder;
        RowTimes times(frames);
        std::jthread follower([&](std::stop_token stop) { FollowFrames(folder.Path().string(), {}, times, stop); });
        std::this_thread::sleep_for(200ms);  // the watch in place, as before a session
        const std::vector<Clock::time_point> written = benchframes::RunCamera(folder.Path(), frames, [&](int number) {
            if (number == 100)
                residentAt100 = benchframes::ResidentKiB();
        });
        rows = times.WaitFor(frames);
        residentAtEnd = benchframes::ResidentKiB();
        follower.request_stop();
        for (int number = 1; number <= frames && !written.empty(); ++number) {
            const auto late = times.At(number) - written[static_cast<std::size_t>(number)];
            latencyMs.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(late).count()));
        }
    }
    if (latencyMs.empty() || rows != frames) {
        state.SkipWithError("not every frame's row came");
        return;
    }
    state.counters["median_ms"] = Percentile(latencyMs, 0.5);
    state.counters["p99_ms"] = Percentile(latencyMs, 0.99);
    state.counters["worst_ms"] = Percentile(latencyMs, 1.0);
    state.counters["RssGrowthAfter100KiB"] = static_cast<double>(residentAtEnd - residentAt100);
}
BENCHMARK(BM_FollowLatency)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Counts rows, keeping nothing.
class RowCount : public FollowSink {
public:
    void Row(const ScanRow&, const ScanSummary&) override
    {
        const std::lock_guard lock(m_mutex);
        ++m_rows;
        m_arrived.notify_all();
    }

    int WaitFor(int rows)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait_for(lock, 10s, [&] { return m_rows >= rows; });
        return m_rows;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    int m_rows = 0;
};

// A long session made short: frames written in pieces as fast as they go, the
// oldest removed as a recorder that keeps the last 200 would, so the follower
// sees ten minutes' worth of a camera's frames in seconds. The process's
// memory after the first 1,000 frames and at the end. Argument: frames written.
void BM_FollowMemory(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    constexpr int Kept = 200;
    long residentAt1000 = 0;
    long residentAtEnd = 0;
    int rows = 0;
    for (auto _ : state) {
        const testframes::TempDir folder;
        RowCount count;
        std::jthread follower([&](std::stop_token stop) { FollowFrames(folder.Path().string(), {}, count, stop); });
        std::this_thread::sleep_for(200ms);
        for (int number = 1; number <= frames; ++number) {
            const FrameData frame = MakeScene(1, number).frame;
            if (!WriteAsCaptured((folder.Path() / SynthFileName(number)).string(), frame, benchframes::CapturePieces,
                                 0ns)
                     .ok)
                break;
            if (number > Kept)
                std::filesystem::remove(folder.Path() / SynthFileName(number - Kept));
            if (number == 1000)
                residentAt1000 = benchframes::ResidentKiB();
        }
        rows = count.WaitFor(frames);
        residentAtEnd = benchframes::ResidentKiB();
    }
    state.counters["rows"] = rows;
    state.counters["RssGrowthAfter1000KiB"] = static_cast<double>(residentAtEnd - residentAt1000);
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_FollowMemory)->Arg(20000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Argument: ms of following an empty folder, the calling thread asleep.
void BM_FollowIdle(benchmark::State& state)
{
    class NoRows : public FollowSink {
        void Row(const ScanRow&, const ScanSummary&) override {}
    } sink;
    const auto idle = std::chrono::milliseconds(state.range(0));
    double cpuMs = 0;
    for (auto _ : state) {
        const testframes::TempDir folder;
        std::jthread follower([&](std::stop_token stop) { FollowFrames(folder.Path().string(), {}, sink, stop); });
        std::this_thread::sleep_for(100ms);
        const double before = benchframes::ProcessCpuMs();
        std::this_thread::sleep_for(idle);
        cpuMs = benchframes::ProcessCpuMs() - before;
    }
    state.counters["cpu_ms"] = cpuMs;
    state.counters["core_percent"] = 100 * cpuMs / static_cast<double>(idle.count());
}
BENCHMARK(BM_FollowIdle)->Arg(3000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
