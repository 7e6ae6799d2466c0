#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "Circle.h"

// Text of the core (UTF-8) as the window shows it.
QString ShownText(std::string_view utf8);

// A circle as the window's fields and lists show it: "47, 35, 10".
QString CircleText(Circle circle);

// The text that names the frame file at `path` in the main window's file
// field: its name between FrameNamePrefix and FrameNameSuffix, as written.
QString FrameNumberText(const std::string& path);
