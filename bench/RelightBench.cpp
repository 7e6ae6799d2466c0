// Re-lighting one frame, as the fit's estimate under light does 600 times
// at each of nine lights, and as the window's re-lit view does on every
// change of the light.
#include <benchmark/benchmark.h>

#include "FrameLoad.h"
#include "LightChange.h"
#include "SynthFolder.h"

namespace {

void BM_RelightFrame(benchmark::State& state)
{
    const FrameData original = LoadFrameFile(benchframes::SynthFolder::Get().Sources()[3].path).frame;
    FrameData frame;
    for (auto _ : state) {
        frame = original;
        RelightFrame(frame, LightChange{0.5, -0.1});
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_RelightFrame);

}  // namespace
