#pragma once

#include <stdexcept>
#include <vector>

#include "FitRules.h"

// A recording's rules fitted three ways: for its own light, for
// ChangingLight and for DarkerAndCooler.
struct LightFits {
    FitReport own;
    FitReport changing;
    FitReport toward;
};

inline LightFits FitThreeWays(const std::vector<FrameSource>& sources)
{
    FitOptions changing;
    changing.light = ChangingLight;
    FitOptions toward;
    toward.light = DarkerAndCooler;
    LightFits fits{FitRules(sources, FitOptions{}), FitRules(sources, changing), FitRules(sources, toward)};
    if (!fits.own.Ok() || !fits.changing.Ok() || !fits.toward.Ok())
        throw std::runtime_error("rules fit failed: " + fits.own.error + fits.changing.error + fits.toward.error);
    return fits;
}
