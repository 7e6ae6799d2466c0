/*
 * Reads the light options, which are comma-separated lists of decimal numbers, into variables the
 * caller owns. Each reader splits its text with DecimalList, passes the numbers to a check that
 * answers with an empty string when they are acceptable, and only then assigns the target, so a
 * refused value leaves the target as it was. The readers run during parsing and hold references,
 * so the targets must stay alive and in place until parsing is over.
 */
#include "LightOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "CommandArguments.h"

namespace {

// `text` as `count` decimal numbers separated by commas, each finite.
std::vector<double> DecimalList(const std::string& text, std::size_t count, const std::string& option,
                                const std::string& form)
{
    std::vector<double> numbers;
    std::string_view rest = text;
    while (numbers.size() < count) {
        const std::size_t comma = rest.find(',');
        const bool last = numbers.size() + 1 == count;
        // The last entry must have no comma after it and the others must have one. With a count of
        // 2, "1" fails at the first entry because no comma is found, and "1,2,3" fails at the
        // second because one is.
        if (last != (comma == std::string_view::npos))
            throw WrongValue(option, text, form);
        // For the last entry comma is npos, and substr then takes everything that is left.
        const std::string_view entry = rest.substr(0, comma);
        double value = 0;
        const auto [stop, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        // Parsing must end exactly at the end of the entry, so "0.6x" and "0.6 " are refused.
        // from_chars accepts "inf" and "nan", which is why the value is also tested for being
        // finite.
        if (entry.empty() || error != std::errc() || stop != entry.data() + entry.size() || !std::isfinite(value))
            throw WrongValue(option, text, form);
        numbers.push_back(value);
        // Drops the entry with its comma, so "0.6,1.3" leaves "1.3". The last entry is handled
        // apart because npos + 1 wraps to 0 and would remove nothing.
        rest.remove_prefix(last ? rest.size() : comma + 1);
    }
    return numbers;
}

// These texts are what the user sees when a value is refused. The limits in them are enforced in
// code, not read from here, so a changed limit must be changed in the text too.
const std::string GainForm = "two gains LO,HI from 0.01 to 100, LO at most HI, e.g. 0.6,1.3";
const std::string TintForm = "two tints LO,HI between -1 and 1, LO at most HI, e.g. -0.1,0.1";
const std::string LightForm =
    "GAIN_LO,GAIN_HI,TINT_LO,TINT_HI: gains from 0.01 to 100, tints between -1 and 1, each LO at most its HI, "
    "e.g. 0.5,1.5,-0.15,0.15";

const std::string GridForm =
    "G_LO,G_HI,G_N,T_LO,T_HI,T_N: gains from 0.01 to 100 and tints between -1 and 1, each LO at most its HI, "
    "1 to 64 steps each (1 only where LO is HI), e.g. 0.25,4,13,-0.3,0.3,13";

}  // namespace

void AddSessionLightOptions(CLI::App& command, SessionLight& session, bool& given)
{
    const auto readGain = [&session, &given](const std::string& text) {
        const std::vector<double> gain = DecimalList(text, 2, "--gain", GainForm);
        // The check takes gains and tints together. Tints of 0 fill the other half and are within
        // their limits, so a refusal can only be about the gains.
        if (*LightRangeProblem({gain[0], gain[1], 0, 0}) != '\0')
            throw WrongValue("--gain", text, GainForm);
        session.gainLow = gain[0];
        session.gainHigh = gain[1];
        given = true;
    };
    const auto readTint = [&session, &given](const std::string& text) {
        const std::vector<double> tint = DecimalList(text, 2, "--tint", TintForm);
        // Gains of 1 fill the other half here, for the same reason.
        if (*LightRangeProblem({1, 1, tint[0], tint[1]}) != '\0')
            throw WrongValue("--tint", text, TintForm);
        session.tint = std::array<double, 2>{tint[0], tint[1]};
        given = true;
    };
    command
        .add_option_function<std::string>(
            "--gain", readGain, "with --lit: each frame's exposure gain, drawn from LO to HI (default 0.6,1.3)")
        ->type_name("LO,HI");
    command
        .add_option_function<std::string>(
            "--tint", readTint,
            "with --lit: each frame's white-balance tint, drawn from LO to HI: red times 1 + tint, blue times 1 - tint "
            "(default: red and blue each within 8 % of 1, apart)")
        ->type_name("LO,HI");
}

CLI::Option* AddLightRangeOption(CLI::App& command, std::optional<LightRange>& range, const std::string& help)
{
    const auto read = [&range](const std::string& text) {
        const std::vector<double> values = DecimalList(text, 4, "--light", LightForm);
        const LightRange parsed{values[0], values[1], values[2], values[3]};
        if (*LightRangeProblem(parsed) != '\0')
            throw WrongValue("--light", text, LightForm);
        // Assigned only when the option is given, so an empty optional keeps meaning that no light
        // range was asked for.
        range = parsed;
    };
    return command.add_option_function<std::string>("--light", read, help)->type_name("G_LO,G_HI,T_LO,T_HI");
}

CLI::Option* AddGridOption(CLI::App& command, LightGrid& grid)
{
    const auto read = [&grid](const std::string& text) {
        const std::vector<double> values = DecimalList(text, 6, "--grid", GridForm);
        const auto steps = [&](double value) {
            // The value is tested before the cast, since converting a double that does not fit
            // into size_t is undefined. A count of 13 passes, 0 is below the range and 12.5
            // differs from its floor.
            if (!(value >= 1 && value <= static_cast<double>(MaxGridSteps)) || value != std::floor(value))
                throw WrongValue("--grid", text, GridForm);
            return static_cast<std::size_t>(value);
        };
        const LightGrid parsed{values[0], values[1], steps(values[2]), values[3], values[4], steps(values[5])};
        // Each step count has been checked alone by now; this looks at the grid as a whole, where
        // the limits and the counts meet.
        if (*LightGridProblem(parsed) != '\0')
            throw WrongValue("--grid", text, GridForm);
        grid = parsed;
    };
    return command.add_option_function<std::string>("--grid", read, "the lights judged (default 0.25,4,13,-0.3,0.3,13)")
        ->type_name("G_LO,G_HI,G_N,T_LO,T_HI,T_N");
}
