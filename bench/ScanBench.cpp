// kalun-frame scan's work, through the core's ScanFrames: over the folder of
// 10,000 sample frames (against merely reading them, in FileBench), and over
// 10,000 synthetic frames on one thread, on every core, and against merely
// reading those files on one thread. The rows go to a sink that keeps
// nothing, so what is measured is reading, detecting and comparing, not
// printing. Threaded runs are timed by the wall clock.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "FrameFile.h"
#include "FrameFolder.h"
#include "ScanFrames.h"
#include "SynthFolder.h"

namespace {

class DiscardingSink : public ScanSink {
public:
    void Row(std::size_t, const ScanRow& row) override { benchmark::DoNotOptimize(row.cog.R); }
};

void BM_KalunFrameScan(benchmark::State& state)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    std::vector<FrameSource> sources;
    for (int number = 0; number < state.range(0); ++number)
        sources.push_back(FrameSource{folder.FramePath(number), number, {}});
    DiscardingSink sink;
    ScanOptions options;
    options.threads = 1;
    const long peakBefore = benchframes::PeakResidentKiB();
    for (auto _ : state) {
        const ScanSummary summary = ScanFrames(sources, options, sink);
        benchmark::DoNotOptimize(summary.frames);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["PeakGrowthKiB"] = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
}
BENCHMARK(BM_KalunFrameScan)->Arg(benchframes::FolderFrames)->Unit(benchmark::kMillisecond);

// Argument: threads (0: one per core).
void BM_ScanSynthFrames(benchmark::State& state)
{
    const std::vector<FrameSource>& sources = benchframes::SynthFolder::Get().Sources();
    DiscardingSink sink;
    ScanOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    const long peakBefore = benchframes::PeakResidentKiB();
    const double cpuBefore = benchframes::ProcessCpuMs();
    for (auto _ : state) {
        const ScanSummary summary = ScanFrames(sources, options, sink);
        if (summary.errors != 0)
            throw std::runtime_error("synthetic frames could not be read");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sources.size()));
    state.counters["ProcessCpuMs"] = (benchframes::ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["PeakGrowthKiB"] = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
}
BENCHMARK(BM_ScanSynthFrames)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReadSynthFrames(benchmark::State& state)
{
    const std::vector<FrameSource>& sources = benchframes::SynthFolder::Get().Sources();
    FrameData frame{};
    const double cpuBefore = benchframes::ProcessCpuMs();
    for (auto _ : state) {
        for (const FrameSource& source : sources) {
            if (!ReadFrameInto(source.path, frame).ok)
                throw std::runtime_error("cannot read " + source.path);
            benchmark::DoNotOptimize(frame.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sources.size()));
    state.counters["ProcessCpuMs"] = (benchframes::ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadSynthFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
