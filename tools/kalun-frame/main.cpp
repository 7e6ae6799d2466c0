// kalun-frame: the viewer's work on frame files from the command line.

#include <CLI/CLI.hpp>

#include <exception>
#include <string>

#include "ConvertCommand.h"
#include "ScanCommand.h"
#include "SynthCommand.h"
#include "ToolError.h"

namespace {

// CLI11's own errors: help goes to stdout with success, everything else is a
// bad command line, reported as one line.
int ParseFailure(const CLI::App& app, const CLI::ParseError& error)
{
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
        return app.exit(error);
    ReportError(std::string(error.what()) + " (see kalun-frame --help)");
    return ExitBadArguments;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app("Work on the H8 camera's frame files without the window.", "kalun-frame");
    AddConvertCommand(app);
    AddSynthCommand(app);
    AddScanCommand(app);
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
    } catch (const std::exception& error) {
        ReportError(error.what());
        return ExitFailure;
    }
    return ExitSuccess;
}
