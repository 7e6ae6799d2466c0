#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameName.h"
#include "SampleFrame.h"

namespace benchframes {

constexpr int FolderFrames = 10000;

// A temporary folder of frame files kalun0.bin, kalun1.bin, ..., written once
// per run and removed when the program ends.
class FrameFolder {
public:
    static const FrameFolder& Get()
    {
        static const FrameFolder folder;
        return folder;
    }

    std::string FramePath(int number) const { return (m_path / FrameFileName(std::to_string(number))).string(); }

    ~FrameFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    FrameFolder() : m_path(std::filesystem::temp_directory_path() / ("kalun-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_path);
        FrameData frame = benchframes::SampleFrame();
        for (int number = 0; number < FolderFrames; ++number) {
            frame[CircleXOffset] = static_cast<std::uint8_t>(number);  // files differ
            std::ofstream(FramePath(number), std::ios::binary)
                .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        }
    }

    std::filesystem::path m_path;
};

// The largest resident memory of this process so far.
inline long PeakResidentKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's resident memory now, from /proc/self/status, in KiB.
inline long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        long kib = 0;
        if (word == "VmRSS:" && status >> kib)
            return kib;
    }
    return 0;
}

// User and system time of every thread of the process so far, in ms: on a
// machine shared with other work the wall clock of a threaded run says little,
// and this shows what the threads cost together.
inline double ProcessCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace benchframes
