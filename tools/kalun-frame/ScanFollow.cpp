#include "ScanFollow.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "ScanReport.h"
#include "TerminalText.h"
#include "ToolError.h"

namespace {

// The summary so far on one line under the rows, redrawn in place, on a
// terminal only: a pipe or a file gets the rows alone.
class LiveSummaryLine {
public:
    LiveSummaryLine() : m_terminal(::isatty(STDOUT_FILENO) == 1) {}

    void Draw(const ScanSummary& soFar)
    {
        if (!m_terminal)
            return;
        std::cout << "following: " << soFar.frames << (soFar.frames == 1 ? " frame" : " frames") << ", agreement "
                  << RateText(soFar.AgreementRate()) << ", " << soFar.errors << " unreadable (Ctrl+C ends)";
        m_drawn = true;
    }

    // Erases the line, for a row or the final summary to take its place.
    void Erase()
    {
        if (m_drawn)
            std::cout << "\r\x1b[K";
        m_drawn = false;
    }

private:
    bool m_terminal;
    bool m_drawn = false;
};

class FollowPrinter : public FollowSink {
public:
    FollowPrinter(ScanSink& report, SignalStop& stop, std::optional<int> count)
        : m_report(report), m_stop(stop), m_count(count)
    {
    }

    void Row(const ScanRow& row, const ScanSummary& soFar) override
    {
        m_line.Erase();
        // The summary so far counts this row too.
        m_report.Row(static_cast<std::size_t>(soFar.frames - 1), row);
        m_line.Draw(soFar);
        // Each row is news: it goes out now, not when a buffer fills.
        if (!std::cout.flush())
            throw ToolError("cannot write the report to standard output");
        if (m_count && soFar.frames >= *m_count)
            m_stop.Request();
    }

    void End()
    {
        m_line.Erase();
        std::cout.flush();
    }

private:
    ScanSink& m_report;
    SignalStop& m_stop;
    std::optional<int> m_count;
    LiveSummaryLine m_line;
};

}  // namespace

FollowEnd FollowScan(const std::string& folder, const ScanOptions& options, std::optional<int> count, ScanSink& report,
                     SignalStop& stop)
{
    FollowPrinter printer(report, stop, count);
    FollowOptions follow;
    follow.scan = options;
    const FollowEnd end = FollowFrames(folder, follow, printer, stop.Token());
    printer.End();
    return end;
}

void RefuseUnfollowable(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status))
        return;
    // The system's reason when there is nothing there, or none can be seen.
    const std::string why = error ? error.message() : "not a folder";
    throw ToolError("cannot follow " + folder + ": " + why);
}

std::size_t FollowedFileWidth(const std::string& folder, const std::vector<FrameSource>& sources)
{
    // A frame number of six digits: about nine hours at 30 frames a second.
    const std::string typical = (std::filesystem::path(folder) / "kalun000000.bin").string();
    return std::max(FileColumnWidth(sources), ShownOnTerminal(typical).size());
}
