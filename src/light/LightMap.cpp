/*
 * Turns sample frames and rule sets into a grid of agreement counts, one count per set and light.
 * MapLight lays out the lights, gives each worker its own counts and judges, then runs JudgeFrames
 * on a coarse pass and on the remaining frames. Worker counts keep growing across both passes, and
 * Gather rewrites the map from them after each. Agreement turns a count into a share of the frames
 * judged.
 */
#include "LightMap.h"

#include "FrameJudge.h"
#include "ParallelChunks.h"

double LightMap::Agreement(std::size_t set, std::size_t gain, std::size_t tint) const
{
    // Without this, an empty map would divide zero by zero and give NaN.
    if (frames == 0)
        return 0;
    // With 5 gains, gain 2 at tint 3 is cell 3 * 5 + 2 = 17; 60 agreeing frames of 75 give 0.8.
    return static_cast<double>(agree[set][tint * grid.gains + gain]) / static_cast<double>(frames);
}

namespace {

// Each worker's counts, per set per cell, and its judges, one per set.
struct MapWorker {
    std::vector<std::vector<std::size_t>> agree;
    std::vector<FrameJudge> judges;
};

// Judges the frames at `positions` into the workers' counts; returns how many were done.
std::size_t JudgeFrames(std::span<const FrameData> frames, const std::vector<std::size_t>& positions,
                        const std::vector<LightChange>& lights, std::vector<MapWorker>& workers,
                        const std::function<void(std::size_t done)>& progress, const std::stop_token& stop)
{
    return ForEachChunk(
        positions.size(), static_cast<unsigned>(workers.size()), stop,
        [&](std::size_t first, std::size_t end, unsigned worker) {
            MapWorker& mine = workers[worker];
            FrameData relit;
            for (std::size_t at = first; at < end; ++at)
                for (std::size_t cell = 0; cell < lights.size(); ++cell) {
                    // Copied afresh for each cell, since RelightFrame changes its argument and
                    // lights must not build up on one another.
                    relit = frames[positions[at]];
                    RelightFrame(relit, lights[cell]);
                    for (std::size_t set = 0; set < mine.judges.size(); ++set)
                        mine.agree[set][cell] +=
                            CountsAsAgreement(mine.judges[set].Judge(relit).comparison.verdict) ? 1 : 0;
                }
        },
        progress);
}

// The workers' counts summed into the map.
void Gather(LightMap& map, const std::vector<MapWorker>& workers)
{
    for (std::size_t set = 0; set < map.agree.size(); ++set)
        for (std::size_t cell = 0; cell < map.agree[set].size(); ++cell) {
            std::size_t sum = 0;
            for (const MapWorker& worker : workers)
                sum += worker.agree[set][cell];
            // Assigned, not added: the workers' counts already include the first pass, so adding
            // would count it twice.
            map.agree[set][cell] = sum;
        }
}

}  // namespace

LightMap MapLight(std::span<const FrameData> frames, std::span<const ColourRules> rules, const LightGrid& grid,
                  double tolerance, unsigned workers, const std::function<void(const LightMap& coarse)>& coarse,
                  const std::function<void(std::size_t done, std::size_t total)>& progress, std::stop_token stop)
{
    LightMap map;
    map.grid = grid;
    std::vector<LightChange> lights;
    // Tint outside, gain inside: this order must match the index used in Agreement.
    for (std::size_t tint = 0; tint < grid.tints; ++tint)
        for (std::size_t gain = 0; gain < grid.gains; ++gain)
            lights.push_back(GridLight(grid, gain, tint));
    map.agree.assign(rules.size(), std::vector<std::size_t>(lights.size(), 0));
    // At least one worker, even when 0 is asked for.
    std::vector<MapWorker> pool(std::max(1U, workers));
    for (MapWorker& worker : pool) {
        worker.agree = map.agree;
        for (const ColourRules& set : rules)
            worker.judges.emplace_back(set, tolerance);
    }
    // Of 20 frames, 0, 8 and 16 go first and the other 17 second.
    std::vector<std::size_t> passes[2];
    for (std::size_t at = 0; at < frames.size(); ++at)
        passes[at % CoarseFrameStride == 0 ? 0 : 1].push_back(at);
    const std::size_t total = frames.size() * lights.size();
    std::size_t before = 0;
    for (const std::vector<std::size_t>& pass : passes) {
        const std::size_t done = JudgeFrames(
            frames, pass, lights, pool,
            [&](std::size_t framesDone) {
                // `before` carries the first pass's frames, so progress continues through the
                // second instead of restarting.
                if (progress)
                    progress((before + framesDone) * lights.size(), total);
            },
            stop);
        before += done;
        map.frames = before;
        Gather(map, pool);
        // A pass cut short ends the map here, so `coarse` never gets a partial first pass.
        if (done < pass.size())
            break;
        if (&pass == &passes[0] && coarse)
            coarse(map);
    }
    return map;
}
