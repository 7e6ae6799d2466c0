/*
 * Puts the rules held by the shared RulesEditing on screen and turns edits on the plot, the spin
 * boxes and the buttons into steps there. An edit copies Rules(), alters the copy and hands it to
 * Change; the controls are refreshed by Rules_Changed when RulesEditing signals Changed. The
 * panel's own state is m_selectedBox, an index into Boxes, and m_drag, the number sent with the
 * plot's edits. A handler that moves the selection sets m_selectedBox before it calls Change,
 * because the refresh reads it.
 */
#include "RulesEditorPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Circle.h"
#include "FrameShown.h"
#include "PlotUV.h"
#include "RulesEditing.h"
#include "RulesFiles.h"
#include "ShowMessage.h"
#include "TuningControls.h"

namespace {

// Pixels within the circle's radius of its centre, row-major; none for R 0.
std::vector<std::uint8_t> InsideCircle(Circle circle)
{
    // One byte per pixel: pixel (3, 2) is at 2 * FrameWidth + 3.
    std::vector<std::uint8_t> inside(static_cast<std::size_t>(FrameWidth) * FrameHeight, 0);
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x)
            inside[static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x)] =
                circle.Contains(x, y) ? 1 : 0;
    return inside;
}

}  // namespace

RulesEditorPanel::RulesEditorPanel(RulesEditing& editing, const FrameShown& frame, QWidget* parent)
    : QWidget(parent), m_editing(editing), m_frame(frame)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plotUV = Named(new PlotUV, "PlotUV");
    // The stretch of 1 gives the plot the spare height; the rows below keep their own.
    layout->addWidget(m_plotUV, 1);
    auto* view = new QHBoxLayout;
    m_checkInsideApart = Named(new QCheckBox(tr("Pixels inside the stored circle apart")), "CheckInsideApart");
    m_checkPlotFitsData = Named(new QCheckBox(tr("Fit to data")), "CheckPlotFitsData");
    view->addWidget(m_checkInsideApart);
    view->addWidget(m_checkPlotFitsData);
    view->addStretch();
    layout->addLayout(view);
    layout->addWidget(CreateBoxEditor());
    layout->addWidget(CreateBoxCommands());
    m_files = new RulesFiles(m_editing);
    layout->addWidget(m_files);
    m_labelModified = Named(new QLabel, "LabelModified");
    layout->addWidget(m_labelModified);
    // The controls must all exist by now: ConnectControls uses their pointers, and Rules_Changed
    // then fills them for the first time.
    ConnectControls();
    Rules_Changed();
}

// The selected box's name and its luma bounds.
QWidget* RulesEditorPanel::CreateBoxEditor()
{
    auto* editor = new QWidget;
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    m_labelBox = Named(new QLabel, "LabelBox");
    m_spinLumaLow = Named(new QSpinBox, "TextLumaLow");
    m_spinLumaHigh = Named(new QSpinBox, "TextLumaHigh");
    layout->addWidget(m_labelBox);
    layout->addWidget(Named(new QLabel(tr("Luma")), "LabelLuma"));
    layout->addWidget(m_spinLumaLow);
    layout->addWidget(m_spinLumaHigh);
    layout->addStretch();
    return editor;
}

QWidget* RulesEditorPanel::CreateBoxCommands()
{
    auto* commands = new QWidget;
    auto* layout = new QHBoxLayout(commands);
    layout->setContentsMargins(0, 0, 0, 0);
    m_commandAddBox = Named(new QPushButton(tr("Add box")), "CommandAddBox");
    m_commandRemoveBox = Named(new QPushButton(tr("Remove box")), "CommandRemoveBox");
    m_commandResetRules = Named(new QPushButton(tr("Device rules")), "CommandResetRules");
    for (QPushButton* command : {m_commandAddBox, m_commandRemoveBox, m_commandResetRules})
        layout->addWidget(command);
    return commands;
}

void RulesEditorPanel::ConnectControls()
{
    connect(&m_editing, &RulesEditing::Changed, this, &RulesEditorPanel::Rules_Changed);
    connect(&m_frame, &FrameShown::Changed, this, &RulesEditorPanel::Frame_Changed);
    // Both check boxes go straight to the plot: they change the view, so they make no step in the
    // rules.
    connect(m_checkInsideApart, &QCheckBox::toggled, m_plotUV, &PlotUV::SetShowInsideApart);
    connect(m_checkPlotFitsData, &QCheckBox::toggled, m_plotUV, &PlotUV::SetFitToData);
    connect(m_plotUV, &PlotUV::BoxChanged, this, &RulesEditorPanel::PlotUV_BoxChanged);
    // Changes within one drag share a number and the next drag gets a new one: 1 for the first, 2
    // for the second. Counting from 1 keeps drags apart from the 0 that other edits pass.
    connect(m_plotUV, &PlotUV::DragEnded, this, [this] { ++m_drag; });
    connect(m_plotUV, &PlotUV::BoxSelected, this, &RulesEditorPanel::SelectBox);
    connect(m_spinLumaLow, &QSpinBox::valueChanged, this, &RulesEditorPanel::SpinLuma_ValueChanged);
    connect(m_spinLumaHigh, &QSpinBox::valueChanged, this, &RulesEditorPanel::SpinLuma_ValueChanged);
    connect(m_commandAddBox, &QPushButton::clicked, this, &RulesEditorPanel::CommandAddBox_Click);
    connect(m_commandRemoveBox, &QPushButton::clicked, this, &RulesEditorPanel::CommandRemoveBox_Click);
    connect(m_commandResetRules, &QPushButton::clicked, this, &RulesEditorPanel::CommandResetRules_Click);
    // RulesFiles emits Opened after handing over the rules it read, so index 0 here means the
    // first box of the opened file.
    connect(m_files, &RulesFiles::Opened, this, [this] { SelectBox(0); });
}

bool RulesEditorPanel::EditsMayGo()
{
    // This may run a nested event loop while the question or a save waits, so other signals can be
    // handled before it returns.
    return m_files->EditsMayGo();
}

// The plot shows the frame's pixels, those inside the stored circle apart when asked.
void RulesEditorPanel::Frame_Changed()
{
    // The circle is looked up from the frame itself, so the mask is rebuilt with each one.
    m_plotUV->SetFrame(m_frame.Frame(), m_frame.Picture(), InsideCircle(StoredCircle(m_frame.Frame())));
}

// The rules changed, by a step, its undo or its redo: the plot, the box
// editor and the saved state follow.
void RulesEditorPanel::Rules_Changed()
{
    const ColourRules& rules = m_editing.Rules();
    // Undoing an added box or removing the last one can leave the index past the end: index 2 with
    // two boxes left becomes 1. The rules must hold at least one box, or the upper bound would be
    // -1, below the lower.
    m_selectedBox = std::clamp(m_selectedBox, 0, static_cast<int>(rules.Boxes.size()) - 1);
    // The rules go to the plot before the index, which refers to the new boxes.
    m_plotUV->SetRules(rules);
    m_plotUV->SetSelectedBox(m_selectedBox);
    ShowBoxEditor();
    ShowModified();
}

// Moves the selection without making a step. ShowBoxEditor uses the index unchecked, so `box` must
// be a valid one.
void RulesEditorPanel::SelectBox(int box)
{
    m_selectedBox = box;
    m_plotUV->SetSelectedBox(box);
    ShowBoxEditor();
}

// The spin boxes never let a low bound pass the high one.
void RulesEditorPanel::ShowBoxEditor()
{
    const ColourRules& rules = m_editing.Rules();
    const ColourBox& box = rules.Boxes[static_cast<std::size_t>(m_selectedBox)];
    // Without the blockers, setting a range or value would emit valueChanged, and
    // SpinLuma_ValueChanged would make a step out of a mere refresh.
    const QSignalBlocker blockLow(m_spinLumaLow);
    const QSignalBlocker blockHigh(m_spinLumaHigh);
    // Each bound limits the other: luma 40 to 200 lets the low box take 0 to 200 and the high one
    // 40 to 255. The ranges come before the values, since setValue would cut a new value to the
    // old range.
    m_spinLumaLow->setRange(0, box.Luma.High);
    m_spinLumaHigh->setRange(box.Luma.Low, 255);
    m_spinLumaLow->setValue(box.Luma.Low);
    m_spinLumaHigh->setValue(box.Luma.High);
    m_labelBox->setText(tr("Box %1 of %2").arg(m_selectedBox + 1).arg(rules.Boxes.size()));
    m_commandAddBox->setEnabled(rules.Boxes.size() < MaxColourBoxes);
    m_commandRemoveBox->setEnabled(rules.Boxes.size() > 1);
}

void RulesEditorPanel::ShowModified()
{
    // Edited rules that have a file read "Changed since last saved"; without a file, SavedName()
    // says what they started from.
    const QString name = m_editing.SavedName();
    if (!m_editing.Modified())
        m_labelModified->setText(tr("Same as %1").arg(name));
    else
        m_labelModified->setText(tr("Changed since %1").arg(m_editing.File().isEmpty() ? name : tr("last saved")));
}

// Replaces one box in a copy of the rules and submits the whole copy as a step. m_selectedBox must
// already point at the box meant.
void RulesEditorPanel::ChangeSelectedBox(const ColourBox& box, const QString& what, int drag)
{
    ColourRules rules = m_editing.Rules();
    rules.Boxes[static_cast<std::size_t>(m_selectedBox)] = box;
    m_editing.Change(rules, what, drag);
}

void RulesEditorPanel::PlotUV_BoxChanged(int box, const ColourBox& changed)
{
    // ChangeSelectedBox writes to the selected slot, so the dragged box is selected first.
    m_selectedBox = box;
    ChangeSelectedBox(changed, tr("Drag box %1").arg(box + 1), m_drag);
}

void RulesEditorPanel::SpinLuma_ValueChanged()
{
    // Starting from the stored box keeps everything but its luma. Both bounds are read whichever
    // spin box moved, and the ranges set by ShowBoxEditor keep them within 0 to 255, so the casts
    // lose nothing.
    ColourBox box = m_editing.Rules().Boxes[static_cast<std::size_t>(m_selectedBox)];
    box.Luma = {static_cast<std::uint8_t>(m_spinLumaLow->value()), static_cast<std::uint8_t>(m_spinLumaHigh->value())};
    ChangeSelectedBox(box, tr("Luma of box %1").arg(m_selectedBox + 1));
}

void RulesEditorPanel::AddBox(const ColourBox& box, const QString& what)
{
    ColourRules rules = m_editing.Rules();
    // The Add button is disabled at the limit, but AddBox is public and other callers can reach it
    // with full rules.
    if (rules.Boxes.size() >= MaxColourBoxes) {
        ShowMessage(this, "RulesProblem", QMessageBox::Warning, tr("No box was added."),
                    tr("The rules hold %1 boxes, the most they can.").arg(MaxColourBoxes));
        return;
    }
    rules.Boxes.push_back(box);
    // Selected before Change so that the refresh shows the new box: with two boxes before, the
    // index becomes 2. Until Change takes the copy, that index is one past the boxes in m_editing.
    m_selectedBox = static_cast<int>(rules.Boxes.size()) - 1;
    m_editing.Change(rules, what);
}

// A new box covering every value, to be narrowed on the plot.
void RulesEditorPanel::CommandAddBox_Click()
{
    AddBox(ColourBox{}, tr("Add box"));
}

void RulesEditorPanel::CommandRemoveBox_Click()
{
    if (m_editing.Rules().Boxes.size() <= 1)
        return;
    ColourRules rules = m_editing.Rules();
    // The index stays as it is, so the box after the removed one becomes selected; if the last was
    // removed, Rules_Changed moves the index back by one.
    rules.Boxes.erase(rules.Boxes.begin() + m_selectedBox);
    m_editing.Change(rules, tr("Remove box %1").arg(m_selectedBox + 1));
}

// Going back to the device's rules is a step like any other; the edits it
// replaces go only when the person agrees.
void RulesEditorPanel::CommandResetRules_Click()
{
    if (!EditsMayGo())
        return;
    m_editing.Change(DeviceColourRules(), tr("Device rules"));
}

// Does not ask about unsaved edits as the reset does; a caller that wants the question calls
// EditsMayGo first.
void RulesEditorPanel::ApplyFitted(const ColourRules& rules)
{
    m_selectedBox = 0;
    m_editing.Change(rules, tr("Apply fitted rules"));
}

void RulesEditorPanel::SetProposal(const std::optional<ColourRules>& proposal)
{
    // Only the plot learns of the proposal; the rules being edited stay until ApplyFitted.
    m_plotUV->SetProposal(proposal);
}

// The column holds more than the plot's width: its other controls' margins.
int RulesEditorPanel::WidthForFullPlot(int columnWidth) const
{
    // With a column of 420, a plot now 400 wide and a hint of 600, the result is 600 + 20 = 620. A
    // plot wider than the given column adds nothing.
    return m_plotUV->sizeHint().width() + std::max(0, columnWidth - m_plotUV->width());
}

void RulesEditorPanel::RestoreSettings(const QSettings& settings)
{
    // A changed check box emits toggled, which carries the setting on to the plot.
    m_checkPlotFitsData->setChecked(settings.value(QStringLiteral("plotFitsData"), false).toBool());
    // Only the path is remembered, as the place where file dialogs start; the file is not read.
    m_files->SetLastFile(settings.value(QStringLiteral("rulesFile")).toString());
}

// The keys must match those in RestoreSettings.
void RulesEditorPanel::SaveSettings(QSettings& settings) const
{
    settings.setValue(QStringLiteral("plotFitsData"), m_checkPlotFitsData->isChecked());
    settings.setValue(QStringLiteral("rulesFile"), m_files->LastFile());
}
