#pragma once

// The keys of a rules file.
namespace rulesjson {

inline constexpr const char* Rules = "rules";
inline constexpr const char* Luma = "luma";
inline constexpr const char* U = "u";
inline constexpr const char* V = "v";
inline constexpr const char* BusyAbove = "busyAbove";
inline constexpr const char* SmallestRejectedRadius = "smallestRejectedRadius";

}  // namespace rulesjson
