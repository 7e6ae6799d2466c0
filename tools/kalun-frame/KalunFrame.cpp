#include "KalunFrame.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "CogCommand.h"
#include "CommandLineMessage.h"
#include "ConvertCommand.h"
#include "EvidenceCommand.h"
#include "FailureReason.h"
#include "ImportCommand.h"
#include "InfoCommand.h"
#include "KalunVersion.h"
#include "ReportCommand.h"
#include "RulesCommand.h"
#include "ScanCommand.h"
#include "SynthCommand.h"
#include "TemporaryFiles.h"
#include "ToolError.h"

namespace {

// CLI11's own errors: help goes to stdout with success, everything else is a
// bad command line, reported as one line.
int ParseFailure(const CLI::App& app, const CLI::ParseError& error)
{
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
        return app.exit(error);
    ReportError(CommandLineMessage(app, error));
    return ExitBadArguments;
}

// Output that never reached standard output (a full disk, a closed pipe) makes
// a run that would have succeeded fail, with one line on stderr; a run that
// failed has already said why.
int CheckStandardOutput(int exitCode)
{
    const bool flushed = static_cast<bool>(std::cout.flush());
    const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (exitCode != ExitSuccess || (flushed && written))
        return exitCode;
    ReportError("cannot write to standard output");
    return ExitFailure;
}

int RunCommandLine(int argc, char** argv)
{
    CLI::App app("Work on the H8 camera's frame files without the window.", "kalun-frame");
    app.set_version_flag("--version", std::string("kalun-frame ") + KalunVersion);
    AddConvertCommand(app);
    AddCogCommand(app);
    AddInfoCommand(app);
    AddImportCommand(app);
    AddEvidenceCommand(app);
    AddSynthCommand(app);
    AddScanCommand(app);
    AddReportCommand(app);
    AddRulesCommand(app);
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ParseFailure(app, error);
    } catch (const ToolError& error) {
        ReportError(error.what());
        return error.ExitCode();
    } catch (const FailuresReported&) {
        return ExitFailure;
    } catch (...) {
        // Anything else that ended a command, a worker's failure among them
        // ("out of memory"), in the words the window uses for it. Outputs
        // not yet put in place were discarded as the command unwound.
        ReportError(FailureReason(std::current_exception()));
        return ExitFailure;
    }
    return ExitSuccess;
}

}  // namespace

int RunKalunFrame(int argc, char** argv)
{
    // Ctrl+C, a closed terminal or a reader gone (| head) leaves no half-written file.
    RemoveTemporaryFilesOnSignals();
    return CheckStandardOutput(RunCommandLine(argc, argv));
}
