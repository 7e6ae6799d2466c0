#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QPointF>
#include <QString>
#include <QWidget>

#include "Cog06.h"
#include "FrameData.h"
#include "FrameLoad.h"
#include "PixelQuad.h"

class JobRunner;
class LiveFollow;
class TuningWindow;
class QAction;
class QLineEdit;
class QPushButton;
struct ControlDefinition;
class QtPictureSurface;

// The program's only window. It owns the frame, its converted image and the
// detector's result, and runs the Load, Cog and Exit commands and the pixel
// readout. Controls carry their names as object and accessible names.
class FormMain : public QWidget {
    Q_OBJECT

public:
    // Reads the frame file at a path, on a thread of its own.
    using FrameLoader = std::function<LoadedFrame(const std::string& path)>;

    // `load` reads the frames the Load command shows (a test may make it hang).
    explicit FormMain(QWidget* parent = nullptr, FrameLoader load = LoadFrameFile);
    ~FormMain() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateControl(const ControlDefinition& definition);
    template <typename Control>
    Control* Find(std::string_view name) const;
    void ConnectControls();
    void CreateTuningAction();
    void CreateFollowAction();
    void CreateLoadCancelAction();
    void Follow_NewestFrame(const FrameData& frame, const QString& typed);
    void Follow_Failed(const QString& reason);
    void ShowFrame(const FrameData& frame, const QString& typed);
    void ShowTuningWindow();
    void TuningWindow_FrameChosen(const QString& number);

    void Form_Load();
    void CommandLoad_Click();
    void Load_Finished(const std::string& name, const QString& typed, const LoadedFrame& loaded);
    void Load_Failed(const QString& reason);
    void Load_Cancel();
    void EndLoad();
    void CommandCog_Click();
    void CommandExit_Click();
    void PictureKalun_MouseMove(QPointF position);
    void PictureCog_MouseMove(QPointF position);

    void ShowReadout(QPointF position);
    void ShowLoadFailure(const QString& reason);
    void ShowLengthNote(const std::string& name, const LoadedFrame& loaded);
    void StepFileName(int step);

    FrameData m_frameData{};
    PixelData m_pixelData{};
    Cog06 m_cog06;

    QtPictureSurface* m_pictureKalun = nullptr;
    QtPictureSurface* m_pictureCog = nullptr;
    QtPictureSurface* m_pictureSumX = nullptr;
    QtPictureSurface* m_pictureSumY = nullptr;
    QLineEdit* m_textFileName = nullptr;
    QLineEdit* m_textCircleX = nullptr;
    QLineEdit* m_textCircleY = nullptr;
    QLineEdit* m_textCircleR = nullptr;
    QLineEdit* m_textCogX = nullptr;
    QLineEdit* m_textCogY = nullptr;
    QLineEdit* m_textCogR = nullptr;
    QLineEdit* m_textY = nullptr;
    QLineEdit* m_textU = nullptr;
    QLineEdit* m_textV = nullptr;
    QPushButton* m_commandLoad = nullptr;
    QPushButton* m_commandCog = nullptr;
    QPushButton* m_commandExit = nullptr;

    // The Load command reads its file in the background: the window never
    // waits on a disk or a mount that hangs, and Escape gives up the read.
    FrameLoader m_loadFrame;
    JobRunner* m_loading = nullptr;
    QAction* m_actionCancelLoad = nullptr;
    bool m_loadHadFocus = false;  // CommandLoad had the keyboard when the load began

    // "Inspect and tune", a window of its own made at its first opening.
    QAction* m_actionTuning = nullptr;
    std::unique_ptr<TuningWindow> m_tuningWindow;
    QString m_loadedNumber;  // the number of the frame shown, as it was typed
    // Following the working folder as it is recorded, shared with "Inspect and tune".
    LiveFollow* m_follow = nullptr;
    QAction* m_actionFollow = nullptr;
};
