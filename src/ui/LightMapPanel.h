#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "FrameData.h"
#include "LightChange.h"
#include "LightMap.h"

class JobRunner;
class LightMapView;
class QLabel;
class QPushButton;
class QTimer;
class RecordingModel;
class RulesEditing;

// Where the rules being edited hold over gain and tint: a light map of the
// recording's sample of frames (ReadLightSample), computed in the background
// and computed again a moment after the rules or the recording change, a
// newer request replacing an older one. The coarse map shows first and is
// refined; Cancel stops it without waiting. The sample is read once per
// recording and kept, and read again when a followed recording has doubled.
class LightMapPanel : public QWidget {
    Q_OBJECT

public:
    LightMapPanel(const RulesEditing& editing, const RecordingModel& recording, QWidget* parent = nullptr);
    ~LightMapPanel() override;

    LightMapView* View() const { return m_view; }

private:
    void Request();
    void Start();
    void CommandCancelLightMap_Click();
    void ShowMap(const LightMap& map, bool whole);
    void ShowProgress(std::size_t done, std::size_t total);
    void Task_Failed(const QString& reason);
    void ShowStatus(const QString& status, bool running);

    const RulesEditing& m_editing;
    const RecordingModel& m_recording;
    std::shared_ptr<const std::vector<FrameData>> m_sample;  // of the recording as listed, once read
    std::size_t m_sampledFrames = 0;                         // the frames listed when it was read
    bool m_waitingForFrames = false;                         // the last request found no frame
    JobRunner* m_job = nullptr;
    QTimer* m_debounce = nullptr;
    LightMapView* m_view = nullptr;
    QLabel* m_textLightMap = nullptr;
    QPushButton* m_commandCancelLightMap = nullptr;
};
