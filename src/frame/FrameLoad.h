#pragma once

#include <cstdint>
#include <string>

#include "FrameData.h"

// How a frame file's length compares with FrameBytes. A short file loads with
// the missing bytes 0; the bytes of a long one past the frame are ignored.
enum class FrameLength { Short, Complete, Long };

// A frame read from a file, with what the file held.
struct LoadedFrame {
    FrameData frame{};
    std::uintmax_t fileBytes = 0;  // the file's length (for a non-regular file: the bytes read)
    FrameLength length = FrameLength::Complete;
    std::string error;  // "cannot read frame <file>: <reason>" when it could not be read

    bool Ok() const { return error.empty(); }
};

// Reads the frame file at `path` (any name); on failure only `error` is set.
LoadedFrame LoadFrameFile(const std::string& path);

// A failed load's `error` without its opening words, "<file>: <reason>", for
// a window that says what failed in its own words.
std::string LoadFailureReason(const LoadedFrame& loaded);

// "1 byte", "0 bytes", "13827 bytes".
std::string ByteCount(std::uintmax_t bytes);

// "short", "complete" or "long".
const char* FrameLengthName(FrameLength length);

// What a file of another length than a frame's means for what was read, e.g.
// "short file (100 bytes): the missing bytes read as 0"; "" for a complete one.
std::string LengthNote(const LoadedFrame& loaded);
