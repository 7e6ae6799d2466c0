#pragma once

#include <optional>

#include <QWidget>

#include "ColourRules.h"

class FrameShown;
class PlotUV;
class QCheckBox;
class QLabel;
class QPushButton;
class QSettings;
class QSpinBox;
class RulesEditing;
class RulesFiles;

// The colour rules edited: their boxes on the U-V plot of the frame shown,
// dragged there or typed in the luma spin boxes, added, removed or reset to
// the device's, and kept in files. Every change is one step of the shared
// RulesEditing, which the person can undo.
class RulesEditorPanel : public QWidget {
    Q_OBJECT

public:
    RulesEditorPanel(RulesEditing& editing, const FrameShown& frame, QWidget* parent = nullptr);

    // Asks, when the rules differ from those saved, whether to save them,
    // discard them or cancel; true when the person's edits may go.
    bool EditsMayGo();
    // Adds `box` to the rules as a step, selected; refused with a message
    // when the rules hold as many boxes as they can.
    void AddBox(const ColourBox& box, const QString& what);
    // Makes `rules`, fitted to the recording, the rules being edited, as one step.
    void ApplyFitted(const ColourRules& rules);
    // Fitted rules waiting for the person's answer, drawn beside the boxes.
    void SetProposal(const std::optional<ColourRules>& proposal);
    // The width of this panel's column at which the plot takes its full size,
    // given the column's width now.
    int WidthForFullPlot(int columnWidth) const;

    void RestoreSettings(const QSettings& settings);
    void SaveSettings(QSettings& settings) const;

private:
    QWidget* CreateBoxEditor();
    QWidget* CreateBoxCommands();
    void ConnectControls();
    void Frame_Changed();
    void Rules_Changed();
    void ShowBoxEditor();
    void ShowModified();
    void SelectBox(int box);
    void ChangeSelectedBox(const ColourBox& box, const QString& what, int drag = 0);
    void PlotUV_BoxChanged(int box, const ColourBox& changed);
    void SpinLuma_ValueChanged();
    void CommandAddBox_Click();
    void CommandRemoveBox_Click();
    void CommandResetRules_Click();

    RulesEditing& m_editing;
    const FrameShown& m_frame;
    int m_selectedBox = 0;
    int m_drag = 1;  // the number of the drag on the plot in progress or last made
    PlotUV* m_plotUV = nullptr;
    QCheckBox* m_checkInsideApart = nullptr;
    QCheckBox* m_checkPlotFitsData = nullptr;
    QLabel* m_labelBox = nullptr;
    QSpinBox* m_spinLumaLow = nullptr;
    QSpinBox* m_spinLumaHigh = nullptr;
    QPushButton* m_commandAddBox = nullptr;
    QPushButton* m_commandRemoveBox = nullptr;
    QPushButton* m_commandResetRules = nullptr;
    RulesFiles* m_files = nullptr;
    QLabel* m_labelModified = nullptr;
};
