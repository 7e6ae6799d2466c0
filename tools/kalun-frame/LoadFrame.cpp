/*
 * Loads a frame file and turns a failed load into a ToolError with the loader's message.
 */
#include "LoadFrame.h"

#include "ToolError.h"

LoadedFrame LoadFrame(const std::string& path)
{
    LoadedFrame loaded = LoadFrameFile(path);
    if (!loaded.Ok())
        throw ToolError(loaded.error);
    return loaded;
}
