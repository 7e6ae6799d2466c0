// rules fit over the 10,000 synthetic frames that BM_ScanSynthFrames scans,
// on every core, timed by the wall clock like the threaded scan, so the two
// compare directly: learning the rules against judging them once. Its CPU
// time is the whole process's, every thread's work.
#include <benchmark/benchmark.h>

#include <stdexcept>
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

}  // namespace
