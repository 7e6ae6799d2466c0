#include "FollowFrames.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "FileStamp.h"
#include "FolderWatch.h"
#include "FrameArrivals.h"
#include "FrameList.h"
#include "FrameName.h"

namespace {

using Clock = FrameArrivals::Clock;

// Keeps the one row that a scan of one frame hands over.
class RowKeeper : public ScanSink {
public:
    void Row(std::size_t, const ScanRow& row) override { m_row = row; }
    const ScanRow& Kept() const { return m_row; }

private:
    ScanRow m_row;
};

class Follower {
public:
    Follower(const std::string& folder, const FollowOptions& options, FollowSink& sink, std::stop_token stop)
        : m_folder(folder),
          m_scan(options.scan),
          m_sink(sink),
          m_stop(std::move(stop)),
          m_watch(folder),
          m_arrivals(options.settle)
    {
        m_scan.threads = 1;
    }

    FollowEnd Run();

private:
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }
    void LookAgainAtAll();
    void LookAt(const std::map<std::string, NameEvents>& names);
    void JudgeWhole();
    void JudgeOne(const FrameArrivals::Whole& whole);
    std::optional<std::chrono::milliseconds> TimeToNextSettle() const;

    std::filesystem::path m_folder;
    ScanOptions m_scan;
    FollowSink& m_sink;
    std::stop_token m_stop;
    FolderWatch m_watch;
    FrameArrivals m_arrivals;
    ScanTally m_tally;
    std::string m_error;
};

FollowEnd Follower::Run()
{
    if (!m_watch.Error().empty())
        return {m_tally.Summary(), m_watch.Error()};
    const std::stop_callback wake(m_stop, [this] { m_watch.Wake(); });
    // Listed after the watch is set, so no frame written meanwhile is missed.
    LookAgainAtAll();
    while (m_error.empty() && !m_stop.stop_requested()) {
        JudgeWhole();
        FolderEvents events;
        m_watch.Wait(TimeToNextSettle(), events);
        if (events.folderGone)
            m_error = m_folder.string() + " was removed or moved away while it was followed";
        else if (events.overflow)
            LookAgainAtAll();
        else
            LookAt(events.names);
    }
    return {m_tally.Summary(), m_error};
}

// Looks at every frame in the folder and every one being followed: at the
// start, and when the system dropped events.
void Follower::LookAgainAtAll()
{
    std::error_code error;
    std::vector<std::string> names = FrameNamesIn(m_folder, error);
    if (error) {
        m_error = "cannot list folder " + m_folder.string() + ": " + error.message();
        return;
    }
    const std::vector<std::string> followed = m_arrivals.Names();
    names.insert(names.end(), followed.begin(), followed.end());
    const Clock::time_point now = Clock::now();
    for (const std::string& name : names)
        m_arrivals.Look(name, StampOf(PathOf(name)), now);
}

void Follower::LookAt(const std::map<std::string, NameEvents>& names)
{
    const Clock::time_point now = Clock::now();
    for (const auto& [name, events] : names) {
        if (!IsFrameName(name))
            continue;
        m_arrivals.Look(name, StampOf(PathOf(name)), now, events.putInPlace);
    }
}

void Follower::JudgeWhole()
{
    for (const FrameArrivals::Whole& whole : m_arrivals.WholeBy(Clock::now())) {
        if (m_stop.stop_requested())
            return;
        JudgeOne(whole);
    }
}

void Follower::JudgeOne(const FrameArrivals::Whole& whole)
{
    const std::string path = PathOf(whole.name);
    RowKeeper keeper;
    ScanFrames({FrameSource{path, FrameNumber(whole.name), {}}}, m_scan, keeper);
    // A frame changed or removed while it was read is not judged on what was
    // read: a new version is judged once whole, a removed one not at all.
    const std::optional<FileStamp> after = StampOf(path);
    const Clock::time_point now = Clock::now();
    if (after != whole.stamp) {
        m_arrivals.Look(whole.name, after, now);
        return;
    }
    m_arrivals.Judged(whole.name, now);
    m_tally.Add(keeper.Kept());
    m_sink.Row(keeper.Kept(), m_tally.Summary());
}

std::optional<std::chrono::milliseconds> Follower::TimeToNextSettle() const
{
    const std::optional<Clock::time_point> next = m_arrivals.NextSettle();
    if (!next)
        return std::nullopt;
    // Rounded up, so the wait never ends just before the frame settles.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    return std::max(left, std::chrono::milliseconds::zero());
}

}  // namespace

FollowEnd FollowFrames(const std::string& folder, const FollowOptions& options, FollowSink& sink, std::stop_token stop)
{
    return Follower(folder, options, sink, std::move(stop)).Run();
}
