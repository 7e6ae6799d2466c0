#pragma once

#include <nlohmann/json.hpp>

#include "Circle.h"

// A circle as every --json output writes it: {"x": X, "y": Y, "r": R}.
inline nlohmann::ordered_json CircleJson(const Circle& circle)
{
    return {{"x", circle.X}, {"y", circle.Y}, {"r", circle.R}};
}
