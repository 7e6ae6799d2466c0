#include "LightRangeSample.h"

#include <algorithm>

LearningFrames SpreadOverLight(const LearningFrames& gathered, const LightRange& range, std::size_t frames)
{
    const std::vector<LightChange> lights = CornersAndCentre(range);
    const std::size_t kept = gathered.sample.size();
    // Every stride-th frame of the sample is judged, under every light.
    const std::size_t stride = std::max<std::size_t>(1, (kept * lights.size() + frames - 1) / frames);
    LearningFrames spread = gathered;
    spread.histogram = ColourHistogram();
    spread.sample.clear();
    spread.sampleStored.clear();
    for (std::size_t frame = 0; frame < kept; ++frame) {
        const Circle stored = gathered.sampleStored[frame];
        for (const LightChange& light : lights) {
            FrameData relit = gathered.sample[frame];
            RelightFrame(relit, light);
            spread.histogram.AddFrame(relit, stored);
            if (frame % stride == 0) {
                spread.sample.push_back(relit);
                spread.sampleStored.push_back(stored);
            }
        }
    }
    return spread;
}
