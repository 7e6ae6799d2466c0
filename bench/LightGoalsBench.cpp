// How far the figures under light can be trusted, on lit sessions of two
// target colours: rules learnt from 600 frames under one light (gain 1,
// tint 0; `synth --lit`, every scene kind; orange, seed 11, 111 or 211, and
// yellow-green 170,200,40, seed 21, 121 or 221) and judged on 400 frames of
// other scenes (the learnt seed + the session's number) under a light of
// their own, relative to the learnt one: session 1 at gain 0.5, tint 0.1
// (darker and warmer), session 2 at gain 1.8, tint -0.15 (brighter and
// cooler). The rules are fitted four ways: for their own light (`own`), for
// the reference range ChangingLight (`reference`), for a range turned
// towards the session's light (`turned`: 0.35,1.2,-0.1,0.25 for session 1,
// 0.8,2.5,-0.25,0.1 for session 2) and for the range from the learnt light
// to the session's and a little more, as README's "Choosing a range" has a
// person choose it (`covering`: 0.417,1.2,-0.05,0.15 and
// 0.833,2.16,-0.2,0.05). For each, in percent:
//   new       the agreement on the judged session
//   map       the light map of the learnt recording read at the session's
//             light, as `rules map` computes it: what the map foretells
//   drawn     the learnt scenes drawn again by the camera under the
//             session's light, the same scenes and the true answer for them:
//             map - drawn is the re-light's error, drawn - new the scenes'
//   wide      2,000 more scenes under the session's light (the learnt seed
//             + 10 + the session's number), the figure `new` samples
//   expected  the fit's estimate over the range (the reference range for
//             `own` and `reference`); `worst` and `best` its lowest and
//             highest light
// and beside them the best two boxes a local search finds knowing the judged
// session (`knowing2`: chosen on the very frames it is measured on), those
// boxes on scenes they were not chosen on, under the same light: the learnt
// scenes drawn again (`knowing2_drawn`) and the wide session
// (`knowing2_wide`, to stand beside turned_wide), and the fit for exactly
// the session's light, with its defaults and held to two boxes
// (`exact_new`, `exact2_new`: the fit that knows the light but not the
// scenes). The goals: turned_new at least knowing2 - 3 (and turned_wide
// beside knowing2_wide, where neither has seen the scenes), map within 5 of
// new, new between worst and expected + 5.
// Arguments: target (0 orange, 1 yellow-green), session (1 or 2), and 0,
// 100 or 200 added to the target's seed: other scenes and backgrounds to
// learn from and judge on, so that each goal is read over three recordings
// a colour and light rather than one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FitBaselines.h"
#include "FitRules.h"
#include "LightMap.h"
#include "SynthFolder.h"

namespace {

struct GoalTarget {
    std::uint64_t seed;
    std::optional<LitTargetColour> colour;
};
constexpr std::array<GoalTarget, 2> GoalTargets{{{11, std::nullopt}, {21, LitTargetColour{170, 200, 40}}}};

struct GoalSession {
    LightChange light;
    LightRange turned;
};
constexpr std::array<GoalSession, 2> GoalSessions{{
    {{0.5, 0.1}, {0.35, 1.2, -0.1, 0.25}},
    {{1.8, -0.15}, {0.8, 2.5, -0.25, 0.1}},
}};

// The range README's "Choosing a range" leads to: from the learnt light (the
// lab's) to the session's and a little more, a fifth more gain beyond each
// end (as its example range reaches 1.2 at the lab's end) and 0.05 of tint
// (a quarter of ChangingLight's 0.2 either way).
constexpr double CoveringGainMargin = 1.2;
constexpr double CoveringTintMargin = 0.05;

constexpr LightRange CoveringRange(const LightChange& light)
{
    return {std::min(light.gain, 1.0) / CoveringGainMargin, std::max(light.gain, 1.0) * CoveringGainMargin,
            std::min(light.tint, 0.0) - CoveringTintMargin, std::max(light.tint, 0.0) + CoveringTintMargin};
}

constexpr int LearntFrames = 600;
constexpr int JudgedFrames = 400;
// A larger session of other scenes under the same light, for the figure a
// session of 400 frames only samples.
constexpr int WideFrames = 2000;
constexpr std::uint64_t WideSeedOffset = 10;

SynthOptions SessionUnder(const LightChange& light, const std::optional<LitTargetColour>& colour)
{
    SynthOptions options;
    options.lit = true;
    options.light = {light.gain, light.gain, std::array<double, 2>{light.tint, light.tint}};
    options.litTarget = colour;
    return options;
}

fitbaselines::HeldFrames Drawn(int frames, std::uint64_t seed, const SynthOptions& options)
{
    fitbaselines::HeldFrames held;
    for (int number = 1; number <= frames; ++number) {
        held.frames.push_back(MakeScene(seed, number, options).frame);
        held.stored.push_back(StoredCircle(held.frames.back()));
    }
    return held;
}

double MapAt(const fitbaselines::HeldFrames& learnt, const ColourRules& rules, const LightChange& light)
{
    const LightGrid cell{light.gain, light.gain, 1, light.tint, light.tint, 1};
    const std::vector<ColourRules> sets{rules};
    const LightMap map = MapLight(learnt.frames, sets, cell, DefaultTolerance, 2, {}, {}, {});
    return map.Agreement(0, 0, 0);
}

FitReport Fitted(const std::vector<FrameSource>& sources, const std::optional<LightRange>& light, std::size_t boxes)
{
    FitOptions options;
    options.light = light;
    options.boxes = boxes;
    FitReport report = FitRules(sources, options);
    if (!report.Ok())
        throw std::runtime_error("rules fit failed: " + report.error);
    return report;
}

void BM_LightGoals(benchmark::State& state)
{
    const GoalTarget& target = GoalTargets.at(static_cast<std::size_t>(state.range(0)));
    const auto sessionNumber = static_cast<std::size_t>(state.range(1));
    const GoalSession& session = GoalSessions.at(sessionNumber - 1);
    const std::uint64_t seed = target.seed + static_cast<std::uint64_t>(state.range(2));
    const benchframes::SynthFolder learn(LearntFrames, seed, SessionUnder({}, target.colour));
    FitReport own, reference, turned, covering;
    for (auto _ : state) {
        own = Fitted(learn.Sources(), std::nullopt, MaxColourBoxes);
        reference = Fitted(learn.Sources(), ChangingLight, MaxColourBoxes);
        turned = Fitted(learn.Sources(), session.turned, MaxColourBoxes);
        covering = Fitted(learn.Sources(), CoveringRange(session.light), MaxColourBoxes);
    }
    const fitbaselines::HeldFrames learnt = fitbaselines::Hold(learn.Sources());
    const fitbaselines::HeldFrames judged =
        Drawn(JudgedFrames, seed + sessionNumber, SessionUnder(session.light, target.colour));
    const fitbaselines::HeldFrames redrawn = Drawn(LearntFrames, seed, SessionUnder(session.light, target.colour));
    const fitbaselines::HeldFrames wide =
        Drawn(WideFrames, seed + WideSeedOffset + sessionNumber, SessionUnder(session.light, target.colour));
    const auto report = [&](const std::string& name, const FitReport& fit, const LightEstimate& estimate) {
        state.counters[name + "_new"] = 100 * fitbaselines::Agreement(judged, fit.rules);
        state.counters[name + "_map"] = 100 * MapAt(learnt, fit.rules, session.light);
        state.counters[name + "_drawn"] = 100 * fitbaselines::Agreement(redrawn, fit.rules);
        state.counters[name + "_wide"] = 100 * fitbaselines::Agreement(wide, fit.rules);
        state.counters[name + "_expected"] = 100 * estimate.expected;
        state.counters[name + "_worst"] = 100 * estimate.worst;
        state.counters[name + "_best"] = 100 * *std::max_element(estimate.agreement.begin(), estimate.agreement.end());
    };
    report("own", own, own.underReference);
    report("reference", reference, reference.underReference);
    report("turned", turned, turned.underLight);
    report("covering", covering, covering.underLight);
    const FitReport turnedTwo = Fitted(learn.Sources(), session.turned, 2);
    const ColourRules knowing = fitbaselines::KnowingSearch(
        judged, {fitbaselines::PercentileRules(judged), turnedTwo.rules, fitbaselines::BestPair(judged, turned.rules),
                 fitbaselines::BestPair(judged, reference.rules)});
    state.counters["knowing2"] = 100 * fitbaselines::Agreement(judged, knowing);
    state.counters["knowing2_drawn"] = 100 * fitbaselines::Agreement(redrawn, knowing);
    state.counters["knowing2_wide"] = 100 * fitbaselines::Agreement(wide, knowing);
    const LightRange exact{session.light.gain, session.light.gain, session.light.tint, session.light.tint};
    state.counters["exact_new"] =
        100 * fitbaselines::Agreement(judged, Fitted(learn.Sources(), exact, MaxColourBoxes).rules);
    state.counters["exact2_new"] = 100 * fitbaselines::Agreement(judged, Fitted(learn.Sources(), exact, 2).rules);
}
BENCHMARK(BM_LightGoals)
    ->ArgsProduct({{0, 1}, {1, 2}, {0, 100, 200}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
