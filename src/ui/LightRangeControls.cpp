#include "LightRangeControls.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

#include "RangeLights.h"
#include "TuningControls.h"

namespace {

// Gains above 0 and tints inside (-1, 1) as the spin boxes allow them; a low
// end above its high end is left for LightRangeProblem to refuse.
constexpr double SmallestRangeGain = 0.05;
constexpr double LargestRangeGain = 9.95;
constexpr double LargestRangeTint = 0.95;
constexpr double RangeStep = 0.05;

// The range stands beside Fit in the column of the recording list, which
// keeps room for ten rows on a laptop screen: its spin boxes are stepped by
// the keys and the wheel, without arrows, and no wider than their values.
const QString WidestValue = QStringLiteral("-0.00");
constexpr int SpinPadding = 10;

}  // namespace

LightRangeControls::LightRangeControls(QBoxLayout* check, QGridLayout* range) : QObject(range)
{
    m_checkLightRange = Named(new QCheckBox(tr("Hold under changing light")), "CheckLightRange");
    check->addWidget(m_checkLightRange);
    m_spinGainLow = AddSpin(range, 0, 0, "SpinGainLow", "LabelGainLow", tr("Gain"));
    m_spinGainHigh = AddSpin(range, 0, 2, "SpinGainHigh", "LabelGainHigh", tr("to"));
    m_spinTintLow = AddSpin(range, 1, 0, "SpinTintLow", "LabelTintLow", tr("Tint"));
    m_spinTintHigh = AddSpin(range, 1, 2, "SpinTintHigh", "LabelTintHigh", tr("to"));
    for (QDoubleSpinBox* spin : {m_spinGainLow, m_spinGainHigh})
        spin->setRange(SmallestRangeGain, LargestRangeGain);
    for (QDoubleSpinBox* spin : {m_spinTintLow, m_spinTintHigh})
        spin->setRange(-LargestRangeTint, LargestRangeTint);
    m_spinGainLow->setValue(DarkerAndCooler.gainLow);
    m_spinGainHigh->setValue(DarkerAndCooler.gainHigh);
    m_spinTintLow->setValue(DarkerAndCooler.tintLow);
    m_spinTintHigh->setValue(DarkerAndCooler.tintHigh);
    connect(m_checkLightRange, &QCheckBox::toggled, this, &LightRangeControls::CheckLightRange_Toggled);
    CheckLightRange_Toggled(false);
}

// A spin box with its label before it, in `row` of `range` from `column` on.
QDoubleSpinBox* LightRangeControls::AddSpin(QGridLayout* range, int row, int column, const char* name,
                                            const char* labelName, const QString& label)
{
    auto* spin = Named(new QDoubleSpinBox, name);
    spin->setSingleStep(RangeStep);
    spin->setDecimals(2);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setFixedWidth(spin->fontMetrics().horizontalAdvance(WidestValue) + SpinPadding);
    auto* caption = Named(new QLabel(label), labelName);
    caption->setBuddy(spin);
    range->addWidget(caption, row, column);
    range->addWidget(spin, row, column + 1);
    return spin;
}

std::optional<LightRange> LightRangeControls::Range() const
{
    if (!m_checkLightRange->isChecked())
        return std::nullopt;
    return LightRange{m_spinGainLow->value(), m_spinGainHigh->value(), m_spinTintLow->value(), m_spinTintHigh->value()};
}

void LightRangeControls::CheckLightRange_Toggled(bool checked)
{
    for (QDoubleSpinBox* spin : {m_spinGainLow, m_spinGainHigh, m_spinTintLow, m_spinTintHigh})
        spin->setEnabled(checked);
}
