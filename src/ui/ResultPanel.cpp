/*
 * Shows three circles for one frame, those of the edited rules, the device rules and the file, and
 * draws the evidence for the first. Two signals drive it: a new frame fills the stored and device
 * rows and then reruns the detector, while a change of the rules only reruns the detector. The
 * last run stays in m_detector, where Result() reads it, and ResultChanged tells listeners of a
 * new one.
 */
#include "ResultPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Circle.h"
#include "CogPlots.h"
#include "DescribeRejection.h"
#include "DetectorRun.h"
#include "FrameJudge.h"
#include "FrameShown.h"
#include "QtPictureSurface.h"
#include "RulesEditing.h"
#include "TuningControls.h"

namespace {

// A reason names counts and a formula: room for two lines each.
constexpr int ReasonLines = 2;

constexpr int CogFieldWidth = 48;

// These values index both CircleFieldNames and m_circleFields, and the labels in CreateResultGrid
// follow the same order, so a row moved in one place must move in all of them.
enum CircleRow { RulesRow, DeviceRow, StoredRow };

// The fields' names, by row and by X, Y, R.
constexpr const char* CircleFieldNames[3][3] = {{"TextCogX", "TextCogY", "TextCogR"},
                                                {"TextDeviceCogX", "TextDeviceCogY", "TextDeviceCogR"},
                                                {"TextCircleX", "TextCircleY", "TextR"}};

// The fixed size adds the border on both sides, leaving exactly width by height inside it: with a
// border of 1, a picture of 100 by 80 becomes 102 by 82.
QtPictureSurface* Picture(int width, int height, const char* name)
{
    auto* picture = Named(new QtPictureSurface(width, height), name);
    const int border = 2 * QtPictureSurface::BorderWidth;
    picture->setFixedSize(width + border, height + border);
    return picture;
}

// Takes one whole row of m_circleFields; the array reference lets the compiler refuse a row that
// does not have three fields.
void ShowCircle(QLineEdit* const (&fields)[3], int x, int y, int r)
{
    fields[0]->setText(QString::number(x));
    fields[1]->setText(QString::number(y));
    fields[2]->setText(QString::number(r));
}

}  // namespace

ResultPanel::ResultPanel(const FrameShown& frame, const RulesEditing& editing, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_editing(editing)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addLayout(CreatePictures());
    top->addLayout(CreateResultGrid(), 1);
    layout->addLayout(top);
    layout->addLayout(CreateReasons());
    layout->addStretch();
    // The frame and the rules are held by reference and read afresh at each signal, so both must
    // live as long as the panel is in use.
    connect(&m_frame, &FrameShown::Changed, this, &ResultPanel::Frame_Changed);
    connect(&m_editing, &RulesEditing::Changed, this, &ResultPanel::RerunDetector);
    // Fills the panel once without waiting for a signal; with no frame loaded, this puts the
    // prompt in the reason field.
    RerunDetector();
}

// The detector's evidence as the main window draws it.
QLayout* ResultPanel::CreatePictures()
{
    auto* pictures = new QGridLayout;
    m_pictureCog = Picture(FrameWidth, FrameHeight, "PictureCog");
    m_pictureSumX = Picture(ColumnPlotWidth, ColumnPlotHeight, "PictureSumX");
    m_pictureSumY = Picture(RowPlotWidth, RowPlotHeight, "PictureSumY");
    pictures->addWidget(m_pictureCog, 0, 0);
    pictures->addWidget(m_pictureSumY, 0, 1);
    pictures->addWidget(m_pictureSumX, 1, 0);
    return pictures;
}

QLayout* ResultPanel::CreateResultGrid()
{
    auto* grid = new QGridLayout;
    grid->addWidget(Named(new QLabel(tr("X")), "LabelX"), 0, 1);
    grid->addWidget(Named(new QLabel(tr("Y")), "LabelY"), 0, 2);
    grid->addWidget(Named(new QLabel(tr("R")), "LabelR"), 0, 3);
    grid->addWidget(Named(new QLabel(tr("These rules")), "LabelRulesCog"), 1, 0);
    grid->addWidget(Named(new QLabel(tr("Device rules")), "LabelDeviceCog"), 2, 0);
    grid->addWidget(Named(new QLabel(tr("Stored circle")), "LabelCircle"), 3, 0);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i) {
            // Grid row 0 and column 0 hold the labels, hence the offsets of one: X of RulesRow
            // lands in cell 1, 1 and R of StoredRow in cell 3, 3.
            m_circleFields[row][i] = Named(ReadOnlyField(), CircleFieldNames[row][i]);
            m_circleFields[row][i]->setMinimumWidth(CogFieldWidth);
            grid->addWidget(m_circleFields[row][i], row + 1, i + 1);
        }
    // Row 4 is empty and takes the spare height, which keeps the three rows of fields together at
    // the top.
    grid->setRowStretch(4, 1);
    return grid;
}

// Each reason under its label, the column wide, wrapped whole: a reason
// names counts and a formula and is often longer than a line.
QLayout* ResultPanel::CreateReasons()
{
    auto* reasons = new QVBoxLayout;
    m_textReason = Named(WrappedText(ReasonLines), "TextReason");
    m_textDeviceReason = Named(WrappedText(ReasonLines), "TextDeviceReason");
    reasons->addWidget(Named(new QLabel(tr("Why not found, these rules")), "LabelReason"));
    reasons->addWidget(m_textReason);
    reasons->addWidget(Named(new QLabel(tr("Why not found, device rules")), "LabelDeviceReason"));
    reasons->addWidget(m_textDeviceReason);
    return reasons;
}

// A new frame: its stored circle, the device rules' result, and these rules' again.
void ResultPanel::Frame_Changed()
{
    const Circle stored = StoredCircle(m_frame.Frame());
    ShowCircle(m_circleFields[StoredRow], stored.X, stored.Y, stored.R);
    // The device rules do not depend on the editing, so their result is worked out here, once for
    // each new frame, and not at every change of the rules.
    FrameJudge device(DeviceColourRules(), DefaultTolerance);
    const RulesOutcome outcome = device.Judge(m_frame.Frame());
    ShowCircle(m_circleFields[DeviceRow], outcome.cog.X, outcome.cog.Y, outcome.cog.R);
    m_textDeviceReason->setText(QString::fromStdString(outcome.reason));
    RerunDetector();
}

// The detector on the frame with the rules being edited: marks on PictureCog,
// counts on the two plots, the result and, when it is 0, 0, 0, the reason.
void ResultPanel::RerunDetector()
{
    // Checked before the rules, so without a frame the prompt is shown even when the rules have a
    // problem too.
    if (!m_frame.Loaded()) {
        m_textReason->setText(tr("No frame loaded: load one in the main window, or choose one in the recording list."));
        return;
    }
    const ColourRules& rules = m_editing.Rules();
    const std::string problem = RulesProblem(rules);
    // Rules with a problem never reach the detector. Result() is still that of the last run, so
    // ResultChanged is not emitted.
    if (!problem.empty()) {
        m_textReason->setText(QString::fromStdString(problem));
        return;
    }
    // The detector searches with the rules it holds, so they must be set before the run.
    m_detector.SetRules(rules);
    FindCogOnPicture(m_detector, m_frame.Frame(), m_frame.Pixels(), *m_pictureCog, *m_pictureSumX, *m_pictureSumY);
    // A reference into m_detector, which the next run overwrites; it is used up within this call.
    const CogResult& result = m_detector.Result();
    for (QtPictureSurface* picture : {m_pictureCog, m_pictureSumX, m_pictureSumY})
        picture->Repaint();
    ShowCircle(m_circleFields[RulesRow], result.CogX, result.CogY, result.CogR);
    m_textReason->setText(QString::fromStdString(DescribeRejection(result)));
    // Comes last, so a listener finds the fields, the pictures and Result() all belonging to the
    // same run.
    Q_EMIT ResultChanged();
}
