// kalun-frame's handling of what a user hands it, on any bytes: a number list
// option ("X,Y" as --at takes it), a frame name, and a frame file of those
// bytes. Bad text is refused with a ToolError, never a crash; accepted numbers
// lie in their ranges; the loaded frame holds the file's first bytes and
// reports the file's length.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CommandArguments.h"
#include "FrameList.h"
#include "FrameName.h"
#include "LoadFrameOrThrow.h"
#include "ToolError.h"

namespace {

constexpr std::array<NumberRange, 2> PixelRanges{{{0, FrameWidth - 1}, {0, FrameHeight - 1}}};

void CheckNumberList(const std::string& text)
{
    try {
        const std::vector<int> numbers = ParseNumberList(text, PixelRanges, "--at", "X,Y");
        if (numbers.size() != PixelRanges.size())
            std::abort();
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] < PixelRanges[i].min || numbers[i] > PixelRanges[i].max)
                std::abort();
    } catch (const ToolError& error) {
        if (error.ExitCode() != ExitBadArguments)
            std::abort();
    }
}

// One file per fuzzing process, rewritten for every input.
std::string WriteScratch(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kalun-fuzz-input-" + std::to_string(::getpid()) + ".bin");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

void CheckLoadFrame(const std::uint8_t* data, std::size_t size)
{
    const LoadedFrame loaded = LoadFrameOrThrow(WriteScratch(data, size));
    const std::size_t taken = std::min(size, FrameBytes);
    const FrameLength expected = size < FrameBytes    ? FrameLength::Short
                                 : size == FrameBytes ? FrameLength::Complete
                                                      : FrameLength::Long;
    if (loaded.fileBytes != size || loaded.length != expected || !std::equal(data, data + taken, loaded.frame.begin()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckNumberList(text);
    IsFrameName(text);
    CheckLoadFrame(data, size);
    return 0;
}
