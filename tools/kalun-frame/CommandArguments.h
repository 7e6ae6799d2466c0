#pragma once

#include <span>
#include <string>
#include <vector>

// The whole numbers one place of a comma-separated option value accepts.
struct NumberRange {
    int min = 0;
    int max = 0;
};

// Reads `text` as one whole number per entry of `ranges`, separated by commas
// ("12,34"), each inside its range. Throws ToolError (bad arguments) naming
// `option`, the text and `form`, the shape it wants.
std::vector<int> ParseNumberList(const std::string& text, std::span<const NumberRange> ranges,
                                 const std::string& option, const std::string& form);
