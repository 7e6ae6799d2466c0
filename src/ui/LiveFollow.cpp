#include "LiveFollow.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <utility>

#include "FollowFrames.h"
#include "FrameLoad.h"
#include "RowBatches.h"
#include "ShownText.h"

namespace {

// A camera takes a frame every 33 ms at 30 frames a second: rows delivered
// at most this often show every frame as it comes.
constexpr std::chrono::milliseconds FollowDeliveryInterval(15);

class BatchingFollowSink : public FollowSink {
public:
    BatchingFollowSink(const BackgroundTask::Post& post, RowBatches::Deliver deliver)
        : m_batches(post, std::move(deliver), FollowDeliveryInterval)
    {
    }

    void Row(const ScanRow& row, const ScanSummary&) override { m_batches.Add(row); }

    void Flush() { m_batches.Flush(); }

private:
    RowBatches m_batches;
};

}  // namespace

LiveFollow::LiveFollow(QObject* parent) : QObject(parent)
{
    connect(&m_follower, &BackgroundTask::Failed, this, &LiveFollow::Work_Failed);
}

void LiveFollow::SetFollowing(bool following)
{
    if (following == m_following)
        return;
    m_following = following;
    m_chosen = false;
    if (following) {
        Start();
    } else {
        m_follower.Stop();
        m_reader.Stop();
    }
    Q_EMIT FollowingChanged(following);
}

void LiveFollow::SetRules(const ColourRules& rules)
{
    m_rules = rules;
    if (m_following)
        Start();
}

void LiveFollow::PersonChose(const QString& typed)
{
    m_chosen = typed != m_newest;
}

// The device rules run beside the edited ones on the same read; while the
// two are the same, one detector run per frame gives both verdicts.
void LiveFollow::Start()
{
    m_newest.clear();
    FollowOptions options;
    options.scan.rules = m_rules;
    options.scan.against = DeviceColourRules();
    auto deliver = [this](std::vector<ScanRow> rows) { Rows_Arrived(std::move(rows)); };
    const std::string folder = QDir::currentPath().toStdString();
    m_follower.Start([this, folder, options, deliver](std::stop_token stop, const BackgroundTask::Post& post) {
        BatchingFollowSink sink(post, deliver);
        const FollowEnd end = FollowFrames(folder, options, sink, stop);
        sink.Flush();
        if (!end.error.empty() && !stop.stop_requested())
            post([this, error = QString::fromStdString(end.error)] { Work_Failed(error); });
    });
    Q_EMIT Started();
}

// The rows go on first, so the frame shown next is in the list.
void LiveFollow::Rows_Arrived(std::vector<ScanRow> rows)
{
    Q_EMIT RowsArrived(rows);
    const auto newest = std::find_if(rows.rbegin(), rows.rend(), [](const ScanRow& row) { return row.Readable(); });
    if (newest == rows.rend())
        return;
    m_newest = FrameNumberText(newest->file);
    if (!m_chosen)
        ReadNewest(newest->file, m_newest);
}

void LiveFollow::ReadNewest(const std::string& file, const QString& typed)
{
    m_reader.Start([this, file, typed](std::stop_token, const BackgroundTask::Post& post) {
        LoadedFrame loaded = LoadFrameFile(file);
        // A frame gone since it was judged is simply not shown; its row says what it held.
        if (loaded.Ok())
            post([this, frame = loaded.frame, typed] {
                if (ShowsNewest())
                    Q_EMIT NewestFrame(frame, typed);
            });
    });
}

void LiveFollow::Work_Failed(const QString& reason)
{
    SetFollowing(false);
    Q_EMIT Failed(reason);
}
