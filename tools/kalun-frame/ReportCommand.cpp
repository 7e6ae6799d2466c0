/*
 * Scans frames, writes an HTML page comparing two rule sets and, if asked, a JUnit file, then
 * prints a one-line summary. The options are checked and gathered into a ReportRequest before
 * WriteReport does the work. While it runs, it hands rows to ReportObserver, which shows progress
 * and collects the JUnit results, so the JUnit text is taken only after WriteReport has returned.
 * Frames that cannot be read do not stop the run, but make it end with an error once the outputs
 * are written.
 */
#include "ReportCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>

#include "CommandArguments.h"
#include "FrameBatch.h"
#include "JunitReport.h"
#include "LightOptions.h"
#include "PngEncoder.h"
#include "ReportWriter.h"
#include "RulesOption.h"
#include "ScanReport.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

struct ReportCommandOptions {
    std::vector<std::string> inputs;
    std::string html;
    // An empty optional stands for the device's own rules, here and in against.
    std::optional<std::string> rules;
    std::optional<std::string> against;
    std::optional<std::string> junit;
    double tolerance = DefaultTolerance;
    // 0 asks for one thread per core.
    unsigned threads = 0;
    std::optional<LightRange> light;
};

// How a page names a rule set: its file, or the device's own.
std::string RulesName(const std::optional<std::string>& path)
{
    // Drops the folders: lab/new/rules.json is shown as rules.json.
    return path ? std::filesystem::path(*path).filename().string() : "device rules";
}

// Shows progress and collects JUnit as the rows come.
class ReportObserver : public ScanSink {
public:
    ReportObserver(std::size_t total, bool junit)
        : m_total(total), m_progress(ProgressOnTerminal(total, "scanned", ReportOutput::AfterWork)), m_junit(junit)
    {
    }

    void Row(std::size_t index, const ScanRow& row) override
    {
        // Without --junit the rows are not collected and m_junitReport stays empty.
        if (m_junit)
            m_junitReport.Row(index, row);
        // The index starts at 0 and the progress count at 1, so the last of 10 rows has index 9
        // and is shown as 10 of 10. The function may be empty, and calling an empty one would
        // throw.
        if (m_progress)
            m_progress(index + 1, m_total);
    }

    const JunitReport& Junit() const { return m_junitReport; }

private:
    std::size_t m_total;
    FrameProgress m_progress;
    bool m_junit;
    JunitReport m_junitReport;
};

void CheckOptions(const ReportCommandOptions& options)
{
    // An optional without a value never equals a string, so a run without --junit passes.
    if (options.html == options.junit)
        throw ToolError("--html and --junit name the same file; give each its own", ExitBadArguments);
}

ReportRequest Request(const ReportCommandOptions& options)
{
    ReportRequest request;
    // Both rule sets before any output, so a bad file leaves none.
    request.heading.rules = RulesFromFileOrDevice(options.rules);
    request.heading.against = RulesFromFileOrDevice(options.against);
    request.heading.rulesName = RulesName(options.rules);
    request.heading.againstName = RulesName(options.against);
    request.heading.folders = options.inputs;
    request.heading.tolerance = options.tolerance;
    request.threads = options.threads;
    request.htmlPath = options.html;
    request.sources = ListFrameSources(options.inputs);
    request.light = options.light;
    // Uses the number of sources, so it has to stay after the list has been filled.
    request.lightProgress =
        ProgressOnTerminal(request.sources.size(), "re-lit", ReportOutput::AfterWork, "frame lights");
    return request;
}

void RunReport(const ReportCommandOptions& options)
{
    CheckOptions(options);
    const ReportRequest request = Request(options);
    // Needs the listed frames, so it follows Request, and must precede WriteReport, which writes
    // the page.
    RefuseOverwritingFrames(options.html, request.sources);
    RefuseOverwritingFrames(options.junit.value_or(""), request.sources);
    ReportObserver observer(request.sources.size(), options.junit.has_value());
    // The temporary encoder lives until the end of this statement, which covers the whole call.
    const ReportOutcome outcome = WriteReport(request, PngEncoder(), observer);
    // Comes before the JUnit file is saved, so a page that could not be written ends the run
    // without one.
    ThrowUnlessWritten(outcome.written);
    if (options.junit)
        SaveText(*options.junit, observer.Junit().Text());
    std::cout << "wrote " << ShownOnTerminal(options.html) << ": " << outcome.rules.frames << " frames, agreement "
              << RateText(outcome.rules.AgreementRate()) << " (" << ShownOnTerminal(request.heading.againstName)
              << " " << RateText(outcome.against.AgreementRate()) << ")\n";
    // Thrown last, so the page, the JUnit file and the summary are already out. With 3 unreadable
    // frames of 40 the message starts "3 of 40 frames could not be read".
    if (outcome.rules.errors > 0)
        throw ToolError(std::to_string(outcome.rules.errors) + " of " + std::to_string(outcome.rules.frames) +
                        " frames could not be read (listed in the report)");
}

}  // namespace

void AddReportCommand(CLI::App& app)
{
    // The helpers below bind options to fields inside this struct, so it must stay at one address
    // until parsing is done; the pointer copied into the callback sees to that.
    auto options = std::make_shared<ReportCommandOptions>();
    CLI::App* command =
        app.add_subcommand("report", "scan frames and write one self-contained HTML page of the results");
    command->add_option("DIR|FRAME", options->inputs, "folders (their kalun<N>.bin by number) and frame files")
        ->required();
    command->add_option("--html", options->html, "the page to write")->required();
    AddRulesOption(*command, options->rules);
    AddPathOption(*command, "--against", options->against, "rules file to compare with (default: the device's rules)");
    AddJunitOption(*command, options->junit);
    AddToleranceOption(*command, options->tolerance);
    AddThreadsOption(*command, options->threads, "frames scanned at once (0: one per core)");
    AddLightRangeOption(*command, options->light,
                        "also give each rule set's agreement with up to 600 frames, evenly spread, re-lit across "
                        "this range of light relative to the frames' own (e.g. 0.35,1.2,-0.25,0.1)");
    command->callback([options] { RunReport(*options); });
}
