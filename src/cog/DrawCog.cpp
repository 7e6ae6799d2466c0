#include "DrawCog.h"

#include <cstddef>
#include <span>
#include <vector>

#include "PixelQuad.h"
#include "Rgb.h"

namespace {

// Each match as PlotPoint would set it, a pixel outside the drawing area
// dropped, with one Repaint for all of them rather than one per match.
void MarkMatches(const std::vector<CogPixel>& pixels, PictureSurface& markSurface)
{
    const PixelQuad mark{MarkColour.Blue, MarkColour.Green, MarkColour.Red, OpaqueReserved};
    bool marked = false;
    int lineY = -1;  // the pixels come row by row: one ScanLine per row
    std::span<PixelQuad> line;
    for (const CogPixel pixel : pixels) {
        if (pixel.X >= markSurface.Width() || pixel.Y >= markSurface.Height())
            continue;
        if (pixel.Y != lineY) {
            lineY = pixel.Y;
            line = markSurface.ScanLine(lineY);
        }
        line[pixel.X] = mark;
        marked = true;
    }
    if (marked)
        markSurface.Repaint();
}

// A column without matches sits on the top line, fuller columns lower.
void PlotColumns(const CogResult& result, PictureSurface& columnPlot)
{
    columnPlot.Clear();
    for (std::size_t x = 0; x < result.SumX.size(); ++x) {
        const double h = columnPlot.Height();
        columnPlot.PlotPoint(static_cast<double>(x), result.SumX[x] * h / result.Height, MarkColour);
    }
}

// An empty row sits on the left edge, fuller rows further right.
void PlotRows(const CogResult& result, PictureSurface& rowPlot)
{
    rowPlot.Clear();
    for (std::size_t y = 0; y < result.SumY.size(); ++y) {
        const double w = rowPlot.Width();
        rowPlot.PlotPoint(result.SumY[y] * w / result.Width, static_cast<double>(y), MarkColour);
    }
}

}  // namespace

void DrawCog(const CogResult& result, PictureSurface& markSurface, PictureSurface& columnPlot,
             PictureSurface& rowPlot)
{
    if (!result.Classified)
        return;
    MarkMatches(result.MatchedPixels, markSurface);
    PlotColumns(result, columnPlot);
    PlotRows(result, rowPlot);
}
