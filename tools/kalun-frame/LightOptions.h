#pragma once

#include <CLI/CLI.hpp>

#include <optional>

#include "LightChange.h"
#include "LightGrid.h"
#include "SynthLitScene.h"

// Adds --gain LO,HI and --tint LO,HI into `session`: the exposure gains and
// white-balance tints a lit session's frames are drawn from. `given` becomes
// true when either is given.
void AddSessionLightOptions(CLI::App& command, SessionLight& session, bool& given);

// Adds --light GAIN_LO,GAIN_HI,TINT_LO,TINT_HI into `range`.
CLI::Option* AddLightRangeOption(CLI::App& command, std::optional<LightRange>& range, const std::string& help);

// Adds --grid G_LO,G_HI,G_N,T_LO,T_HI,T_N into `grid`: the lights a light map judges.
CLI::Option* AddGridOption(CLI::App& command, LightGrid& grid);
