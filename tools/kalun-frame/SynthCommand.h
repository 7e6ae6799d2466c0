#pragma once

#include <cstdint>

namespace CLI {
class App;
}

inline constexpr int DefaultSynthCount = 24;
inline constexpr int MaxSynthCount = 1000000;
inline constexpr std::uint64_t DefaultSynthSeed = 1;

// kalun-frame synth DIR [--count N] [--seed S] [--layout]
void AddSynthCommand(CLI::App& app);
