#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "FrameLoad.h"
#include "PixelReadout.h"

namespace CLI {
class App;
}

// A pixel position given on the command line.
struct PixelPosition {
    int x = 0;
    int y = 0;
};

// Reads "X,Y" for --at: whole numbers inside the FrameWidth x FrameHeight
// image. Throws ToolError (bad arguments) otherwise.
PixelPosition ParsePixelPosition(const std::string& text);

// The readout the window shows for the pixel at `position`, under its captions.
PixelReadout ReadoutAt(const FrameData& frame, PixelPosition position);

// What info prints for a frame file: its size and length, the stored circle,
// and with `at` the readout of that pixel. One "name  value" line each.
std::string InfoText(const std::string& path, const LoadedFrame& loaded, std::optional<PixelPosition> at);

// What info --json prints for a frame file, one object: "file", "size" (the
// file's length), "length" ("short", "complete", "long"), "circle", and with
// `at` a "pixel" {"x", "y", "luma", "u", "v"} whose bytes are named by their
// role in the file, as rules files name them: "u" is the chroma byte at a row
// offset divisible by 4, the one the readout shows under "V".
nlohmann::ordered_json InfoJson(const std::string& path, const LoadedFrame& loaded, std::optional<PixelPosition> at);

// kalun-frame info FRAME [--at X,Y] [--json]
void AddInfoCommand(CLI::App& app);
