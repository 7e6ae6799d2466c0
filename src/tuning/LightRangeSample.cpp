/*
 * Builds a copy of the gathered frames whose sample and colour counts cover a range of light. One
 * parallel pass counts the colours of each sample frame under every light; a second fills the
 * judged slots, each with one frame at one light. Both read the untouched input, so no frame is
 * re-lit twice over.
 */
#include "LightRangeSample.h"

#include <algorithm>

#include "ParallelChunks.h"

namespace {

// Which sample frame each judged slot re-lights, and at which light: an
// equal share of the slots at each light.
struct JudgedSlot {
    std::size_t frame;
    std::size_t light;
};

// `kept` must not be 0, as it is the divisor of the wrap-round. The result has share * lights
// slots: 100 frames at 9 lights give 11 each, 99 in all, and fewer frames than lights still give
// one each.
std::vector<JudgedSlot> JudgedSlots(std::size_t kept, std::size_t lights, std::size_t frames)
{
    const std::size_t share = std::max<std::size_t>(1, frames / lights);
    std::vector<JudgedSlot> slots;
    for (std::size_t light = 0; light < lights; ++light) {
        // With 90 kept, 9 lights and a share of 5, light 1 starts at 10 and takes 10, 28, 46, 64,
        // 82; light 8 starts at 80 and wraps to 8, 26, 44, 62. A share above `kept` repeats
        // frames.
        const std::size_t offset = light * kept / lights;
        for (std::size_t slot = 0; slot < share; ++slot)
            slots.push_back({(offset + slot * kept / share) % kept, light});
    }
    return slots;
}

}  // namespace

LearningFrames SpreadOverLight(const LearningFrames& gathered, const LightRange& range, std::size_t frames,
                               unsigned workers, const std::stop_token& stop)
{
    const WeightedLights lights = LightsToEstimate(range);
    const std::size_t kept = gathered.sample.size();
    LearningFrames spread = gathered;
    // An empty sample has nothing to re-light, so the gathered counts stay as they are.
    if (kept == 0)
        return spread;
    const std::vector<JudgedSlot> slots = JudgedSlots(kept, lights.lights.size(), frames);
    spread.sample.assign(slots.size(), FrameData{});
    spread.sampleStored.assign(slots.size(), Circle{});
    std::vector<ColourHistogram> histograms(workers);
    ForEachChunk(kept, workers, stop, [&](std::size_t first, std::size_t end, unsigned worker) {
        for (std::size_t frame = first; frame < end; ++frame)
            for (const LightChange& light : lights.lights) {
                FrameData relit = gathered.sample[frame];
                RelightFrame(relit, light);
                histograms[worker].AddFrame(relit, gathered.sampleStored[frame]);
            }
    });
    ForEachChunk(slots.size(), workers, stop, [&](std::size_t first, std::size_t end, unsigned) {
        for (std::size_t slot = first; slot < end; ++slot) {
            spread.sample[slot] = gathered.sample[slots[slot].frame];
            RelightFrame(spread.sample[slot], lights.lights[slots[slot].light]);
            spread.sampleStored[slot] = gathered.sampleStored[slots[slot].frame];
        }
    });
    // Replaces the counts copied from `gathered` instead of adding to them. This needs at least
    // one worker.
    spread.histogram = std::move(histograms.front());
    for (std::size_t worker = 1; worker < histograms.size(); ++worker)
        spread.histogram.Merge(histograms[worker]);
    return spread;
}
