#pragma once

#include "CogResult.h"
#include "PictureSurface.h"

// Marks every match on `markSurface` in MarkColour and redraws both count
// plots: a column's count is drawn down from the top of `columnPlot`, a
// row's to the right across `rowPlot`, scaled by the image's height and
// width. Draws nothing when the result classified nothing.
void DrawCog(const CogResult& result, PictureSurface& markSurface, PictureSurface& columnPlot, PictureSurface& rowPlot);
