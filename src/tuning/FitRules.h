#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "FrameList.h"
#include "LightEstimate.h"
#include "MatchedShares.h"
#include "ScanVerdict.h"

struct FitOptions {
    std::size_t boxes = MaxColourBoxes;   // the most boxes the fitted rules may have, 1 to MaxColourBoxes
    int holdOutEvery = 5;                 // every this-th frame is kept out of the fit; 0 keeps none out
    double tolerance = DefaultTolerance;  // pixels, as the scan compares
    unsigned threads = 0;                 // 0: one per core
    bool thresholds = false;              // also choose busyAbove and smallestRejectedRadius; else the device's
    // The light the rules must hold under, relative to the frames' own; none:
    // the frames' own light only.
    std::optional<LightRange> light;
};

// Agreement on one set of frames: the frames that agree (agree + both
// empty), and their rates of the frames.
struct FitAgreement {
    double fitted = 0;
    double device = 0;
    std::size_t fittedAgreeing = 0;
    std::size_t deviceAgreeing = 0;
    std::size_t frames = 0;
};

// Why a fit gave no rules.
enum class FitFailure {
    None,
    BadOptions,      // options outside their ranges
    NoFrames,        // nothing to learn from: no sources, or a source that names no frame
    NoCircles,       // no frame learnt from holds a circle
    NoTargetColour,  // no colour is more often inside the circles than outside
    Unreadable,      // a frame could not be read
    Stopped,         // a stop request ended the fit
};

struct FitReport {
    ColourRules rules;
    FitAgreement learnt;   // on the frames the fit learnt from
    FitAgreement heldOut;  // on the frames kept out of it
    // Which pixels the device's rules and the fitted ones match, on the
    // sample of learnt frames the search judges by.
    MatchedShares deviceShares;
    MatchedShares fittedShares;
    std::size_t sampleFrames = 0;
    // The held-out frames (up to 600, evenly spread) re-lit across the
    // light range fitted for, or ChangingLight when the fit was for the
    // frames' own light only.
    LightEstimate underLight;
    // The same frames re-lit across ChangingLight, whatever the range fitted
    // for: the figure that compares two fits.
    LightEstimate underReference;
    bool fittedForLightRange = false;  // options.light was given
    // The recordings (folders) the frames came from: with one, every figure
    // above holds for its light only.
    std::size_t recordings = 0;
    std::string error;  // "" when rules were fitted
    FitFailure failure = FitFailure::None;

    bool Ok() const { return failure == FitFailure::None; }
};

// Learns colour rules from frames whose trailers hold the expected circle:
// the pixels inside a circle are the target, all others (and every pixel of a
// frame whose circle is 0, 0, 0) are not. One pass over the frames gathers the
// colour counts the box search works on; the detector then judges each
// candidate by its agreement on a sample of the learnt frames, refines the
// best ones against that agreement, and the chosen rules are measured on
// every frame (those outside the samples read again). With a light range the
// candidates are proposed and judged on the sample re-lit across it (see
// SpreadOverLight); a range under which no colour is more often inside the
// circles than outside fails as a recording without a target colour does.
// Last, the sample of held-out frames, kept from the first pass, is judged
// re-lit across ChangingLight and across the range (see EstimateUnderLight).
// `progress(done, total)` is called on the calling thread through every
// stage, from 0 to total, never going back. A stop request ends the fit
// within a few tens of milliseconds in any stage. Every frame must be readable; none
// is skipped. A report tells why the input gave no rules; a worker's failure
// is thrown instead, as every pool of the core throws it (HelperThreads):
// std::bad_alloc from any thread, or ThreadStartError, once all have ended.
FitReport FitRules(const std::vector<FrameSource>& sources, const FitOptions& options,
                   std::function<void(std::size_t done, std::size_t total)> progress = {}, std::stop_token stop = {});
