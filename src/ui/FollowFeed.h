#pragma once

#include <vector>

#include "RecordingFeed.h"

class LiveFollow;
struct ScanRow;

// The working folder followed as it is written (LiveFollow): each new frame
// joins the list, a frame written again takes its new verdict, and the
// agreements are counted as rows come, with no rescan of the folder.
class FollowFeed : public RecordingFeed {
    Q_OBJECT

public:
    FollowFeed(RecordingModel& recording, const RulesEditing& editing, LiveFollow& follow, QObject* parent);

    void Resume() override {}
    void Pause() override {}
    void FrameShown(const QString&) override {}
    void RulesChanging() override;
    void RulesSettled() override;

private:
    void Follow_Started(bool resumes);
    void Follow_Rows(const std::vector<ScanRow>& rows);

    LiveFollow& m_follow;
};
