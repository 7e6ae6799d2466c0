#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Circle.h"
#include "FrameData.h"

namespace testframes {

// Bytes of one 4-byte group: U, luma of the even pixel, V, luma of the odd one.
struct Group {
    std::uint8_t u = 0;
    std::uint8_t luma = 0;
    std::uint8_t v = 0;
};

// A target-coloured group that meets the lit rule.
inline constexpr Group LitGroup{80, 100, 110};

// Fills groups firstGroup..lastGroup of rows firstRow..lastRow.
inline void FillGroups(FrameData& frame, int firstRow, int lastRow, int firstGroup, int lastGroup, Group group)
{
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int k = firstGroup; k <= lastGroup; ++k) {
            const std::size_t at = RowOffset(y) + 4 * static_cast<std::size_t>(k);
            frame[at] = group.u;
            frame[at + 1] = group.luma;
            frame[at + 2] = group.v;
            frame[at + 3] = group.luma;
        }
    }
}

inline FrameData FrameWithGroups(int firstRow, int lastRow, int firstGroup, int lastGroup, Group group = LitGroup)
{
    FrameData frame{};
    FillGroups(frame, firstRow, lastRow, firstGroup, lastGroup, group);
    return frame;
}

// The detector's ball scene (it finds 25, 34, 5) with `stored` in the trailer.
inline FrameData BallWithStoredCircle(Circle stored)
{
    FrameData frame = FrameWithGroups(30, 39, 10, 15);
    SetStoredCircle(frame, stored);
    return frame;
}

// A frame whose every byte differs from its neighbours: byte i holds i mod 251.
inline FrameData CountingFrame()
{
    FrameData frame{};
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(i % 251);
    return frame;
}

// A fresh, empty folder below the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir()
    {
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0;; ++attempt) {
            m_path = base / ("kalun-test-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const auto path = m_path / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> Bytes(const FrameData& frame, std::size_t count = FrameBytes)
{
    return std::vector<std::uint8_t>(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace testframes
