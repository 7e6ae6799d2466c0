#pragma once

#include <array>

#include "SynthScene.h"

// A lit session under one light: the ball and no ball, which the detector
// gets right when its colours are right, each frame's gain and tint drawn
// from the ranges given. Shared by the light tests and the light benchmark.
inline SynthOptions LitSession(double gainLow, double gainHigh, double tintLow, double tintHigh)
{
    SynthOptions options;
    options.lit = true;
    options.kinds = {SceneKind::Ball, SceneKind::NoBall};
    options.light = {gainLow, gainHigh, std::array<double, 2>{tintLow, tintHigh}};
    return options;
}
