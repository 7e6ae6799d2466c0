// The light map: a 13 x 13 grid of lights over 600 lit frames on two
// threads, as `rules map` and the report compute it (goal: under 2 s), and
// the time to its first, coarse pass (every eighth frame), which a window
// can show at once (goal: under 0.3 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "LightMap.h"
#include "ScanVerdict.h"
#include "SynthScene.h"

namespace {

constexpr int MapBenchFrames = 600;

const std::vector<FrameData>& MapBenchSample()
{
    static const std::vector<FrameData> frames = [] {
        SynthOptions options;
        options.lit = true;
        std::vector<FrameData> made;
        for (int number = 1; number <= MapBenchFrames; ++number)
            made.push_back(MakeScene(41, number, options).frame);
        return made;
    }();
    return frames;
}

void BM_LightMap13x13Of600Frames(benchmark::State& state)
{
    const std::vector<FrameData>& frames = MapBenchSample();
    // Rules that take the lit orange ball, so cells vary across the grid.
    const std::vector<ColourRules> rules{ColourRules{{{{30, 255}, {60, 118}, {134, 200}}}, 3, 2}};
    double coarseSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const LightMap map = MapLight(
            frames, rules, LightGrid{}, DefaultTolerance, 2,
            [&](const LightMap&) {
                coarseSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            },
            {}, {});
        benchmark::DoNotOptimize(map.agree);
    }
    state.counters["coarseSeconds"] = coarseSeconds;
}
BENCHMARK(BM_LightMap13x13Of600Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
