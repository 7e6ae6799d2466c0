#pragma once

#include <span>
#include <string>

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

// The gains a range may hold: a hundredth to a hundred times the light
// learnt under, more than six stops either way, beyond what any exposure
// control the device meets reaches. Past them a frame is black or white
// whatever its colours, and the factors would leave the doubles' range.
inline constexpr double LowestGain = 0.01;
inline constexpr double HighestGain = 100;

// "" when the range can be used; otherwise what is wrong with it: gains from
// LowestGain to HighestGain, tints between -1 and 1 (exclusive), each low end
// at most its high end.
const char* LightRangeProblem(const LightRange& range);

// A number as the tool and the reports print a light: the shortest text that
// reads back as the same double, e.g. "0.35", "0.004", "1e+60".
std::string LightNumberText(double value);

// A coordinate of a light within `low` to `high`, the ends of its range: an
// end as given (LightNumberText), a light worked out between them (the
// range's centre, the middle of an edge) to three significant digits, since
// sqrt(0.35 * 1.2) in seventeen digits, or -0.00042500000000000003 for the
// mean of -0.001 and 0.00015, says more than the figures beside it can.
std::string LightCoordinateText(double value, double low, double high);

// The range as the fit's output, the report and the window name it:
// "gain 0.35 to 1.2, tint -0.25 to 0.1" (each number by LightNumberText).
std::string LightRangeText(const LightRange& range);

// The middle of the range: the geometric mean of its gains (gains multiply:
// 1 for 0.5 to 2, exactly), sqrt(low * high), and the mean of its tints. A
// usable range's product of gains lies within 1e-4 to 1e4, so it never
// overflows nor underflows.
LightChange RangeCentre(const LightRange& range);

// How a change of light moves a colour. A camera level L = 255 * c^(1/gamma)
// of linear light c becomes 255 * (k c)^(1/gamma) = k^(1/gamma) * L under a
// channel factor k, clipped at 255 where the light saturates the sensor. So:
//   R, G, B = the conversion's sums of (Y, U, V), before floor and clamp
//   R' = clamp(R * (gain (1 + tint))^(1/gamma), 0, 255)
//   G' = clamp(G * gain^(1/gamma), 0, 255)
//   B' = clamp(B * (gain (1 - tint))^(1/gamma), 0, 255)
//   (Y', U', V') = InverseColour(R', G', B'), its divisions taken as
//   multiplications by the divisors' reciprocals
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
// it would have in the camera. The light learnt under (gain 1, tint 0)
// leaves the frame as it is, byte for byte: moving it there and back would
// clip colours outside the camera's gamut and round each pair's chroma again.
// Runs the fastest variant built in; all give the same bytes.
void RelightFrame(FrameData& frame, const LightChange& change);

// One implementation of RelightFrame's moves (the identity included: a
// variant moves every pixel, whatever the light). Each gives exactly the
// bytes of the portable one, which is Relit and StorePixelPair pair by pair.
struct RelightVariant {
    const char* name;
    void (*relight)(FrameData& frame, const LightChange& change);
};

// Every variant built in that this processor can run, the portable one first
// and the fastest last.
std::span<const RelightVariant> RelightVariants();
