#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text as the tool prints it on a terminal.

// `text` as it can be shown on a terminal: control characters, which a file
// name may hold, become \xNN so they cannot move the cursor, change colours or
// break a line in two.
std::string ShownOnTerminal(std::string_view text);

// "74.8%", or "n/a (no frame read)" when there is no rate.
std::string RateText(std::optional<double> rate);
