/*
 * Reads colour rules from a JSON file, checks them, and writes them back as JSON. ReadRulesFile
 * takes in a bounded amount of text and hands it to ParseRules, which parses it and then checks
 * its shape and values. The helpers report a problem by throwing BadRules, and ParseRules alone
 * catches it and turns it into the result's error text. RulesJson uses the same key constants as
 * the reader, so a key renamed there changes on both sides.
 */
#include "RulesFile.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <set>
#include <span>
#include <system_error>
#include <vector>

#include "FileTransfer.h"
#include "InputFile.h"
#include "RulesJsonKeys.h"
#include "ShownName.h"

namespace {

using nlohmann::json;

// A rules file broke a rule of its shape; the message says which.
struct BadRules {
    // Holds no file name; ParseRules puts that in front.
    std::string problem;
};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The JSON text, refused when it is no JSON or repeats a key in an object
// (which would otherwise keep only the last value silently).
json ParseText(std::string_view text)
{
    // One set of keys for each object still open, the innermost last. In {"a": {"b": 1}, "b": 2}
    // the two b keys fall into different sets and do not clash.
    std::vector<std::set<std::string>> keysPerObject;
    std::string repeated;
    // Notes just the first repeated key and lets parsing go on, so text that is also broken JSON
    // is reported as not JSON.
    const json::parser_callback_t noteKeys = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start)
            keysPerObject.emplace_back();
        else if (event == json::parse_event_t::object_end && !keysPerObject.empty())
            keysPerObject.pop_back();
        else if (event == json::parse_event_t::key && !keysPerObject.empty() && repeated.empty() &&
                 !keysPerObject.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        // Returning false would make the parser drop the value.
        return true;
    };
    json parsed;
    try {
        parsed = json::parse(text.begin(), text.end(), noteKeys);
    } catch (const json::exception& error) {
        // The library's messages open with a tag such as "[json.exception.parse_error.101] ".
        const std::string what = error.what();
        // Cuts the message after the tag's "] "; a message without one is kept whole.
        const std::size_t tagEnd = what.find("] ");
        throw BadRules{"not JSON: " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2))};
    }
    if (!repeated.empty())
        throw BadRules{"the key " + Quoted(repeated) + " appears twice in one object"};
    return parsed;
}

// Without this a misspelt optional key would pass unnoticed and its default would be used.
void RefuseUnknownKeys(const json& object, const std::set<std::string>& known, const std::string& where)
{
    for (const auto& item : object.items())
        if (!known.contains(item.key()))
            throw BadRules{where + "unknown key " + Quoted(item.key())};
}

// A whole number in 0..most, as the integer it is.
int BoundedInteger(const json& value, const std::string& what, int most)
{
    // The library stores 5.0 as a floating-point number, so it is refused although its value is
    // whole.
    if (!value.is_number_integer())
        throw BadRules{what + " must be a whole number, not " + value.dump()};
    // Compares in the 64-bit type the library stored the number in, before narrowing it:
    // 4294967297 cut to a 32-bit int first would pass as 1. `most` must not be negative, as it is
    // cast to unsigned.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(most)
                                   : value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > most)
        throw BadRules{what + " " + value.dump() + " is outside 0.." + std::to_string(most)};
    return value.get<int>();
}

// The presence test has to come before `at`, which throws the library's own exception for a
// missing key, and ParseRules does not catch that one.
ColourRange ReadRange(const json& box, const char* key, const std::string& where)
{
    if (!box.contains(key))
        throw BadRules{where + Quoted(key) + " is missing"};
    const json& range = box.at(key);
    const std::string what = where + Quoted(key);
    if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number())
        throw BadRules{what + " must be two numbers [low, high], not " + range.dump()};
    // Both ends are held to ColourByteMax before the casts to a byte below. A fraction such as 1.5
    // passes the test above and is refused here, with a message that names the end. Equal ends are
    // allowed and cover one value.
    const int low = BoundedInteger(range[0], what + " low", ColourByteMax);
    const int high = BoundedInteger(range[1], what + " high", ColourByteMax);
    if (low > high)
        throw BadRules{what + " low " + std::to_string(low) + " is above high " + std::to_string(high)};
    return ColourRange{static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high)};
}

// `number` counts from 1 and is used only in messages. Unknown keys are refused before the ranges
// are read, so a misspelt key is named as unknown and not reported as a missing one.
ColourBox ReadBox(const json& box, std::size_t number)
{
    const std::string where = "rule " + std::to_string(number) + ": ";
    if (!box.is_object())
        throw BadRules{where + "must be an object like {\"luma\": [50, 255], \"u\": [69, 103], \"v\": [97, 129]}"};
    RefuseUnknownKeys(box, {rulesjson::Luma, rulesjson::U, rulesjson::V}, where);
    return ColourBox{ReadRange(box, rulesjson::Luma, where), ReadRange(box, rulesjson::U, where),
                     ReadRange(box, rulesjson::V, where)};
}

// A file without the key is fine and gives no range; a key that is there must hold a good one.
std::optional<LightRange> ReadFittedForLight(const json& document)
{
    if (!document.contains(rulesjson::FittedForLight))
        return std::nullopt;
    const json& range = document.at(rulesjson::FittedForLight);
    const std::string what = Quoted(rulesjson::FittedForLight);
    if (!range.is_array() || range.size() != 4 ||
        !std::all_of(range.begin(), range.end(), [](const json& value) { return value.is_number(); }))
        throw BadRules{what + " must be four numbers [gainLow, gainHigh, tintLow, tintHigh], not " + range.dump()};
    const LightRange light{range[0].get<double>(), range[1].get<double>(), range[2].get<double>(),
                           range[3].get<double>()};
    // An empty message from LightRangeProblem means the range is good.
    if (const char* problem = LightRangeProblem(light); *problem != '\0')
        throw BadRules{what + ": " + problem};
    return light;
}

// Checks the outer shape first, since the later steps rely on an object holding a list. The number
// of boxes is checked before any box is read.
ColourRules ReadRules(const json& document)
{
    if (!document.is_object())
        throw BadRules{"the file must hold one JSON object, {\"rules\": [...]}"};
    RefuseUnknownKeys(
        document,
        {rulesjson::Rules, rulesjson::BusyAbove, rulesjson::SmallestRejectedRadius, rulesjson::FittedForLight}, "");
    if (!document.contains(rulesjson::Rules))
        throw BadRules{"no rules: the key \"rules\" is missing"};
    const json& boxes = document.at(rulesjson::Rules);
    if (!boxes.is_array())
        throw BadRules{"\"rules\" must be a list of rules"};
    if (boxes.empty())
        throw BadRules{"no rules: \"rules\" is empty"};
    if (boxes.size() > MaxColourBoxes)
        throw BadRules{"more than " + std::to_string(MaxColourBoxes) + " rules (" + std::to_string(boxes.size()) +
                       ")"};
    // The two thresholds are optional; a missing one keeps the value a new ColourRules starts
    // with.
    ColourRules rules;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        rules.Boxes.push_back(ReadBox(boxes[i], i + 1));
    if (document.contains(rulesjson::BusyAbove))
        rules.BusyAbove = BoundedInteger(document.at(rulesjson::BusyAbove), Quoted(rulesjson::BusyAbove),
                                         MaxBusyAbove);
    if (document.contains(rulesjson::SmallestRejectedRadius))
        rules.SmallestRejectedRadius = BoundedInteger(document.at(rulesjson::SmallestRejectedRadius),
                                                      Quoted(rulesjson::SmallestRejectedRadius),
                                                      MaxSmallestRejectedRadius);
    return rules;
}

// Reads at most MaxRulesFileBytes + 1 bytes, enough to tell an oversized file.
// Returns false with errno set when a read fails.
bool ReadBounded(int fd, std::string& text)
{
    text.resize(MaxRulesFileBytes + 1);
    const ssize_t filled = ReadUpTo(fd, std::as_writable_bytes(std::span(text)));
    if (filled < 0)
        return false;
    // Shrinks the text to what was read. A length of MaxRulesFileBytes + 1 then tells the caller
    // that the file is too large.
    text.resize(static_cast<std::size_t>(filled));
    return true;
}

}  // namespace

// The parameter hides the alias `json`, so the library's type is written out in full here.
RulesFileResult ParseRules(std::string_view json, const std::string& name)
{
    RulesFileResult result;
    try {
        const nlohmann::json document = ParseText(json);
        ColourRules rules = ReadRules(document);
        // Each value has passed its own check by now; this one judges the finished rules as a
        // whole.
        if (const std::string problem = RulesProblem(rules); !problem.empty())
            throw BadRules{problem};
        // The light range can still throw, so the rules are stored only after it. On an error both
        // stay unset and just Error is filled.
        result.FittedForLight = ReadFittedForLight(document);
        result.Rules = std::move(rules);
    } catch (const BadRules& bad) {
        result.Error = name + ": " + bad.problem;
    }
    return result;
}

RulesFileResult ReadRulesFile(const std::string& path)
{
    const std::string shown = ShownName(path);
    RulesFileResult result;
    InputFile input(path);
    // Closing the descriptor is this function's task from here on, which is why there is no return
    // before the close below.
    const int fd = input.Release();
    const std::string tooLarge =
        shown + ": larger than " + std::to_string(MaxRulesFileBytes) + " bytes, too large for a rules file";
    // The tests run in order and the first failure sets the error. The size is tested again after
    // reading because the file may have grown since it was opened. The message for a failed read
    // is made before ::close, which could change errno.
    std::string text;
    if (!input.Error().empty())
        result.Error = shown + ": " + input.Error();
    else if (input.Size() > MaxRulesFileBytes)
        result.Error = tooLarge;
    else if (!ReadBounded(fd, text))
        result.Error = shown + ": " + std::generic_category().message(errno);
    else if (text.size() > MaxRulesFileBytes)
        result.Error = tooLarge;
    if (fd >= 0)
        ::close(fd);
    if (!result.Error.empty())
        return result;
    return ParseRules(text, shown);
}

std::string RulesJson(const ColourRules& rules, const std::optional<LightRange>& fittedForLight)
{
    const auto range = [](const ColourRange& r) {
        return "[" + std::to_string(r.Low) + ", " + std::to_string(r.High) + "]";
    };
    // The text is put together by hand, which gives each box a line of its own.
    std::string text = "{\n  \"" + std::string(rulesjson::Rules) + "\": [\n";
    for (std::size_t i = 0; i < rules.Boxes.size(); ++i) {
        const ColourBox& box = rules.Boxes[i];
        text += "    {\"" + std::string(rulesjson::Luma) + "\": " + range(box.Luma) + ", \"" + rulesjson::U +
                "\": " + range(box.U) + ", \"" + rulesjson::V + "\": " + range(box.V) + "}" +
                (i + 1 < rules.Boxes.size() ? ",\n" : "\n");
    }
    text += "  ],\n  \"" + std::string(rulesjson::BusyAbove) + "\": " + std::to_string(rules.BusyAbove) + ",\n";
    text += "  \"" + std::string(rulesjson::SmallestRejectedRadius) +
            "\": " + std::to_string(rules.SmallestRejectedRadius);
    // The comma comes with the optional key, not with the line before, since JSON allows none
    // after the last entry.
    if (fittedForLight)
        text += ",\n  \"" + std::string(rulesjson::FittedForLight) + "\": [" +
                LightNumberText(fittedForLight->gainLow) + ", " + LightNumberText(fittedForLight->gainHigh) + ", " +
                LightNumberText(fittedForLight->tintLow) + ", " + LightNumberText(fittedForLight->tintHigh) + "]";
    return text + "\n}\n";
}
