/*
 * Re-lights frames at several lights, judges each copy with the given rules and sums up the
 * agreement per light, its weighted mean and its lowest value. Workers count agreements in rows of
 * their own, one column per light; the rows are added up after the last worker has ended. The
 * first light is taken as the range's centre throughout, so the order of the lights matters.
 */
#include "LightEstimate.h"

#include <algorithm>

#include "FrameJudge.h"
#include "ParallelChunks.h"

namespace {

// The weight of the range's centre in the expected agreement; the other
// lights share the rest evenly.
constexpr double CentreWeight = 2.0 / 3.0;

// Needs at least one light, as the minimum is read from the agreements. With no frames each
// agreement is set to 0, which avoids dividing by zero and makes expected and worst 0 too.
void Summarise(LightEstimate& estimate, const std::vector<std::vector<std::size_t>>& agreeByWorker)
{
    estimate.agreement.assign(estimate.lights.size(), 0);
    for (std::size_t light = 0; light < estimate.lights.size(); ++light) {
        std::size_t agree = 0;
        for (const std::vector<std::size_t>& agreeOfWorker : agreeByWorker)
            agree += agreeOfWorker[light];
        estimate.agreement[light] =
            estimate.frames == 0 ? 0 : static_cast<double>(agree) / static_cast<double>(estimate.frames);
    }
    estimate.expected = ExpectedOverRange(estimate.agreement);
    estimate.worst = *std::min_element(estimate.agreement.begin(), estimate.agreement.end());
}

}  // namespace

double ExpectedOverRange(const std::vector<double>& centreThenCorners)
{
    // The list must not be empty, or the subtraction wraps round. A lone light takes the whole
    // weight, which also avoids sharing a third among none.
    const std::size_t others = centreThenCorners.size() - 1;
    if (others == 0)
        return centreThenCorners.front();
    // With a centre of 0.9 and four others at 0.6, this gives 0.6, and each other adds a twelfth
    // of 0.6, or 0.05: 0.8 in all.
    double expected = CentreWeight * centreThenCorners.front();
    for (std::size_t light = 1; light <= others; ++light)
        expected += (1 - CentreWeight) / static_cast<double>(others) * centreThenCorners[light];
    return expected;
}

LightEstimate EstimateUnderLight(const std::vector<FrameData>& frames, const ColourRules& rules,
                                 const LightRange& range, double tolerance, unsigned workers,
                                 const std::function<void(std::size_t done)>& progress, std::stop_token stop)
{
    LightEstimate estimate;
    estimate.range = range;
    estimate.lights = CornersAndCentre(range);
    std::vector<std::vector<std::size_t>> agreeByWorker(workers, std::vector<std::size_t>(estimate.lights.size(), 0));
    std::vector<FrameJudge> judges(workers, FrameJudge(rules, tolerance));
    const std::size_t done = ForEachChunk(
        frames.size(), workers, stop,
        [&](std::size_t first, std::size_t end, unsigned worker) {
            FrameData relit;
            for (std::size_t at = first; at < end; ++at)
                for (std::size_t light = 0; light < estimate.lights.size(); ++light) {
                    // Copied afresh for each light, since RelightFrame changes the frame in place
                    // and the changes would otherwise pile up.
                    relit = frames[at];
                    RelightFrame(relit, estimate.lights[light]);
                    const RulesOutcome outcome = judges[worker].Judge(relit);
                    agreeByWorker[worker][light] += CountsAsAgreement(outcome.comparison.verdict) ? 1 : 0;
                }
        },
        progress);
    // After a stop some frames have not been judged, so the partial counts are dropped by
    // reporting 0 frames.
    estimate.frames = done == frames.size() ? frames.size() : 0;
    Summarise(estimate, agreeByWorker);
    return estimate;
}
