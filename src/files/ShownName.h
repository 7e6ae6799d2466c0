#pragma once

#include <string>

// A path as a message can show it: a NUL, which the operating system would
// take as the end of the name, becomes the two characters \0.
std::string ShownName(const std::string& path);
