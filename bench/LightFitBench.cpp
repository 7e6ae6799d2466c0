// The fit learning under one light and judged under another: a recording
// made under warm, bright light to learn from, and one of other scenes (the
// next seed) under cool, dim light to judge on, as a device tuned in the lab
// then runs in a hall or at dusk. For the fit without a light range
// ("before"), with ChangingLight ("after", either way from the lab's light)
// and with DarkerAndCooler ("toward", the way a lab's light changes to a
// hall's or dusk's), each a counter, in percent of the judged frames the
// detector agrees on:
//   says        what rules fit reports as held out (same recording, same light)
//   estimate    its estimate under the light range (the mean over the lights;
//               for "before", under ChangingLight)
//   worst       the worst light of that estimate
//   new         the agreement measured under the new light
// and beside them two boxes a local search finds knowing the judged frames
// (knowing2, as BM_FitOnLitScenes makes them) and one box picked on a ball
// of the learnt recording (picked). The argument is the learnt seed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "FitBaselines.h"
#include "FitRules.h"
#include "LitSession.h"
#include "SynthFolder.h"

namespace {

// From a third of the lab's exposure to a little above it, and from much
// cooler to a little warmer.
constexpr LightRange DarkerAndCooler{0.35, 1.2, -0.25, 0.1};

void Report(benchmark::State& state, const char* when, const FitReport& report, const fitbaselines::HeldFrames& judged)
{
    const std::string name(when);
    state.counters[name + "_says"] = 100 * report.heldOut.fitted;
    state.counters[name + "_estimate"] = 100 * report.underLight.expected;
    state.counters[name + "_worst"] = 100 * report.underLight.worst;
    state.counters[name + "_new"] = 100 * fitbaselines::Agreement(judged, report.rules);
    for (std::size_t light = 0; light < report.underLight.agreement.size(); ++light)
        state.counters[name + "_L" + std::to_string(light)] = 100 * report.underLight.agreement[light];
}

void BM_FitUnderNewLight(benchmark::State& state)
{
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    const benchframes::SynthFolder warmBright(2000, seed, LitSession(1.0, 1.3, 0.04, 0.1));
    const benchframes::SynthFolder coolDim(1000, seed + 1, LitSession(0.5, 0.7, -0.1, -0.04));
    FitOptions changing;
    changing.light = ChangingLight;
    FitOptions darker;
    darker.light = DarkerAndCooler;
    FitReport before, after, toward;
    for (auto _ : state) {
        before = FitRules(warmBright.Sources(), FitOptions{});
        after = FitRules(warmBright.Sources(), changing);
        toward = FitRules(warmBright.Sources(), darker);
        if (!before.Ok() || !after.Ok() || !toward.Ok())
            throw std::runtime_error("rules fit failed: " + before.error + after.error + toward.error);
    }
    const fitbaselines::HeldFrames judged = fitbaselines::Hold(coolDim.Sources());
    const fitbaselines::HeldFrames learnt = fitbaselines::Hold(warmBright.Sources());
    FitOptions twoBoxes = changing;
    twoBoxes.boxes = 2;
    const FitReport afterTwo = FitRules(warmBright.Sources(), twoBoxes);
    const ColourRules knowing = fitbaselines::KnowingSearch(
        judged, {fitbaselines::PercentileRules(judged), afterTwo.rules, fitbaselines::BestPair(judged, after.rules),
                 fitbaselines::BestPair(judged, toward.rules)});
    Report(state, "before", before, judged);
    Report(state, "after", after, judged);
    Report(state, "toward", toward, judged);
    state.counters["knowing2"] = 100 * fitbaselines::Agreement(judged, knowing);
    state.counters["picked"] = 100 * fitbaselines::Agreement(judged, fitbaselines::PickedRules(learnt));
}
BENCHMARK(BM_FitUnderNewLight)->Arg(31)->Arg(41)->Arg(51)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
