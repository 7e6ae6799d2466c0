#pragma once

#include <string>

#include "FrameLoad.h"

// Reads the frame file at `path` (any name). Throws ToolError naming the file
// and the reason when it cannot be opened or read (missing, a folder, ...).
LoadedFrame LoadFrame(const std::string& path);
