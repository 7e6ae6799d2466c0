#pragma once

#include <cstdint>
#include <string>

#include "Cog06.h"
#include "FrameData.h"
#include "PictureSurface.h"

// How a frame file's length compares with FrameBytes. A short file loads with
// the missing bytes 0; the bytes of a long one past the frame are ignored.
enum class FrameLength { Short, Complete, Long };

// A frame read from a file, with what the file held.
struct LoadedFrame {
    FrameData frame{};
    std::uintmax_t fileBytes = 0;  // the file's length (for a non-regular file: the bytes read)
    FrameLength length = FrameLength::Complete;
};

// Reads the frame file at `path` (any name). Throws ToolError naming the file
// and the reason when it cannot be opened or read (missing, a folder, ...).
LoadedFrame LoadFrame(const std::string& path);

// "1 byte", "0 bytes", "13827 bytes".
std::string ByteCount(std::uintmax_t bytes);

// "short", "complete" or "long".
const char* FrameLengthName(FrameLength length);

// The circle the device stored in the frame's trailer.
struct Circle {
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint8_t R = 0;

    friend bool operator==(const Circle&, const Circle&) = default;
};

Circle StoredCircle(const FrameData& frame);

// Drawing areas of the window's plots: the column plot PictureSumX and the row plot PictureSumY.
inline constexpr int ColumnPlotWidth = FrameWidth;
inline constexpr int ColumnPlotHeight = 40;
inline constexpr int RowPlotWidth = 40;
inline constexpr int RowPlotHeight = FrameHeight;

// What the window holds after Load and Cog on one frame: PictureCog shows the
// converted frame with the detector's marks, PictureSumX and PictureSumY the
// count plots, and the detector's counts and runs stay readable.
class DetectorRun {
public:
    explicit DetectorRun(const FrameData& frame);

    DetectorRun(const DetectorRun&) = delete;
    DetectorRun& operator=(const DetectorRun&) = delete;

    Circle Stored() const { return m_stored; }
    // CogX, CogY, CogR; 0, 0, 0 when no acceptable blob was found.
    Circle Result() const { return m_result; }
    const Cog06& Detector() const { return m_detector; }
    const std::vector<std::int32_t>& SumX() const { return m_detector.SumX(); }
    const std::vector<std::int32_t>& SumY() const { return m_detector.SumY(); }

    const PictureSurface& PictureCog() const { return m_pictureCog; }
    const PictureSurface& PictureSumX() const { return m_pictureSumX; }
    const PictureSurface& PictureSumY() const { return m_pictureSumY; }

private:
    PictureSurface m_pictureCog{FrameWidth, FrameHeight};
    PictureSurface m_pictureSumX{ColumnPlotWidth, ColumnPlotHeight};
    PictureSurface m_pictureSumY{RowPlotWidth, RowPlotHeight};
    Cog06 m_detector;
    Circle m_stored;
    Circle m_result;
};
