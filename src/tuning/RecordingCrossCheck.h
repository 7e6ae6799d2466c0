#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "FitRules.h"

// How rules fitted on the other recordings do on one recording.
struct RecordingCheck {
    std::string folder;  // the recording's folder, as its first frame names it
    std::size_t frames = 0;
    double agreement = 0;  // (agree + both empty) / frames
};

// Leave one recording out: for each recording, rules fitted on the others
// with `options`, judged on every frame of it. Frames of one folder are one
// recording (RecordingOfEach), so a recording made in another session, under
// another light, judges rules that never saw it, as the next session will.
struct CrossCheck {
    std::vector<RecordingCheck> recordings;
    double worst = 0;
    double mean = 0;    // over the recordings
    std::string error;  // "" unless a fit or a frame failed; then no figures
};

// Needs two recordings or more; with fewer there is nothing to leave out and
// the check is empty. A stop request ends it with an error.
CrossCheck LeaveOneRecordingOut(const std::vector<FrameSource>& sources, const FitOptions& options,
                                std::stop_token stop = {});
