#include "LightChange.h"

#include <algorithm>
#include <cmath>

#include "ColourFormula.h"
#include "ColourInverse.h"

namespace {

using namespace colourformula;

// A linear-light factor as a factor on camera levels.
double LevelFactor(double linearFactor)
{
    return std::pow(linearFactor, 1 / CameraGamma);
}

// The three level factors of a change, red, green, blue.
struct LevelFactors {
    double red, green, blue;
};

LevelFactors FactorsOf(const LightChange& change)
{
    return {LevelFactor(change.gain * (1 + change.tint)), LevelFactor(change.gain),
            LevelFactor(change.gain * (1 - change.tint))};
}

double ClampLevel(double level)
{
    return std::clamp(level, LowestByte, HighestByte);
}

Yuv Moved(const Yuv& colour, const LevelFactors& factors)
{
    const double uc = colour.U - ChromaOffset;
    const double vc = colour.V - ChromaOffset;
    const double red = ClampLevel(RedSum(colour.Y, vc) * factors.red);
    const double green = ClampLevel(GreenSum(colour.Y, uc, vc) * factors.green);
    const double blue = ClampLevel(BlueSum(colour.Y, uc) * factors.blue);
    return InverseColour(red, green, blue);
}

}  // namespace

const char* LightRangeProblem(const LightRange& range)
{
    if (!(range.gainLow > 0) || !(range.gainHigh >= range.gainLow) || !std::isfinite(range.gainHigh))
        return "gains must be above 0, the low one at most the high one";
    if (!(range.tintLow > -1) || !(range.tintHigh >= range.tintLow) || !(range.tintHigh < 1))
        return "tints must lie between -1 and 1, the low one at most the high one";
    return "";
}

std::vector<LightChange> CornersAndCentre(const LightRange& range)
{
    // Gains multiply, so their centre is the geometric mean: 1 for 0.5 to 2.
    std::vector<LightChange> lights{{std::sqrt(range.gainLow * range.gainHigh), (range.tintLow + range.tintHigh) / 2}};
    for (const double gain : {range.gainLow, range.gainHigh})
        for (const double tint : {range.tintLow, range.tintHigh})
            if (std::find(lights.begin(), lights.end(), LightChange{gain, tint}) == lights.end())
                lights.push_back({gain, tint});
    return lights;
}

Yuv Relit(const Yuv& colour, const LightChange& change)
{
    return Moved(colour, FactorsOf(change));
}

void RelightFrame(FrameData& frame, const LightChange& change)
{
    const LevelFactors factors = FactorsOf(change);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; x += 2) {
            const double u = frame[UOffset(x, y)];
            const double v = frame[VOffset(x, y)];
            const Yuv even = Moved({static_cast<double>(frame[LumaOffset(x, y)]), u, v}, factors);
            const Yuv odd = Moved({static_cast<double>(frame[LumaOffset(x + 1, y)]), u, v}, factors);
            StorePixelPair(frame, x, y, even, odd);
        }
    }
}
