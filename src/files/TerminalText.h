#pragma once

#include <string>
#include <string_view>

// `text` as it can be shown on a terminal: control characters, which a file
// name may hold, become \xNN so they cannot move the cursor, change colours or
// break a line in two.
std::string ShownOnTerminal(std::string_view text);
