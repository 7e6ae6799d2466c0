#pragma once

#include <string>
#include <vector>

#include "FrameData.h"
#include "PixelPair.h"

// The camera's gamma: a byte level is 255 * light^(1 / CameraGamma) for
// linear light 0 to 1.
inline constexpr double CameraGamma = 2.2;

// A change of light as the camera meets it, in linear light before the tone
// curve: an exposure gain on all three channels, and a white-balance tint
// that raises red by 1 + tint and lowers blue by 1 - tint (a negative tint
// does the reverse: a cooler picture).
struct LightChange {
    double gain = 1;
    double tint = 0;

    friend bool operator==(const LightChange&, const LightChange&) = default;
};

// A range of light, both ends included: the gains and tints a recording may
// meet, relative to the light it was made under (gain 1, tint 0).
struct LightRange {
    double gainLow = 1;
    double gainHigh = 1;
    double tintLow = 0;
    double tintHigh = 0;

    friend bool operator==(const LightRange&, const LightRange&) = default;
};

// The light a device meets between a session in the lab and one in a hall,
// outdoors or at dusk, relative to the light learnt under: exposure from 0.4
// to 2.5 times, and a white balance from cool to warm by 0.2 either way.
inline constexpr LightRange ChangingLight{0.4, 2.5, -0.2, 0.2};

// The range to fit for when a device tuned in the lab goes where the light is
// darker and cooler (a hall, daylight in shade, dusk): from a third of the
// lab's exposure to a little above it, from much cooler to a little warmer.
inline constexpr LightRange DarkerAndCooler{0.35, 1.2, -0.25, 0.1};

// "" when the range can be used; otherwise what is wrong with it: gains above
// 0, tints between -1 and 1 (exclusive), each low end at most its high end.
const char* LightRangeProblem(const LightRange& range);

// The range as the fit's output and the window name it: "gain 0.35 to 1.2,
// tint -0.25 to 0.1" (each number as printf's %g writes it).
std::string LightRangeText(const LightRange& range);

// The four corners of the range and its centre (the geometric mean of the
// gains, the mean of the tints), centre first; a range that is a single
// light gives it once, a line its two ends and its centre.
std::vector<LightChange> CornersAndCentre(const LightRange& range);

// How a change of light moves a colour. A camera level L = 255 * c^(1/gamma)
// of linear light c becomes 255 * (k c)^(1/gamma) = k^(1/gamma) * L under a
// channel factor k, clipped at 255 where the light saturates the sensor. So:
//   R, G, B = the conversion's sums of (Y, U, V), before floor and clamp
//   R' = clamp(R * (gain (1 + tint))^(1/gamma), 0, 255)
//   G' = clamp(G * gain^(1/gamma), 0, 255)
//   B' = clamp(B * (gain (1 - tint))^(1/gamma), 0, 255)
//   (Y', U', V') = InverseColour(R', G', B')
// in doubles, in this order. It is exact for a colour the camera saw
// unclipped, and approximate where:
// - a camera level was clipped at 255 before: the light above it is lost, so
//   a lower gain darkens it from 255 rather than from its true level;
// - a real camera's curve is not a pure power (a toe near black, a knee near
//   white), so dark and bright levels move a little differently;
// - the stored bytes carry the sensor's noise and the byte rounding, which
//   the factors scale with the colour.
Yuv Relit(const Yuv& colour, const LightChange& change);

// Re-lights every pixel of `frame` in place: each pixel of a pair moved by
// Relit with the pair's chroma, the pair's new chroma the mean of theirs,
// rounded half to even and clamped to a byte as the camera stores it. The
// trailer is left alone. Because the pair shares one chroma, a pixel whose
// own chroma differed from its neighbour's moves slightly differently than
// it would have in the camera.
void RelightFrame(FrameData& frame, const LightChange& change);
