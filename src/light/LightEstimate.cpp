/*
 * Scores colour rules by re-lighting each frame at each light of a range and counting how often
 * the judge's verdict is an agreement. Worker threads take chunks of frames and tally into rows of
 * their own; Summarise adds the rows up once the chunks are done.
 */
#include "LightEstimate.h"

#include <algorithm>
#include <utility>

#include "FrameJudge.h"
#include "ParallelChunks.h"

namespace {

void Summarise(LightEstimate& estimate, const std::vector<std::vector<std::size_t>>& agreeByWorker)
{
    estimate.agreement.assign(estimate.lights.size(), 0);
    estimate.expected = 0;
    for (std::size_t light = 0; light < estimate.lights.size(); ++light) {
        std::size_t agree = 0;
        for (const std::vector<std::size_t>& agreeOfWorker : agreeByWorker)
            agree += agreeOfWorker[light];
        // With 3 agreements in 4 frames this is 0.75; with no frames it is 0, which avoids
        // dividing by zero.
        estimate.agreement[light] =
            estimate.frames == 0 ? 0 : static_cast<double>(agree) / static_cast<double>(estimate.frames);
        estimate.expected += estimate.weights[light] * estimate.agreement[light];
    }
    // Dereferencing the minimum needs at least one light in the estimate.
    estimate.worst = *std::min_element(estimate.agreement.begin(), estimate.agreement.end());
}

}  // namespace

LightEstimate EstimateUnderLight(const std::vector<FrameData>& frames, const ColourRules& rules,
                                 const LightRange& range, double tolerance, unsigned workers,
                                 const std::function<void(std::size_t done)>& progress, std::stop_token stop)
{
    LightEstimate estimate;
    estimate.range = range;
    WeightedLights lights = LightsToEstimate(range);
    estimate.lights = std::move(lights.lights);
    estimate.weights = std::move(lights.weights);
    // One row per worker and one count per light, so threads add without locks.
    std::vector<std::vector<std::size_t>> agreeByWorker(workers, std::vector<std::size_t>(estimate.lights.size(), 0));
    // Each worker also has its own judge, so no judge is used by two workers.
    std::vector<FrameJudge> judges(workers, FrameJudge(rules, tolerance));
    const std::size_t done = ForEachChunk(
        frames.size(), workers, stop,
        [&](std::size_t first, std::size_t end, unsigned worker) {
            FrameData relit;
            for (std::size_t at = first; at < end; ++at)
                for (std::size_t light = 0; light < estimate.lights.size(); ++light) {
                    // RelightFrame works in place, so each light starts from a fresh copy;
                    // otherwise the changes would pile up from light to light.
                    relit = frames[at];
                    RelightFrame(relit, estimate.lights[light]);
                    const RulesOutcome outcome = judges[worker].Judge(relit);
                    agreeByWorker[worker][light] += CountsAsAgreement(outcome.comparison.verdict) ? 1 : 0;
                }
        },
        progress);
    // A run stopped early counts as zero frames, so its partial tallies yield agreements of 0
    // rather than figures from a subset.
    estimate.frames = done == frames.size() ? frames.size() : 0;
    Summarise(estimate, agreeByWorker);
    return estimate;
}
