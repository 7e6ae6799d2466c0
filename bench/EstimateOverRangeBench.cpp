// How closely the estimate's expected figure follows the mean agreement over
// its whole light range. Rules are fitted on a recording under warm, bright
// light, for its own light ("own") and for two ranges ("changing": 0.4 to
// 2.5, -0.2 to 0.2; "toward": 0.35 to 1.2, -0.25 to 0.1, darker and cooler);
// every fifth frame of it is then re-lit across the range. For each, in
// percent of those frames the detector agrees on:
//   mean       over a 7 by 7 grid of the range (log gain by tint, trapezoid
//              rule): the figure to follow
//   expected   the estimate's rule (LightsToEstimate: 3 by 3, Simpson)
//   evenFive   an even mean of the centre and the four corners
//   worst      the worst of the estimate's lights
// The own-light rules are judged under both ranges. The argument is the seed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FitBaselines.h"
#include "FitRules.h"
#include "HelperThreads.h"
#include "LightFits.h"
#include "LitSession.h"
#include "SynthFolder.h"

namespace {

constexpr int GridSteps = 6;  // 7 lights a side

double AgreementAt(const std::vector<FrameData>& frames, const ColourRules& rules, const LightChange& light)
{
    return EstimateUnderLight(frames, rules, LightRange{light.gain, light.gain, light.tint, light.tint},
                              DefaultTolerance, WorkerCount(0, frames.size()), {}, {})
        .expected;
}

double MeanOverGrid(const std::vector<FrameData>& frames, const ColourRules& rules, const LightRange& range)
{
    double sum = 0;
    for (int gainStep = 0; gainStep <= GridSteps; ++gainStep)
        for (int tintStep = 0; tintStep <= GridSteps; ++tintStep) {
            const double logGain =
                std::log(range.gainLow) + (std::log(range.gainHigh) - std::log(range.gainLow)) * gainStep / GridSteps;
            const double tint = range.tintLow + (range.tintHigh - range.tintLow) * tintStep / GridSteps;
            const double weight = (gainStep % GridSteps == 0 ? 0.5 : 1) * (tintStep % GridSteps == 0 ? 0.5 : 1);
            sum += weight * AgreementAt(frames, rules, {std::exp(logGain), tint});
        }
    return sum / (GridSteps * GridSteps);
}

void Report(benchmark::State& state, const std::string& name, const std::vector<FrameData>& frames,
            const ColourRules& rules, const LightRange& range)
{
    const LightEstimate estimate =
        EstimateUnderLight(frames, rules, range, DefaultTolerance, WorkerCount(0, frames.size()), {}, {});
    double centreAndCorners = estimate.agreement.front();
    for (std::size_t corner = estimate.agreement.size() - 4; corner < estimate.agreement.size(); ++corner)
        centreAndCorners += estimate.agreement[corner];
    state.counters[name + "_mean"] = 100 * MeanOverGrid(frames, rules, range);
    state.counters[name + "_expected"] = 100 * estimate.expected;
    state.counters[name + "_evenFive"] = 100 * centreAndCorners / 5;
    state.counters[name + "_worst"] = 100 * estimate.worst;
}

void BM_EstimateOverTheRange(benchmark::State& state)
{
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    const benchframes::SynthFolder warmBright(2000, seed, LitSession(1.0, 1.3, 0.04, 0.1));
    LightFits fits;
    for (auto _ : state)
        fits = FitThreeWays(warmBright.Sources());
    std::vector<FrameSource> everyFifth;
    for (std::size_t at = 0; at < warmBright.Sources().size(); at += 5)
        everyFifth.push_back(warmBright.Sources()[at]);
    const std::vector<FrameData> frames = fitbaselines::Hold(everyFifth).frames;
    Report(state, "ownUnderChanging", frames, fits.own.rules, ChangingLight);
    Report(state, "ownUnderToward", frames, fits.own.rules, DarkerAndCooler);
    Report(state, "changing", frames, fits.changing.rules, ChangingLight);
    Report(state, "toward", frames, fits.toward.rules, DarkerAndCooler);
}
BENCHMARK(BM_EstimateOverTheRange)
    ->Arg(31)
    ->Arg(41)
    ->Arg(51)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
