/*
 * Judges one or two rules files on a sample of frames re-lit across a grid of gain and tint, then
 * prints the agreement of each cell as text tables or JSON, with an optional SVG picture.
 * AddRulesMapCommand declares the options and hands them to RunMap, which reads the rules, lists
 * and samples the frames, calls MapLight and passes the resulting map to the writers. The order of
 * the rule sets ties these steps together: index 0 is --rules and index 1 is --against, in the
 * vectors as in LightMap::Agreement. Problems with the rules files, the sample or the output are
 * thrown as ToolError.
 */
#include "RulesMapCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandArguments.h"
#include "FrameBatch.h"
#include "FrameList.h"
#include "HelperThreads.h"
#include "JsonText.h"
#include "LightMap.h"
#include "LightMapSvg.h"
#include "LightOptions.h"
#include "Recordings.h"
#include "ReportLight.h"
#include "RulesFile.h"
#include "ScanVerdict.h"
#include "ShownName.h"
#include "TerminalText.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

struct RulesMapOptions {
    std::vector<std::string> inputs;
    // Optional only to suit the path option: the command marks --rules as required, and RunMap
    // dereferences it without a check.
    std::optional<std::string> rules;
    std::optional<std::string> against;
    LightGrid grid;
    std::optional<std::string> svg;
    bool json = false;
    double tolerance = DefaultTolerance;
    unsigned threads = 0;
};

// A rules file with the range it was fitted for, named as the tool shows it.
struct NamedRules {
    ColourRules rules;
    std::string name;
    // Empty when the rules file records no range; the table then says so, the JSON holds null and
    // the SVG gets no marked range for this set.
    std::optional<LightRange> fittedFor;
};

NamedRules ReadNamedRules(const std::string& path)
{
    RulesFileResult read = ReadRulesFile(path);
    if (!read.Rules)
        throw ToolError(read.Error, ExitBadArguments);
    return {*read.Rules, ShownName(path), read.FittedForLight};
}

// "  85" per cell, "*" after the cell of the frames' own light; rows from the
// warmest tint down.
std::string MapTable(const LightMap& map, const std::string& title,
                     const std::function<double(std::size_t gain, std::size_t tint)>& value)
{
    const LightGrid& grid = map.grid;
    std::string text = title + "\ntint \\ gain";
    char cell[32];
    for (std::size_t gain = 0; gain < grid.gains; ++gain) {
        // Six characters a column, to line up with the five digits and one marker of each cell
        // below; the corner text is eleven wide, as is the tint label with its trailing space.
        std::snprintf(cell, sizeof cell, "%6.3g", GridLight(grid, gain, 0).gain);
        text += cell;
    }
    text += "\n";
    // The index is unsigned, so it is tested before it is decremented: three tints give rows 2, 1,
    // 0, and a test for row >= 0 would never end.
    for (std::size_t row = grid.tints; row-- > 0;) {
        const LightChange rowLight = GridLight(grid, 0, row);
        std::snprintf(cell, sizeof cell, "%+10.3g ", rowLight.tint);
        text += cell;
        for (std::size_t gain = 0; gain < grid.gains; ++gain) {
            // The star needs exact equality with a default LightChange, so a grid that has no
            // point precisely there prints no star.
            const bool own = GridLight(grid, gain, row) == LightChange{};
            // Rounds to a whole percentage, so 0.876 prints as 88; the difference table passes
            // negative values through here too, and -0.034 prints as -3.
            std::snprintf(cell, sizeof cell, "%5d%s", static_cast<int>(std::nearbyint(100 * value(gain, row))),
                          own ? "*" : " ");
            text += cell;
        }
        text += "\n";
    }
    return text;
}

// Frames of several recordings are each re-lit from the light their own
// recording was made under, and the cells pool them: the first line says so.
std::string MapText(const LightMap& map, const std::vector<NamedRules>& sets, const std::vector<FrameSource>& sources)
{
    const std::size_t recordings = CountRecordings(sources);
    std::string text = "agreement (%) over light relative to the frames' own (* marks it), on " +
                       std::to_string(map.frames) + " of " + std::to_string(sources.size()) + " frames evenly spread" +
                       (recordings > 1 ? " over " + std::to_string(recordings) +
                                             " recordings, each re-lit from its own light and pooled"
                                       : std::string()) +
                       "\n";
    for (std::size_t set = 0; set < sets.size(); ++set) {
        const std::optional<LightRange>& range = sets[set].fittedFor;
        text += MapTable(map,
                         ShownOnTerminal(sets[set].name) +
                             (range ? " (fitted for " + LightRangeText(*range) + ")" : " (no range recorded)"),
                         [&](std::size_t gain, std::size_t tint) { return map.Agreement(set, gain, tint); });
    }
    // A positive cell means the --rules file agrees more. The subtraction comes before rounding,
    // so a cell can be a point off the tables above: 0.906 and 0.884 print as 91 and 88, yet their
    // difference prints as 2.
    if (sets.size() == 2)
        text += MapTable(map,
                         "difference in points, " + ShownOnTerminal(sets[0].name) + " minus " +
                             ShownOnTerminal(sets[1].name),
                         [&](std::size_t gain, std::size_t tint) {
                             return map.Agreement(0, gain, tint) - map.Agreement(1, gain, tint);
                         });
    return text;
}

nlohmann::ordered_json RangeJson(const std::optional<LightRange>& range)
{
    if (!range)
        return nullptr;
    // A plain array whose order is the format: gain low, gain high, tint low, tint high.
    return {range->gainLow, range->gainHigh, range->tintLow, range->tintHigh};
}

std::string MapJson(const LightMap& map, const std::vector<NamedRules>& sets, const std::vector<FrameSource>& sources,
                    const LightSample& sample)
{
    nlohmann::ordered_json rules = nlohmann::ordered_json::array();
    for (const NamedRules& set : sets)
        rules.push_back({{"name", set.name}, {"fittedForLight", RangeJson(set.fittedFor)}});
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    // Gain varies fastest and tint goes up from the lowest, so the cell at (gain, tint) sits at
    // index tint * gains + gain. The text table runs its rows the other way.
    for (std::size_t tint = 0; tint < map.grid.tints; ++tint)
        for (std::size_t gain = 0; gain < map.grid.gains; ++gain) {
            const LightChange light = GridLight(map.grid, gain, tint);
            nlohmann::ordered_json cell{{"gain", light.gain}, {"tint", light.tint},
                                        {"agreement", map.Agreement(0, gain, tint)}};
            if (sets.size() == 2)
                cell["againstAgreement"] = map.Agreement(1, gain, tint);
            cells.push_back(cell);
        }
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    // Positions index the list that the sample was read from, so `sources` must be that same list
    // in the same order.
    for (const std::size_t position : sample.positions)
        frames.push_back(sources[position].path);
    const LightGrid& grid = map.grid;
    return JsonText(nlohmann::ordered_json{
        {"rules", rules},
        {"grid",
         {{"gain", {grid.gainLow, grid.gainHigh, grid.gains}}, {"tint", {grid.tintLow, grid.tintHigh, grid.tints}}}},
        {"cells", cells},
        {"frames", frames}});
}

void RunMap(const RulesMapOptions& options)
{
    // Rules files are read before the folders are listed, so a bad one ends the command before any
    // frame is touched.
    std::vector<NamedRules> sets{ReadNamedRules(*options.rules)};
    if (options.against)
        sets.push_back(ReadNamedRules(*options.against));
    const std::vector<FrameSource> sources = ListFrameSources(options.inputs);
    // Checked ahead of sampling and mapping, so a picture path that would replace an input frame
    // is refused before the long work starts.
    if (options.svg)
        RefuseOverwritingFrames(*options.svg, sources);
    const LightSample sample = ReadLightSample(sources);
    if (sample.frames.empty())
        throw ToolError("no frame of the recording could be read to re-light", ExitFailure);
    std::vector<ColourRules> rules;
    std::vector<std::string> names;
    std::vector<MarkedRange> ranges;
    // `rules` and `names` keep the order of `sets`, but `ranges` skips sets without a range and
    // can be shorter, which is why each entry carries its own label.
    for (const NamedRules& set : sets) {
        rules.push_back(set.rules);
        names.push_back(set.name);
        if (set.fittedFor)
            ranges.push_back({set.name + " fitted for " + LightRangeText(*set.fittedFor), *set.fittedFor});
    }
    // One unit is one frame at one light, whatever the number of rule sets: 10 frames on a grid of
    // 20 cells make 200.
    const std::size_t units = sample.frames.size() * GridCellCount(options.grid);
    const FrameProgress progress = ProgressOnTerminal(units, "mapping:", ReportOutput::AfterWork, "frame lights");
    const LightMap map = MapLight(sample.frames, rules, options.grid, options.tolerance,
                                  WorkerCount(options.threads, sample.frames.size()), {}, progress, {});
    // The picture is saved before anything is printed, so when saving throws, standard output
    // stays empty.
    if (options.svg) {
        const std::string svg = LightMapSvg(map, names, ranges, true);
        SaveBytes(*options.svg, std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
    }
    // The flush pushes buffered text out now, so that a failed write already shows in the stream
    // state tested next.
    std::cout << (options.json ? MapJson(map, sets, sources, sample) : MapText(map, sets, sources))
              << std::flush;
    if (!std::cout)
        throw ToolError("cannot write the map to standard output");
}

}  // namespace

void AddRulesMapCommand(CLI::App& rules)
{
    // Shared because the options must outlive this function: CLI11 writes into these fields while
    // parsing, later on, and the callback's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<RulesMapOptions>();
    CLI::App* command = rules.add_subcommand(
        "map", "where rules hold over light: their agreement on a recording re-lit across gain and tint");
    command->add_option("DIR|FRAME", options->inputs, "folders (their kalun<N>.bin by number) and frame files")
        ->required();
    AddPathOption(*command, "--rules", options->rules, "rules file (JSON) to map")->required();
    AddPathOption(*command, "--against", options->against, "a second rules file, mapped beside it");
    AddGridOption(*command, options->grid);
    AddPathOption(*command, "--svg", options->svg, "also write the map as a picture (SVG)");
    command->add_flag("--json", options->json, "print each cell's gain, tint and agreement, and the frames used");
    AddToleranceOption(*command, options->tolerance);
    AddThreadsOption(*command, options->threads, "threads judging frames (0: one per core)");
    command->footer("Each cell is the agreement on up to " + std::to_string(LightSampleFrames) +
                    " frames of the recording, evenly spread, re-lit at that gain and tint relative to their own "
                    "light. Choose a range for rules fit --light inside the cells that keep what you need, around "
                    "the light you expect to meet.");
    command->callback([options] { RunMap(*options); });
}
