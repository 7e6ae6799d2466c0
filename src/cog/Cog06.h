#pragma once

#include <cstdint>
#include <vector>

#include "CogResult.h"
#include "ColourRules.h"
#include "FrameData.h"
#include "PictureSurface.h"

// The centre-of-gravity detector. It counts the target-coloured pixels per
// column and per row, takes the longest stretch of busy columns and of busy
// rows as the blob's extent and reports its centre and radius; 0, 0, 0 means
// no acceptable blob. Its result (counts, runs, reasons) is rewritten at
// every call and stays readable until the next.
class Cog06 {
public:
    // The device's thresholds, those of DeviceColourRules().
    static constexpr std::int32_t BusyAbove = DefaultBusyAbove;
    static constexpr int SmallestRejectedRadius = DefaultSmallestRejectedRadius;

    // Detects with `rules`, which must be valid (RulesProblem empty).
    explicit Cog06(ColourRules rules = DeviceColourRules());

    // Replaces the rules (which must be valid) for the next calls.
    void SetRules(ColourRules rules);
    const ColourRules& Rules() const { return m_rules; }

    // Classifies `frame` as a width x height image, marks every match on
    // `markSurface` in MarkColour, redraws both count plots and stores the
    // result in cogX, cogY, cogR. A size whose pixels lie outside `frame`
    // (or an empty one) gives 0, 0, 0 and draws nothing.
    void FindCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, std::uint8_t& cogX,
                 std::uint8_t& cogY, std::uint8_t& cogR, PictureSurface& markSurface, PictureSurface& columnPlot,
                 PictureSurface& rowPlot);

    // Counts only, drawing nothing; the result is then in Result().
    const CogResult& Count(const FrameData& frame, std::uint8_t width, std::uint8_t height);

    const CogResult& Result() const { return m_result; }
    const std::vector<std::int32_t>& SumX() const { return m_result.SumX; }
    const std::vector<std::int32_t>& SumY() const { return m_result.SumY; }
    std::int32_t StartX() const { return m_result.Columns.Start; }
    std::int32_t EndX() const { return m_result.Columns.End; }
    std::int32_t StartY() const { return m_result.Rows.Start; }
    std::int32_t EndY() const { return m_result.Rows.End; }

    // Whether the pixel with these bytes has the target colour by the device's rules.
    static bool Matches(std::uint8_t luma, std::uint8_t u, std::uint8_t v);

private:
    ColourRules m_rules;
    ColourTables m_tables;
    CogResult m_result;
};
