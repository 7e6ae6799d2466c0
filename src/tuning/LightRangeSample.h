#pragma once

#include <stop_token>

#include "LearningFrames.h"
#include "LightChange.h"

// The learning frames as the fit over a light range sees them: frames of the
// sample, evenly spread, each re-lit at every one of the range's corners and
// its centre, at most `frames` in all, so every light of the range weighs
// the same in judging the candidates. The colour counts that propose the
// candidates are those of the whole sample under every one of those lights:
// the colours the target takes across the range, not only the recording's
// own. Everything else is as gathered. The frames are re-lit on `workers`
// threads; a stop request leaves the rest undone, for the caller to drop.
LearningFrames SpreadOverLight(const LearningFrames& gathered, const LightRange& range, std::size_t frames,
                               unsigned workers, const std::stop_token& stop);
