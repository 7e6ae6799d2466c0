#pragma once

#include "CogPlots.h"
#include "FrameConstants.h"
#include "PictureSurface.h"

namespace testframes {

// The window's three pictures, in memory.
struct Pictures {
    PictureSurface cog{FrameWidth, FrameHeight};
    PictureSurface sumX{ColumnPlotWidth, ColumnPlotHeight};
    PictureSurface sumY{RowPlotWidth, RowPlotHeight};
};

}  // namespace testframes
