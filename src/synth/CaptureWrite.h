#pragma once

#include <chrono>
#include <string>

#include "FrameData.h"
#include "OutputFile.h"

// Writes `frame` straight into `path` as a device's capture does: the file
// created or emptied, then `pieces` write() calls with `pause` between them,
// so that a reader meets it partial. Unlike OutputFile nothing is renamed
// into place: this is the writer a follower must cope with. On failure what
// was written is removed and the result says "cannot write <path>: <reason>".
FileWriteResult WriteAsCaptured(const std::string& path, const FrameData& frame, int pieces,
                                std::chrono::nanoseconds pause);
