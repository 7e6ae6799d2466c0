// The fit against its baselines on large lit recordings: one to learn from,
// another (another seed) to judge on. Each figure is the share of the judged
// frames the detector agrees on, reported as a counter: the device's rules,
// one box picked on a ball, a 2nd-98th percentile box of the target's pixels
// split at the highlight, the best two boxes a local search finds knowing the
// judged frames, and the fit held to two boxes and with its defaults. The
// argument is the learnt recording's seed, the judged one's is the next: a
// figure from 1,000 frames moves by a point or two from one recording to
// another, so the comparison is read over all three.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "FitBaselines.h"
#include "FitRules.h"
#include "SynthFolder.h"

namespace {

void BM_FitOnLitScenes(benchmark::State& state)
{
    const SynthOptions lit = [] {
        SynthOptions options;
        options.kinds = {SceneKind::Ball, SceneKind::NoBall};
        options.lit = true;
        return options;
    }();
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    const benchframes::SynthFolder learn(2000, seed, lit);
    const benchframes::SynthFolder judgedFolder(1000, seed + 1, lit);
    const fitbaselines::HeldFrames judged = fitbaselines::Hold(judgedFolder.Sources());
    FitOptions twoBoxes;
    twoBoxes.boxes = 2;
    FitReport fitted, fittedTwo;
    for (auto _ : state) {
        fitted = FitRules(learn.Sources(), FitOptions{});
        fittedTwo = FitRules(learn.Sources(), twoBoxes);
        if (!fitted.Ok() || !fittedTwo.Ok())
            throw std::runtime_error("rules fit failed: " + fitted.error + fittedTwo.error);
    }
    const fitbaselines::HeldFrames learnt = fitbaselines::Hold(learn.Sources());
    const ColourRules percentile = fitbaselines::PercentileRules(learnt);
    const ColourRules knowing = fitbaselines::KnowingSearch(
        judged, {percentile, fittedTwo.rules, fitbaselines::BestPair(judged, fitted.rules)});
    state.counters["device"] = fitbaselines::Agreement(judged, DeviceColourRules());
    state.counters["picked"] = fitbaselines::Agreement(judged, fitbaselines::PickedRules(learnt));
    state.counters["percentile"] = fitbaselines::Agreement(judged, percentile);
    state.counters["knowing2"] = fitbaselines::Agreement(judged, knowing);
    state.counters["fit2"] = fitbaselines::Agreement(judged, fittedTwo.rules);
    state.counters["fit"] = fitbaselines::Agreement(judged, fitted.rules);
    state.counters["fitBoxes"] = static_cast<double>(fitted.rules.Boxes.size());
}
BENCHMARK(BM_FitOnLitScenes)->Arg(31)->Arg(41)->Arg(51)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
