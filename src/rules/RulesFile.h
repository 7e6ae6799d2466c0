#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ColourRules.h"
#include "LightChange.h"

// Rules files are small; anything larger is refused unread.
inline constexpr std::size_t MaxRulesFileBytes = 1024 * 1024;

// What reading a rules file came to: the rules, or an error naming the file
// and the problem, e.g. "rules.json: rule 2: \"u\" must be two numbers".
struct RulesFileResult {
    std::optional<ColourRules> Rules;
    // The light range the rules were fitted for, when the file names one
    // (files written before ranges were recorded never do).
    std::optional<LightRange> FittedForLight;
    std::string Error;
};

// Reads and checks the rules file at `path` as a whole: either every rule is
// good or none is taken. Pipes, devices and files over MaxRulesFileBytes are
// refused without waiting on them.
RulesFileResult ReadRulesFile(const std::string& path);

// Checks the text of a rules file; `name` stands for the file in messages.
RulesFileResult ParseRules(std::string_view json, const std::string& name);

// The text of a rules file holding `rules`, indented, keys in the order
// rules, busyAbove, smallestRejectedRadius, then fittedForLight when the
// rules were fitted for a light range (its numbers as given), ending in a
// newline.
std::string RulesJson(const ColourRules& rules, const std::optional<LightRange>& fittedForLight = {});
