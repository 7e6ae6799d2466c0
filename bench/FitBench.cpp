// rules fit over the 10,000 synthetic frames that BM_ScanSynthFrames scans,
// on every core, timed by the wall clock like the threaded scan, so the two
// compare directly: learning the rules against judging them once. Its CPU
// time is the whole process's, every thread's work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

#include "FitRules.h"
#include "SynthFolder.h"

namespace {

void BM_RulesFit(benchmark::State& state)
{
    const std::vector<FrameSource>& sources = benchframes::SynthFolder::Get().Sources();
    for (auto _ : state) {
        const FitReport report = FitRules(sources, FitOptions{});
        if (!report.Ok())
            throw std::runtime_error("rules fit failed: " + report.error);
        benchmark::DoNotOptimize(report.heldOut.fitted);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sources.size()));
}
BENCHMARK(BM_RulesFit)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The same fit choosing rules that hold over ChangingLight.
void BM_RulesFitLightRange(benchmark::State& state)
{
    const std::vector<FrameSource>& sources = benchframes::SynthFolder::Get().Sources();
    FitOptions options;
    options.light = ChangingLight;
    for (auto _ : state) {
        const FitReport report = FitRules(sources, options);
        if (!report.Ok())
            throw std::runtime_error("rules fit failed: " + report.error);
        benchmark::DoNotOptimize(report.heldOut.fitted);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sources.size()));
}
BENCHMARK(BM_RulesFitLightRange)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// How long the same fit takes to end after a stop request, asked for the
// argument's milliseconds after it began: the arguments sweep every pass
// (reading, the search's probes and refinements, the second read). The time
// is from the request to FitRules' return; "longest" is the worst of the runs.
void BM_RulesFitStop(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<FrameSource>& sources = benchframes::SynthFolder::Get().Sources();
    double longest = 0;
    for (auto _ : state) {
        std::stop_source stop;
        Clock::time_point ended;
        std::thread fit([&] {
            FitRules(sources, FitOptions{}, {}, stop.get_token());
            ended = Clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const Clock::time_point requested = Clock::now();
        stop.request_stop();
        fit.join();
        const double seconds = std::max(0.0, std::chrono::duration<double>(ended - requested).count());
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_RulesFitStop)->DenseRange(0, 1000, 50)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
