/*
 * Learns colour rules from frames whose trailers hold the expected circle, saves them and prints a
 * report. RunFit checks the options and opens the output, fits the rules, then cross-checks them
 * between recordings. Only when both have succeeded is the rules file written and committed, and
 * the report is printed after that. A failure before the commit throws, so no new rules file is
 * put in place; ExitCodeOf picks the exit code when the fit itself is what failed.
 */
#include "RulesFitCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandArguments.h"
#include "FitReportOutput.h"
#include "FitRules.h"
#include "FrameBatch.h"
#include "FrameList.h"
#include "LightOptions.h"
#include "RecordingCrossCheck.h"
#include "RulesFile.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

constexpr int MaxHoldOutEvery = 1000000;
// Used both in the help and in the message that refuses 1, so the two cannot disagree.
const std::string HoldOutForm = "0 (none) or a whole number from 2 to " + std::to_string(MaxHoldOutEvery);

struct RulesFitOptions {
    std::vector<std::string> inputs;
    std::string out;
    // This default and the next are read from a fresh FitOptions, so the command follows when the
    // fit's own defaults change.
    std::size_t boxes = FitOptions{}.boxes;
    int holdOutEvery = FitOptions{}.holdOutEvery;
    double tolerance = DefaultTolerance;
    unsigned threads = 0;
    bool thresholds = false;
    bool json = false;
    std::optional<LightRange> light;
};

// A recording the fit cannot learn from is a wrong input, like a bad argument;
// a frame that cannot be read is a failed read, as in every other command.
int ExitCodeOf(FitFailure failure)
{
    // There is no default label, so a compiler can warn when FitFailure gains a value that has not
    // been sorted into one of the two exit codes.
    switch (failure) {
        case FitFailure::Unreadable:
        case FitFailure::Stopped:
            return ExitFailure;
        // RunFit asks only about a report that is not Ok(), so None is listed to complete the
        // switch rather than as an expected case.
        case FitFailure::None:
        case FitFailure::BadOptions:
        case FitFailure::NoFrames:
        case FitFailure::NoCircles:
        case FitFailure::NoTargetColour:
            break;
    }
    return ExitBadArguments;
}

void RunFit(const RulesFitOptions& options)
{
    // The option accepts a plain range from 0, which cannot leave out 1. Keeping one frame in 1
    // out of the fit would leave no frames to learn from, so 1 is refused here.
    if (options.holdOutEvery == 1)
        throw WrongValue("--hold-out-every", "1", HoldOutForm);
    const std::vector<FrameSource> sources = ListFrameSources(options.inputs);
    // Done before the output is opened, so a name that belongs to one of the frames is refused
    // while that frame is still untouched.
    RefuseOverwritingFrames(options.out, sources);
    // Opened first, so an output that cannot be written is told before the
    // fit's work; put in place only when the fit succeeds.
    OutputFile rulesFile(options.out);
    ThrowUnlessWritten(rulesFile.Open());
    // The settings are copied one by one, so an option added to RulesFitOptions has no effect on
    // the fit until it is copied here too. The cross-check below gets the same settings.
    FitOptions fitOptions;
    fitOptions.boxes = options.boxes;
    fitOptions.holdOutEvery = options.holdOutEvery;
    fitOptions.tolerance = options.tolerance;
    fitOptions.threads = options.threads;
    fitOptions.thresholds = options.thresholds;
    fitOptions.light = options.light;
    // The fit reads the frames, searches and reads them again: one count of steps.
    const FrameProgress progress = ProgressOnTerminal(sources.size(), "fitting:", ReportOutput::AfterWork, "steps");
    const FitReport report = FitRules(sources, fitOptions, progress);
    // The lines below use report.rules, which counts only after a fit that succeeded.
    if (!report.Ok())
        throw ToolError(report.error, ExitCodeOf(report.failure));
    // With several recordings, each judges rules fitted on the others.
    const CrossCheck crossCheck = LeaveOneRecordingOut(sources, fitOptions);
    // A failed cross-check also ends the run before the file is written, so rules that were fitted
    // successfully are then not saved.
    if (!crossCheck.error.empty())
        throw ToolError("leaving one recording out: " + crossCheck.error, ExitFailure);
    ThrowUnlessWritten(rulesFile.Write(RulesJson(report.rules, options.light)));
    ThrowUnlessWritten(rulesFile.Commit());
    std::cout << (options.json ? FitReportJson(report, options.out, crossCheck)
                               : FitReportText(report, options.out, crossCheck))
              << std::flush;
    // The flush above pushes the report out, so a failed write shows in the stream's state here.
    // The rules file is already committed and stays in place; only the report is lost.
    if (!std::cout)
        throw ToolError("cannot write the report to standard output");
}

}  // namespace

void AddRulesFitCommand(CLI::App& rules)
{
    // Shared with the callback, since the options and flags below write into its fields during
    // parsing.
    auto options = std::make_shared<RulesFitOptions>();
    CLI::App* command =
        rules.add_subcommand("fit", "learn colour rules from frames whose trailers hold the expected circle");
    command->add_option("DIR|FRAME", options->inputs, "folders (their kalun<N>.bin by number) and frame files")
        ->required();
    command->add_option("--out", options->out, "rules file (JSON) to write")->required();
    AddWholeNumberOption(*command, "--boxes", options->boxes, std::size_t{1}, MaxColourBoxes,
                         "the most boxes the rules may have");
    AddWholeNumberOption(*command, "--hold-out-every", options->holdOutEvery, 0, MaxHoldOutEvery,
                         "keep one frame in N out of the fit and report it apart: " + HoldOutForm);
    AddToleranceOption(*command, options->tolerance);
    AddThreadsOption(*command, options->threads, "frames read at once (0: one per core)");
    command->add_flag("--thresholds", options->thresholds,
                      "also choose busyAbove (1 to 12) and smallestRejectedRadius (0 to 6); else the device's");
    AddLightRangeOption(*command, options->light,
                        "choose rules that hold over this range of light, relative to the frames' own (e.g. "
                        "0.35,1.2,-0.25,0.1 from the lab to darker, cooler light); default: the frames' own "
                        "light only");
    command->add_flag("--json", options->json, "print the report as one JSON object");
    // Built when the command is registered, before anything is parsed, so it can give the fixed
    // reference range in numbers but mentions the --light range only in words.
    command->footer(std::string("Under other light, the held-out frames are re-lit across the reference range ") +
                    LightRangeText(ChangingLight) + " and across the --light range: " + UnderLightMeaning + ".");
    command->callback([options] { RunFit(*options); });
}
