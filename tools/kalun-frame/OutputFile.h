#pragma once

#include <cstdint>
#include <span>
#include <string>

class QImage;

// Refuses (ToolError, bad arguments) to write `output` when it names the same
// file as `input`: the input would be lost.
void RefuseOverwritingInput(const std::string& input, const std::string& output);

// Writes `bytes` to `path` through a temporary file renamed over it at the end,
// so a failed write leaves any earlier file of that name whole. Throws
// ToolError "cannot write <path>: <reason>".
void SaveBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes `image` to `path` in `format` ("png", "ppm") the same way.
void SaveImage(const QImage& image, const std::string& path, const char* format);
