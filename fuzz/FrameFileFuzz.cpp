// Reading a frame file of any bytes and any length: the frame holds the
// file's first FrameBytes bytes and 0 after a short file's end, and the read
// reports how many bytes it took.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameFile.h"

namespace {

// One file per fuzzing process, rewritten for every input.
class ScratchFile {
public:
    ScratchFile()
        : m_path(std::filesystem::temp_directory_path() / ("kalun-fuzz-" + std::to_string(::getpid()) + ".bin"))
    {
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

    std::string Write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return m_path.string();
    }

private:
    std::filesystem::path m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch;
    FrameData frame;
    frame.fill(0xEE);  // whatever the last frame left
    const FrameReadResult result = ReadFrameInto(scratch.Write(data, size), frame);
    const std::size_t taken = std::min(size, FrameBytes);
    if (!result.ok || result.bytesRead != taken || !std::equal(data, data + taken, frame.begin()) ||
        !std::all_of(frame.begin() + static_cast<std::ptrdiff_t>(taken), frame.end(), [](auto b) { return b == 0; }))
        std::abort();
    return 0;
}
