/*
 * Gives the caller a loaded frame or throws the loader's message as a ToolError.
 */
#include "LoadFrameOrThrow.h"

#include "ToolError.h"

LoadedFrame LoadFrameOrThrow(const std::string& path)
{
    LoadedFrame loaded = LoadFrameFile(path);
    if (!loaded.Ok())
        throw ToolError(loaded.error);
    return loaded;
}
