#include "LightEstimate.h"

#include <algorithm>

#include "CogResult.h"
#include "CountCog.h"
#include "FrameLoad.h"
#include "ParallelChunks.h"
#include "RulesAgreement.h"

namespace {

// One worker's counts per light, its reusable result and its first error.
struct EstimateWorker {
    std::vector<std::size_t> agree;
    CogResult result;
    std::string error;
};

void Summarise(LightEstimate& estimate, const std::vector<EstimateWorker>& workers)
{
    estimate.agreement.assign(estimate.lights.size(), 0);
    for (std::size_t light = 0; light < estimate.lights.size(); ++light) {
        std::size_t agree = 0;
        for (const EstimateWorker& worker : workers)
            agree += worker.agree[light];
        estimate.agreement[light] =
            estimate.frames == 0 ? 0 : static_cast<double>(agree) / static_cast<double>(estimate.frames);
    }
    double sum = 0;
    for (const double rate : estimate.agreement)
        sum += rate;
    estimate.mean = sum / static_cast<double>(estimate.agreement.size());
    estimate.worst = *std::min_element(estimate.agreement.begin(), estimate.agreement.end());
}

}  // namespace

LightEstimate EstimateUnderLight(const std::vector<FrameSource>& sources, const std::vector<std::size_t>& positions,
                                 const ColourRules& rules, const LightRange& range, double tolerance, unsigned workers,
                                 const std::function<void(std::size_t done)>& progress, std::stop_token stop)
{
    LightEstimate estimate;
    estimate.range = range;
    estimate.lights = CornersAndCentre(range);
    const ColourTables tables(rules);
    std::vector<EstimateWorker> states(workers,
                                       EstimateWorker{std::vector<std::size_t>(estimate.lights.size(), 0), {}, {}});
    const std::size_t done = ForEachChunk(
        positions.size(), workers, stop,
        [&](std::size_t first, std::size_t end, unsigned worker) {
            EstimateWorker& state = states[worker];
            for (std::size_t at = first; at < end; ++at) {
                const LoadedFrame loaded = LoadFrameFile(sources[positions[at]].path);
                if (!loaded.Ok()) {
                    state.error = state.error.empty() ? loaded.error : state.error;
                    continue;
                }
                const Circle stored = StoredCircle(loaded.frame);
                for (std::size_t light = 0; light < estimate.lights.size(); ++light) {
                    FrameData relit = loaded.frame;
                    RelightFrame(relit, estimate.lights[light]);
                    CountCog(relit, FrameWidth, FrameHeight, rules, tables, state.result);
                    state.agree[light] += AgreesWithStored(stored, state.result, tolerance) ? 1 : 0;
                }
            }
        },
        progress);
    for (const EstimateWorker& state : states)
        if (estimate.error.empty() && !state.error.empty())
            estimate.error = state.error;
    estimate.frames = done == positions.size() && estimate.error.empty() ? positions.size() : 0;
    Summarise(estimate, states);
    return estimate;
}
