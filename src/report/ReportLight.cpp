#include "ReportLight.h"

#include "FrameLoad.h"
#include "HelperThreads.h"
#include "ReportPage.h"
#include "SpreadPositions.h"

LightSample ReadLightSample(const std::vector<FrameSource>& sources)
{
    LightSample sample;
    for (const std::size_t position : SpreadPositions(sources.size(), LightSampleFrames)) {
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

ReportLight EstimateReportLight(const std::vector<FrameSource>& sources, const ReportHeading& heading,
                                const LightRange& range, unsigned threads,
                                const std::function<void(std::size_t done, std::size_t total)>& progress,
                                std::stop_token stop)
{
    const std::vector<FrameData> frames = ReadLightSample(sources).frames;
    const unsigned workers = WorkerCount(threads, frames.size());
    // Rules compared with themselves are re-lit once.
    const bool same = heading.against == heading.rules;
    const auto progressFrom = [&progress, total = (same ? 1 : 2) * frames.size()](std::size_t before) {
        return [&progress, total, before](std::size_t done) {
            if (progress)
                progress(before + done, total);
        };
    };
    ReportLight light;
    light.rules = EstimateUnderLight(frames, heading.rules, range, heading.tolerance, workers, progressFrom(0), stop);
    light.against = same ? light.rules
                         : EstimateUnderLight(frames, heading.against, range, heading.tolerance, workers,
                                              progressFrom(frames.size()), stop);
    return light;
}
