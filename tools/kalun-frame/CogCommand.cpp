/*
 * Prints the circle stored in a frame file beside the one the detector finds, as text or as JSON.
 * Parsing fills a CogOptions, whose callback runs RunCog; that builds one CogReport per file with
 * MakeCogReport and passes it to CogLine or CogJsonLine. A ToolError from one file is reported and
 * the loop goes on.
 */
#include "CogCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "CircleJson.h"
#include "DetectorRun.h"
#include "LoadFrameOrThrow.h"
#include "RulesOption.h"
#include "TerminalText.h"
#include "ToolError.h"

namespace {

struct CogOptions {
    std::vector<std::string> frames;
    bool json = false;
    std::optional<std::string> rules;
};

std::string CircleText(const Circle& circle)
{
    return "X " + std::to_string(circle.X) + " Y " + std::to_string(circle.Y) + " R " + std::to_string(circle.R);
}

// Every file is reported, the unreadable ones on stderr; the command fails at
// the end when any of them did.
void RunCog(const CogOptions& options)
{
    // Read once, before the loop and outside its try, so a failure here ends the command before a
    // frame is loaded.
    const ColourRules rules = RulesFromFileOrDevice(options.rules);
    bool anyFailed = false;
    for (const std::string& path : options.frames) {
        try {
            const CogReport report = MakeCogReport(path, rules);
            // Flushed per file so that results and the errors on stderr appear in the order of the
            // files.
            std::cout << (options.json ? CogJsonLine(report) : CogLine(report)) << '\n' << std::flush;
        } catch (const ToolError& error) {
            ReportError(error.what());
            anyFailed = true;
        }
    }
    if (anyFailed)
        throw FailuresReported();
}

}  // namespace

CogReport MakeCogReport(const std::string& path, const ColourRules& rules)
{
    const LoadedFrame loaded = LoadFrameOrThrow(path);
    const DetectorRun run(loaded.frame, rules);
    return CogReport{path, loaded.fileBytes, run.Stored(), run.Result(), run.SumX(), run.SumY()};
}

std::string CogLine(const CogReport& report)
{
    return ShownOnTerminal(report.file) + ": circle " + CircleText(report.circle) + ", cog " + CircleText(report.cog);
}

nlohmann::ordered_json CogJson(const CogReport& report)
{
    return {{"file", report.file},
            {"size", report.size},
            {"circle", CircleJson(report.circle)},
            {"cog", CircleJson(report.cog)},
            {"sumX", report.sumX},
            {"sumY", report.sumY}};
}

std::string CogJsonLine(const CogReport& report)
{
    constexpr int OnOneLine = -1;
    // The default handler throws on bytes that are not UTF-8, and that exception is no ToolError,
    // so one odd file name would end the whole run.
    return CogJson(report).dump(OnOneLine, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AddCogCommand(CLI::App& app)
{
    // Parsing happens after this function has returned; the callback's copy of the pointer keeps
    // alive the options that CLI11 writes into.
    auto options = std::make_shared<CogOptions>();
    CLI::App* command =
        app.add_subcommand("cog", "the stored circle and the detector's CogX, CogY, CogR of each frame");
    command->add_option("FRAME", options->frames, "frame files")->required();
    command->add_flag("--json", options->json, "one JSON object per file and line, with the column and row counts");
    AddRulesOption(*command, options->rules);
    command->callback([options] { RunCog(*options); });
}
