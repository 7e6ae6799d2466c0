#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "SynthScene.h"

// A camera writing synthetic frames as the device's capture does.
struct LiveCamera {
    int framesPerSecond = 30;
    std::optional<int> count;  // none: until Ctrl+C or SIGTERM
    int firstNumber = 1;       // the number of the first frame written
    std::uint64_t seed = 1;
    SynthOptions scene;
};

// Writes frames firstNumber, firstNumber + 1, ... of `camera`'s scenes into
// `folder` at its rate, each straight into its kalun<N>.bin in a few write()
// calls with short pauses, so that a reader meets partial files, as it would
// a device's. Ctrl+C, SIGTERM, SIGHUP or a reader of standard output gone
// (SignalStop) ends it after the frame being written: no half frame is left
// behind. Calls
// `written` after each frame; returns how many were written. Throws ToolError
// when a frame cannot be written, and removes what was written of it.
int WriteLiveFrames(const std::filesystem::path& folder, const LiveCamera& camera,
                    const std::function<void(int number, const SynthScene& scene)>& written);
