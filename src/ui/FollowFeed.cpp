#include "FollowFeed.h"

#include "LiveFollow.h"
#include "RecordingModel.h"
#include "RulesEditing.h"

// When following began before this feed, the follower starts again with the
// rules being edited, so that every frame so far comes here too.
FollowFeed::FollowFeed(RecordingModel& recording, const RulesEditing& editing, LiveFollow& follow, QObject* parent)
    : RecordingFeed(recording, editing, parent), m_follow(follow)
{
    connect(&m_follow, &LiveFollow::Started, this, &FollowFeed::Follow_Started);
    connect(&m_follow, &LiveFollow::RowsArrived, this, &FollowFeed::Follow_Rows);
    RulesSettled();
}

void FollowFeed::RulesChanging()
{
    Q_EMIT RulesAgreement({});
}

// The follower judges the folder again from its first frame.
void FollowFeed::RulesSettled()
{
    if (RulesProblem(m_editing.Rules()).empty())
        m_follow.SetRules(m_editing.Rules());
}

void FollowFeed::Follow_Started()
{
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
