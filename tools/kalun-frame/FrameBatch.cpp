#include "FrameBatch.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "ToolError.h"

namespace {

constexpr std::size_t ProgressAbove = 200;
constexpr std::size_t ProgressSteps = 100;

}  // namespace

FrameProgress ProgressOnTerminal(std::size_t frames, const std::string& verb, ReportOutput report,
                                 const std::string& unit)
{
    const bool reportOnTerminal = report == ReportOutput::WhileWorking && ::isatty(STDOUT_FILENO);
    if (frames <= ProgressAbove || !::isatty(STDERR_FILENO) || reportOnTerminal)
        return {};
    // The line is written when the count enters a new step, not only when it
    // lands on one: counts that advance by chunks or by a stage's share
    // rarely land on a multiple of the step, and the line would stand still.
    return [verb, unit, shownStep = std::size_t{0}](std::size_t done, std::size_t total) mutable {
        const std::size_t step = std::max<std::size_t>(1, total / ProgressSteps);
        if (done / step == shownStep && done != total)
            return;
        shownStep = done / step;
        std::cerr << "\r" << verb << " " << done << " of " << total << " " << unit << std::flush;
        if (done == total)
            std::cerr << "\r" << std::string(60, ' ') << "\r" << std::flush;
    };
}

void RefuseOverwritingFrames(const std::string& output, const std::vector<FrameSource>& sources)
{
    if (output.empty() || output == StandardOutputName)
        return;
    if (FrameNamedBy(output, sources))
        throw ToolError(output + " is the input file; choose another output", ExitBadArguments);
}
