#pragma once

#include <cstdint>
#include <vector>

#include "FrameData.h"
#include "PictureSurface.h"

// The centre-of-gravity detector. It counts the target-coloured pixels per
// column and per row, takes the longest stretch of busy columns and of busy
// rows as the blob's extent and reports its centre and radius; 0, 0, 0 means
// no acceptable blob. Its counts and runs are rewritten at every call and stay
// readable until the next.
class Cog06 {
public:
    // A column or row is busy when it holds more matches than this.
    static constexpr std::int32_t BusyAbove = 3;
    // Blobs with a radius up to this are too small to count.
    static constexpr int SmallestRejectedRadius = 2;

    // Classifies `frame` as a width x height image, marks every match on
    // `markSurface` in MarkColour, redraws both count plots and stores the
    // result in cogX, cogY, cogR. A size whose pixels lie outside `frame`
    // (or an empty one) gives 0, 0, 0 and draws nothing.
    void FindCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, std::uint8_t& cogX,
                 std::uint8_t& cogY, std::uint8_t& cogR, PictureSurface& markSurface, PictureSurface& columnPlot,
                 PictureSurface& rowPlot);

    const std::vector<std::int32_t>& SumX() const { return m_sumX; }
    const std::vector<std::int32_t>& SumY() const { return m_sumY; }
    std::int32_t StartX() const { return m_startX; }
    std::int32_t EndX() const { return m_endX; }
    std::int32_t StartY() const { return m_startY; }
    std::int32_t EndY() const { return m_endY; }

    // Whether the pixel with these bytes has the target colour.
    static bool Matches(std::uint8_t luma, std::uint8_t u, std::uint8_t v);

private:
    void Classify(const FrameData& frame, int width, int height, PictureSurface& markSurface);
    void Mark(int x, int y, PictureSurface& markSurface);
    void PlotColumns(PictureSurface& columnPlot, int height) const;
    void PlotRows(PictureSurface& rowPlot, int width) const;
    // Longest run of busy entries in `sums`; a later run as long as the
    // stored one replaces it.
    void FindRun(const std::vector<std::int32_t>& sums, std::int32_t& start, std::int32_t& end);
    bool FailsShapeCheck(int cogX, int cogY, int cogR) const;

    std::vector<std::int32_t> m_sumX;
    std::vector<std::int32_t> m_sumY;
    std::int32_t m_startX = 0;
    std::int32_t m_endX = 0;
    std::int32_t m_startY = 0;
    std::int32_t m_endY = 0;
    std::int32_t m_runLength = 0;
    bool m_inRun = false;
};
