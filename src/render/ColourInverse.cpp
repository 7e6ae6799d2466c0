/*
 * Recovers luma and chroma from a colour by solving for Y first, then taking U from blue and V
 * from red.
 */
#include "ColourInverse.h"

#include "ColourFormula.h"

namespace {

using namespace colourformula;

// The linear system solved once for Y.
constexpr double LumaFromRed = GreenFromV / RedFromV;
constexpr double LumaFromBlue = GreenFromU / BlueFromU;
constexpr double LumaDivisor = GreenFromY + LumaFromRed + LumaFromBlue;

}  // namespace

Yuv InverseColour(double red, double green, double blue)
{
    const double luma = (green + LumaFromRed * red + LumaFromBlue * blue) / LumaDivisor;
    return Yuv{luma, ChromaOffset + (blue - luma) / BlueFromU, ChromaOffset + (red - luma) / RedFromV};
}
