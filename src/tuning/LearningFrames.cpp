/*
 * Reads a recording once on several threads and gathers what a fit needs from it. Which frames are
 * held out, and which slot of a sample a frame fills, is settled by position before a worker
 * starts, so the result does not depend on which thread reads which frame. Workers add counts to
 * their own state and write everything else to elements that belong to one position or slot, so
 * they need no lock. Once they have ended, their counts are merged and the errors are looked
 * through in source order.
 */
#include "LearningFrames.h"

#include <algorithm>
#include <utility>

#include "FrameJudge.h"
#include "ParallelChunks.h"
#include "SpreadPositions.h"

namespace {

// SplitMix64's finaliser: neighbouring run indices give unrelated places.
std::uint64_t Mixed(std::uint64_t value)
{
    // The sums and products wrap modulo 2^64, which unsigned types define. Changing a constant
    // changes which frames are held out, so fits before and after could not be compared.
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

constexpr std::size_t NotSampled = static_cast<std::size_t>(-1);

// What one worker adds up while reading its share of the frames.
struct WorkerState {
    ColourHistogram histogram;
    FrameJudge device;
    std::size_t learntCircles = 0;
};

// For each position, its slot in a sample of at most `sampleFrames` of the
// positions held out (or of those learnt from), evenly spread, or NotSampled.
std::vector<std::size_t> SampleSlots(const std::vector<std::uint8_t>& heldOut, bool ofHeldOut,
                                     std::size_t sampleFrames)
{
    // SpreadPositions picks among the candidates, not among all positions, so its picks are mapped
    // back. With heldOut 0, 1, 0, 0 and the learnt frames asked for, the candidates are 0, 2, 3;
    // picks 0 and 2 give position 0 slot 0 and position 3 slot 1.
    std::vector<std::size_t> candidates;
    for (std::size_t position = 0; position < heldOut.size(); ++position)
        if ((heldOut[position] != 0) == ofHeldOut)
            candidates.push_back(position);
    std::vector<std::size_t> slots(heldOut.size(), NotSampled);
    const std::vector<std::size_t> spread = SpreadPositions(candidates.size(), sampleFrames);
    for (std::size_t slot = 0; slot < spread.size(); ++slot)
        slots[candidates[spread[slot]]] = slot;
    return slots;
}

std::size_t Taken(const std::vector<std::size_t>& slots)
{
    return static_cast<std::size_t>(
        std::count_if(slots.begin(), slots.end(), [](std::size_t slot) { return slot != NotSampled; }));
}

}  // namespace

bool IsHeldOut(std::size_t position, std::size_t frames, int holdOutEvery)
{
    // This comes before the division below, which a zero would break; a negative value holds none
    // out either.
    if (holdOutEvery <= 0)
        return false;
    const auto every = static_cast<std::size_t>(holdOutEvery);
    // With 12 frames and holdOutEvery 5, positions 0-4 and 5-9 are whole runs and give one frame
    // each; run 2 would need 15 frames, so 10 and 11 are learnt from.
    const std::size_t run = position / every;
    // A last run shorter than holdOutEvery keeps every frame: exactly
    // frames / holdOutEvery are held out.
    if ((run + 1) * every > frames)
        return false;
    // Both sides are below `every`, so exactly one position of a whole run matches. With
    // holdOutEvery 1 both are 0 and every frame is held out.
    return position % every == Mixed(run) % every;
}

LearningFrames GatherLearningFrames(const std::vector<FrameSource>& sources, int holdOutEvery, std::size_t sampleFrames,
                                    std::size_t heldOutSampleFrames, double tolerance, unsigned workers,
                                    const std::function<void(std::size_t done)>& progress, std::stop_token stop)
{
    LearningFrames gathered;
    gathered.count = sources.size();
    gathered.heldOut.resize(gathered.count, 0);
    for (std::size_t position = 0; position < gathered.count; ++position)
        gathered.heldOut[position] = IsHeldOut(position, gathered.count, holdOutEvery) ? 1 : 0;
    gathered.deviceAgrees.resize(gathered.count, 0);
    // A frame is in at most one of the samples, so one slot per position
    // says where it goes.
    const std::vector<std::size_t> slots = SampleSlots(gathered.heldOut, false, sampleFrames);
    const std::vector<std::size_t> heldOutSlots = SampleSlots(gathered.heldOut, true, heldOutSampleFrames);
    gathered.sampled.resize(gathered.count, 0);
    for (std::size_t position = 0; position < gathered.count; ++position)
        gathered.sampled[position] = slots[position] != NotSampled || heldOutSlots[position] != NotSampled ? 1 : 0;
    // The samples get their full size before the workers start: they write by slot, and growing a
    // vector meanwhile would move the elements under other threads.
    gathered.sample.resize(Taken(slots));
    gathered.sampleStored.resize(gathered.sample.size());
    gathered.heldOutSample.resize(Taken(heldOutSlots));
    gathered.heldOutSampleStored.resize(gathered.heldOutSample.size());
    std::vector<std::string> errors(gathered.count);

    // One state per worker, indexed by the worker number ForEachChunk passes. `workers` must be at
    // least 1, since the merge below starts from the first state.
    std::vector<WorkerState> states;
    states.reserve(workers);
    for (unsigned worker = 0; worker < workers; ++worker)
        states.push_back(WorkerState{{}, FrameJudge(DeviceColourRules(), tolerance), 0});
    const std::size_t done = ForEachChunk(
        gathered.count, workers, stop,
        [&](std::size_t first, std::size_t end, unsigned worker) {
            WorkerState& state = states[worker];
            for (std::size_t position = first; position < end; ++position) {
                const JudgedFile judged = state.device.JudgeFile(sources[position].path);
                const LoadedFrame& loaded = judged.loaded;
                if (!loaded.Ok()) {
                    // The frame's sample slot then keeps a default frame and its deviceAgrees
                    // stays 0, so a caller has to look at `unreadable` before using either.
                    errors[position] = loaded.error;
                    continue;
                }
                const Circle stored = StoredCircle(loaded.frame);
                // Counting a held-out frame here would let the fit learn from what it is later
                // measured on. A learnt frame whose R is 0 still adds its pixels to the histogram,
                // but not to learntCircles.
                if (!gathered.heldOut[position]) {
                    state.histogram.AddFrame(loaded.frame, stored);
                    state.learntCircles += stored.R != 0 ? 1 : 0;
                }
                if (const std::size_t slot = slots[position]; slot != NotSampled) {
                    gathered.sample[slot] = loaded.frame;
                    gathered.sampleStored[slot] = stored;
                }
                if (const std::size_t slot = heldOutSlots[position]; slot != NotSampled) {
                    gathered.heldOutSample[slot] = loaded.frame;
                    gathered.heldOutSampleStored[slot] = stored;
                }
                gathered.deviceAgrees[position] = CountsAsAgreement(judged.outcome.comparison.verdict) ? 1 : 0;
            }
        },
        progress);

    gathered.histogram = std::move(states.front().histogram);
    for (std::size_t worker = 1; worker < states.size(); ++worker)
        gathered.histogram.Merge(states[worker].histogram);
    for (const WorkerState& state : states)
        gathered.learntCircles += state.learntCircles;
    // Errors are kept by position, so firstError is that of the earliest source, whichever worker
    // failed first. The postfix increment counts every error while only the first finds 0.
    for (const std::string& error : errors)
        if (!error.empty() && gathered.unreadable++ == 0)
            gathered.firstError = error;
    gathered.complete = done == gathered.count;
    return gathered;
}
