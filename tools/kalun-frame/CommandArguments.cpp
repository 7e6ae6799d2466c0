#include "CommandArguments.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "ToolError.h"

namespace {

std::optional<int> WholeNumber(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

std::vector<int> ParseNumberList(const std::string& text, std::span<const NumberRange> ranges,
                                 const std::string& option, const std::string& form)
{
    const ToolError wrong(option + " " + text + ": expected " + form, ExitBadArguments);
    std::vector<int> numbers;
    std::string_view rest = text;
    for (const NumberRange& range : ranges) {
        const std::size_t comma = rest.find(',');
        const bool last = numbers.size() + 1 == ranges.size();
        // The last number ends the text; every other one ends at a comma.
        if (last != (comma == std::string_view::npos))
            throw wrong;
        const std::optional<int> number = WholeNumber(rest.substr(0, comma));
        if (!number || *number < range.min || *number > range.max)
            throw wrong;
        numbers.push_back(*number);
        rest.remove_prefix(last ? rest.size() : comma + 1);
    }
    return numbers;
}
