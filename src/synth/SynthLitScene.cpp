#include "SynthLitScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ColourInverse.h"
#include "SynthNoise.h"

namespace {

// Albedo ranges, linear light, per channel low and high: the orange target,
// and the decoys a real scene holds next to its hue.
struct AlbedoRange {
    LinearRgb low, high;
};
constexpr AlbedoRange Orange{{0.70, 0.20, 0.02}, {0.90, 0.30, 0.06}};
constexpr AlbedoRange Red{{0.60, 0.04, 0.03}, {0.80, 0.08, 0.08}};
constexpr AlbedoRange Yellow{{0.75, 0.48, 0.02}, {0.90, 0.60, 0.06}};

// The background materials, each two colours that its texture mixes and a
// detail colour: dark gaps between leaves, petals among them, dark grain in
// wood, pebbles in sand. Flowers and wood lie near the target's hue.
struct Material {
    AlbedoRange base, other, detail;
    int detailSpacing;   // pixels between the detail's texture points
    double detailAbove;  // the detail shows where its texture exceeds this
};
constexpr std::array<Material, 4> Materials{{
    {{{0.04, 0.16, 0.02}, {0.08, 0.26, 0.05}},
     {{0.12, 0.30, 0.04}, {0.20, 0.40, 0.08}},
     {{0.01, 0.03, 0.01}, {0.02, 0.05, 0.02}},
     4,
     0.45},  // leaves
    {{{0.05, 0.18, 0.03}, {0.10, 0.28, 0.06}},
     {{0.60, 0.55, 0.50}, {0.80, 0.75, 0.70}},
     {{0.60, 0.05, 0.05}, {0.85, 0.55, 0.10}},
     6,
     0.35},  // flowers: red to yellow petals
    {{{0.22, 0.09, 0.03}, {0.32, 0.14, 0.05}},
     {{0.40, 0.20, 0.08}, {0.52, 0.28, 0.12}},
     {{0.08, 0.03, 0.01}, {0.12, 0.05, 0.02}},
     3,
     0.55},  // wood
    {{{0.45, 0.35, 0.20}, {0.58, 0.45, 0.28}},
     {{0.60, 0.50, 0.33}, {0.72, 0.60, 0.42}},
     {{0.20, 0.18, 0.15}, {0.35, 0.32, 0.28}},
     2,
     0.60},  // sand
}};

// Light and camera: how far the light may stand from the camera's axis
// (its z towards the camera), the ambient share, the highlight, the exposure
// gain and the tint of the white balance are the session's.
constexpr double LightZLow = 0.35, LightZHigh = 0.95;
constexpr double AmbientLow = 0.08, AmbientHigh = 0.30;
constexpr double SpecularLow = 0.20, SpecularHigh = 0.60;
constexpr double ShininessLow = 15, ShininessHigh = 60;
// How much the light on the background falls off across the frame, away
// from the light.
constexpr double LightFalloff = 0.35;
// Subsamples per pixel along each axis, for the ball's antialiased edge.
constexpr int EdgeSubsamples = 4;

LinearRgb Draw(SynthRandom& random, const AlbedoRange& range)
{
    LinearRgb colour{};
    for (std::size_t channel = 0; channel < colour.size(); ++channel)
        colour[channel] = random.Real(range.low[channel], range.high[channel]);
    return colour;
}

// The albedos a target of the colour asked for is drawn from: the linear
// light of each camera level, (level / 255)^gamma, within a tenth either way
// (as the orange's span), at most a white surface's.
AlbedoRange AlbedosAround(const LitTargetColour& colour)
{
    AlbedoRange range{};
    for (std::size_t channel = 0; channel < colour.size(); ++channel) {
        const double albedo = std::pow(colour[channel] / 255.0, CameraGamma);
        range.low[channel] = 0.9 * albedo;
        range.high[channel] = std::min(1.0, 1.1 * albedo);
    }
    return range;
}

LinearRgb Mix(const LinearRgb& from, const LinearRgb& to, double amount)
{
    LinearRgb mixed{};
    for (std::size_t channel = 0; channel < mixed.size(); ++channel)
        mixed[channel] = from[channel] + (to[channel] - from[channel]) * amount;
    return mixed;
}

SceneLight DrawLight(SynthRandom& random, const SessionLight& session)
{
    SceneLight light;
    const double azimuth = random.Real(0, 2 * std::numbers::pi);
    const double z = random.Real(LightZLow, LightZHigh);
    const double across = std::sqrt(1 - z * z);
    light.direction = {across * std::cos(azimuth), across * std::sin(azimuth), z};
    light.ambient = random.Real(AmbientLow, AmbientHigh);
    light.specular = random.Real(SpecularLow, SpecularHigh);
    light.shininess = random.Real(ShininessLow, ShininessHigh);
    light.gain = random.Real(session.gainLow, session.gainHigh);
    // Both draws are made whatever the session, so the same seed paints the
    // same scene under every light and only the camera's light differs.
    const double redDraw = random.Real(-DefaultBalanceSpan, DefaultBalanceSpan);
    const double blueDraw = random.Real(-DefaultBalanceSpan, DefaultBalanceSpan);
    if (session.tint) {
        const auto [low, high] = *session.tint;
        const double tint = low + (high - low) * (redDraw + DefaultBalanceSpan) / (2 * DefaultBalanceSpan);
        light.redBalance = 1 + tint;
        light.blueBalance = 1 - tint;
    } else {
        light.redBalance = 1 + redDraw;
        light.blueBalance = 1 + blueDraw;
    }
    return light;
}

// Texture of several scales, from patches a third of the frame wide to
// single pixels, in about [-1, 1].
class MultiScaleTexture {
public:
    explicit MultiScaleTexture(SynthRandom& random) : m_octaves{{{random, 24}, {random, 12}, {random, 5}, {random, 2}}}
    {
    }

    double At(int x, int y) const
    {
        static constexpr std::array<double, 4> Weights{0.5, 0.25, 0.15, 0.1};
        double sum = 0;
        for (std::size_t octave = 0; octave < m_octaves.size(); ++octave)
            sum += Weights[octave] * m_octaves[octave].At(x, y);
        return sum;
    }

private:
    std::array<ValueNoise, 4> m_octaves;
};

// One material's colours for a frame, and its textures.
class MaterialPainter {
public:
    MaterialPainter(SynthRandom& random, const Material& material)
        : m_base(Draw(random, material.base)),
          m_other(Draw(random, material.other)),
          m_detailColour(Draw(random, material.detail)),
          m_mix(random),
          m_shade(random),
          m_detail(random, material.detailSpacing),
          m_detailAbove(material.detailAbove)
    {
    }

    LinearRgb At(int x, int y) const
    {
        if (m_detail.At(x, y) > m_detailAbove)
            return m_detailColour;
        const LinearRgb colour = Mix(m_base, m_other, std::clamp(0.5 + m_mix.At(x, y), 0.0, 1.0));
        const double shade = std::exp(0.6 * m_shade.At(x, y));
        return {colour[0] * shade, colour[1] * shade, colour[2] * shade};
    }

private:
    LinearRgb m_base, m_other, m_detailColour;
    MultiScaleTexture m_mix, m_shade;
    ValueNoise m_detail;
    double m_detailAbove;
};

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The camera's byte level for linear light `value`, before its colour matrix.
double Encode(double value)
{
    return 255 * std::pow(std::clamp(value, 0.0, 1.0), 1 / CameraGamma);
}

}  // namespace

LitScene::LitScene(SynthRandom& random, const SessionLight& session, const std::optional<LitTargetColour>& target)
    : m_light(DrawLight(random, session)), m_target(Draw(random, target ? AlbedosAround(*target) : Orange))
{
}

LinearRgb LitScene::DecoyAlbedo(SynthRandom& random)
{
    return Draw(random, random.Between(0, 1) == 0 ? Red : Yellow);
}

double LitScene::BackgroundLight(int x, int y) const
{
    // Positions from -1 to 1; the side the light comes from is brighter.
    const double px = 2.0 * x / (FrameWidth - 1) - 1;
    const double py = 2.0 * y / (FrameHeight - 1) - 1;
    const double towards = px * m_light.direction[0] + py * m_light.direction[1];
    const double direct = m_light.direction[2] * (1 + LightFalloff * towards);
    return m_light.ambient + (1 - m_light.ambient) * std::max(0.0, direct);
}

void LitScene::PaintBackground(SynthRandom& random)
{
    const MaterialPainter first(random, Materials[static_cast<std::size_t>(random.Between(0, 3))]);
    const MaterialPainter second(random, Materials[static_cast<std::size_t>(random.Between(0, 3))]);
    // A straight edge between two large areas, at any angle; an offset beyond
    // the frame's reach leaves one material alone.
    const double angle = random.Real(0, std::numbers::pi);
    const double offset = random.Real(-70, 70);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const double side = (x - FrameWidth / 2.0) * std::cos(angle) + (y - FrameHeight / 2.0) * std::sin(angle);
            const LinearRgb albedo = side < offset ? first.At(x, y) : second.At(x, y);
            const double light = BackgroundLight(x, y);
            At(x, y) = {albedo[0] * light, albedo[1] * light, albedo[2] * light};
        }
    }
}

void LitScene::PaintBall(int centreX, int centreY, int radius, const LinearRgb& albedo)
{
    const std::array<double, 3> half = {m_light.direction[0], m_light.direction[1], m_light.direction[2] + 1};
    const double halfLength = std::sqrt(Dot(half, half));
    for (int y = std::max(0, centreY - radius - 1); y <= std::min(FrameHeight - 1, centreY + radius + 1); ++y) {
        for (int x = std::max(0, centreX - radius - 1); x <= std::min(FrameWidth - 1, centreX + radius + 1); ++x) {
            int inside = 0;
            for (int sub = 0; sub < EdgeSubsamples * EdgeSubsamples; ++sub) {
                const double sx = x - centreX + (sub % EdgeSubsamples + 0.5) / EdgeSubsamples - 0.5;
                const double sy = y - centreY + (sub / EdgeSubsamples + 0.5) / EdgeSubsamples - 0.5;
                inside += sx * sx + sy * sy <= (radius + 0.5) * (radius + 0.5) ? 1 : 0;
            }
            if (inside == 0)
                continue;
            const double nx = std::clamp(static_cast<double>(x - centreX) / (radius + 0.5), -1.0, 1.0);
            const double ny = std::clamp(static_cast<double>(y - centreY) / (radius + 0.5), -1.0, 1.0);
            const std::array<double, 3> normal{nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny))};
            const double diffuse = std::max(0.0, Dot(normal, m_light.direction));
            const double irradiance = m_light.ambient + (1 - m_light.ambient) * diffuse;
            const double glint =
                m_light.specular * std::pow(std::max(0.0, Dot(normal, half) / halfLength), m_light.shininess);
            const LinearRgb lit{albedo[0] * irradiance + glint, albedo[1] * irradiance + glint,
                                albedo[2] * irradiance + glint};
            At(x, y) = Mix(At(x, y), lit, static_cast<double>(inside) / (EdgeSubsamples * EdgeSubsamples));
        }
    }
}

void LitScene::PaintBar(int left, int top, int right, int bottom, const LinearRgb& albedo)
{
    const double irradiance = m_light.ambient + (1 - m_light.ambient) * m_light.direction[2];
    for (int y = std::max(0, top); y <= std::min(FrameHeight - 1, bottom); ++y)
        for (int x = std::max(0, left); x <= std::min(FrameWidth - 1, right); ++x)
            At(x, y) = {albedo[0] * irradiance, albedo[1] * irradiance, albedo[2] * irradiance};
}

void LitScene::ToCanvas(SynthCanvas& canvas) const
{
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const LinearRgb& radiance = m_radiance[static_cast<std::size_t>(y) * FrameWidth + x];
            const double red = Encode(m_light.gain * m_light.redBalance * radiance[0]);
            const double green = Encode(m_light.gain * radiance[1]);
            const double blue = Encode(m_light.gain * m_light.blueBalance * radiance[2]);
            canvas.At(x, y) = InverseColour(red, green, blue);
        }
    }
}
