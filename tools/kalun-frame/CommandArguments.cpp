/*
 * Registers options whose values arrive as plain text and are checked by a callback while CLI11
 * parses. Each callback writes its target only after the text passes, and otherwise throws the
 * error that WrongValue builds. The callbacks hold references to the caller's variables, so those
 * must outlive the parse.
 */
#include "CommandArguments.h"

#include <cmath>
#include <cstdio>

#include "FrameBatch.h"
#include "TerminalText.h"

// Builds the error without throwing it; callers write the throw themselves.
ToolError WrongValue(const std::string& option, const std::string& text, const std::string& form)
{
    const std::string shown = text.empty() ? "\"\"" : ShownOnTerminal(text);
    // An option's value left out takes the next option's name as the value:
    // "--live --count 3" means the value of --live is missing.
    if (text.starts_with("--"))
        return ToolError(option + " needs its value before " + shown + ": expected " + form, ExitBadArguments);
    return ToolError(option + " " + shown + ": expected " + form, ExitBadArguments);
}

std::vector<int> ParseNumberList(const std::string& text, std::span<const NumberRange> ranges,
                                 const std::string& option, const std::string& form)
{
    std::vector<int> numbers;
    std::string_view rest = text;
    for (const NumberRange& range : ranges) {
        const std::size_t comma = rest.find(',');
        // One number is stored per pass, so the size is also the index of the current range. With
        // two ranges, "12" fails on the first pass for want of a comma, and "12,34,5" on the
        // second for having one.
        const bool last = numbers.size() + 1 == ranges.size();
        // The last number ends the text; every other one ends at a comma.
        if (last != (comma == std::string_view::npos))
            throw WrongValue(option, text, form);
        const std::optional<int> number = WholeNumberIn(rest.substr(0, comma), range.min, range.max);
        if (!number)
            throw WrongValue(option, text, form);
        numbers.push_back(*number);
        rest.remove_prefix(last ? rest.size() : comma + 1);
    }
    return numbers;
}

CLI::Option* AddToleranceOption(CLI::App& command, double& tolerance)
{
    const auto read = [&tolerance](const std::string& text) {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // std::from_chars also reads "inf" and "nan", hence the finite check; comparing stop with
        // end refuses trailing text, as in "2px".
        if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value < 0)
            throw WrongValue("--tolerance", text, "a number of pixels, 0 or more");
        tolerance = value;
    };
    // The help shows the value tolerance holds now, so the caller sets its default before this
    // call. %g prints 2.0 as "2".
    char shownDefault[32];
    std::snprintf(shownDefault, sizeof shownDefault, "%g", tolerance);
    return command.add_option_function<std::string>("--tolerance", read, "pixels within which centres and radii agree")
        ->type_name("PX")
        ->default_str(shownDefault);
}

CLI::Option* AddThreadsOption(CLI::App& command, unsigned& threads, const std::string& help)
{
    // The 0U keeps both limits unsigned, as the template deduces one number type from them.
    return AddWholeNumberOption(command, "--threads", threads, 0U, MaxFrameThreads, help);
}

CLI::Option* AddJunitOption(CLI::App& command, std::optional<std::string>& target)
{
    const auto read = [&target](const std::string& text) {
        if (text == StandardOutputName)
            throw WrongValue("--junit", text, "a file name (standard output carries the report)");
        target = text;
    };
    return command
        .add_option_function<std::string>("--junit", read, "also write JUnit XML to FILE (a test case per frame)")
        ->type_name("FILE");
}

CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::optional<std::string>& target,
                           const std::string& help)
{
    // The name is copied because the callback runs during the parse, when the caller's string may
    // be gone.
    const auto read = [&target, name](const std::string& text) {
        if (text.empty())
            throw WrongValue(name, text, "a file name");
        target = text;
    };
    return command.add_option_function<std::string>(name, read, help)->type_name("FILE");
}
