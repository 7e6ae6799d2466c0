#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "BackgroundTask.h"
#include "Cog06.h"
#include "CogResult.h"
#include "ColourRules.h"
#include "FrameData.h"
#include "FrameList.h"
#include "PixelQuad.h"
#include "ScanSummary.h"

class FitPanel;
class PictureZoom;
class PlotTimeline;
class PlotUV;
class QAction;
class QCloseEvent;
class QSplitter;
class RecordingList;
class ReportPanel;
class RulesEditing;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTimer;
class QtPictureSurface;
class RecordingModel;
class RecordingScan;
struct ScanRow;

// "Inspect and tune": the main window's frame seen large, every pixel's bytes
// and why the detector takes it or not, the colour rules edited on a U-V plot
// with the detector re-run at every change, and the rules scored over every
// frame of the working folder in the background. Controls carry their names
// as object and accessible names.
class TuningWindow : public QWidget {
    Q_OBJECT

public:
    explicit TuningWindow(QWidget* parent = nullptr);
    ~TuningWindow() override;

    // Shows `frame`, loaded in the main window from the number typed as
    // `typed`, and refreshes the list of the working folder's frames.
    void ShowFrame(const FrameData& frame, const QString& typed);

    const ColourRules& Rules() const;

    // Asks, when the rules differ from those saved, whether to save them,
    // discard them or cancel; true when the person's edits may go.
    bool EditsMayGo();

signals:
    // The person chose frame `number` in the recording list.
    void FrameChosen(const QString& number);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateViewColumn();
    QWidget* CreatePlotColumn();
    QWidget* CreateResultColumn();
    QGridLayout* CreateResultGrid();
    QWidget* CreateRecordingColumn();
    ReportPanel* CreateReportPanel();
    void CreateUndoActions();
    void ConnectControls();
    void RestoreSettings();
    void SaveSettings() const;

    void Rules_Changed();
    void ChangeRules(const ColourRules& rules, const QString& what, int drag = 0);
    void ChangeSelectedBox(const ColourBox& box, const QString& what, int drag = 0);
    void SelectBox(int box);
    void ShowBoxEditor();
    void RerunDetector();
    void ShowOverlays();
    void ShowInspector();
    void ShowModified();

    void PictureZoom_PixelHovered(QPoint pixel);
    void PictureZoom_PixelClicked(QPoint pixel);
    void PictureZoom_RectanglePicked(QRect pixels);
    void PlotUV_BoxChanged(int box, const ColourBox& changed);
    void TextLuma_ValueChanged();
    void CommandAddBox_Click();
    void CommandRemoveBox_Click();
    void CommandResetRules_Click();
    void CommandOpenRules_Click();
    void CommandSaveRules_Click();
    void CommandExportHeader_Click();
    void ListRecording_RowChosen(const QModelIndex& current);
    void PlotTimeline_RowChosen(int row);
    void CheckDisagreements_Toggled(bool only);

    QString DialogFolder() const;
    void OpenRulesFile(const QString& path);
    bool SaveRulesFile(const QString& path);
    bool SaveBeforeTheyGo();
    void ExportHeader(const QString& path);
    void ShowProblem(const QString& text, const QString& reason);

    void RefreshFrames();
    void ShowFrames(std::vector<FrameSource> frames);
    void StartDeviceScan();
    void StartRulesScan();
    void RulesScan_Rows(const std::vector<ScanRow>& rows, std::size_t done, std::size_t total);
    void RulesScan_Finished(const ScanSummary& summary);
    void SelectListRow(const QString& typed);

    FrameData m_frame{};
    PixelData m_pixels{};
    QImage m_picture;
    RulesEditing* m_editing = nullptr;
    int m_selectedBox = 0;
    int m_drag = 1;  // the number of the drag on the plot in progress or last made
    // The detector with the rules being edited; its result is that of the frame shown.
    Cog06 m_detector;
    CogResult m_deviceResult;
    std::optional<QPoint> m_keptPixel;
    std::optional<QPoint> m_hoveredPixel;
    QString m_typed;             // the main window's frame number of the frame shown
    bool m_listing = false;      // the folder is being listed
    QString m_listedFolder;      // the folder listed last
    bool m_listAgain = false;    // and a Load since asks for a fresh listing
    // The device rules' agreement over the current frames is still to come.
    bool m_deviceAgreementDue = false;
    ColourRules m_scannedRules;  // the rules of the latest scan started
    QString m_lastRulesFile;     // opened or saved, in this run or an earlier one
    bool m_columnsRestored = false;  // the columns' widths came from the settings, or were shared out

    PictureZoom* m_pictureZoom = nullptr;
    PlotUV* m_plotUV = nullptr;
    QCheckBox* m_checkMatched = nullptr;
    QCheckBox* m_checkStored = nullptr;
    QCheckBox* m_checkDetected = nullptr;
    QCheckBox* m_checkRuns = nullptr;
    QCheckBox* m_checkInsideApart = nullptr;
    QCheckBox* m_checkPlotFitsData = nullptr;
    QSplitter* m_splitterColumns = nullptr;
    QSplitter* m_splitterView = nullptr;
    QSplitter* m_splitterPlot = nullptr;
    QLabel* m_labelZoom = nullptr;
    QPlainTextEdit* m_textInspector = nullptr;
    QLabel* m_labelBox = nullptr;
    QSpinBox* m_textLumaLow = nullptr;
    QSpinBox* m_textLumaHigh = nullptr;
    QPushButton* m_commandAddBox = nullptr;
    QPushButton* m_commandRemoveBox = nullptr;
    QPushButton* m_commandResetRules = nullptr;
    QPushButton* m_commandOpenRules = nullptr;
    QPushButton* m_commandSaveRules = nullptr;
    QPushButton* m_commandExportHeader = nullptr;
    QLabel* m_labelModified = nullptr;
    QtPictureSurface* m_pictureCog = nullptr;
    QtPictureSurface* m_pictureSumX = nullptr;
    QtPictureSurface* m_pictureSumY = nullptr;
    QLineEdit* m_textCogX = nullptr;
    QLineEdit* m_textCogY = nullptr;
    QLineEdit* m_textCogR = nullptr;
    QLineEdit* m_textDeviceCogX = nullptr;
    QLineEdit* m_textDeviceCogY = nullptr;
    QLineEdit* m_textDeviceCogR = nullptr;
    QLineEdit* m_textCircleX = nullptr;
    QLineEdit* m_textCircleY = nullptr;
    QLineEdit* m_textR = nullptr;
    QLineEdit* m_textReason = nullptr;
    QLineEdit* m_textDeviceReason = nullptr;
    PlotTimeline* m_plotTimeline = nullptr;
    RecordingList* m_listRecording = nullptr;
    QCheckBox* m_checkDisagreements = nullptr;
    QProgressBar* m_progressRecording = nullptr;
    QLineEdit* m_textAgreement = nullptr;
    QLineEdit* m_textDeviceAgreement = nullptr;
    FitPanel* m_fitPanel = nullptr;
    ReportPanel* m_reportPanel = nullptr;
    QAction* m_commandUndo = nullptr;
    QAction* m_commandRedo = nullptr;

    RecordingModel* m_recording = nullptr;
    QSortFilterProxyModel* m_recordingFilter = nullptr;
    RecordingScan* m_rulesScan = nullptr;
    RecordingScan* m_deviceScan = nullptr;
    QTimer* m_rescanDelay = nullptr;
    BackgroundTask* m_listTask = nullptr;
};
