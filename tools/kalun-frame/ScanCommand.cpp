#include "ScanCommand.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CommandArguments.h"
#include "FrameBatch.h"
#include "FrameList.h"
#include "JunitReport.h"
#include "NumberText.h"
#include "RulesOption.h"
#include "ScanFollow.h"
#include "ScanFrames.h"
#include "ScanReport.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

struct ScanCommandOptions {
    std::vector<std::string> inputs;
    std::optional<std::string> csv;
    bool json = false;
    double tolerance = DefaultTolerance;
    // Kept as typed so that messages can quote it; CheckOptions makes sure it parses and Judge
    // parses it again.
    std::optional<std::string> failOver;
    unsigned threads = 0;
    std::optional<std::string> rules;
    std::optional<std::string> junit;
    bool follow = false;
    std::optional<int> count;          // with --follow
    bool fromStart = false;            // with --follow
    std::optional<int> pollMs;         // with --follow
    std::optional<double> forSeconds;  // with --follow
};

// Seconds --for takes: at most about eleven days, which a wait in
// milliseconds still holds.
constexpr double MaxFollowSeconds = 1e6;

// A report file written as the scan goes and put in place only when it
// completes, so a failed run leaves an earlier report of that name whole. A
// failed write (a full disk) is not thrown, so that the other reports go on:
// the file keeps its failure, and Commit throws it.
class ReportFile {
public:
    explicit ReportFile(const std::string& path) : m_file(path) { ThrowUnlessWritten(m_file.Open()); }

    // False once a write has failed.
    bool Write(const std::string& text) { return m_file.Write(text).ok; }

    void Commit() { ThrowUnlessWritten(m_file.Commit()); }

private:
    OutputFile m_file;
};

// Hands each row to the chosen report forms as it comes. A report file that
// can no longer be written calls `failed` once (following ends at it); the
// others are finished all the same, and Finish then throws its failure.
class ReportPrinter : public ScanSink {
public:
    ReportPrinter(const ScanCommandOptions& options, const std::vector<FrameSource>& sources, std::size_t fileWidth,
                  std::function<void()> failed = {});

    void Row(std::size_t index, const ScanRow& row) override;
    void Finish(const ScanSummary& summary);

private:
    const ScanCommandOptions& m_options;
    std::function<void()> m_failed;
    bool m_table;
    bool m_csvOut;
    std::unique_ptr<ReportFile> m_csvFile;
    std::size_t m_fileWidth;
    std::size_t m_total;
    FrameProgress m_progress;
    JunitReport m_junit;
};

ReportPrinter::ReportPrinter(const ScanCommandOptions& options, const std::vector<FrameSource>& sources,
                             std::size_t fileWidth, std::function<void()> failed)
    : m_options(options),
      m_failed(std::move(failed)),
      m_table(!options.json && options.csv != StandardOutputName),
      m_csvOut(options.csv == StandardOutputName),
      m_fileWidth(fileWidth),
      m_total(sources.size()),
      // Following has no total to count towards; its summary line is its progress.
      m_progress(options.follow ? FrameProgress()
                                : ProgressOnTerminal(sources.size(), "scanned", ReportOutput::WhileWorking)),
      // A frame followed is judged again when rewritten: one case a frame.
      m_junit(options.follow)
{
    if (options.csv && !m_csvOut)
        m_csvFile = std::make_unique<ReportFile>(*options.csv);
    if (m_csvFile)
        m_csvFile->Write(CsvHeader());
    if (m_csvOut)
        std::cout << CsvHeader();
    if (m_table)
        std::cout << TableHeader(m_fileWidth);
}

void ReportPrinter::Row(std::size_t index, const ScanRow& row)
{
    if (m_table)
        std::cout << TableLine(row, m_fileWidth);
    if (m_options.json)
        std::cout << JsonLine(row);
    if (m_csvOut)
        std::cout << CsvLine(row);
    if (m_csvFile && !m_csvFile->Write(CsvLine(row)) && m_failed)
        std::exchange(m_failed, {})();
    if (m_options.junit)
        m_junit.Row(index, row);
    if (m_progress)
        m_progress(index + 1, m_total);
}

void ReportPrinter::Finish(const ScanSummary& summary)
{
    if (m_options.json)
        std::cout << JsonSummary(summary, m_options.tolerance);
    else
        (m_table ? std::cout : std::cerr) << SummaryText(summary, m_options.tolerance);
    // Every report is finished before a failure is told: each but the last
    // on a line of its own, the last as the command's error.
    std::optional<ToolError> failure;
    const auto finish = [&failure](const std::function<void()>& step) {
        try {
            step();
        } catch (const ToolError& error) {
            if (failure)
                ReportError(failure->what());
            failure = error;
        }
    };
    if (m_csvFile)
        finish([this] { m_csvFile->Commit(); });
    if (m_options.junit)
        finish([this] { SaveText(*m_options.junit, m_junit.Text()); });
    if (!std::cout.flush())
        finish([] { throw ToolError("cannot write the report to standard output"); });
    if (failure)
        throw *failure;
}

void CheckOptions(const ScanCommandOptions& options)
{
    if (options.json && options.csv == StandardOutputName)
        throw ToolError("--json and --csv - both want standard output; give --csv a file", ExitBadArguments);
    // The parsed value is dropped here; the check is what lets Judge dereference it without
    // another test.
    if (options.failOver && !ParseRate(*options.failOver))
        throw WrongValue("--fail-over", *options.failOver, "a rate from 0 to 1 or a percentage such as 95%");
    if (!options.follow && (options.count || options.forSeconds || options.fromStart || options.pollMs))
        throw ToolError("--count, --from-start, --poll and --for go with --follow; give --follow or leave them out",
                        ExitBadArguments);
    if (options.follow && options.inputs.size() != 1)
        throw ToolError("--follow follows one folder; give one DIR", ExitBadArguments);
    if (!options.follow)
        return;
    RefuseUnfollowable(options.inputs[0]);
    // An option that was not given becomes an empty name, which RefuseFollowedFrameName lets
    // through.
    RefuseFollowedFrameName(options.csv.value_or(""), options.inputs[0]);
    RefuseFollowedFrameName(options.junit.value_or(""), options.inputs[0]);
}

// Unreadable frames fail the run (exit 1) after the whole report; below the
// rate asked for, the run fails with ExitBelowAgreement.
void Judge(const ScanSummary& summary, const ScanCommandOptions& options)
{
    const std::optional<double> rate = summary.AgreementRate();
    // With nothing read there is no rate to judge: the unreadable rows are the news.
    if (!rate)
        throw ToolError(summary.frames == 0 ? "no frame read" : "no frame read (see the error rows)");
    std::string belowRate;
    // Strictly below: a rate equal to the one asked for passes.
    if (options.failOver && *rate < *ParseRate(*options.failOver))
        belowRate = "agreement " + RateText(rate) + " is below --fail-over " + *options.failOver;
    // Unreadable frames outrank a low rate. With 2 errors in 100 frames and a rate of 90% against
    // --fail-over 95%, the low rate is only reported and the exit code is the one for errors, not
    // ExitBelowAgreement.
    if (summary.errors > 0) {
        if (!belowRate.empty())
            ReportError(belowRate);
        throw ToolError(std::to_string(summary.errors) + " of " + std::to_string(summary.frames) +
                        " frames could not be read (see the error rows)");
    }
    if (!belowRate.empty())
        throw ToolError(belowRate, ExitBelowAgreement);
}

// The report of a followed folder is finished however following ends; a
// folder that went away is then the news.
void RunFollow(const ScanCommandOptions& options, const ScanOptions& scanOptions,
               const std::vector<FrameSource>& sources)
{
    const std::string& folder = options.inputs[0];
    std::optional<std::chrono::milliseconds> limit;
    if (options.forSeconds)
        limit = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(*options.forSeconds));
    // Taken over before the report files are opened: Ctrl+C always finds them to finish.
    SignalStop stop(limit);
    StoppableOutput output(stop.StoppedDescriptor());
    // Opened only once following has started: a follow that cannot start
    // leaves earlier report files as they were.
    std::optional<ReportPrinter> printer;
    const std::function<ScanSink&()> startReport = [&]() -> ScanSink& {
        return printer.emplace(options, sources, FollowedFileWidth(folder, sources), [&stop] { stop.Request(); });
    };
    FollowScanOptions follow;
    follow.count = options.count;
    follow.fromStart = options.fromStart;
    if (options.pollMs)
        follow.poll = std::chrono::milliseconds(*options.pollMs);
    const FollowEnd end = FollowScan(folder, scanOptions, follow, startReport, output, stop);
    if (!printer)
        throw ToolError(end.error);
    printer->Finish(end.summary);
    if (!end.error.empty())
        throw ToolError(end.error);
    // A reader gone ends following as Ctrl+C does; a standard output that
    // failed otherwise lost rows nobody took, which is a failure.
    if (!output.Failure().empty())
        throw ToolError("cannot write the report to standard output: " + output.Failure());
    Judge(end.summary, options);
}

void RunScan(const ScanCommandOptions& options)
{
    CheckOptions(options);
    ScanOptions scanOptions;
    scanOptions.rules = RulesFromFileOrDevice(options.rules);  // before any output, so a bad file leaves none
    scanOptions.tolerance = options.tolerance;
    scanOptions.threads = options.threads;
    // With --follow this holds the frames already in the folder, needed for the overwrite checks
    // and the column width.
    const std::vector<FrameSource> sources = ListFrameSources(options.inputs);
    RefuseOverwritingFrames(options.csv.value_or(""), sources);
    RefuseOverwritingFrames(options.junit.value_or(""), sources);
    if (options.follow) {
        RunFollow(options, scanOptions, sources);
        return;
    }
    // Built after the checks above because its constructor opens the CSV file and prints headers.
    ReportPrinter printer(options, sources, FileColumnWidth(sources));
    const ScanSummary summary = ScanFrames(sources, scanOptions, printer);
    // Finish comes before Judge, which may throw: a run that fails on its rate still leaves a
    // whole report.
    printer.Finish(summary);
    Judge(summary, options);
}

}  // namespace

std::optional<double> ParseRate(const std::string& text)
{
    const bool percent = text.ends_with('%');
    const char* first = text.data();
    const char* last = text.data() + text.size() - (percent ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Text left over after the number is refused, as in 0.95x, and so is a percent sign with
    // nothing before it.
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    // 95% becomes 0.95, while a bare 95 stays 95 and fails the range test below; 1 means full
    // agreement but 1% means 0.01.
    if (percent)
        value /= 100;
    // Written as a negated test so that nan, which from_chars accepts, is refused too.
    if (!(value >= 0 && value <= 1))
        return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Zero, nan and inf parse as numbers but fail the range test, and the end test refuses a unit
    // as in 5s.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(value > 0 && value <= MaxFollowSeconds))
        return std::nullopt;
    return value;
}

void AddScanCommand(CLI::App& app)
{
    // Shared with the callbacks below, because parsing fills the fields after this function has
    // returned.
    auto options = std::make_shared<ScanCommandOptions>();
    CLI::App* command = app.add_subcommand("scan", "run the detector over many frames and compare with their circles");
    command->add_option("DIR|FRAME", options->inputs, "folders (their kalun<N>.bin by number) and frame files")
        ->required();
    command->add_option("--csv", options->csv, "also write the rows as CSV to FILE (- for standard output)");
    command->add_flag("--json", options->json, "print JSON lines instead of the table");
    AddToleranceOption(*command, options->tolerance);
    command->add_option("--fail-over", options->failOver,
                        "exit 3 when agreement is below RATE (0..1 or a percentage, e.g. 95%)");
    AddThreadsOption(*command, options->threads, "frames scanned at once (0: one per core)");
    AddRulesOption(*command, options->rules);
    AddJunitOption(*command, options->junit);
    command->add_flag("--follow", options->follow,
                      "follow one folder as frames are written: a row for each frame already there, then for each "
                      "new one once whole, until Ctrl+C");
    AddWholeNumberOption(*command, "--count", options->count, 1, std::numeric_limits<int>::max(),
                         "with --follow: end after N new frames (those written after following started)");
    command->add_flag("--from-start", options->fromStart, "with --follow --count: count the frames already there too");
    AddWholeNumberOption(*command, "--poll", options->pollMs, 1, 60'000,
                         "with --follow: list the folder every MS milliseconds instead of asking the system "
                         "(the way on network and FUSE file systems, taken there by itself)")
        ->type_name("MS");
    // Takes --for as text and parses it here, so a wrong value gets the tool's own message with
    // the allowed range.
    const auto readSeconds = [options](const std::string& text) {
        options->forSeconds = ParseSeconds(text);
        if (!options->forSeconds)
            throw WrongValue("--for", text, "seconds above 0, at most " + FixedText(MaxFollowSeconds, 0));
    };
    command->add_option_function<std::string>("--for", readSeconds, "with --follow: end after SECONDS")
        ->type_name("SECONDS");
    // Runs once parsing has filled the options, so CheckOptions can compare them whatever their
    // order on the command line.
    command->callback([options] { RunScan(*options); });
}
