#pragma once

#include "FrameConstants.h"

// The drawing areas of the detector's two count plots, shared by the window
// and the tools so both draw them alike: the column plot lies under the
// picture, as wide as a frame; the row plot beside it, as tall as a frame.
inline constexpr int CountPlotBreadth = 40;
inline constexpr int ColumnPlotWidth = FrameWidth;
inline constexpr int ColumnPlotHeight = CountPlotBreadth;
inline constexpr int RowPlotWidth = CountPlotBreadth;
inline constexpr int RowPlotHeight = FrameHeight;
