#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ColourRules.h"

// Rules files are small; anything larger is refused unread.
inline constexpr std::size_t MaxRulesFileBytes = 1024 * 1024;

// What reading a rules file came to: the rules, or an error naming the file
// and the problem, e.g. "rules.json: rule 2: \"u\" must be two numbers".
struct RulesFileResult {
    std::optional<ColourRules> Rules;
    std::string Error;
};

// Reads and checks the rules file at `path` as a whole: either every rule is
// good or none is taken. Pipes, devices and files over MaxRulesFileBytes are
// refused without waiting on them.
RulesFileResult ReadRulesFile(const std::string& path);

// Checks the text of a rules file; `name` stands for the file in messages.
RulesFileResult ParseRules(std::string_view json, const std::string& name);

// The text of a rules file holding `rules`, indented, keys in the order
// rules, busyAbove, smallestRejectedRadius, ending in a newline.
std::string RulesJson(const ColourRules& rules);
