#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "OutputFile.h"

class QImage;

// Refuses (ToolError, bad arguments) to write `output` when it names the same
// file as `input`: the input would be lost.
void RefuseOverwritingInput(const std::string& input, const std::string& output);

// Throws ToolError (exit 1) with the write's "cannot write <path>: <reason>"
// unless it succeeded.
void ThrowUnlessWritten(const FileWriteResult& result);

// Writes `bytes` to `path` whole or not at all (OutputFile); throws ToolError
// "cannot write <path>: <reason>".
void SaveBytes(const std::string& path, std::span<const std::uint8_t> bytes, WaitForDisk wait = WaitForDisk::Yes);

// Writes `text` to `path` the same way.
void SaveText(const std::string& path, std::string_view text);

// Writes `image` to `path` in `format` ("png", "ppm") the same way.
void SaveImage(const QImage& image, const std::string& path, const char* format);
