// The fit learning under one light and judged under another: a recording
// made under warm, bright light to learn from, and one of other scenes (the
// next seed) under cool, dim light to judge on, as a device tuned in the lab
// then runs in a hall or at dusk. For the fit without a light range
// ("before"), with ChangingLight ("after", either way from the lab's light)
// and with DarkerAndCooler ("toward", the way a lab's light changes to a
// hall's or dusk's), each a counter, in percent of the judged frames the
// detector agrees on:
//   says        what rules fit reports as held out (same recording, same light)
//   estimate    its estimate under the light range (the expected figure;
//               for "before", under ChangingLight)
//   worst       the worst light of that estimate
//   new         the agreement measured under the new light
//   across      the agreement measured on a session whose frames' lights are
//               spread over the whole range fitted for (ChangingLight for
//               "before"), relative to the lab's: what "estimate" foretells
// and beside them two boxes a local search finds knowing the judged frames
// (knowing2, as BM_FitOnLitScenes makes them) and one box picked on a ball
// of the learnt recording (picked). The argument is the learnt seed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "FitBaselines.h"
#include "FitRules.h"
#include "LightFits.h"
#include "LitSession.h"
#include "SynthFolder.h"

namespace {

// The lab's light: the middle of the warm, bright session's gains and tints.
constexpr double LabGain = 1.14;
constexpr double LabTint = 0.07;

// A session of other scenes whose frames' lights are spread over `range`,
// relative to the lab's light (tints, small, add).
fitbaselines::HeldFrames AcrossTheRange(const LightRange& range, std::uint64_t seed)
{
    const benchframes::SynthFolder session(1000, seed,
                                           LitSession(LabGain * range.gainLow, LabGain * range.gainHigh,
                                                      LabTint + range.tintLow, LabTint + range.tintHigh));
    return fitbaselines::Hold(session.Sources());
}

void Report(benchmark::State& state, const char* when, const FitReport& report, const fitbaselines::HeldFrames& judged,
            const fitbaselines::HeldFrames& across)
{
    const std::string name(when);
    state.counters[name + "_says"] = 100 * report.heldOut.fitted;
    state.counters[name + "_estimate"] = 100 * report.underLight.expected;
    state.counters[name + "_worst"] = 100 * report.underLight.worst;
    state.counters[name + "_new"] = 100 * fitbaselines::Agreement(judged, report.rules);
    state.counters[name + "_across"] = 100 * fitbaselines::Agreement(across, report.rules);
}

void BM_FitUnderNewLight(benchmark::State& state)
{
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    const benchframes::SynthFolder warmBright(2000, seed, LitSession(1.0, 1.3, 0.04, 0.1));
    const benchframes::SynthFolder coolDim(1000, seed + 1, LitSession(0.5, 0.7, -0.1, -0.04));
    LightFits fits;
    for (auto _ : state)
        fits = FitThreeWays(warmBright.Sources());
    const FitReport& before = fits.own;
    const FitReport& after = fits.changing;
    const FitReport& toward = fits.toward;
    const fitbaselines::HeldFrames judged = fitbaselines::Hold(coolDim.Sources());
    const fitbaselines::HeldFrames learnt = fitbaselines::Hold(warmBright.Sources());
    FitOptions twoBoxes;
    twoBoxes.light = ChangingLight;
    twoBoxes.boxes = 2;
    const FitReport afterTwo = FitRules(warmBright.Sources(), twoBoxes);
    const ColourRules knowing = fitbaselines::KnowingSearch(
        judged, {fitbaselines::PercentileRules(judged), afterTwo.rules, fitbaselines::BestPair(judged, after.rules),
                 fitbaselines::BestPair(judged, toward.rules)});
    const fitbaselines::HeldFrames acrossChanging = AcrossTheRange(ChangingLight, seed + 2);
    const fitbaselines::HeldFrames acrossDarker = AcrossTheRange(DarkerAndCooler, seed + 2);
    Report(state, "before", before, judged, acrossChanging);
    Report(state, "after", after, judged, acrossChanging);
    Report(state, "toward", toward, judged, acrossDarker);
    state.counters["knowing2"] = 100 * fitbaselines::Agreement(judged, knowing);
    state.counters["picked"] = 100 * fitbaselines::Agreement(judged, fitbaselines::PickedRules(learnt));
}
BENCHMARK(BM_FitUnderNewLight)->Arg(31)->Arg(41)->Arg(51)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
