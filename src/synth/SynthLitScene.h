#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "FrameData.h"
#include "LightChange.h"
#include "SynthCanvas.h"
#include "SynthRandom.h"

// A colour in linear light (red, green, blue), 1 for a white surface under
// full light: what a surface reflects, before the camera's gain and gamma.
using LinearRgb = std::array<double, 3>;

// One light and the camera's settings for a frame: the light's direction
// (towards the light, z towards the camera), how much light comes from all
// around, the ball's specular highlight, the exposure gain and the white
// balance's slight tint (a factor on red and on blue).
struct SceneLight {
    std::array<double, 3> direction{0, 0, 1};
    double ambient = 0;
    double specular = 0;
    double shininess = 1;
    double gain = 1;
    double redBalance = 1;
    double blueBalance = 1;
};

// The light of a recording session: the range each frame's exposure gain is
// drawn from, and the range of its white-balance tint (LightChange's
// meaning). Without a tint range the red and the blue balance are drawn
// apart, each within DefaultBalanceSpan of 1.
inline constexpr double DefaultGainLow = 0.6;
inline constexpr double DefaultGainHigh = 1.3;
inline constexpr double DefaultBalanceSpan = 0.08;
struct SessionLight {
    double gainLow = DefaultGainLow;
    double gainHigh = DefaultGainHigh;
    std::optional<std::array<double, 2>> tint;

    friend bool operator==(const SessionLight&, const SessionLight&) = default;
};

// A target colour as camera levels, red, green, blue: a surface of that
// colour under full light at gain 1 (see SynthOptions::litTarget).
using LitTargetColour = std::array<std::uint8_t, 3>;

// A scene as a camera in a room sees it. Surfaces are painted in linear
// light: a textured background of one or two materials (leaves, flowers,
// wood, sand), and balls and bars shaded by the frame's light; ToCanvas then
// applies the exposure gain, the white balance and the camera's gamma and
// turns each pixel into the frame's Y, U and V, so a darker part of a surface
// has lower luma and chroma nearer 128, as in a real recording.
class LitScene {
public:
    // Draws the frame's light, exposure, tint and target colour; the
    // exposure and tint within the session's ranges, the target's albedo
    // within a tenth of `target`'s either way (orange without one).
    LitScene(SynthRandom& random, const SessionLight& session, const std::optional<LitTargetColour>& target = {});

    // The albedo of the target ball and bar, drawn once per frame.
    const LinearRgb& TargetAlbedo() const { return m_target; }
    // A red or yellow ball, next to the target's hue.
    static LinearRgb DecoyAlbedo(SynthRandom& random);

    void PaintBackground(SynthRandom& random);
    // A lit ball centred on pixel (centreX, centreY), its edge antialiased.
    void PaintBall(int centreX, int centreY, int radius, const LinearRgb& albedo);
    // A flat-lit rectangle covering columns left..right and rows top..bottom.
    void PaintBar(int left, int top, int right, int bottom, const LinearRgb& albedo);

    // Each pixel as the camera's colour before sampling (see SynthCanvas).
    void ToCanvas(SynthCanvas& canvas) const;

private:
    LinearRgb& At(int x, int y) { return m_radiance[static_cast<std::size_t>(y) * FrameWidth + x]; }
    // Light falling on a flat surface facing the camera at (x, y).
    double BackgroundLight(int x, int y) const;

    SceneLight m_light;
    LinearRgb m_target{};
    std::array<LinearRgb, std::size_t{FrameWidth} * FrameHeight> m_radiance{};
};
