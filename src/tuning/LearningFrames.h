#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "Circle.h"
#include "ColourHistogram.h"
#include "FrameData.h"
#include "FrameList.h"

// Whether the frame at `position` (0 for the first) of `frames` is kept out of
// the fit: one frame of each whole run of holdOutEvery frames, none when
// holdOutEvery is 0. Its place in the run is drawn by a fixed hash of the
// run's index, so the held-out frames follow no period of the recording (a
// synthetic set repeats its scene kinds every few frames, a real one may
// alternate scenes) yet the same frames are held out on every run.
bool IsHeldOut(std::size_t position, std::size_t frames, int holdOutEvery);

// What one pass over a recording gathers for the fit: the colour counts of
// the frames learnt from, whether the device's rules agree on each frame, a
// sample of the learnt frames, evenly spread and at most `sampleFrames`, kept
// whole so the candidates can be compared on them, and likewise at most
// `heldOutSampleFrames` of the held-out frames, which the chosen rules are
// measured on and which are re-lit for the estimate under light. Only the
// samples are kept: a frame's 14 KiB of fresh memory cost more to touch than
// the file to read again.
struct LearningFrames {
    std::size_t count = 0;
    std::vector<std::uint8_t> heldOut;       // 1 where the frame is kept out of the fit
    std::vector<std::uint8_t> deviceAgrees;  // 1 where the device's rules agree with the stored circle
    std::size_t learntCircles = 0;           // learnt frames whose stored circle has an R
    ColourHistogram histogram;               // of the learnt frames
    std::vector<std::uint8_t> sampled;       // 1 where the frame is in either sample
    std::vector<FrameData> sample;           // learnt frames, in order
    std::vector<Circle> sampleStored;        // their stored circles
    std::vector<FrameData> heldOutSample;    // held-out frames, in order
    std::vector<Circle> heldOutSampleStored;  // their stored circles
    std::string firstError;                  // the first unreadable frame's error, in order
    std::size_t unreadable = 0;
    bool complete = false;  // false when a stop request cut the pass short
};

// Reads every source once, on `workers` threads, and gathers the above.
// `progress` is called on the calling thread with the frames read so far.
// A worker's exception is thrown here once every worker has ended, as
// ForEachChunk throws it.
LearningFrames GatherLearningFrames(const std::vector<FrameSource>& sources, int holdOutEvery, std::size_t sampleFrames,
                                    std::size_t heldOutSampleFrames, double tolerance, unsigned workers,
                                    const std::function<void(std::size_t done)>& progress, std::stop_token stop);
