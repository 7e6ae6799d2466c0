#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FrameData.h"

// A frame's name is FrameNamePrefix + its number + FrameNameSuffix.
inline constexpr std::string_view FrameNamePrefix = "kalun";
inline constexpr std::string_view FrameNameSuffix = ".bin";

// The name of frame number `typed`: "kalun" + the text exactly as typed + ".bin",
// a path relative to the current directory.
std::string FrameFileName(std::string_view typed);

// What reading a frame file came to. On failure `error` names the file and the
// reason, e.g. "kalun7.bin: No such file or directory".
struct FrameReadResult {
    bool ok = false;
    std::size_t bytesRead = 0;  // bytes taken from the file, at most FrameBytes
    // The file's whole length, known for regular files only (not for pipes or devices).
    std::optional<std::uint64_t> fileBytes;
    std::string error;
};

// Reads the first FrameBytes bytes of the file at `path` into `frame`. A shorter
// file supplies what it has and the rest of the frame is 0; bytes past the
// frame are never read. On failure `frame` is left exactly as it was.
FrameReadResult ReadFrame(const std::string& path, FrameData& frame);
