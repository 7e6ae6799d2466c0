#include "LightRangeSample.h"

#include <algorithm>

#include "ParallelChunks.h"

LearningFrames SpreadOverLight(const LearningFrames& gathered, const LightRange& range, std::size_t frames,
                               unsigned workers, const std::stop_token& stop)
{
    const std::vector<LightChange> lights = CornersAndCentre(range);
    const std::size_t kept = gathered.sample.size();
    // Every stride-th frame of the sample is judged, under every light.
    const std::size_t stride = std::max<std::size_t>(1, (kept * lights.size() + frames - 1) / frames);
    const std::size_t judged = (kept + stride - 1) / stride;
    LearningFrames spread = gathered;
    spread.sample.assign(judged * lights.size(), FrameData{});
    spread.sampleStored.assign(judged * lights.size(), Circle{});
    std::vector<ColourHistogram> histograms(workers);
    ForEachChunk(kept, workers, stop, [&](std::size_t first, std::size_t end, unsigned worker) {
        for (std::size_t frame = first; frame < end; ++frame) {
            const Circle stored = gathered.sampleStored[frame];
            for (std::size_t light = 0; light < lights.size(); ++light) {
                FrameData relit = gathered.sample[frame];
                RelightFrame(relit, lights[light]);
                histograms[worker].AddFrame(relit, stored);
                if (frame % stride == 0) {
                    const std::size_t slot = frame / stride * lights.size() + light;
                    spread.sample[slot] = relit;
                    spread.sampleStored[slot] = stored;
                }
            }
        }
    });
    spread.histogram = std::move(histograms.front());
    for (std::size_t worker = 1; worker < histograms.size(); ++worker)
        spread.histogram.Merge(histograms[worker]);
    return spread;
}
