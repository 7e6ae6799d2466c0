#include "FollowFrames.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FileStamp.h"
#include "FolderWatch.h"
#include "FrameArrivals.h"
#include "FrameList.h"
#include "FrameName.h"
#include "FrameTally.h"

void FollowRulesChange::Change(const ColourRules& rules)
{
    const std::lock_guard lock(m_mutex);
    m_rules = rules;
    if (m_wake)
        m_wake();
}

std::optional<ColourRules> FollowRulesChange::Take()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_rules, std::nullopt);
}

void FollowRulesChange::SetWake(std::function<void()> wake)
{
    const std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

namespace {

using Clock = FrameArrivals::Clock;

// A change of rules wakes the follower while it follows, and no change
// wakes it once it is gone, however following ends.
class RulesChangeWakes {
public:
    RulesChangeWakes(FollowRulesChange* change, FolderWatch& watch) : m_change(change)
    {
        if (m_change)
            m_change->SetWake([&watch] { watch.Wake(); });
    }
    ~RulesChangeWakes()
    {
        if (m_change)
            m_change->SetWake({});
    }
    RulesChangeWakes(const RulesChangeWakes&) = delete;
    RulesChangeWakes& operator=(const RulesChangeWakes&) = delete;

private:
    FollowRulesChange* m_change;
};

class Follower : private ScanSink {
public:
    Follower(const std::string& folder, const FollowOptions& options, FollowSink& sink, std::stop_token stop)
        : m_folder(folder),
          m_scan(options.scan),
          m_sink(sink),
          m_stop(std::move(stop)),
          m_rulesChange(options.rulesChange),
          m_judgedBefore(options.judgedBefore),
          m_watch(folder, options.poll),
          m_arrivals(m_watch.PollInterval().value_or(options.settle), options.shortSettle)
    {
    }

    FollowEnd Run();

private:
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }
    void LookAgainAtAll();
    void Look(const std::string& name, const std::optional<FileStamp>& stamp, Clock::time_point now,
              const NameEvents& events = {});
    void LookAt(const std::map<std::string, NameEvents>& names);
    void LookAtDue();
    void JudgeWhole();
    void TakeNewRules();
    void Row(std::size_t index, const ScanRow& row) override;
    std::optional<std::chrono::milliseconds> TimeToNextLook() const;

    std::filesystem::path m_folder;
    ScanOptions m_scan;
    FollowSink& m_sink;
    std::stop_token m_stop;
    std::shared_ptr<FollowRulesChange> m_rulesChange;
    std::map<std::string, FileStamp> m_judgedBefore;  // until following has started
    FolderWatch m_watch;
    FrameArrivals m_arrivals;
    FrameTally m_tally;
    std::unordered_set<std::string> m_thereAtStart;  // until their first row
    std::vector<FrameArrivals::Whole> m_judging;     // the versions being judged
    std::string m_error;
};

FollowEnd Follower::Run()
{
    if (!m_watch.Error().empty())
        return {m_tally.Summary(), m_watch.Error(), false, {}};
    const std::stop_callback wake(m_stop, [this] { m_watch.Wake(); });
    const RulesChangeWakes wakeForRules(m_rulesChange.get(), m_watch);
    m_sink.Started(m_watch.How());
    // Listed after the watch is set, so no frame written meanwhile is missed.
    LookAgainAtAll();
    for (const std::string& name : m_arrivals.Names())
        m_thereAtStart.insert(name);
    for (const auto& [name, stamp] : std::exchange(m_judgedBefore, {})) {
        if (m_arrivals.JudgedBefore(name, stamp))
            m_thereAtStart.erase(name);
    }
    while (m_error.empty() && !m_stop.stop_requested()) {
        TakeNewRules();
        JudgeWhole();
        FolderEvents events;
        m_watch.Wait(TimeToNextLook(), events);
        if (events.folderGone)
            m_error = m_folder.string() + " was removed or moved away while it was followed";
        else if (events.lookAtAll)
            LookAgainAtAll();
        LookAt(events.names);
        LookAtDue();
    }
    return {m_tally.Summary(), m_error, true, m_arrivals.JudgedVersions()};
}

// Looks at every frame in the folder and every one being followed: at the
// start, when the system dropped events, and at each listing when polling.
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
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const Clock::time_point now = Clock::now();
    for (const std::string& name : names)
        Look(name, StampOf(PathOf(name)), now);
}

void Follower::Look(const std::string& name, const std::optional<FileStamp>& stamp, Clock::time_point now,
                    const NameEvents& events)
{
    m_arrivals.Look(name, stamp, now, events);
    // A frame gone before it was judged holds up no new frame.
    if (!stamp)
        m_thereAtStart.erase(name);
}

void Follower::LookAt(const std::map<std::string, NameEvents>& names)
{
    const Clock::time_point now = Clock::now();
    for (const auto& [name, events] : names) {
        if (IsFrameName(name))
            Look(name, StampOf(PathOf(name)), now, events);
    }
}

// The second look at frames that have gone quiet: unchanged since, they are whole.
void Follower::LookAtDue()
{
    const Clock::time_point now = Clock::now();
    for (const std::string& name : m_arrivals.DueBy(now))
        Look(name, StampOf(PathOf(name)), now);
}

// New rules judge every frame judged so far again, as whole as it was.
void Follower::TakeNewRules()
{
    if (!m_rulesChange)
        return;
    if (std::optional<ColourRules> rules = m_rulesChange->Take()) {
        m_scan.rules = std::move(*rules);
        m_arrivals.JudgeAllAgain();
    }
}

// The whole versions are judged together, as a scan judges a folder: the
// frames already there on every core the scan may use, one at a time after.
// The frames already there come first, by frame number: new ones wait until
// each has its row, and one waits for those before it that are at their full
// length (a frame closed just before following began needs its two looks;
// the next, closed just after, is whole at once). A short one, which may wait
// long and may be a writer's leftover, holds up no other.
void Follower::JudgeWhole()
{
    m_judging = m_arrivals.WholeVersions();
    if (!m_thereAtStart.empty()) {
        std::unordered_set<std::string_view> whole;
        for (const FrameArrivals::Whole& version : m_judging)
            whole.insert(version.name);
        const std::string* firstNotWhole = nullptr;  // at full length, by frame number
        for (const std::string& name : m_thereAtStart)
            if (!whole.contains(name) && m_arrivals.FullLengthAtLastLook(name) &&
                (!firstNotWhole || ByFrameNumber(name, *firstNotWhole)))
                firstNotWhole = &name;
        std::erase_if(m_judging, [this, firstNotWhole](const auto& version) {
            return !m_thereAtStart.contains(version.name) ||
                   (firstNotWhole && !ByFrameNumber(version.name, *firstNotWhole));
        });
    }
    if (m_judging.empty())
        return;
    std::vector<FrameSource> sources;
    sources.reserve(m_judging.size());
    for (const FrameArrivals::Whole& whole : m_judging)
        sources.push_back(FrameSource{PathOf(whole.name), FrameNumber(whole.name), {}});
    ScanOptions scan = m_scan;
    if (sources.size() == 1)
        scan.threads = 1;
    ScanFrames(sources, scan, *this, m_stop);
}

void Follower::Row(std::size_t index, const ScanRow& row)
{
    const FrameArrivals::Whole& whole = m_judging[index];
    // A frame changed or removed while it was read is not judged on what was
    // read: a new version is judged once whole, a removed one not at all.
    const std::optional<FileStamp> after = StampOf(row.file);
    if (after != whole.stamp) {
        Look(whole.name, after, Clock::now());
        return;
    }
    m_arrivals.Judged(whole.name);
    const bool replaces = m_tally.Add(row);
    const bool alreadyThere = m_thereAtStart.erase(whole.name) > 0;
    const ScanSummary soFar = m_tally.Summary();
    m_sink.Followed(FollowedRow{row, soFar, alreadyThere, replaces, whole.stamp, whole.again});
}

std::optional<std::chrono::milliseconds> Follower::TimeToNextLook() const
{
    const std::optional<Clock::time_point> next = m_arrivals.NextLook();
    if (!next)
        return std::nullopt;
    // Rounded up, so the wait never ends just before the frame is due.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    return std::max(left, std::chrono::milliseconds::zero());
}

}  // namespace

FollowEnd FollowFrames(const std::string& folder, const FollowOptions& options, FollowSink& sink, std::stop_token stop)
{
    return Follower(folder, options, sink, std::move(stop)).Run();
}
