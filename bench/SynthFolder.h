#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameList.h"
#include "SynthScene.h"

namespace benchframes {

constexpr int SynthFolderFrames = 10000;
constexpr std::uint64_t SynthFolderSeed = 1;

// A temporary folder of synthetic frames kalun001.bin ..., removed with the
// object: by default the 10,000 frames of the default set of seed 1, written
// once per run and removed when the program ends.
class SynthFolder {
public:
    static const SynthFolder& Get()
    {
        static const SynthFolder folder;
        return folder;
    }

    SynthFolder(int frames, std::uint64_t seed, const SynthOptions& options)
        : m_path(std::filesystem::temp_directory_path() /
                 ("kalun-bench-synth-" + std::to_string(::getpid()) + "-" + std::to_string(seed)))
    {
        std::filesystem::create_directories(m_path);
        for (int number = 1; number <= frames; ++number) {
            const FrameData frame = MakeScene(seed, number, options).frame;
            std::ofstream(m_path / SynthFileName(number), std::ios::binary)
                .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        }
        m_sources = ListFrameSources({m_path.string()});
    }
    SynthFolder(const SynthFolder&) = delete;
    SynthFolder& operator=(const SynthFolder&) = delete;

    // The frames as a scan lists them: by number.
    const std::vector<FrameSource>& Sources() const { return m_sources; }

    ~SynthFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    SynthFolder() : SynthFolder(SynthFolderFrames, SynthFolderSeed, SynthOptions{}) {}

    std::filesystem::path m_path;
    std::vector<FrameSource> m_sources;
};

}  // namespace benchframes
