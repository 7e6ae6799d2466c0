#pragma once

#include <cstdint>

namespace CLI {
class App;
}

inline constexpr int DefaultSynthCount = 24;
inline constexpr int MaxSynthCount = 1000000;
inline constexpr std::uint64_t DefaultSynthSeed = 1;
inline constexpr int MaxLiveFramesPerSecond = 1000;

// kalun-frame synth DIR [--count N] [--seed S] [--layout] [--live FPS]
void AddSynthCommand(CLI::App& app);
