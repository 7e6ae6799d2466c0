#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FrameData.h"

// What reading a frame file came to. On failure `error` names the file and the
// reason, e.g. "kalun7.bin: No such file or directory".
struct FrameReadResult {
    bool ok = false;
    std::size_t bytesRead = 0;  // bytes taken from the file, at most FrameBytes
    // The file's whole length, known for regular files only (not for pipes or devices).
    std::optional<std::uint64_t> fileBytes;
    std::string error;
};

// Reads the first FrameBytes bytes of the file at `path` into the caller's
// `frame` (the viewer's one buffer). A shorter file supplies what it has and
// the rest of the frame is 0; bytes past the frame are never read. On failure
// `frame` is left exactly as it was. LoadFrameFile builds on it for a caller
// that wants a fresh frame with what the file's length means.
FrameReadResult ReadFrameInto(const std::string& path, FrameData& frame);
