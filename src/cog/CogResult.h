#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ColourRules.h"

// The first reason the detector gave 0, 0, 0.
enum class CogRejection {
    None,            // a circle was found
    NoBusyRun,       // no column, or no row, holds more than BusyAbove matches
    ShapeCheck,      // a count at the centre lies outside CogR / 2 .. 3 x CogR
    RadiusTooSmall,  // CogR is at most SmallestRejectedRadius
};

// An inclusive stretch of columns or rows.
struct CogRun {
    std::int32_t Start = 0;
    std::int32_t End = 0;

    friend bool operator==(const CogRun&, const CogRun&) = default;
};

// One count at the centre that broke the shape check.
struct CogShapeFailure {
    bool InRows = false;      // SumY[Index] when true, SumX[Index] when false
    int Index = 0;            // the centre's row or column
    std::int32_t Count = 0;   // the matches there
    bool BelowHalf = false;   // Count < CogR / 2; otherwise Count > 3 x CogR

    friend bool operator==(const CogShapeFailure&, const CogShapeFailure&) = default;
};

// A pixel of the image, by column and row.
struct CogPixel {
    std::uint8_t X = 0;
    std::uint8_t Y = 0;

    friend bool operator==(const CogPixel&, const CogPixel&) = default;
};

// Everything the detector worked out for one frame, counted before anything
// is drawn. The counts and runs hold for every size; a size whose pixels lie
// outside the frame classifies nothing (Classified false).
struct CogResult {
    int Width = 0;
    int Height = 0;
    bool Classified = false;            // the size fitted the frame and its pixels were read
    std::vector<std::int32_t> SumX;     // matches per column, Width entries
    std::vector<std::int32_t> SumY;     // matches per row, Height entries
    std::vector<std::uint8_t> Matched;  // Width x Height, row by row, 1 where the pixel matched
    std::vector<CogPixel> MatchedPixels; // the same matches as a list, row by row
    CogRun Columns;                     // the longest busy run of columns (a later equal run wins)
    CogRun Rows;                        // the same for rows
    // Centre and radius from the runs, before the shape and radius checks.
    int CentreX = 0;
    int CentreY = 0;
    int Radius = 0;
    // What is reported: the centre and radius, or 0, 0, 0 when rejected.
    std::uint8_t CogX = 0;
    std::uint8_t CogY = 0;
    std::uint8_t CogR = 0;

    // Why 0, 0, 0. NoBusyRun stands alone; otherwise every failed check is
    // listed below (a frame can fail both) and Rejection names the first.
    CogRejection Rejection = CogRejection::None;
    std::int32_t MostInColumn = 0;              // the largest SumX entry (0 when none)
    std::int32_t MostInRow = 0;                 // the largest SumY entry
    std::int32_t BusyAbove = DefaultBusyAbove;  // the threshold the counts were judged by
    std::vector<CogShapeFailure> ShapeFailures; // rows' count first, each bound below before above
    bool ShapeCheckFailed = false;
    bool RadiusTooSmall = false;

    // Whether a circle was reported.
    bool Found() const { return Rejection == CogRejection::None; }

    friend bool operator==(const CogResult&, const CogResult&) = default;
};
