#pragma once

// What the fitted rules are measured against: rules a person could make by
// hand (a percentile box of the target's pixels, a box picked on one frame)
// and the best rules a local search finds when it may look at the very frames
// it is judged on. Shared by the tuning tests and the fit benchmark.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "AgreementProbe.h"
#include "BoxFromPixels.h"
#include "CountCog.h"
#include "FrameList.h"
#include "FrameLoad.h"
#include "RulesAgreement.h"
#include "RulesRefinement.h"
#include "ScanVerdict.h"

namespace fitbaselines {

// A recording in memory: its frames and their stored circles.
struct HeldFrames {
    std::vector<FrameData> frames;
    std::vector<Circle> stored;
};

inline HeldFrames Hold(const std::vector<FrameSource>& sources)
{
    HeldFrames held;
    for (const FrameSource& source : sources) {
        const LoadedFrame loaded = LoadFrameFile(source.path);
        held.frames.push_back(loaded.frame);
        held.stored.push_back(StoredCircle(loaded.frame));
    }
    return held;
}

// The share of frames on which the detector with `rules` agrees, by CountCog itself.
inline double Agreement(const HeldFrames& held, const ColourRules& rules)
{
    const ColourTables tables(rules);
    CogResult result;
    std::size_t agreeing = 0;
    for (std::size_t frame = 0; frame < held.frames.size(); ++frame) {
        CountCog(held.frames[frame], FrameWidth, FrameHeight, rules, tables, result);
        agreeing += AgreesWithStored(held.stored[frame], result, DefaultTolerance) ? 1 : 0;
    }
    return held.frames.empty() ? 0 : static_cast<double>(agreeing) / static_cast<double>(held.frames.size());
}

// Nearest-rank percentile of `values` (sorted here).
inline std::uint8_t Percentile(std::vector<std::uint8_t>& values, double percent)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The 2nd to 98th percentile box of every pixel inside the stored circles,
// split at luma `highlightFrom` into a body box and a highlight box.
inline ColourRules PercentileRules(const HeldFrames& held, int highlightFrom = 180)
{
    std::vector<std::uint8_t> channels[2][3];
    for (std::size_t frame = 0; frame < held.frames.size(); ++frame) {
        const Circle circle = held.stored[frame];
        for (int y = 0; y < FrameHeight && circle.R != 0; ++y) {
            for (int x = 0; x < FrameWidth; ++x) {
                const int dx = x - circle.X, dy = y - circle.Y;
                if (dx * dx + dy * dy > circle.R * circle.R)
                    continue;
                const FrameData& bytes = held.frames[frame];
                const std::uint8_t colour[3] = {bytes[LumaOffset(x & ~1, y)], bytes[UOffset(x, y)],
                                                bytes[VOffset(x & ~1, y)]};
                const int part = colour[0] >= highlightFrom ? 1 : 0;
                for (int channel = 0; channel < 3; ++channel)
                    channels[part][channel].push_back(colour[channel]);
            }
        }
    }
    ColourRules rules;
    for (auto& part : channels) {
        if (part[0].empty())
            continue;
        ColourBox box;
        ColourRange* ranges[3] = {&box.Luma, &box.U, &box.V};
        for (int channel = 0; channel < 3; ++channel)
            *ranges[channel] = {Percentile(part[channel], 2), Percentile(part[channel], 98)};
        rules.Boxes.push_back(box);
    }
    return rules;
}

// One box from the pixels of a square picked on the ball of the first frame
// that holds one, as the tuning window's Pick makes it.
inline ColourRules PickedRules(const HeldFrames& held)
{
    for (std::size_t frame = 0; frame < held.frames.size(); ++frame) {
        const Circle circle = held.stored[frame];
        if (circle.R < 5)
            continue;
        const int half = circle.R * 7 / 10;
        const PixelRectangle square{circle.X - half, circle.Y - half, 2 * half + 1, 2 * half + 1};
        if (const std::optional<ColourBox> box = BoxFromPixels(held.frames[frame], square))
            return ColourRules{{*box}};
    }
    return {};
}

// The two boxes of `rules` that agree most often on `held`.
inline ColourRules BestPair(const HeldFrames& held, const ColourRules& rules)
{
    ColourRules best = rules;
    double bestAgreement = -1;
    for (std::size_t first = 0; first < rules.Boxes.size(); ++first) {
        for (std::size_t second = first + 1; second < rules.Boxes.size(); ++second) {
            const ColourRules pair{{rules.Boxes[first], rules.Boxes[second]}};
            if (const double agreement = Agreement(held, pair); agreement > bestAgreement) {
                bestAgreement = agreement;
                best = pair;
            }
        }
    }
    return best;
}

// The best rules a local search finds from each of `starts` when it is
// judged on `held` itself: an upper mark for rules with as many boxes.
inline ColourRules KnowingSearch(const HeldFrames& held, const std::vector<ColourRules>& starts, int margin = 48)
{
    const AgreementProbe probe(held.frames, held.stored, EnvelopeOf(starts, margin), DefaultTolerance);
    ScoredRules best;
    for (const ColourRules& start : starts) {
        const ScoredRules refined = RefineRules(probe, start, RefineLimits{}, AllSteps, {});
        if (best.rules.Boxes.empty() || refined.score > best.score)
            best = refined;
    }
    return best.rules;
}

}  // namespace fitbaselines
