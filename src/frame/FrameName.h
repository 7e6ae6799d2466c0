#pragma once

#include <string>
#include <string_view>

// A frame's name is FrameNamePrefix + its number + FrameNameSuffix.
inline constexpr std::string_view FrameNamePrefix = "kalun";
inline constexpr std::string_view FrameNameSuffix = ".bin";

// The name of frame number `typed`: "kalun" + the text exactly as typed + ".bin",
// a path relative to the current directory.
std::string FrameFileName(std::string_view typed);

// Whether `name` (without folder) is a frame's name: FrameFileName of digits.
bool IsFrameName(const std::string& name);

// N of the frame name `name` (without folder), or -1 when it is not a frame
// name or N does not fit an int.
int FrameNumber(const std::string& name);

// The digits between the prefix and the suffix of the frame name `name`.
std::string_view FrameNameDigits(const std::string& name);

// The number of the frame at `path` as its file name spells it (leading
// zeros kept): the text between the prefix and the suffix of the path's last
// part; empty when that part is too short to hold them.
std::string_view TypedFrameNumber(std::string_view path);
