#include "FollowFeed.h"

#include "LiveFollow.h"
#include "RecordingModel.h"
#include "RulesEditing.h"

// When following began before this feed, the follower starts anew with the
// rules being edited, so that every frame so far comes here too.
FollowFeed::FollowFeed(RecordingModel& recording, const RulesEditing& editing, LiveFollow& follow, QObject* parent)
    : RecordingFeed(recording, editing, parent), m_follow(follow)
{
    connect(&m_follow, &LiveFollow::Started, this, &FollowFeed::Follow_Started);
    connect(&m_follow, &LiveFollow::RowsArrived, this, &FollowFeed::Follow_Rows);
    RulesSettled();
    m_follow.StartAnew();
}

void FollowFeed::RulesChanging()
{
    Q_EMIT RulesAgreement({});
}

// The running follower judges the frames again; a follower stopped takes
// the rules when it starts.
void FollowFeed::RulesSettled()
{
    if (RulesProblem(m_editing.Rules()).empty())
        m_follow.SetRules(m_editing.Rules());
}

// Resumed, the rows had still hold: only frames new or changed come. Rows
// left without a verdict (a scan stopped halfway since) need a fresh start.
void FollowFeed::Follow_Started(bool resumes)
{
    if (resumes && m_recording.AllJudged())
        return;
    if (resumes) {
        m_follow.StartAnew();
        return;
    }
    m_recording.ClearRows();
    Q_EMIT RulesAgreement({});
    Q_EMIT DeviceAgreement({});
}

void FollowFeed::Follow_Rows(const std::vector<ScanRow>& rows)
{
    m_recording.AddRows(rows);
    Q_EMIT RulesAgreement(AgreementText(m_recording.RulesAgreement()));
    Q_EMIT DeviceAgreement(AgreementText(m_recording.DeviceAgreement()));
    const auto frames = static_cast<std::size_t>(m_recording.rowCount());
    Q_EMIT Progress(frames, frames);
    Q_EMIT RowsChanged();
}
