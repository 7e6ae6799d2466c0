#pragma once

#include <string>

#include "FrameLoad.h"

// LoadFrameFile for a command that cannot go on without the frame: throws
// ToolError naming the file and the reason when it cannot be opened or read
// (missing, a folder, ...).
LoadedFrame LoadFrameOrThrow(const std::string& path);
