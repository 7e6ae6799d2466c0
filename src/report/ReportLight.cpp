/*
 * Reads a spread sample of the scanned frames, sorts it by recording, and works out for each
 * recording how both rule sets agree under changed light. The sample is drawn once over all
 * sources, so recordings share its limit instead of having one each. Every recording then goes
 * through up to three phases in turn: the estimate for the rules, the one for the against rules,
 * and the map. A running count of finished work joins the phases into one progress figure.
 */
#include "ReportLight.h"

#include "FrameLoad.h"
#include "HelperThreads.h"
#include "Recordings.h"
#include "ReportPage.h"
#include "SpreadPositions.h"

LightSample ReadLightSample(const std::vector<FrameSource>& sources, std::stop_token stop)
{
    const std::vector<std::size_t> positions = SpreadPositions(sources.size(), LightSampleFrames);
    LightSample sample;
    // Sized once: 600 frames are 8 MB, which growing would hold twice over.
    sample.frames.reserve(positions.size());
    // Runs parallel to the frames: frames[i] was read from sources[positions[i]]. Both grow only
    // after a successful load, so skipped frames leave no gap, and SplitByRecording relies on this
    // to find a frame's recording.
    sample.positions.reserve(positions.size());
    for (const std::size_t position : positions) {
        if (stop.stop_requested())
            break;
        if (!sources[position].error.empty())
            continue;
        const LoadedFrame loaded = LoadFrameFile(sources[position].path);
        if (loaded.Ok()) {
            sample.frames.push_back(loaded.frame);
            sample.positions.push_back(position);
        }
    }
    return sample;
}

namespace {

// The sample's frames of each recording, in the order recordings first appear.
struct RecordingFrames {
    std::string folder;
    std::vector<FrameData> frames;
};

std::vector<RecordingFrames> SplitByRecording(const std::vector<FrameSource>& sources, LightSample sample)
{
    const std::vector<std::size_t> recordingOf = RecordingOfEach(sources);
    std::vector<RecordingFrames> recordings(RecordingCount(recordingOf));
    // Goes over all sources, not just the sampled ones, so a recording with no frame in the sample
    // still has its name and an empty frame list, and keeps its place in the order.
    for (std::size_t position = 0; position < sources.size(); ++position)
        if (recordings[recordingOf[position]].folder.empty())
            recordings[recordingOf[position]].folder = RecordingFolder(sources[position]);
    for (std::size_t at = 0; at < sample.frames.size(); ++at)
        recordings[recordingOf[sample.positions[at]]].frames.push_back(sample.frames[at]);
    return recordings;
}

}  // namespace

ReportLight EstimateReportLight(const std::vector<FrameSource>& sources, const ReportHeading& heading,
                                const LightRange& range, unsigned threads,
                                const std::function<void(std::size_t done, std::size_t total)>& progress,
                                std::stop_token stop)
{
    const std::vector<RecordingFrames> recordings = SplitByRecording(sources, ReadLightSample(sources, stop));
    // Rules compared with themselves are re-lit once.
    const bool same = heading.against == heading.rules;
    std::vector<ColourRules> mapped{heading.rules};
    if (!same)
        mapped.push_back(heading.against);
    const LightGrid grid;
    // Must be the number of lights EstimateUnderLight goes through for this range, or progress
    // would not end at total.
    const std::size_t lights = LightsToEstimate(range).lights.size();
    // Each frame re-lit at every light of the estimate, once per rule set, and at every cell of the map.
    const std::size_t perFrame = lights * mapped.size() + GridCellCount(grid);
    std::size_t total = 0;
    for (const RecordingFrames& recording : recordings)
        total += recording.frames.size() * perFrame;
    std::size_t before = 0;
    // An estimate reports whole frames, so its count is multiplied by the lights per frame.
    // `before` is captured by reference and must advance only once a phase has ended. With 100
    // frames, 9 lights and two differing rule sets, the phases start at 0, 900 and 1800.
    const auto progressFrom = [&](std::size_t scale) {
        return [&progress, &before, total, scale](std::size_t done) {
            if (progress)
                progress(before + done * scale, total);
        };
    };
    ReportLight light{range, {}};
    for (const RecordingFrames& recording : recordings) {
        const std::size_t frames = recording.frames.size();
        const unsigned workers = WorkerCount(threads, frames);
        RecordingLight figures{recording.folder, {}, {}, {}};
        figures.rules = EstimateUnderLight(recording.frames, heading.rules, range, heading.tolerance, workers,
                                           progressFrom(lights), stop);
        before += frames * lights;
        // Equal rule sets share a copy of the figures; this phase then adds nothing to `before`,
        // matching the single entry in `mapped` that `total` was computed from.
        figures.against = same ? figures.rules
                               : EstimateUnderLight(recording.frames, heading.against, range, heading.tolerance,
                                                    workers, progressFrom(lights), stop);
        before += same ? 0 : frames * lights;
        // The map's count is already in frames re-lit at one cell, so it is added unscaled, unlike
        // the estimates' counts.
        figures.map = MapLight(
            recording.frames, mapped, grid, heading.tolerance, workers, {},
            [&](std::size_t done, std::size_t) {
                if (progress)
                    progress(before + done, total);
            },
            stop);
        before += frames * GridCellCount(grid);
        light.recordings.push_back(std::move(figures));
    }
    return light;
}
