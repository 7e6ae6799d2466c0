#pragma once

// The keys of a rules file.
namespace rulesjson {

inline constexpr const char* Rules = "rules";
inline constexpr const char* Luma = "luma";
inline constexpr const char* U = "u";
inline constexpr const char* V = "v";
inline constexpr const char* BusyAbove = "busyAbove";
inline constexpr const char* SmallestRejectedRadius = "smallestRejectedRadius";
// Optional: the light range the rules were fitted for, [gainLow, gainHigh, tintLow, tintHigh].
inline constexpr const char* FittedForLight = "fittedForLight";

}  // namespace rulesjson
