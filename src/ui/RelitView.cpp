#include "RelitView.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Circle.h"
#include "ConvertFrame.h"
#include "FrameShown.h"
#include "PictureImage.h"
#include "RulesEditing.h"
#include "ScanVerdict.h"
#include "ShownText.h"
#include "TuningControls.h"

namespace {

// The light a person can set: a gain from a tenth to four times the
// recording's exposure, a tint up to 0.9 either way.
constexpr double SmallestRelitGain = 0.1;
constexpr double LargestRelitGain = 4;
constexpr double LargestRelitTint = 0.9;
constexpr double RelitStep = 0.05;

}  // namespace

// One row of spin boxes and the reset, the caption below it.
RelitView::RelitView(const FrameShown& frame, const RulesEditing& editing, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_editing(editing)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_spinRelightGain = AddSpin(row, "SpinRelightGain", tr("Light: gain"), SmallestRelitGain, LargestRelitGain, 1);
    m_spinRelightTint = AddSpin(row, "SpinRelightTint", tr("tint"), -LargestRelitTint, LargestRelitTint, 0);
    m_commandRelightReset = Named(new QPushButton(tr("As recorded")), "CommandRelightReset");
    row->addWidget(m_commandRelightReset);
    row->addStretch();
    m_textRelight = Named(ReadOnlyField(), "TextRelight");
    layout->addWidget(m_textRelight);
    connect(m_commandRelightReset, &QPushButton::clicked, this, &RelitView::CommandRelightReset_Click);
    connect(&m_frame, &FrameShown::Changed, this, &RelitView::Relight);
    connect(&m_editing, &RulesEditing::Changed, this, &RelitView::Rules_Changed);
    Relight();
}

// A spin box of the light and its label, added to `row`.
QDoubleSpinBox* RelitView::AddSpin(QBoxLayout* row, const char* name, const QString& label, double low, double high,
                                   double start)
{
    auto* spin = Named(new QDoubleSpinBox, name);
    spin->setRange(low, high);
    spin->setSingleStep(RelitStep);
    spin->setDecimals(2);
    spin->setValue(start);
    auto* caption = new QLabel(label);
    caption->setBuddy(spin);
    row->addWidget(caption);
    row->addWidget(spin);
    connect(spin, &QDoubleSpinBox::valueChanged, this, &RelitView::Light_Changed);
    return spin;
}

void RelitView::Light_Changed()
{
    m_light = {m_spinRelightGain->value(), m_spinRelightTint->value()};
    Relight();
}

// Both back to the light recorded under, in one change.
void RelitView::CommandRelightReset_Click()
{
    SetLight({});
}

void RelitView::SetLight(LightChange light)
{
    {
        const QSignalBlocker blockGain(m_spinRelightGain);
        const QSignalBlocker blockTint(m_spinRelightTint);
        m_spinRelightGain->setValue(light.gain);
        m_spinRelightTint->setValue(light.tint);
    }
    Light_Changed();
}

// A copy of the frame shown under the light set, then judged.
void RelitView::Relight()
{
    if (Relit()) {
        m_relit = m_frame.Frame();
        RelightFrame(m_relit, m_light);
        ConvertFrame(m_relit, m_pixels);
        m_picture = PixelDataImage(m_pixels);
    }
    Judge();
    Q_EMIT PictureChanged();
}

void RelitView::Rules_Changed()
{
    if (!Relit())
        return;
    Judge();
    Q_EMIT ResultChanged();
}

// The rules being edited on the re-lit frame; rules that are not valid find nothing.
void RelitView::Judge()
{
    m_judged = false;
    const ColourRules& rules = m_editing.Rules();
    if (Relit() && RulesProblem(rules).empty()) {
        if (!m_judge || m_judge->Rules() != rules)
            m_judge.emplace(rules, DefaultTolerance);
        m_outcome = m_judge->Judge(m_relit);
        m_judged = true;
    }
    m_textRelight->setText(Caption());
}

// "re-lit at gain 0.5, tint -0.1: these rules find 48, 36, 9; stored 47, 35, 10: agree"
QString RelitView::Caption() const
{
    if (!Relit())
        return tr("as recorded");
    const QString light =
        tr("re-lit at gain %1, tint %2").arg(QString::number(m_light.gain, 'g'), QString::number(m_light.tint, 'g'));
    if (!m_judged)
        return tr("%1: %2").arg(light, QString::fromStdString(RulesProblem(m_editing.Rules())));
    return tr("%1: these rules find %2; stored %3: %4")
        .arg(light, CircleText(m_outcome.cog), CircleText(StoredCircle(m_relit)),
             ShownText(VerdictName(m_outcome.comparison.verdict)));
}
