#include "LiveFollow.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <utility>

#include "Coalescer.h"
#include "FollowFrames.h"
#include "FrameLoad.h"
#include "ShownText.h"

namespace {

// A camera takes a frame every 33 ms at 30 frames a second: rows delivered
// at most this often show every frame as it comes.
constexpr std::chrono::milliseconds FollowDeliveryInterval(15);

// The rows go to the window's thread with the versions they judged, so that
// what the window remembers as judged is exactly what it was given. Only the
// last row of a batch keeps the bytes it judged: the window shows no older
// one, and a burst of frames costs the memory of one.
template <typename Batch>
class BatchingFollowSink : public FollowSink {
public:
    BatchingFollowSink(const JobRunner::Post& post, typename Coalescer<Batch>::Deliver deliver)
        : m_batches(post, std::move(deliver), FollowDeliveryInterval)
    {
    }

    void Followed(const FollowedRow& followed) override
    {
        m_batches.Add([&followed](Batch& batch) {
            if (followed.row.frame) {
                // Rows after the one with bytes, if any, are unreadable frames'.
                const auto withBytes =
                    std::find_if(batch.rbegin(), batch.rend(), [](const auto& earlier) { return earlier.row.frame; });
                if (withBytes != batch.rend())
                    withBytes->row.frame.reset();
            }
            batch.push_back({followed.row, followed.stamp, followed.again});
        });
    }

    void Flush() { m_batches.Flush(); }

private:
    Coalescer<Batch> m_batches;
};

}  // namespace

LiveFollow::LiveFollow(QObject* parent)
    : QObject(parent), m_follower(new JobRunner(this)), m_reader(new JobRunner(this))
{
    connect(m_follower, &JobRunner::Failed, this, &LiveFollow::Work_Failed);
}

void LiveFollow::SetFollowing(bool following)
{
    if (following == m_following)
        return;
    m_following = following;
    m_chosen = false;
    if (following) {
        Start();
        // Resumed, the newest frame judged before is live again at once.
        if (!m_newestFile.empty())
            ShowNewest();
    } else {
        m_follower->Stop();
        m_reader->Stop();
        m_rulesChange.reset();
    }
    Q_EMIT FollowingChanged(following);
    Q_EMIT LiveChanged(ShowsNewest());
}

void LiveFollow::SetRules(const ColourRules& rules)
{
    if (rules == m_rules)
        return;
    m_rules = rules;
    if (m_rulesChange) {
        m_rulesChange->Change(rules);
        // Stopped before every frame is judged again, a row may hold the
        // verdict of the rules before: following again starts afresh.
        m_judgedFolder.clear();
    }
}

void LiveFollow::PersonChose(const QString& typed)
{
    SetChosen(typed != m_newest);
}

void LiveFollow::StartAnew()
{
    if (!m_following)
        return;
    m_judgedFolder.clear();
    Start();
}

void LiveFollow::GoLive()
{
    if (!m_following)
        return;
    SetChosen(false);
    if (!m_newestFile.empty())
        ShowNewest();
}

void LiveFollow::SetChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    Q_EMIT LiveChanged(ShowsNewest());
}

// The device rules run beside the edited ones on the same read; while the
// two are the same, one detector run per frame gives both verdicts.
// Started again in the same folder with the same rules, following resumes
// from the versions the follower before judged, which it hands over as it
// ends: the new one waits for them on its own thread, never the window's.
void LiveFollow::Start()
{
    const QString folderShown = QDir::currentPath();
    const bool resumes = folderShown == m_judgedFolder && m_rules == m_judgedRules;
    if (!resumes) {
        m_judgedFolder = folderShown;
        m_judgedRules = m_rules;
        m_newest.clear();
        m_newestFile.clear();
        m_newestBytes.reset();
        ++m_freshStarts;
    }
    m_rulesChange = std::make_shared<FollowRulesChange>();
    FollowOptions options;
    options.scan.rules = m_rules;
    options.scan.against = DeviceColourRules();
    options.scan.keepFrames = true;
    options.rulesChange = m_rulesChange;
    JudgedLater before = resumes ? m_judgedByLast : JudgedLater{};
    auto judgedAtEnd = std::make_shared<std::promise<JudgedVersions>>();
    m_judgedByLast = judgedAtEnd->get_future().share();
    auto deliver = [this](std::vector<Followed> followed) { Rows_Arrived(std::move(followed)); };
    const std::string folder = folderShown.toStdString();
    m_follower->Start([this, folder, options, before, judgedAtEnd, deliver](
                          std::stop_token stop, const JobRunner::Progress&,
                          const JobRunner::Post& post) mutable -> JobRunner::Finish {
        options.judgedBefore = TakeJudged(before);
        BatchingFollowSink<std::vector<Followed>> sink(post, deliver);
        FollowEnd end = FollowFrames(folder, options, sink, stop);
        judgedAtEnd->set_value(std::move(end.judged));
        sink.Flush();
        if (end.error.empty())
            return {};
        return [this, error = QString::fromStdString(end.error)] { Work_Failed(error); };
    });
    Q_EMIT Started(resumes);
}

// What the follower before judged, once it has ended; nothing when there was
// none, or it ended by failing (its frames are then judged again).
LiveFollow::JudgedVersions LiveFollow::TakeJudged(JudgedLater& before)
{
    JudgedVersions judged;
    try {
        if (before.valid())
            judged = before.get();
    } catch (const std::future_error&) {
        // It failed before it could say: its frames are judged again.
    }
    before = {};
    return judged;
}

// The rows go on first, so the frame shown next is in the list. The newest
// frame is the last new version: a version judged again under new rules is
// no newer than it was.
void LiveFollow::Rows_Arrived(std::vector<Followed> followed)
{
    std::vector<ScanRow> rows;
    rows.reserve(followed.size());
    std::optional<std::size_t> newest;
    for (Followed& frame : followed) {
        rows.push_back(std::move(frame.row));
        if (!frame.again && rows.back().Readable())
            newest = rows.size() - 1;
    }
    if (newest) {
        m_newestFile = rows[*newest].file;
        m_newest = FrameNumberText(m_newestFile);
        m_newestStamp = followed[*newest].stamp;
        m_newestBytes = std::move(rows[*newest].frame);
    }
    Q_EMIT RowsArrived(rows);
    if (newest && !m_chosen)
        ShowNewest();
}

// The bytes the newest frame's row judged, as the follower handed them on;
// read again only when a later row of its batch took their place.
void LiveFollow::ShowNewest()
{
    if (!m_newestBytes) {
        ReadNewest();
        return;
    }
    m_reader->Stop();
    Q_EMIT NewestFrame(*m_newestBytes, m_newest);
}

// The stamp after the read is the judged version's only when no write came
// between the judging and the end of the read.
void LiveFollow::ReadNewest()
{
    m_reader->Start([this, file = m_newestFile, typed = m_newest, judged = m_newestStamp](
                        std::stop_token, const JobRunner::Progress&, const JobRunner::Post&) -> JobRunner::Finish {
        LoadedFrame loaded = LoadFrameFile(file);
        // A frame gone or written again since it was judged is not shown; its
        // row says what it held, and a new version comes with its own row.
        if (!loaded.Ok() || StampOf(file) != judged)
            return {};
        return [this, frame = loaded.frame, typed] {
            if (ShowsNewest())
                Q_EMIT NewestFrame(frame, typed);
        };
    });
}

void LiveFollow::Work_Failed(const QString& reason)
{
    SetFollowing(false);
    Q_EMIT Failed(reason);
}
