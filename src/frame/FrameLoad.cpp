/*
 * Loads a frame into a fresh buffer and classes the file's length against FrameBytes. Errors get a
 * fixed prefix, which LoadFailureReason cuts off again for callers wanting the bare reason, while
 * LengthNote words the length class as a notice.
 */
#include "FrameLoad.h"

#include <algorithm>
#include <string_view>

#include "FrameFile.h"

namespace {

constexpr std::string_view CannotReadFrame = "cannot read frame ";

// With FrameBytes at 13827, a file of 13826 bytes is Short and one of 13828 is Long.
FrameLength LengthOf(std::uintmax_t fileBytes)
{
    if (fileBytes < FrameBytes)
        return FrameLength::Short;
    return fileBytes == FrameBytes ? FrameLength::Complete : FrameLength::Long;
}

}  // namespace

LoadedFrame LoadFrameFile(const std::string& path)
{
    LoadedFrame loaded;
    const FrameReadResult read = ReadFrameInto(path, loaded.frame);
    if (!read.ok) {
        loaded.error = std::string(CannotReadFrame) + read.error;
        return loaded;
    }
    // A pipe or a device has no length: only the bytes read are known.
    loaded.fileBytes = read.fileBytes.value_or(read.bytesRead);
    // Where the bytes read stand in for the length, the result is never Long, as they stop at
    // FrameBytes.
    loaded.length = LengthOf(loaded.fileBytes);
    return loaded;
}

std::string LoadFailureReason(const LoadedFrame& loaded)
{
    // After a successful load the error is empty; the min then starts at 0, where substr would
    // otherwise throw.
    return loaded.error.substr(std::min(loaded.error.size(), CannotReadFrame.size()));
}

std::string ByteCount(std::uintmax_t bytes)
{
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

const char* FrameLengthName(FrameLength length)
{
    switch (length) {
    case FrameLength::Short:
        return "short";
    case FrameLength::Long:
        return "long";
    case FrameLength::Complete:
        break;
    }
    return "complete";
}

std::string LengthNote(const LoadedFrame& loaded)
{
    const std::string bytes = ByteCount(loaded.fileBytes);
    if (loaded.length == FrameLength::Short)
        return "short file (" + bytes + "): the missing bytes read as 0";
    if (loaded.length == FrameLength::Long)
        return "long file (" + bytes + "): only the first " + std::to_string(FrameBytes) + " read";
    // A complete frame needs no notice, so callers can test for an empty string.
    return {};
}
