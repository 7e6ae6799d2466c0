#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ToolError.h"

// Option values read by the tool itself rather than by the parser, so that a
// bad value gets the tool's own one line in one form:
// "--count 0: expected a whole number from 1 to 1000000".

// The whole numbers one place of a comma-separated option value accepts.
struct NumberRange {
    int min = 0;
    int max = 0;
};

// The ToolError (bad arguments) for `text` given to `option` where `form` was wanted.
ToolError WrongValue(const std::string& option, const std::string& text, const std::string& form);

// Reads `text` as one whole number per entry of `ranges`, separated by commas
// ("12,34"), each inside its range. Throws WrongValue naming `option`, the text
// and `form`, the shape it wants.
std::vector<int> ParseNumberList(const std::string& text, std::span<const NumberRange> ranges,
                                 const std::string& option, const std::string& form);

// `text` as a whole number from `min` to `max`: digits only (a sign only where
// `min` is negative), nothing around them, no wrap-around.
template <std::integral Number>
std::optional<Number> WholeNumberIn(std::string_view text, Number min, Number max)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

// Adds `name` taking one whole number from `min` to `max` into `target` (a
// number or an optional one); a bad value throws WrongValue while parsing.
template <std::integral Number, class Target>
CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& name, Target& target, Number min,
                                  Number max, const std::string& help)
{
    const auto read = [&target, name, min, max](const std::string& text) {
        const std::optional<Number> number = WholeNumberIn(text, min, max);
        if (!number)
            throw WrongValue(name, text,
                             "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        target = *number;
    };
    CLI::Option* option = command.add_option_function<std::string>(name, read, help)->type_name("N");
    if constexpr (std::integral<Target>)
        option->default_str(std::to_string(target));
    return option;
}

// Adds --tolerance, a number of pixels (0 or more, fractions allowed), into `tolerance`.
CLI::Option* AddToleranceOption(CLI::App& command, double& tolerance);

// Adds --threads, from 0 (one per core) to MaxFrameThreads, into `threads`.
CLI::Option* AddThreadsOption(CLI::App& command, unsigned& threads, const std::string& help);

// Adds --junit FILE into `target`. "-" is refused rather than taken for a file
// of that name: standard output already carries the command's own report.
CLI::Option* AddJunitOption(CLI::App& command, std::optional<std::string>& target);

// Adds a text option `name` into `target` that refuses an empty value: an empty
// variable in a script must not quietly mean "not given".
CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::optional<std::string>& target,
                           const std::string& help);
