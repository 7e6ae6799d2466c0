#pragma once

#include <QString>
#include <QWidget>

#include "ColourRules.h"
#include "FrameData.h"

class FitPanel;
class FrameShown;
class InspectorPanel;
class LightMapPanel;
class LiveFollow;
class QAction;
class QCloseEvent;
class QSplitter;
class RecordingModel;
class RecordingPanel;
class ResultPanel;
class RulesEditing;
class RulesEditorPanel;

// "Inspect and tune": the main window's frame seen large, every pixel's bytes
// and why the detector takes it or not, the colour rules edited on a U-V plot
// with the detector re-run at every change, and the rules scored over every
// frame of the working folder in the background. The window lays out its
// panels, each owning its controls, and shares the frame shown, the rules
// being edited and the recording between them. Controls carry their names as
// object and accessible names.
class TuningWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own, following the working folder on its own.
    explicit TuningWindow(QWidget* parent = nullptr);
    // A window that shares `follow` with the main window; `follow` outlives it.
    explicit TuningWindow(LiveFollow& follow, QWidget* parent = nullptr);
    ~TuningWindow() override;

    // Shows `frame`, loaded in the main window from the number typed as
    // `typed`, and refreshes the list of the working folder's frames.
    void ShowFrame(const FrameData& frame, const QString& typed);

    const ColourRules& Rules() const;

    // Asks, when the rules differ from those saved, whether to save them,
    // discard them or cancel; true when the person's edits may go.
    bool EditsMayGo();

Q_SIGNALS:
    // The person chose frame `number` in the recording list.
    void FrameChosen(const QString& number);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TuningWindow(LiveFollow* follow, QWidget* parent);
    void CreatePanels(LiveFollow& follow);
    QWidget* CreateRecordingColumn(LiveFollow& follow);
    void CreateUndoActions();
    void ConnectPanels();
    void ConnectLightMap();
    void ShowModified();
    void RestoreSettings();
    void SaveSettings() const;

    FrameShown* m_frame = nullptr;
    RulesEditing* m_editing = nullptr;
    RecordingModel* m_recording = nullptr;
    InspectorPanel* m_inspector = nullptr;
    RulesEditorPanel* m_editor = nullptr;
    ResultPanel* m_result = nullptr;
    RecordingPanel* m_recordingPanel = nullptr;
    LightMapPanel* m_lightMap = nullptr;
    FitPanel* m_fitPanel = nullptr;
    QSplitter* m_splitterColumns = nullptr;
    QSplitter* m_splitterPlot = nullptr;
    QAction* m_commandUndo = nullptr;
    QAction* m_commandRedo = nullptr;
    bool m_columnsRestored = false;  // the columns' widths came from the settings, or were shared out
};
