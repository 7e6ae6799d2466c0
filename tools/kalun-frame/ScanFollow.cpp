#include "ScanFollow.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "FrameBatch.h"
#include "FrameName.h"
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
    FollowPrinter(const std::string& folder, const FollowScanOptions& follow,
                  const std::function<ScanSink&()>& startReport, StoppableOutput& output, SignalStop& stop)
        : m_folder(folder), m_follow(follow), m_startReport(startReport), m_output(output), m_stop(stop)
    {
    }

    void Started(const std::string& how) override
    {
        std::cerr << "following " << ShownOnTerminal(m_folder) << " " << how << "; Ctrl+C ends\n";
        m_report = &m_startReport();
    }

    void Followed(const FollowedRow& followed) override
    {
        m_line.Erase();
        m_report->Row(m_rows++, followed.row);
        m_line.Draw(followed.soFar);
        // Each row is news: it goes out now, not when a buffer fills.
        std::cout.flush();
        if (!followed.replaces && (m_follow.fromStart || !followed.alreadyThere))
            ++m_counted;
        if ((m_follow.count && m_counted >= *m_follow.count) || m_output.Lost())
            m_stop.Request();
    }

    void End()
    {
        m_line.Erase();
        std::cout.flush();
    }

private:
    const std::string& m_folder;
    const FollowScanOptions& m_follow;
    const std::function<ScanSink&()>& m_startReport;
    StoppableOutput& m_output;
    SignalStop& m_stop;
    ScanSink* m_report = nullptr;
    std::size_t m_rows = 0;
    int m_counted = 0;
    LiveSummaryLine m_line;
};

}  // namespace

FollowEnd FollowScan(const std::string& folder, const ScanOptions& options, const FollowScanOptions& follow,
                     const std::function<ScanSink&()>& startReport, StoppableOutput& output, SignalStop& stop)
{
    FollowPrinter printer(folder, follow, startReport, output, stop);
    FollowOptions following;
    following.scan = options;
    following.poll = follow.poll;
    const FollowEnd end = FollowFrames(folder, following, printer, stop.Token());
    printer.End();
    return end;
}

void RefuseFollowedFrameName(const std::string& output, const std::string& folder)
{
    if (output.empty() || output == StandardOutputName)
        return;
    const std::filesystem::path path(output);
    const std::filesystem::path parent = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code error;
    if (IsFrameName(path.filename().string()) && std::filesystem::equivalent(parent, folder, error))
        throw ToolError(output + " is a frame name in the followed folder; choose another output", ExitBadArguments);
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
