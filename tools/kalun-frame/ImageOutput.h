#pragma once

#include <QImage>

#include <string>

#include "PictureImage.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// Enlargement factors --scale accepts.
inline constexpr int MinScale = 1;
inline constexpr int MaxScale = 32;

// Adds --scale N (MinScale..MaxScale) to `command`; `scale` holds the default.
CLI::Option* AddScaleOption(CLI::App& command, int& scale);

// The picture format for an output path, from its extension: "png" or "ppm"
// (case ignored). Anything else is refused with ToolError (bad arguments).
const char* ImageFormatFor(const std::string& path);

// Checks the output's extension, enlarges `image` by `scale` and writes it.
void SaveEnlarged(const QImage& image, int scale, const std::string& path);
