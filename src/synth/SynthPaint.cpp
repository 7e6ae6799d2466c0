#include "SynthPaint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "SynthNoise.h"

namespace {

// The light comes from the upper left and in front; the camera looks along z.
constexpr double LightX = -0.4;
constexpr double LightY = -0.5;
// Luma at the centre of a highlight.
constexpr double HighlightLuma = 235;
// Specular strength where the highlight's chroma starts to show, and over
// what further strength it takes over completely: chroma leaves the lit rule
// only where the luma is far above the highlight rule's 140.
constexpr double HighlightChromaFrom = 0.4;
constexpr double HighlightChromaOver = 0.5;

// A background colour family: the bounds of its base colour. The texture
// moves chroma by at most BackgroundChromaTexture and the sensor by at most
// ChromaNoise, so U-family chroma stays above U 115 and V-family above V 129.
struct BackgroundFamily {
    double minU, maxU;
    double minV, maxV;
};
constexpr BackgroundFamily HighUFamily{134, 160, 118, 150};  // grey-blue
constexpr BackgroundFamily HighVFamily{100, 140, 148, 170};  // brown-red
constexpr double BackgroundChromaTexture = 6;
constexpr double BackgroundLumaTexture = 35;
constexpr double BackgroundGrain = 12;
constexpr double Vignetting = 25;

double Vignette(int x, int y)
{
    const double dx = (x - (FrameWidth - 1) / 2.0) / (FrameWidth / 2.0);
    const double dy = (y - (FrameHeight - 1) / 2.0) / (FrameHeight / 2.0);
    return Vignetting * (dx * dx + dy * dy) / 2;
}

// Lit surface at unit normal (nx, ny, nz): diffuse light and the specular
// strength, the half vector's cosine to the 16th power (four squarings).
void Shade(double nx, double ny, double nz, double& diffuse, double& specular)
{
    const double lightZ = std::sqrt(1 - LightX * LightX - LightY * LightY);
    diffuse = std::max(0.0, nx * LightX + ny * LightY + nz * lightZ);
    const double halfLength = std::sqrt(LightX * LightX + LightY * LightY + (lightZ + 1) * (lightZ + 1));
    double cosine = std::max(0.0, (nx * LightX + ny * LightY + nz * (lightZ + 1)) / halfLength);
    for (int squaring = 0; squaring < 4; ++squaring)
        cosine *= cosine;
    specular = cosine;
}

Yuv ShadedColour(const BallLook& look, double diffuse, double specular)
{
    const double chroma = std::clamp((specular - HighlightChromaFrom) / HighlightChromaOver, 0.0, 1.0);
    Yuv colour;
    const double luma = look.rimLuma + look.lumaSpan * diffuse;
    colour.Y = luma + (HighlightLuma - luma) * specular;
    colour.U = look.body.U + (look.highlight.U - look.body.U) * chroma;
    colour.V = look.body.V + (look.highlight.V - look.body.V) * chroma;
    return colour;
}

// Ranges from which a ball's look is drawn.
struct Range {
    double low, high;
};
struct LookRanges {
    Range bodyU, bodyV, highlightU, highlightV, rimLuma, lumaSpan;
};

// Target: body chroma sits 9 or more away from the lit rule's bounds, so noise
// and 4:2:2 averaging keep it inside; the rim luma stays above 50 with noise.
constexpr LookRanges TargetLook{{80, 90}, {108, 118}, {96, 100}, {82, 90}, {58, 68}, {45, 70}};
// Decoy: U above 103 and V above 129 everywhere, also mixed with either
// background family, so neither rule accepts it.
constexpr LookRanges DecoyLook{{114, 124}, {156, 176}, {118, 124}, {140, 150}, {40, 60}, {50, 90}};

BallLook DrawLook(SynthRandom& random, const LookRanges& ranges)
{
    BallLook look;
    for (const auto& [range, value] :
         {std::pair{ranges.bodyU, &look.body.U}, std::pair{ranges.bodyV, &look.body.V},
          std::pair{ranges.highlightU, &look.highlight.U}, std::pair{ranges.highlightV, &look.highlight.V},
          std::pair{ranges.rimLuma, &look.rimLuma}, std::pair{ranges.lumaSpan, &look.lumaSpan}})
        *value = random.Real(range.low, range.high);
    return look;
}

}  // namespace

BallLook TargetBallLook(SynthRandom& random)
{
    return DrawLook(random, TargetLook);
}

BallLook DecoyBallLook(SynthRandom& random)
{
    return DrawLook(random, DecoyLook);
}

void PaintBackground(SynthCanvas& canvas, SynthRandom& random)
{
    const bool highU = random.Between(0, 1) == 0;
    const BackgroundFamily& family = highU ? HighUFamily : HighVFamily;
    const double baseU = random.Real(family.minU, family.maxU);
    const double baseV = random.Real(family.minV, family.maxV);
    const double baseLuma = random.Real(60, 150);
    const ValueNoise coarse(random, 16);
    const ValueNoise fine(random, 5);
    const ValueNoise tint(random, 24);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            Yuv& pixel = canvas.At(x, y);
            const double texture = BackgroundLumaTexture * coarse.At(x, y) + BackgroundGrain * fine.At(x, y);
            pixel.Y = std::clamp(baseLuma + texture - Vignette(x, y), 10.0, 240.0);
            pixel.U = baseU + BackgroundChromaTexture * tint.At(x, y);
            pixel.V = baseV - BackgroundChromaTexture * tint.At(x, y);
        }
    }
}

void PaintBall(SynthCanvas& canvas, int centreX, int centreY, int radius, const BallLook& look)
{
    for (int y = centreY - radius - 1; y <= centreY + radius + 1; ++y) {
        for (int x = centreX - radius - 1; x <= centreX + radius + 1; ++x) {
            const double nx = static_cast<double>(x - centreX) / radius;
            const double ny = static_cast<double>(y - centreY) / radius;
            const double distance = radius * std::sqrt(nx * nx + ny * ny);
            // The pixel's share of the disc, so the edge is soft as through a lens.
            const double coverage = std::clamp(radius + 0.5 - distance, 0.0, 1.0);
            if (coverage <= 0)
                continue;
            const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            double diffuse = 0;
            double specular = 0;
            Shade(nx, ny, nz, diffuse, specular);
            canvas.Blend(x, y, ShadedColour(look, diffuse, specular), coverage);
        }
    }
}

void PaintBar(SynthCanvas& canvas, int left, int top, int right, int bottom, const BallLook& look)
{
    const bool horizontal = right - left >= bottom - top;
    const int length = std::max(1, horizontal ? right - left : bottom - top);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Light falling off along the bar, from full at its left or top end.
            const double along = static_cast<double>(horizontal ? x - left : y - top) / length;
            canvas.Blend(x, y, ShadedColour(look, 1 - along / 2, 0), 1);
        }
    }
}
