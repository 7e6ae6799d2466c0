// kalun-frame scan's work over the folder of 10,000 frames, through the
// tool's own ScanFrames, against merely reading the same files (FileBench).
// The rows go to a sink that keeps nothing, so what is measured is reading,
// detecting and comparing, not printing.
#include <benchmark/benchmark.h>

#include <vector>

#include "FrameFolder.h"
#include "ScanFrames.h"

namespace {

class DiscardingSink : public ScanSink {
public:
    void Row(const ScanRow& row) override { benchmark::DoNotOptimize(row.cog.R); }
};

void BM_KalunFrameScan(benchmark::State& state)
{
    const benchframes::FrameFolder& folder = benchframes::FrameFolder::Get();
    std::vector<FrameSource> sources;
    for (int number = 0; number < state.range(0); ++number)
        sources.push_back(FrameSource{folder.FramePath(number), {}});
    DiscardingSink sink;
    const long peakBefore = benchframes::PeakResidentKiB();
    for (auto _ : state) {
        const ScanSummary summary = ScanFrames(sources, ScanOptions{}, sink);
        benchmark::DoNotOptimize(summary.frames);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["PeakGrowthKiB"] = static_cast<double>(benchframes::PeakResidentKiB() - peakBefore);
}
BENCHMARK(BM_KalunFrameScan)->Arg(benchframes::FolderFrames)->Unit(benchmark::kMillisecond);

}  // namespace
